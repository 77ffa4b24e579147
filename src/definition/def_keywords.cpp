/*
 * Keyword tables of the definition language and their lookup: one table of command words and one
 * of attribute keywords, each entry with its code. Both tables are indexed at compile time into
 * open-addressing hash tables keyed by the FNV-1a hash of the word, and FindDefCommand and
 * FindDefAttr answer the matching entry or null. Attribute lookup first turns away words whose
 * first byte starts no keyword, and reports that case apart from an unknown word with a known
 * initial. Words are compared byte for byte, so case counts.
 */
#include "definition/def_keywords.h"

#include <array>
#include <cstdint>

#include "definition/def_codes.h"

namespace {

// Command words need no order, since they are found only through the hash index; a word may hold a
// space, as DISPLAY VERSION does, and is matched whole.
constexpr DefCommandWord kCommands[] = {
    {"BLOCKREF", CMD_BLOCKREF, 0},
    {"NONBURUREF", CMD_NONBURUREF, 0},
    {"HASIRAREF", CMD_HASIRAREF, 0},
    {"KEISEN", CMD_KEISEN, 0},
    {"KAKOMIKEI", CMD_KAKOMIKEI, 0},
    {"PAGEDEF", CMD_PAGEDEF, 0},
    {"INCLUDE", CMD_INCLUDE, 0},
    {"DBLIST", CMD_DBLIST, 2},
    {"HEADER", CMD_HEADER, 0},
    {"DEFINE", CMD_DEFINE, 2},
    {"BLKARY", CMD_BLKARY, 0},
    {"LOOP", CMD_LOOP, 6},
    {"NOTFIRST", CMD_NOTFIRST, 5},
    {"FIRSTLOOP", CMD_FIRSTLOOP, 4},
    {"WHILE", CMD_WHILE, 3},
    {"BLOCKDEF", CMD_BLOCKDEF, 0},
    {"PATTERNDEF", CMD_PATTERNDEF, 0},
    {"ITEMDEF", CMD_ITEMDEF, 0},
    {"STYLEDEF", CMD_STYLEDEF, 0},
    {"STYLE", CMD_STYLE, 0},
    {"DBLINKDEF", CMD_DBLINKDEF, 0},
    {"AREA", CMD_AREA, 0},
    {"LAYOUT", CMD_LAYOUT, 1},
    {"AREADEF", CMD_AREADEF, 0},
    {"AREAREF", CMD_AREAREF, 0},
    {"TAREADEF", CMD_TAREADEF, 0},
    {"PITCH", CMD_PITCH, 0},
    {"TOTAL", CMD_TOTAL, 2},
    {"PGENDITEM", CMD_PGENDITEM, 2},
    {"ITEMLINE", CMD_ITEMLINE, 0},
    {"KEIITEM", CMD_KEIITEM, 0},
    {"SPECSTYLE", CMD_SPECSTYLE, 0},
    {"ITEMREF", CMD_ITEMREF, 2},
    {"ITEMLEVEL", CMD_ITEMLEVEL, 2},
    {"MIDASI", CMD_MIDASI, 0},
    {"DATA", CMD_DATA, 2},
    {"ITEMORDER", CMD_ITEMORDER, 2},
    {"DEFITEM", CMD_DEFITEM, 0},
    {"OUTITEM", CMD_OUTITEM, 2},
    {"REC", CMD_REC, 2},
    {"EXGCODE", CMD_EXGCODE, 2},
    {"NEXTARRAY", CMD_NEXTARRAY, 0},
    {"DISPLAY VERSION", CMD_DISPLAY_VERSION, 0},
    {"NEXT", CMD_NEXT, 0},
    {"NEXTPOS", CMD_NEXTPOS, 0},
    {"NEXTDEF", CMD_NEXTDEF, 0},
    {"CHKVAL", CMD_CHKVAL, 2},
};

// Sorted by keyword (byte order) for the binary search below.
constexpr DefAttrKeyword kAttributes[] = {
    {"ACOLOR", ATR_ACOLOR, DefValueForm::List},
    {"ALIGN", ATR_ALIGN, DefValueForm::Plain},
    {"ALLCOLOR", ATR_ALLCOLOR, DefValueForm::String},
    {"ALLFONT", ATR_ALLFONT, DefValueForm::String},
    {"ALTNAME", ATR_ALTNAME, DefValueForm::String},
    {"AMI", ATR_AMI, DefValueForm::List},
    {"AND", ATR_AND, DefValueForm::List},
    {"ANDG", ATR_ANDG, DefValueForm::List},
    {"ANDGL", ATR_ANDGL, DefValueForm::List},
    {"ANDL", ATR_ANDL, DefValueForm::List},
    {"ANGLE", ATR_ANGLE, DefValueForm::Plain},
    {"APEXCEPT", ATR_APEXCEPT, DefValueForm::Plain},
    {"APSELECT", ATR_APSELECT, DefValueForm::List},
    {"AREACOLOR", ATR_AREACOLOR, DefValueForm::Plain},
    {"AREAOFST", ATR_AREAOFST, DefValueForm::List},
    {"ARRAY", ATR_ARRAY, DefValueForm::List},
    {"ARYITEM", ATR_ARYITEM, DefValueForm::String},
    {"ATR", ATR_ATR, DefValueForm::List},
    {"ATTRITEM", ATR_ATTRITEM, DefValueForm::List},
    {"BACKCOLOR", ATR_BACKCOLOR, DefValueForm::String},
    {"BACKITEM", ATR_BACKITEM, DefValueForm::String},
    {"BACKWORDOVERLAP", ATR_BACKWORDOVERLAP, DefValueForm::List},
    {"BASELINE", ATR_BASELINE, DefValueForm::Plain},
    {"BASELINEE", ATR_BASELINEE, DefValueForm::Plain},
    {"BASELINEN", ATR_BASELINEN, DefValueForm::Plain},
    {"BCOLOR", ATR_BCOLOR, DefValueForm::List},
    {"BEGITEM", ATR_BEGITEM, DefValueForm::List},
    {"BEGREC", ATR_BEGREC, DefValueForm::Plain},
    {"BLKARYREF", ATR_BLKARYREF, DefValueForm::String},
    {"BLKITEM", ATR_BLKITEM, DefValueForm::Plain},
    {"BLOCK", ATR_BLOCK, DefValueForm::List},
    {"BOXMODE", ATR_BOXMODE, DefValueForm::Plain},
    {"CH", ATR_CH, DefValueForm::List},
    {"CHARCNT", ATR_CHARCNT, DefValueForm::Plain},
    {"CHGCOL", ATR_CHGCOL, DefValueForm::Plain},
    {"CHGPAGE", ATR_CHGPAGE, DefValueForm::Plain},
    {"CHKITEM", ATR_CHKITEM, DefValueForm::String},
    {"CHKSIZE", ATR_CHKSIZE, DefValueForm::Plain},
    {"CHKVAL", ATR_CHKVAL, DefValueForm::Plain},
    {"CNTUP", ATR_CNTUP, DefValueForm::Plain},
    {"CODECHG", ATR_CODECHG, DefValueForm::List},
    {"COLOR", ATR_COLOR, DefValueForm::List},
    {"COLORREF", ATR_COLORREF, DefValueForm::String},
    {"CONTLIMIT", ATR_CONTLIMIT, DefValueForm::Plain},
    {"CORNER", ATR_CORNER, DefValueForm::List},
    {"CP", ATR_CP, DefValueForm::List},
    {"CSIZE", ATR_CSIZE, DefValueForm::List},
    {"CSIZEE", ATR_CSIZEE, DefValueForm::List},
    {"CSIZEN", ATR_CSIZEN, DefValueForm::List},
    {"CSZRATE", ATR_CSZRATE, DefValueForm::Plain},
    {"CSZUNIT", ATR_CSZUNIT, DefValueForm::Plain},
    {"CTRLCHAR", ATR_CTRLCHAR, DefValueForm::Plain},
    {"DBFILE", ATR_DBFILE, DefValueForm::String},
    {"DBLINKREF", ATR_DBLINKREF, DefValueForm::String},
    {"DEBUGMODE", ATR_DEBUGMODE, DefValueForm::Plain},
    {"DEPENDITEM", ATR_DEPENDITEM, DefValueForm::String},
    {"DEP_ITEM", ATR_DEP_ITEM, DefValueForm::String},
    {"DICT", ATR_DICT, DefValueForm::Plain},
    {"DICTFILE", ATR_DICTFILE, DefValueForm::String},
    {"DIRECT", ATR_DIRECT, DefValueForm::Plain},
    {"DISABLEITEM", ATR_DISABLEITEM, DefValueForm::Plain},
    {"DQVKEISEN", ATR_DQVKEISEN, DefValueForm::Plain},
    {"DXFCHK", ATR_DXFCHK, DefValueForm::Plain},
    {"ENDITEM", ATR_ENDITEM, DefValueForm::List},
    {"EPOS", ATR_EPOS, DefValueForm::List},
    {"EPSBASE", ATR_EPSBASE, DefValueForm::Plain},
    {"EPSCNVT", ATR_EPSCNVT, DefValueForm::Plain},
    {"ERRDSP", ATR_ERRDSP, DefValueForm::Plain},
    {"ERRLOG", ATR_ERRLOG, DefValueForm::String},
    {"ERRMODE", ATR_ERRMODE, DefValueForm::Plain},
    {"EVENPOS", ATR_EVENPOS, DefValueForm::List},
    {"EXPOS", ATR_EXPOS, DefValueForm::List},
    {"EXTNAME", ATR_EXTNAME, DefValueForm::String},
    {"EYPOS", ATR_EYPOS, DefValueForm::List},
    {"FIGFILE", ATR_FIGFILE, DefValueForm::List},
    {"FILEERR", ATR_FILEERR, DefValueForm::String},
    {"FILEPATH", ATR_FILEPATH, DefValueForm::String},
    {"FILETYPE", ATR_FILETYPE, DefValueForm::Plain},
    {"FIXEDPOS", ATR_FIXEDPOS, DefValueForm::List},
    {"FNAME", ATR_FNAME, DefValueForm::String},
    {"FONT", ATR_FONT, DefValueForm::Plain},
    {"FONTCHG", ATR_FONTCHG, DefValueForm::List},
    {"FONTE", ATR_FONTE, DefValueForm::Plain},
    {"FONTN", ATR_FONTN, DefValueForm::Plain},
    {"FONTTBL", ATR_FONTTBL, DefValueForm::String},
    {"FORMAT", ATR_FORMAT, DefValueForm::String},
    {"FREE", ATR_FREE, DefValueForm::Plain},
    {"FUNCCOND", ATR_FUNCCOND, DefValueForm::List},
    {"GAPUNIT", ATR_GAPUNIT, DefValueForm::Plain},
    {"GROUP", ATR_GROUP, DefValueForm::List},
    {"GTYPE", ATR_GTYPE, DefValueForm::Plain},
    {"HEIGHTS", ATR_HEIGHTS, DefValueForm::List},
    {"HENKEI", ATR_HENKEI, DefValueForm::Plain},
    {"HENKEIFILE", ATR_HENKEIFILE, DefValueForm::String},
    {"HITEMSET", ATR_HITEMSET, DefValueForm::List},
    {"ILLEGAL1", ATR_ILLEGAL1, DefValueForm::Plain},
    {"INAME", ATR_INAME, DefValueForm::List},
    {"INDENT", ATR_INDENT, DefValueForm::List},
    {"INSBASE", ATR_INSBASE, DefValueForm::Plain},
    {"INSPOS", ATR_INSPOS, DefValueForm::Plain},
    {"ITEM", ATR_ITEM, DefValueForm::Plain},
    {"ITEMGAP", ATR_ITEMGAP, DefValueForm::Plain},
    {"ITEMSET", ATR_ITEMSET, DefValueForm::List},
    {"JIDORIFILE", ATR_JIDORIFILE, DefValueForm::Plain},
    {"KAIHI", ATR_KAIHI, DefValueForm::List},
    {"KANA", ATR_KANA, DefValueForm::Plain},
    {"KETA", ATR_KETA, DefValueForm::Plain},
    {"KEYITEM", ATR_KEYITEM, DefValueForm::Plain},
    {"KINSOKU", ATR_KINSOKU, DefValueForm::Plain},
    {"KINSOKUFILE", ATR_KINSOKUFILE, DefValueForm::String},
    {"LAST", ATR_LAST, DefValueForm::Plain},
    {"LASTITEM", ATR_LASTITEM, DefValueForm::List},
    {"LCOND", ATR_LCOND, DefValueForm::Plain},
    {"LEADERATTR", ATR_LEADERATTR, DefValueForm::List},
    {"LFCHAR", ATR_LFCHAR, DefValueForm::String},
    {"LIMITPOS", ATR_LIMITPOS, DefValueForm::List},
    {"LISTFILE", ATR_LISTFILE, DefValueForm::String},
    {"LNFILE", ATR_LNFILE, DefValueForm::Plain},
    {"LNSIZE", ATR_LNSIZE, DefValueForm::Plain},
    {"LNTUME", ATR_LNTUME, DefValueForm::Plain},
    {"LNTYPE", ATR_LNTYPE, DefValueForm::List},
    {"LOFFSET", ATR_LOFFSET, DefValueForm::List},
    {"LP", ATR_LP, DefValueForm::List},
    {"LTYPE", ATR_LTYPE, DefValueForm::List},
    {"MARGIN", ATR_MARGIN, DefValueForm::List},
    {"MASK", ATR_MASK, DefValueForm::List},
    {"MATRIX", ATR_MATRIX, DefValueForm::List},
    {"MAXLNO", ATR_MAXLNO, DefValueForm::Plain},
    {"MAXREC", ATR_MAXREC, DefValueForm::Plain},
    {"MCOL", ATR_MCOL, DefValueForm::List},
    {"NAME", ATR_NAME, DefValueForm::String},
    {"NEXTDEF", ATR_NEXTDEF, DefValueForm::String},
    {"NEXTNAME", ATR_NEXTNAME, DefValueForm::String},
    {"NEXTNAME2", ATR_NEXTNAME2, DefValueForm::String},
    {"NLEN", ATR_NLEN, DefValueForm::Plain},
    {"NOITEMS", ATR_NOITEMS, DefValueForm::Plain},
    {"NONBITEM", ATR_NONBITEM, DefValueForm::String},
    {"NOTBREAK", ATR_NOTBREAK, DefValueForm::String},
    {"NOTBREAK2", ATR_NOTBREAK2, DefValueForm::String},
    {"NOTCHKLIM", ATR_NOTCHKLIM, DefValueForm::Plain},
    {"NTYPE", ATR_NTYPE, DefValueForm::Plain},
    {"NULLBEG", ATR_NULLBEG, DefValueForm::Plain},
    {"NULLKEI", ATR_NULLKEI, DefValueForm::Plain},
    {"NULLMODE", ATR_NULLMODE, DefValueForm::Plain},
    {"NULLRESETPOS", ATR_NULLRESETPOS, DefValueForm::List},
    {"NULLSTR", ATR_NULLSTR, DefValueForm::String},
    {"ODDPOS", ATR_ODDPOS, DefValueForm::List},
    {"OFFSET", ATR_OFFSET, DefValueForm::List},
    {"OFFSET_X", ATR_OFFSET_X, DefValueForm::Plain},
    {"OFFSET_Y", ATR_OFFSET_Y, DefValueForm::Plain},
    {"OIDASI", ATR_OIDASI, DefValueForm::Plain},
    {"ONPAGE", ATR_ONPAGE, DefValueForm::Plain},
    {"OR", ATR_OR, DefValueForm::List},
    {"OTHERITEM", ATR_OTHERITEM, DefValueForm::List},
    {"OUTFILE", ATR_OUTFILE, DefValueForm::String},
    {"OUTPATH", ATR_OUTPATH, DefValueForm::String},
    {"OVERLAPCHK", ATR_OVERLAPCHK, DefValueForm::List},
    {"PAGENO", ATR_PAGENO, DefValueForm::List},
    {"PAGEOFST", ATR_PAGEOFST, DefValueForm::List},
    {"PAGEPOS", ATR_PAGEPOS, DefValueForm::List},
    {"PATHLIST", ATR_PATHLIST, DefValueForm::List},
    {"PATTERNREF", ATR_PATTERNREF, DefValueForm::String},
    {"PGFSTOFFSET", ATR_PGFSTOFFSET, DefValueForm::List},
    {"PHOTOCHK", ATR_PHOTOCHK, DefValueForm::Plain},
    {"PITCHASCII", ATR_PITCHASCII, DefValueForm::List},
    {"PITCHKANA", ATR_PITCHKANA, DefValueForm::List},
    {"PITCHMODE", ATR_PITCHMODE, DefValueForm::List},
    {"PITCHSUJI", ATR_PITCHSUJI, DefValueForm::List},
    {"PNUMFILE", ATR_PNUMFILE, DefValueForm::String},
    {"POFFSET", ATR_POFFSET, DefValueForm::List},
    {"POSTYPE", ATR_POSTYPE, DefValueForm::Plain},
    {"POSUNIT", ATR_POSUNIT, DefValueForm::Plain},
    {"PTRN", ATR_PTRN, DefValueForm::List},
    {"PTRNFREE", ATR_PTRNFREE, DefValueForm::List},
    {"READIN", ATR_READIN, DefValueForm::Plain},
    {"REFNAME", ATR_REFNAME, DefValueForm::String},
    {"RELITEM", ATR_RELITEM, DefValueForm::String},
    {"REVERSE", ATR_REVERSE, DefValueForm::Plain},
    {"RIGHTALIGN", ATR_RIGHTALIGN, DefValueForm::String},
    {"RIGHTALIGNMODE", ATR_RIGHTALIGNMODE, DefValueForm::Plain},
    {"ROTATE", ATR_ROTATE, DefValueForm::Plain},
    {"ROUND", ATR_ROUND, DefValueForm::List},
    {"RUBINAME", ATR_RUBINAME, DefValueForm::Plain},
    {"RUBINAME2", ATR_RUBINAME2, DefValueForm::Plain},
    {"RULER", ATR_RULER, DefValueForm::List},
    {"SCALE", ATR_SCALE, DefValueForm::Plain},
    {"SCALEMODE", ATR_SCALEMODE, DefValueForm::Plain},
    {"SEP", ATR_SEP, DefValueForm::String},
    {"SFILE", ATR_SFILE, DefValueForm::String},
    {"SIZE", ATR_SIZE, DefValueForm::List},
    {"SLANT", ATR_SLANT, DefValueForm::List},
    {"SPCFONT", ATR_SPCFONT, DefValueForm::List},
    {"SPOS", ATR_SPOS, DefValueForm::List},
    {"STR", ATR_STR, DefValueForm::String},
    {"STRPOS", ATR_STRPOS, DefValueForm::Plain},
    {"STR_A", ATR_STR_A, DefValueForm::String},
    {"STR_B", ATR_STR_B, DefValueForm::String},
    {"STYLEREF", ATR_STYLEREF, DefValueForm::String},
    {"STYLEREF_A", ATR_STYLEREF_A, DefValueForm::String},
    {"STYLEREF_B", ATR_STYLEREF_B, DefValueForm::String},
    {"SUBSIZE", ATR_SUBSIZE, DefValueForm::List},
    {"SUBSTLIST", ATR_SUBSTLIST, DefValueForm::List},
    {"SUJIH", ATR_SUJIH, DefValueForm::Plain},
    {"SWAP", ATR_SWAP, DefValueForm::Plain},
    {"SXPOS", ATR_SXPOS, DefValueForm::List},
    {"SYPOS", ATR_SYPOS, DefValueForm::List},
    {"S_STR", ATR_S_STR, DefValueForm::String},
    {"TATEBRK", ATR_TATEBRK, DefValueForm::Plain},
    {"TEXTBOX", ATR_TEXTBOX, DefValueForm::Plain},
    {"TEXTPOS", ATR_TEXTPOS, DefValueForm::List},
    {"TEXTYPADJ", ATR_TEXTYPADJ, DefValueForm::Plain},
    {"TITLROW", ATR_TITLROW, DefValueForm::Plain},
    {"TOEPS", ATR_TOEPS, DefValueForm::Plain},
    {"TOPITEM", ATR_TOPITEM, DefValueForm::String},
    {"TOPPOS", ATR_TOPPOS, DefValueForm::Plain},
    {"TPOS", ATR_TPOS, DefValueForm::Plain},
    {"TRELVAKEI", ATR_TRELVAKEI, DefValueForm::Plain},
    {"TTYPE", ATR_TTYPE, DefValueForm::List},
    {"TUME", ATR_TUME, DefValueForm::Plain},
    {"TY", ATR_TY, DefValueForm::Plain},
    {"TYPE", ATR_TYPE, DefValueForm::List},
    {"UDLINE", ATR_UDLINE, DefValueForm::List},
    {"UPLINE", ATR_UPLINE, DefValueForm::List},
    {"UPPERITEM", ATR_UPPERITEM, DefValueForm::String},
    {"UTYPE", ATR_UTYPE, DefValueForm::Plain},
    {"VALSTR", ATR_VALSTR, DefValueForm::String},
    {"VALTYPE", ATR_VALTYPE, DefValueForm::Plain},
    {"WARNINGF", ATR_WARNINGF, DefValueForm::String},
    {"WIDTH", ATR_WIDTH, DefValueForm::Plain},
    {"XPOS", ATR_XPOS, DefValueForm::List},
    {"XREL", ATR_XREL, DefValueForm::List},
    {"YAKUH", ATR_YAKUH, DefValueForm::Plain},
    {"YPOS", ATR_YPOS, DefValueForm::List},
    {"YREL", ATR_YREL, DefValueForm::List},
    {"YUADJ", ATR_YUADJ, DefValueForm::Plain},
    {"YUNEXT", ATR_YUNEXT, DefValueForm::String},
    {"YURATE1", ATR_YURATE1, DefValueForm::Plain},
    {"YURATE2", ATR_YURATE2, DefValueForm::Plain},
    {"YURATE3", ATR_YURATE3, DefValueForm::Plain},
};

// Checks at compile time that each keyword is strictly below the next in byte order, which also
// rules out duplicates; a table edited out of order fails to compile.
constexpr bool AttributesSorted() {
  for (std::size_t i = 1; i < std::size(kAttributes); ++i) {
    if (!(std::string_view(kAttributes[i - 1].keyword) < std::string_view(kAttributes[i].keyword))) {
      return false;
    }
  }
  return true;
}
static_assert(AttributesSorted(), "attribute keywords must stay sorted and unique");
// The count is pinned as well, so adding or removing a keyword also needs this number changed; the
// 512-slot index below must stay at least twice this count.
static_assert(std::size(kAttributes) == 239);

// Bit per byte value: whether some attribute keyword begins with that byte.
constexpr std::array<bool, 256> MakeInitials() {
  std::array<bool, 256> initials{};
  // A byte is marked when it is the first byte of any keyword: in this table 'Z' is unmarked, so
  // "ZOOM" is turned away before any hashing.
  for (const auto& a : kAttributes) initials[static_cast<unsigned char>(a.keyword[0])] = true;
  return initials;
}
// Built at compile time; FindDefAttr indexes it by the unsigned value of the first byte, which
// always lies in 0 to 255.
constexpr std::array<bool, 256> kInitials = MakeInitials();

// Keyword lookup by hash: every definition line is looked up once as a
// command and once as an attribute, so the lookup is a hash of the few
// bytes of the word and, as a rule, one comparison. The tables are open
// addressing with linear probing, built when the library is compiled.
constexpr std::uint32_t WordHash(std::string_view s) {
  // 32-bit FNV-1a: start from the offset basis, then for each byte xor it in and multiply by the
  // FNV prime, wrapping modulo 2^32. Bytes are read unsigned, so the hash does not depend on
  // whether char is signed.
  std::uint32_t h = 2166136261u;
  for (char c : s) {
    h ^= static_cast<unsigned char>(c);
    h *= 16777619u;
  }
  return h;
}

// Index for one table: Slots hash slots over N words, all constexpr, so a lookup reads only static
// data.
template <std::size_t Slots, std::size_t N>
struct WordIndex {
  // Each slot holds the table index of the word placed there, or -1; 16 bits hold indices up to
  // 32767.
  std::array<std::int16_t, Slots> slot{};  // index into the table, -1 empty
  // Each word's length by table index, compared before any byte, so most wrong candidates cost a
  // single comparison.
  std::array<std::uint8_t, N> length{};
  // The longest word's length, which lets FindWord turn away longer keys without hashing.
  std::size_t longest = 0;
};

// table and word give the entries and the member that holds the word, so one builder serves both
// tables.
template <std::size_t Slots, typename Entry, std::size_t N>
constexpr WordIndex<Slots, N> MakeWordIndex(const Entry (&table)[N], const char* Entry::*word) {
  // A power of two lets the hash be masked into a slot, and keeping the index at most half full
  // leaves an empty slot, which ends every insertion loop here and every probe of FindWord.
  static_assert((Slots & (Slots - 1)) == 0 && Slots >= 2 * N, "a power of two, at most half full");
  WordIndex<Slots, N> index;
  // Every slot starts empty; the zero default would read as index 0.
  for (auto& s : index.slot) s = -1;
  // One pass records each length, updates the longest and places the word.
  for (std::size_t i = 0; i < N; ++i) {
    const std::string_view w = table[i].*word;
    index.length[i] = static_cast<std::uint8_t>(w.size());
    if (w.size() > index.longest) index.longest = w.size();
    // The low bits of the hash pick the first slot: with 128 slots, h & 127 lies in 0 to 127.
    std::size_t at = WordHash(w) & (Slots - 1);
    while (index.slot[at] >= 0) at = (at + 1) & (Slots - 1);
    index.slot[at] = static_cast<std::int16_t>(i);
  }
  return index;
}

// Words are a few bytes long: a plain loop beats a call of memcmp.
bool SameBytes(const char* word, std::string_view key) {
  // Compares key.size() bytes only; FindWord calls it after the lengths matched, so word has that
  // many bytes.
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (word[i] != key[i]) return false;
  }
  return true;
}

