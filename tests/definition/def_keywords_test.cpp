// The whole vocabulary of the definition language, checked word by word:
// a wrong code or value form in the tables is silent in use and costly.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "definition/def_codes.h"
#include "definition/def_keywords.h"

namespace {

// Pins every attribute keyword and command word of the definition language against expected
// tables: the named constant, code and value form of each attribute, and the code and block kind
// of each command. FindDefAttr and FindDefCommand are checked row by row, and the sizes of
// DefAttrKeywords and DefCommandWords must equal the row counts, so no extra entry slips in. A
// separate test checks that bad spellings, case changes, prefixes and extensions are refused with
// the right failure code, and another that attribute codes are unique apart from two pairs of
// spellings.
struct ExpectedAttr {
  // Spelling as looked up; the lookup is exact and case-sensitive, so the text must match the
  // table character for character.
  const char* keyword;
  int constant;  // the named constant objects test
  int code;      // the code of the language reference
  char form;     // L list, S string, P plain
};

// Rows are grouped by form, then in ascending code order. Two rows share a code with another
// spelling: DEP_ITEM with DEPENDITEM (852) and S_STR with STR_A (913). Some words also appear in
// the command table under other codes: NEXTDEF is attribute 986 and command 1002, CHKVAL is
// attribute 805 and command 1003.
const ExpectedAttr kExpectedAttrs[] = {
    {"PAGENO", ATR_PAGENO, 3, 'L'},
    {"XPOS", ATR_XPOS, 21, 'L'},
    {"YPOS", ATR_YPOS, 22, 'L'},
    {"ARRAY", ATR_ARRAY, 23, 'L'},
    {"BLOCK", ATR_BLOCK, 25, 'L'},
    {"MATRIX", ATR_MATRIX, 26, 'L'},
    {"XREL", ATR_XREL, 32, 'L'},
    {"YREL", ATR_YREL, 33, 'L'},
    {"SIZE", ATR_SIZE, 41, 'L'},
    {"MARGIN", ATR_MARGIN, 42, 'L'},
    {"MCOL", ATR_MCOL, 45, 'L'},
    {"SUBSIZE", ATR_SUBSIZE, 46, 'L'},
    {"GROUP", ATR_GROUP, 52, 'L'},
    {"ITEMSET", ATR_ITEMSET, 53, 'L'},
    {"TYPE", ATR_TYPE, 61, 'L'},
    {"TEXTPOS", ATR_TEXTPOS, 71, 'L'},
    {"COLOR", ATR_COLOR, 74, 'L'},
    {"AMI", ATR_AMI, 75, 'L'},
    {"ACOLOR", ATR_ACOLOR, 78, 'L'},
    {"BCOLOR", ATR_BCOLOR, 79, 'L'},
    {"CSIZE", ATR_CSIZE, 83, 'L'},
    {"CH", ATR_CH, 84, 'L'},
    {"SLANT", ATR_SLANT, 85, 'L'},
    {"TTYPE", ATR_TTYPE, 87, 'L'},
    {"LTYPE", ATR_LTYPE, 88, 'L'},
    {"INDENT", ATR_INDENT, 92, 'L'},
    {"LASTITEM", ATR_LASTITEM, 93, 'L'},
    {"AREAOFST", ATR_AREAOFST, 806, 'L'},
    {"APSELECT", ATR_APSELECT, 808, 'L'},
    {"AND", ATR_AND, 809, 'L'},
    {"ANDL", ATR_ANDL, 810, 'L'},
    {"ANDGL", ATR_ANDGL, 811, 'L'},
    {"ANDG", ATR_ANDG, 812, 'L'},
    {"OR", ATR_OR, 813, 'L'},
    {"SXPOS", ATR_SXPOS, 818, 'L'},
    {"SYPOS", ATR_SYPOS, 819, 'L'},
    {"EXPOS", ATR_EXPOS, 820, 'L'},
    {"EYPOS", ATR_EYPOS, 821, 'L'},
    {"MASK", ATR_MASK, 825, 'L'},
    {"SUBSTLIST", ATR_SUBSTLIST, 826, 'L'},
    {"PATHLIST", ATR_PATHLIST, 827, 'L'},
    {"FONTCHG", ATR_FONTCHG, 831, 'L'},
    {"LOFFSET", ATR_LOFFSET, 849, 'L'},
    {"RULER", ATR_RULER, 850, 'L'},
    {"CORNER", ATR_CORNER, 853, 'L'},
    {"PTRNFREE", ATR_PTRNFREE, 855, 'L'},
    {"CSIZEE", ATR_CSIZEE, 859, 'L'},
    {"CSIZEN", ATR_CSIZEN, 860, 'L'},
    {"KAIHI", ATR_KAIHI, 863, 'L'},
    {"CP", ATR_CP, 864, 'L'},
    {"LP", ATR_LP, 865, 'L'},
    {"ATTRITEM", ATR_ATTRITEM, 867, 'L'},
    {"FUNCCOND", ATR_FUNCCOND, 868, 'L'},
    {"HEIGHTS", ATR_HEIGHTS, 871, 'L'},
    {"LEADERATTR", ATR_LEADERATTR, 874, 'L'},
    {"PGFSTOFFSET", ATR_PGFSTOFFSET, 881, 'L'},
    {"PAGEOFST", ATR_PAGEOFST, 883, 'L'},
    {"CODECHG", ATR_CODECHG, 884, 'L'},
    {"OVERLAPCHK", ATR_OVERLAPCHK, 886, 'L'},
    {"BACKWORDOVERLAP", ATR_BACKWORDOVERLAP, 889, 'L'},
    {"LIMITPOS", ATR_LIMITPOS, 897, 'L'},
    {"PITCHMODE", ATR_PITCHMODE, 906, 'L'},
    {"SPOS", ATR_SPOS, 931, 'L'},
    {"EPOS", ATR_EPOS, 932, 'L'},
    {"LNTYPE", ATR_LNTYPE, 934, 'L'},
    {"ROUND", ATR_ROUND, 935, 'L'},
    {"UDLINE", ATR_UDLINE, 936, 'L'},
    {"UPLINE", ATR_UPLINE, 937, 'L'},
    {"POFFSET", ATR_POFFSET, 941, 'L'},
    {"PITCHKANA", ATR_PITCHKANA, 950, 'L'},
    {"PITCHASCII", ATR_PITCHASCII, 951, 'L'},
    {"PITCHSUJI", ATR_PITCHSUJI, 952, 'L'},
    {"FIGFILE", ATR_FIGFILE, 955, 'L'},
    {"ATR", ATR_ATR, 956, 'L'},
    {"BEGITEM", ATR_BEGITEM, 963, 'L'},
    {"ENDITEM", ATR_ENDITEM, 964, 'L'},
    {"PAGEPOS", ATR_PAGEPOS, 969, 'L'},
    {"HITEMSET", ATR_HITEMSET, 973, 'L'},
    {"PTRN", ATR_PTRN, 976, 'L'},
    {"OFFSET", ATR_OFFSET, 977, 'L'},
    {"NULLRESETPOS", ATR_NULLRESETPOS, 979, 'L'},
    {"INAME", ATR_INAME, 980, 'L'},
    {"OTHERITEM", ATR_OTHERITEM, 982, 'L'},
    {"SPCFONT", ATR_SPCFONT, 984, 'L'},
    {"EVENPOS", ATR_EVENPOS, 992, 'L'},
    {"ODDPOS", ATR_ODDPOS, 993, 'L'},
    {"FIXEDPOS", ATR_FIXEDPOS, 997, 'L'},
    {"DBFILE", ATR_DBFILE, 2, 'S'},
    {"OUTFILE", ATR_OUTFILE, 6, 'S'},
    {"OUTPATH", ATR_OUTPATH, 7, 'S'},
    {"DBLINKREF", ATR_DBLINKREF, 11, 'S'},
    {"PATTERNREF", ATR_PATTERNREF, 12, 'S'},
    {"FNAME", ATR_FNAME, 27, 'S'},
    {"FILEPATH", ATR_FILEPATH, 30, 'S'},
    {"NAME", ATR_NAME, 51, 'S'},
    {"REFNAME", ATR_REFNAME, 55, 'S'},
    {"RELITEM", ATR_RELITEM, 56, 'S'},
    {"STYLEREF", ATR_STYLEREF, 72, 'S'},
    {"COLORREF", ATR_COLORREF, 73, 'S'},
    {"STYLEREF_B", ATR_STYLEREF_B, 76, 'S'},
    {"STYLEREF_A", ATR_STYLEREF_A, 77, 'S'},
    {"TOPITEM", ATR_TOPITEM, 80, 'S'},
    {"ALTNAME", ATR_ALTNAME, 95, 'S'},
    {"NULLSTR", ATR_NULLSTR, 97, 'S'},
    {"LFCHAR", ATR_LFCHAR, 803, 'S'},
    {"KINSOKUFILE", ATR_KINSOKUFILE, 807, 'S'},
    {"ALLCOLOR", ATR_ALLCOLOR, 816, 'S'},
    {"BACKCOLOR", ATR_BACKCOLOR, 817, 'S'},
    {"BACKITEM", ATR_BACKITEM, 822, 'S'},
    {"NEXTNAME", ATR_NEXTNAME, 824, 'S'},
    {"NEXTNAME2", ATR_NEXTNAME2, 841, 'S'},
    {"YUNEXT", ATR_YUNEXT, 846, 'S'},
    {"NOTBREAK", ATR_NOTBREAK, 848, 'S'},
    {"DEPENDITEM", ATR_DEPENDITEM, 852, 'S'},
    {"DEP_ITEM", ATR_DEP_ITEM, 852, 'S'},
    {"DICTFILE", ATR_DICTFILE, 876, 'S'},
    {"HENKEIFILE", ATR_HENKEIFILE, 878, 'S'},
    {"UPPERITEM", ATR_UPPERITEM, 882, 'S'},
    {"NOTBREAK2", ATR_NOTBREAK2, 900, 'S'},
    {"FORMAT", ATR_FORMAT, 901, 'S'},
    {"RIGHTALIGN", ATR_RIGHTALIGN, 907, 'S'},
    {"STR", ATR_STR, 911, 'S'},
    {"STR_B", ATR_STR_B, 912, 'S'},
    {"STR_A", ATR_STR_A, 913, 'S'},
    {"S_STR", ATR_S_STR, 913, 'S'},
    {"SEP", ATR_SEP, 914, 'S'},
    {"SFILE", ATR_SFILE, 916, 'S'},
    {"FILEERR", ATR_FILEERR, 944, 'S'},
    {"LISTFILE", ATR_LISTFILE, 945, 'S'},
    {"FONTTBL", ATR_FONTTBL, 953, 'S'},
    {"WARNINGF", ATR_WARNINGF, 960, 'S'},
    {"NONBITEM", ATR_NONBITEM, 965, 'S'},
    {"PNUMFILE", ATR_PNUMFILE, 970, 'S'},
    {"BLKARYREF", ATR_BLKARYREF, 974, 'S'},
    {"ARYITEM", ATR_ARYITEM, 975, 'S'},
    {"ALLFONT", ATR_ALLFONT, 983, 'S'},
    {"CHKITEM", ATR_CHKITEM, 985, 'S'},
    {"NEXTDEF", ATR_NEXTDEF, 986, 'S'},
    {"VALSTR", ATR_VALSTR, 987, 'S'},
    {"EXTNAME", ATR_EXTNAME, 989, 'S'},
    {"ERRLOG", ATR_ERRLOG, 995, 'S'},
    {"ANGLE", ATR_ANGLE, 24, 'P'},
    {"MAXREC", ATR_MAXREC, 28, 'P'},
    {"BEGREC", ATR_BEGREC, 29, 'P'},
    {"FILETYPE", ATR_FILETYPE, 31, 'P'},
    {"FREE", ATR_FREE, 43, 'P'},
    {"INSPOS", ATR_INSPOS, 54, 'P'},
    {"FONT", ATR_FONT, 81, 'P'},
    {"TY", ATR_TY, 82, 'P'},
    {"ROTATE", ATR_ROTATE, 86, 'P'},
    {"BASELINE", ATR_BASELINE, 89, 'P'},
    {"KINSOKU", ATR_KINSOKU, 90, 'P'},
    {"OIDASI", ATR_OIDASI, 91, 'P'},
    {"MAXLNO", ATR_MAXLNO, 94, 'P'},
    {"CHKSIZE", ATR_CHKSIZE, 96, 'P'},
    {"CHGCOL", ATR_CHGCOL, 801, 'P'},
    {"CHGPAGE", ATR_CHGPAGE, 802, 'P'},
    {"TUME", ATR_TUME, 804, 'P'},
    {"CHKVAL", ATR_CHKVAL, 805, 'P'},
    {"VALTYPE", ATR_VALTYPE, 814, 'P'},
    {"NTYPE", ATR_NTYPE, 823, 'P'},
    {"BLKITEM", ATR_BLKITEM, 828, 'P'},
    {"TOPPOS", ATR_TOPPOS, 829, 'P'},
    {"ALIGN", ATR_ALIGN, 830, 'P'},
    {"CSZRATE", ATR_CSZRATE, 832, 'P'},
    {"LNFILE", ATR_LNFILE, 833, 'P'},
    {"POSUNIT", ATR_POSUNIT, 834, 'P'},
    {"GAPUNIT", ATR_GAPUNIT, 835, 'P'},
    {"CSZUNIT", ATR_CSZUNIT, 836, 'P'},
    {"CNTUP", ATR_CNTUP, 837, 'P'},
    {"TEXTBOX", ATR_TEXTBOX, 839, 'P'},
    {"NLEN", ATR_NLEN, 840, 'P'},
    {"NOTCHKLIM", ATR_NOTCHKLIM, 842, 'P'},
    {"YURATE1", ATR_YURATE1, 843, 'P'},
    {"YURATE2", ATR_YURATE2, 844, 'P'},
    {"YURATE3", ATR_YURATE3, 845, 'P'},
    {"YUADJ", ATR_YUADJ, 847, 'P'},
    {"DQVKEISEN", ATR_DQVKEISEN, 851, 'P'},
    {"NOITEMS", ATR_NOITEMS, 854, 'P'},
    {"YAKUH", ATR_YAKUH, 856, 'P'},
    {"SUJIH", ATR_SUJIH, 857, 'P'},
    {"KANA", ATR_KANA, 858, 'P'},
    {"FONTE", ATR_FONTE, 861, 'P'},
    {"FONTN", ATR_FONTN, 862, 'P'},
    {"LNTUME", ATR_LNTUME, 866, 'P'},
    {"DIRECT", ATR_DIRECT, 869, 'P'},
    {"TITLROW", ATR_TITLROW, 870, 'P'},
    {"GTYPE", ATR_GTYPE, 872, 'P'},
    {"POSTYPE", ATR_POSTYPE, 873, 'P'},
    {"ITEMGAP", ATR_ITEMGAP, 875, 'P'},
    {"DICT", ATR_DICT, 877, 'P'},
    {"HENKEI", ATR_HENKEI, 879, 'P'},
    {"AREACOLOR", ATR_AREACOLOR, 880, 'P'},
    {"DISABLEITEM", ATR_DISABLEITEM, 885, 'P'},
    {"OFFSET_X", ATR_OFFSET_X, 887, 'P'},
    {"OFFSET_Y", ATR_OFFSET_Y, 888, 'P'},
    {"READIN", ATR_READIN, 890, 'P'},
    {"JIDORIFILE", ATR_JIDORIFILE, 891, 'P'},
    {"REVERSE", ATR_REVERSE, 892, 'P'},
    {"CONTLIMIT", ATR_CONTLIMIT, 893, 'P'},
    {"DEBUGMODE", ATR_DEBUGMODE, 894, 'P'},
    {"RUBINAME", ATR_RUBINAME, 895, 'P'},
    {"RUBINAME2", ATR_RUBINAME2, 896, 'P'},
    {"ILLEGAL1", ATR_ILLEGAL1, 898, 'P'},
    {"SCALE", ATR_SCALE, 899, 'P'},
    {"ONPAGE", ATR_ONPAGE, 902, 'P'},
    {"CTRLCHAR", ATR_CTRLCHAR, 903, 'P'},
    {"BASELINEE", ATR_BASELINEE, 904, 'P'},
    {"BASELINEN", ATR_BASELINEN, 905, 'P'},
    {"RIGHTALIGNMODE", ATR_RIGHTALIGNMODE, 908, 'P'},
    {"STRPOS", ATR_STRPOS, 915, 'P'},
    {"ITEM", ATR_ITEM, 921, 'P'},
    {"KEYITEM", ATR_KEYITEM, 922, 'P'},
    {"WIDTH", ATR_WIDTH, 933, 'P'},
    {"TPOS", ATR_TPOS, 940, 'P'},
    {"CHARCNT", ATR_CHARCNT, 942, 'P'},
    {"TEXTYPADJ", ATR_TEXTYPADJ, 943, 'P'},
    {"ERRMODE", ATR_ERRMODE, 946, 'P'},
    {"EPSBASE", ATR_EPSBASE, 947, 'P'},
    {"EPSCNVT", ATR_EPSCNVT, 948, 'P'},
    {"TOEPS", ATR_TOEPS, 949, 'P'},
    {"NULLMODE", ATR_NULLMODE, 954, 'P'},
    {"UTYPE", ATR_UTYPE, 957, 'P'},
    {"KETA", ATR_KETA, 958, 'P'},
    {"ERRDSP", ATR_ERRDSP, 959, 'P'},
    {"APEXCEPT", ATR_APEXCEPT, 961, 'P'},
    {"LNSIZE", ATR_LNSIZE, 962, 'P'},
    {"NULLKEI", ATR_NULLKEI, 966, 'P'},
    {"NULLBEG", ATR_NULLBEG, 967, 'P'},
    {"TRELVAKEI", ATR_TRELVAKEI, 968, 'P'},
    {"DXFCHK", ATR_DXFCHK, 971, 'P'},
    {"PHOTOCHK", ATR_PHOTOCHK, 972, 'P'},
    {"TATEBRK", ATR_TATEBRK, 978, 'P'},
    {"LAST", ATR_LAST, 988, 'P'},
    {"BOXMODE", ATR_BOXMODE, 990, 'P'},
    {"SCALEMODE", ATR_SCALEMODE, 991, 'P'},
    {"SWAP", ATR_SWAP, 994, 'P'},
    {"INSBASE", ATR_INSBASE, 996, 'P'},
    {"LCOND", ATR_LCOND, 1003, 'P'},
};

// One expected command word: its spelling, its named constant, its code and the raw blockKind
// value the command table must hold for it.
struct ExpectedCmd {
  const char* word;
  int constant;
  int code;
  int blockKind;
};

// In ascending code order; STYLE shares 204 with STYLEDEF, and DISPLAY VERSION is one word with a
// space inside it.
const ExpectedCmd kExpectedCmds[] = {
    {"BLOCKREF", CMD_BLOCKREF, 101, 0},
    {"NONBURUREF", CMD_NONBURUREF, 102, 0},
    {"HASIRAREF", CMD_HASIRAREF, 103, 0},
    {"KEISEN", CMD_KEISEN, 104, 0},
    {"KAKOMIKEI", CMD_KAKOMIKEI, 105, 0},
    {"PAGEDEF", CMD_PAGEDEF, 106, 0},
    {"INCLUDE", CMD_INCLUDE, 107, 0},
    {"DBLIST", CMD_DBLIST, 108, 2},
    {"HEADER", CMD_HEADER, 110, 0},
    {"DEFINE", CMD_DEFINE, 111, 2},
    {"BLKARY", CMD_BLKARY, 113, 0},
    {"LOOP", CMD_LOOP, 195, 6},
    {"NOTFIRST", CMD_NOTFIRST, 196, 5},
    {"FIRSTLOOP", CMD_FIRSTLOOP, 197, 4},
    {"WHILE", CMD_WHILE, 199, 3},
    {"BLOCKDEF", CMD_BLOCKDEF, 201, 0},
    {"PATTERNDEF", CMD_PATTERNDEF, 202, 0},
    {"ITEMDEF", CMD_ITEMDEF, 203, 0},
    {"STYLEDEF", CMD_STYLEDEF, 204, 0},
    {"STYLE", CMD_STYLE, 204, 0},
    {"DBLINKDEF", CMD_DBLINKDEF, 205, 0},
    {"AREA", CMD_AREA, 206, 0},
    {"LAYOUT", CMD_LAYOUT, 207, 1},
    {"AREADEF", CMD_AREADEF, 208, 0},
    {"AREAREF", CMD_AREAREF, 209, 0},
    {"TAREADEF", CMD_TAREADEF, 210, 0},
    {"PITCH", CMD_PITCH, 211, 0},
    {"TOTAL", CMD_TOTAL, 212, 2},
    {"PGENDITEM", CMD_PGENDITEM, 213, 2},
    {"ITEMLINE", CMD_ITEMLINE, 214, 0},
    {"KEIITEM", CMD_KEIITEM, 215, 0},
    {"SPECSTYLE", CMD_SPECSTYLE, 216, 0},
    {"ITEMREF", CMD_ITEMREF, 301, 2},
    {"ITEMLEVEL", CMD_ITEMLEVEL, 302, 2},
    {"MIDASI", CMD_MIDASI, 303, 0},
    {"DATA", CMD_DATA, 401, 2},
    {"ITEMORDER", CMD_ITEMORDER, 501, 2},
    {"DEFITEM", CMD_DEFITEM, 502, 0},
    {"OUTITEM", CMD_OUTITEM, 503, 2},
    {"REC", CMD_REC, 504, 2},
    {"EXGCODE", CMD_EXGCODE, 505, 2},
    {"NEXTARRAY", CMD_NEXTARRAY, 838, 0},
    {"DISPLAY VERSION", CMD_DISPLAY_VERSION, 981, 0},
    {"NEXT", CMD_NEXT, 1000, 0},
    {"NEXTPOS", CMD_NEXTPOS, 1001, 0},
    {"NEXTDEF", CMD_NEXTDEF, 1002, 0},
    {"CHKVAL", CMD_CHKVAL, 1003, 2},
};

// Maps the table's enum to the letters of the expected rows, so a mismatch prints as one letter.
char FormLetter(DefValueForm f) {
  switch (f) {
    case DefValueForm::List: return 'L';
    case DefValueForm::String: return 'S';
    case DefValueForm::Plain: return 'P';
  }
  // Reached only for a value outside the three enumerators, which then fails the comparison with
  // any expected letter.
  return '?';
}

}  // namespace

