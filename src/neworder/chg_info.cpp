/*
 * Maps each host key through one table to a kind and a storage form, and keeps override and query
 * rows together in g_ChgInfo's single vector. Set and AddQuery look a row up by item name, kind
 * and query flag, so a repeated key overwrites its override, while a repeated query is left as it
 * stands. StoreChgValue converts a value by the kind's form, either from text or from raw bytes.
 * GetAnswer returns a query's bytes only after the header's Apply has stored an item's answer in
 * binary form. Reset drops every row and the ADDITEM cursor.
 */
#include "neworder/chg_info.h"

#include <cctype>
#include <string_view>

#include "util/number_util.h"

CChgInfo g_ChgInfo;

namespace {

// The first entry matching a kind or a key wins, both in GetChgForm and in GetChgInfoKind, which
// scan kKeys linearly.
struct KeyEntry {
    const char* key;
    int kind;
    ChgForm form;
};

const KeyEntry kKeys[] = {
    {"XSIZE", kChgXSize, ChgForm::kDouble},
    {"YSIZE", kChgYSize, ChgForm::kDouble},
    {"TUME", kChgTume, ChgForm::kTume},
    {"HENKEI", kChgHenkei, ChgForm::kDouble},
    {"TEXTPOS", kChgTextPos, ChgForm::kText},
    {"CP", kChgCp, ChgForm::kDouble},
    {"FONT_E", kChgFontE, ChgForm::kText},
    {"CSIZE", kChgCSize, ChgForm::kDouble},
    {"MAXLNO", kChgMaxLno, ChgForm::kInt},
    {"LFCHAR", kChgLfChar, ChgForm::kText},
    {"LNPITCH", kChgLnPitch, ChgForm::kText},
    {"XPOS", kChgXPos, ChgForm::kText},
    {"YPOS", kChgYPos, ChgForm::kText},
    {"YINT", kChgYInt, ChgForm::kInt},
    {"TUMESTYLE", kChgTumeStyle, ChgForm::kTumeStyle},
    {"KANATUME", kChgKanaTume, ChgForm::kInt},
    {"REFITEMX", kChgRefItemX, ChgForm::kText},
    {"REFITEMY", kChgRefItemY, ChgForm::kText},
    {"USERATTR", kChgUserAttr, ChgForm::kText},
    {"ISEXIST", kChgIsExist, ChgForm::kIsExist},
    {"PREPOSTCOM", kChgPrePostCom, ChgForm::kNothing},
    {"IMAGEBASE", kChgImageBase, ChgForm::kText},
    {"ADDITEM", kChgAddItem, ChgForm::kText},
    {"ADDRUBI", kChgAddRubi, ChgForm::kText},
    {"SWAPITEM", kChgSwapItem, ChgForm::kText},
    {"FONTNAME", kChgFontName, ChgForm::kText},
};

const char* const kExist = "EXIST";

// Whether a text begins (after blanks) with a decimal number.
bool StartsWithNumber(std::string_view s)
{
    // Allows blanks, then an optional sign, then an optional dot: " -.5" and "+3" count, while "."
    // alone and "e5" do not.
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    if (i < s.size() && s[i] == '.') ++i;
    return i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]));
}

// A null value reads as empty text, so text kinds store "" and numeric kinds parse an empty
// string.
const char* TextOf(const void* value) { return value ? static_cast<const char*>(value) : ""; }

int32_t IntOf(const void* value)
{
    int32_t i = 0;
    // A null value gives 0; otherwise only the first 4 bytes are copied, the int half of the
    // value.
    if (value) std::memcpy(&i, value, sizeof i);
    return i;
}

double DoubleOf(const void* value)
{
    double d = 0.0;
    if (value) std::memcpy(&d, value, sizeof d);
    return d;
}

}  // namespace

// Unknown kinds, kChgUnknown included, fall to kNothing, so StoreChgValue leaves such a row
// untouched.
ChgForm GetChgForm(int kind)
{
    for (const KeyEntry& k : kKeys) {
        if (k.kind == kind) return k.form;
    }
    return ChgForm::kNothing;
}

int GetChgInfoKind(const char* key)
{
    if (!key) return kChgUnknown;
    for (const KeyEntry& k : kKeys) {
        if (std::strcmp(k.key, key) == 0) return k.kind;
    }
    return kChgUnknown;
}