// Must be given the index built from this same table and member, since the slots hold indices into
// it.
template <std::size_t Slots, typename Entry, std::size_t N>
const Entry* FindWord(const WordIndex<Slots, N>& index, const Entry (&table)[N],
                      const char* Entry::*word, std::string_view key) {
  // An empty key, or one longer than every word, cannot match and is answered null without
  // hashing.
  if (key.empty() || key.size() > index.longest) return nullptr;
  // Probes from the same first slot and in the same steps as MakeWordIndex, so a word is met on
  // the path it was placed along.
  for (std::size_t at = WordHash(key) & (Slots - 1);; at = (at + 1) & (Slots - 1)) {
    const int i = index.slot[at];
    // An empty slot ends the path: no word of this probe path was placed beyond it, so the key is
    // not in the table.
    if (i < 0) return nullptr;
    // A collision puts other words on the path; the length, then the bytes, decide, and a mismatch
    // moves on to the next slot.
    if (index.length[static_cast<std::size_t>(i)] == key.size() && SameBytes(table[i].*word, key)) {
      return &table[i];
    }
  }
}

// 128 slots for the command words and 512 for the attribute keywords, both computed at compile
// time; the static_assert in MakeWordIndex stops the build if a table grows past half its slots.
constexpr auto kCommandIndex = MakeWordIndex<128>(kCommands, &DefCommandWord::word);
constexpr auto kAttributeIndex = MakeWordIndex<512>(kAttributes, &DefAttrKeyword::keyword);

}  // namespace