TEST(DefKeywords, EveryAttributeKeywordHasItsCodeAndForm) {
  // These count the expected rows, not lookup results: they pin the expected table itself at 87 +
  // 54 + 98 = 239 rows.
  std::size_t lists = 0, strings = 0, plains = 0;
  for (const auto& e : kExpectedAttrs) {
    SCOPED_TRACE(e.keyword);
    // The named constant must equal the documented code, so a wrong constant fails even where the
    // table and the constant agree with each other.
    EXPECT_EQ(e.constant, e.code);
    // Preset to a value no row has, so a lookup that leaves the out-parameter untouched cannot
    // pass by chance.
    int code = 12345;
    const DefAttrKeyword* found = FindDefAttr(e.keyword, &code);
    // ASSERT inside the loop returns from the whole test, so the first missing keyword stops every
    // later row from being checked.
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(code, e.code);
    // Both the out-parameter and the returned entry must carry the code.
    EXPECT_EQ(found->code, e.code);
    EXPECT_EQ(FormLetter(found->form), e.form);
    lists += e.form == 'L';
    strings += e.form == 'S';
    plains += e.form == 'P';
  }
  EXPECT_EQ(lists, 87u);
  EXPECT_EQ(strings, 54u);
  EXPECT_EQ(plains, 98u);
  // The table holds these keywords and nothing else.
  EXPECT_EQ(DefAttrKeywords().size(), std::size(kExpectedAttrs));
}