void StoreChgValue(SValset& row, const void* value, ChgValueForm form)
{
    const bool asText = form == ChgValueForm::kText;
    switch (GetChgForm(row.kind)) {
    case ChgForm::kDouble:
        // Text goes through StrToDbl; in the binary form, the first 8 bytes of the pointed-to data
        // are taken as the double.
        row.value.d = asText ? StrToDbl(TextOf(value)) : DoubleOf(value);
        break;
    case ChgForm::kInt:
        row.value.i = asText ? StrToInt(TextOf(value)) : IntOf(value);
        break;
    case ChgForm::kText:
        row.text = TextOf(value);
        break;
    case ChgForm::kTume:
        // Zero from the host clears tume; anything else asks for it.
        if (asText) {
            std::string_view t = TextOf(value);
            row.text = t;
            // "0.0" gives 0, while "2", "abc" and empty text each give 1, since only text that
            // starts as a number can clear tume.
            row.value.i = StartsWithNumber(t) && StrToDbl(t) == 0.0 ? 0 : 1;
        } else {
            row.value.i = IntOf(value) == 0 ? 0 : 1;
        }
        break;
    case ChgForm::kTumeStyle:
        // The style character's code; a number stands for itself, so zero
        // (which clears tume) stays apart from every style letter.
        if (asText) {
            std::string_view t = TextOf(value);
            row.text = t;
            size_t i = t.find_first_not_of(" \t");
            // Blank or empty text gives 0, "0" gives 0, "3" gives 3, and "T" gives 84, the code of
            // 'T'.
            if (i == std::string_view::npos) row.value.i = 0;
            else if (StartsWithNumber(t)) row.value.i = StrToInt(t);
            else row.value.i = static_cast<unsigned char>(t[i]);
        } else {
            row.value.i = IntOf(value);
        }
        break;
    case ChgForm::kIsExist:
        // Any other text leaves the earlier value, so once a row is set to 1 it stays 1.
        if (std::strcmp(TextOf(value), kExist) == 0) row.value.i = 1;
        break;
    case ChgForm::kNothing:
        break;
    }
}

int CChgInfo::Set(const char* itemName, const char* key, const void* value, ChgValueForm form)
{
    int kind = GetChgInfoKind(key);
    // An unknown key returns before any row is made.
    if (kind == kChgUnknown) return -1;
    std::string_view name = itemName ? itemName : "";
    SValset* row = nullptr;
    for (SValset& r : m_rows) {
        // Only an override row is reused; a query row for the same name and kind stays separate.
        if (r.query == 0 && r.kind == kind && r.itemName == name) {
            row = &r;
            break;
        }
    }
    if (!row) {
        SValset fresh;
        fresh.kind = kind;
        fresh.itemName = name;
        m_rows.push_back(std::move(fresh));
        // The row is taken from back() only after push_back, because growing the vector can move
        // the earlier rows.
        row = &m_rows.back();
    }
    StoreChgValue(*row, value, form);
    return 0;
}

void CChgInfo::AddQuery(const char* itemName, const char* key)
{
    int kind = GetChgInfoKind(key);
    if (kind == kChgUnknown) return;
    std::string_view name = itemName ? itemName : "";
    for (const SValset& r : m_rows) {
        // For a duplicate query nothing is added, and any answer the existing row already holds is
        // kept.
        if (r.query == 1 && r.kind == kind && r.itemName == name) return;
    }
    SValset fresh;
    fresh.kind = kind;
    fresh.query = 1;
    fresh.itemName = name;
    m_rows.push_back(std::move(fresh));
}

bool CChgInfo::GetAnswer(const char* itemName, const char* key, void* out) const
{
    int kind = GetChgInfoKind(key);
    if (kind == kChgUnknown || !out) return false;
    std::string_view name = itemName ? itemName : "";
    for (const SValset& r : m_rows) {
        if (r.query == 1 && r.kind == kind && r.itemName == name) {
            if (!r.answered) return false;
            // All 8 bytes are copied whatever the form; int kinds leave their answer in the first
            // 4.
            std::memcpy(out, r.value.bytes, sizeof r.value.bytes);
            return true;
        }
    }
    return false;
}

void CChgInfo::Reset()
{
    m_rows.clear();
    // The cursor is cleared along with the rows, since it indexes into them.
    m_nAddCursor = 0;
}

int CChgInfo::GetAddItemText(std::string& text, int first)
{
    if (first) m_nAddCursor = 0;
    int appended = 0;
    // The cursor ends at the list's end, so a later call with first 0 appends only rows added
    // since. For rows ADDITEM "A", another kind, then ADDITEM "B", the call appends "A\r\nB", with
    // no separator before text's earlier contents.
    for (; m_nAddCursor < m_rows.size(); ++m_nAddCursor) {
        const SValset& r = m_rows[m_nAddCursor];
        if (r.kind != kChgAddItem || r.query) continue;
        if (appended) text += "\r\n";
        text += r.text;
        appended = 1;
    }
    return appended;
}

int CChgInfo::GetSwapItemName(const char* itemName, std::string& out) const
{
    std::string_view name = itemName ? itemName : "";
    for (const SValset& r : m_rows) {
        // The name must match exactly; a leading '*' is not read as every item here, unlike in
        // AppliesTo.
        if (r.kind == kChgSwapItem && r.query == 0 && r.itemName == name) {
            out = r.text;
            return 1;
        }
    }
    return 0;
}

int CChgInfo::HasChgFontName(const char* itemName) const
{
    std::string_view name = itemName ? itemName : "";
    for (const SValset& r : m_rows) {
        // As in GetSwapItemName, only an exact name match counts.
        if (r.kind == kChgFontName && r.query == 0 && r.itemName == name) return 1;
    }
    return 0;
}