// The whole tables, for listing: commands in the order written above, attributes in byte order.
std::span<const DefCommandWord> DefCommandWords() { return kCommands; }
std::span<const DefAttrKeyword> DefAttrKeywords() { return kAttributes; }

// Null for an unknown word; unlike attributes, commands get no first-byte check.
const DefCommandWord* FindDefCommand(std::string_view text) {
  return FindWord(kCommandIndex, kCommands, &DefCommandWord::word, text);
}

// When code is not null, it gets the keyword's code, or the reason the keyword was not found.
const DefAttrKeyword* FindDefAttr(std::string_view keyword, int* code) {
  // An empty keyword, or one whose first byte starts no keyword, gives CODE_UNKNOWN_INITIAL:
  // "ZOOM" stops here, and so does lowercase "name", since every keyword begins with an upper-case
  // letter, while "XYZ" passes on because XPOS begins with X.
  if (keyword.empty() || !kInitials[static_cast<unsigned char>(keyword[0])]) {
    if (code) *code = CODE_UNKNOWN_INITIAL;
    return nullptr;
  }
  const DefAttrKeyword* attr = FindWord(kAttributeIndex, kAttributes, &DefAttrKeyword::keyword, keyword);
  // CODE_UNKNOWN when the initial is known but no keyword matches, as with "XYZ" or "NAMES".
  if (code) *code = attr ? attr->code : CODE_UNKNOWN;
  return attr;
}