TEST(DefKeywords, TwoSpellingsShareOneCode) {
  int a = 0, b = 0;
  // Return values are ignored here; only the codes written back are compared.
  FindDefAttr("DEPENDITEM", &a);
  FindDefAttr("DEP_ITEM", &b);
  EXPECT_EQ(a, 852);
  EXPECT_EQ(b, 852);
  FindDefAttr("STR_A", &a);
  FindDefAttr("S_STR", &b);
  EXPECT_EQ(a, 913);
  EXPECT_EQ(b, 913);
  const DefCommandWord* styledef = FindDefCommand("STYLEDEF");
  const DefCommandWord* style = FindDefCommand("STYLE");
  // Both words must be found before their codes are read, so a missing one fails here instead of
  // dereferencing null.
  ASSERT_TRUE(styledef && style);
  EXPECT_EQ(styledef->code, 204);
  EXPECT_EQ(style->code, 204);
}

TEST(DefKeywords, EveryCommandWordHasItsCodeAndBlockKind) {
  for (const auto& e : kExpectedCmds) {
    SCOPED_TRACE(e.word);
    EXPECT_EQ(e.constant, e.code);
    const DefCommandWord* found = FindDefCommand(e.word);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->code, e.code);
    EXPECT_EQ(found->blockKind, e.blockKind);
  }
  // Each of the 47 distinct words found, and a table of equal size, means the command table holds
  // exactly these words and no others.
  EXPECT_EQ(DefCommandWords().size(), std::size(kExpectedCmds));
}

TEST(DefKeywords, LookupsAreExactAndCaseSensitive) {
  // Every failed lookup must still write the out-parameter, so its value after a miss tells which
  // kind of miss it was.
  int code = 0;
  // No keyword starts with these letters.
  for (const char* k : {"ZOOM", "name", "xpos", "1ABC", ""}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(FindDefAttr(k, &code), nullptr);
    // Lower case, a leading digit and the empty word all miss at the first letter and report
    // CODE_UNKNOWN_INITIAL.
    EXPECT_EQ(code, CODE_UNKNOWN_INITIAL);
  }
  // Known first letter, unknown keyword; prefixes and extensions of real keywords.
  for (const char* k : {"XFOO", "XPO", "XPOSX", "NAME ", "STR_", "A"}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(FindDefAttr(k, &code), nullptr);
    // A known first letter with no exact match reports CODE_UNKNOWN: XPO and XPOSX around XPOS,
    // NAME with a trailing space, STR_ beside STR_A and STR_B, and A alone.
    EXPECT_EQ(code, CODE_UNKNOWN);
  }
  for (const char* w : {"blockdef", "BLOCKDEF ", "DISPLAY", "BLOCK", ""}) {
    SCOPED_TRACE(w);
    // Command lookups refuse lower case, a trailing space, DISPLAY without VERSION, BLOCK (an
    // attribute, not a command) and the empty word.
    EXPECT_EQ(FindDefCommand(w), nullptr);
  }
}

TEST(DefKeywords, AttributeCodesAreUniqueApartFromTheTwoSpellings) {
  std::set<int> codes;
  // A set keeps each code once, so every shared code lowers the count.
  for (const auto& a : DefAttrKeywords()) codes.insert(a.code);
  // 239 rows less the two extra spellings, DEP_ITEM and S_STR, leave 237 distinct codes; any other
  // shared code drops the count below that.
  EXPECT_EQ(codes.size(), 237u);
}
