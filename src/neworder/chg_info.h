// Change information: rows of item name, key and value by which the host
// overrides attributes of the items of that name without editing the
// definition, adds definition lines (ADDITEM), puts another item definition
// in an item's place (SWAPITEM) or keeps an item's font (FONTNAME); and
// queries (item name and key) that the reference phase answers.
//
// One list, g_ChgInfo, lives for the whole load. Only the host fills and
// empties it; runs read it and never clear it, so every later run applies
// the same rows again.
//
// Item names are kept in UTF-8, like the record field names of the
// definition they are compared with; the exported entries convert the
// host's ANSI (CP932) names on the way in.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Kinds of the key table (GetChgInfoKind).
enum ChgKind : int {
    kChgUnknown = -1,
    kChgXSize = 1,
    kChgYSize = 2,
    kChgTume = 3,
    kChgHenkei = 4,
    kChgTextPos = 5,
    kChgCp = 6,
    kChgFontE = 7,
    kChgCSize = 8,
    kChgMaxLno = 9,
    kChgLfChar = 10,
    kChgLnPitch = 11,
    kChgXPos = 12,
    kChgYPos = 13,
    kChgYInt = 14,
    kChgTumeStyle = 15,
    kChgKanaTume = 16,
    kChgRefItemX = 17,
    kChgRefItemY = 18,
    kChgUserAttr = 19,
    kChgIsExist = 20,
    kChgPrePostCom = 21,
    kChgImageBase = 22,
    kChgAddItem = 23,
    kChgAddRubi = 24,
    kChgSwapItem = 25,
    kChgFontName = 26,
};

// How a kind keeps its value.
enum class ChgForm { kDouble, kInt, kText, kTume, kTumeStyle, kIsExist, kNothing };
ChgForm GetChgForm(int kind);

// The kind of a key, compared byte for byte (upper case as written); -1 for
// any other key.
int GetChgInfoKind(const char* key);

// The 8-byte value of an entry: a double, or an int in its first 4 bytes.
//
// TUME keeps 0 when the host gave zero and 1 for anything else, so that the
// item can tell "0 clears tume" from a request for tume. TUMESTYLE keeps the
// style character's code (a text "T" keeps 'T'; a decimal text or a binary
// int is kept as the number it is), and 0 only when the host gave zero,
// which clears the item's tume. For both, the text form also keeps the
// host's text in the entry's text.
union ChgValue {
    double d;
    int32_t i;
    unsigned char bytes[8];
};
static_assert(sizeof(ChgValue) == 8, "the value is 8 bytes");

// The int in the first 4 bytes of an entry's value, as the items read the
// int kinds from the value pointer they are handed.
inline int32_t ChgValueInt(const double* value)
{
    int32_t i = 0;
    if (value) std::memcpy(&i, value, sizeof i);
    return i;
}

// One row.
struct SValset {
    int kind = 0;
    int query = 0;            // 0 override, 1 query
    std::string itemName;     // '*' at its start: every item
    ChgValue value{};         // 0 when created
    std::string text;         // text kinds (and the host's TUME/TUMESTYLE text)
    bool answered = false;    // a query that an item has answered

    bool AppliesTo(const char* name) const
    {
        return (!itemName.empty() && itemName[0] == '*') || (name && itemName == name);
    }
};

// How the host hands a value over: as text (SetChgInfoStr), or as a pointer
// to a double, an int or a text by kind (SetChgInfo, SetChgInfo2).
enum class ChgValueForm { kText, kBinary };

class CChgInfo {
public:
    CChgInfo() { m_rows.reserve(10); }
    CChgInfo(const CChgInfo&) = delete;
    CChgInfo& operator=(const CChgInfo&) = delete;

    // Stores an override: the first row of the same item name, kind and
    // query 0 takes the value, else a new row is appended. -1 for an unknown
    // key (nothing stored), else 0.
    int Set(const char* itemName, const char* key, const void* value, ChgValueForm form);
    // Registers a query unless one with this name and key exists; unknown
    // keys are skipped.
    void AddQuery(const char* itemName, const char* key);
    // The 8 value bytes of the first query row with this name and key into
    // out; false (out untouched) for an unknown key, without such a row, or
    // while no placed item has answered it (so the host's value is kept
    // for an item that no pattern places).
    bool GetAnswer(const char* itemName, const char* key, void* out) const;
    // Deletes every row.
    void Reset();

    // Appends every ADDITEM text from the list cursor on to text, CR LF
    // between two of them; first 1 puts the cursor at the head of the list
    // first. 1 when at least one was appended, else 0.
    int GetAddItemText(std::string& text, int first);
    // The text of the first SWAPITEM row of that name into out: 1; none: 0.
    int GetSwapItemName(const char* itemName, std::string& out) const;
    // 1 when a FONTNAME row of that name exists.
    int HasChgFontName(const char* itemName) const;

    // Applies the rows of one item in list order and answers its queries.
    // Area is the relative area of the layout engine: GetAreaType(),
    // GetChkAttr(int kind, void** out) and
    // SetChgAttr(int kind, const double* value, const char* text).
    template <class Area>
    int Apply(const char* itemName, Area* item);

    const std::vector<SValset>& Rows() const { return m_rows; }

private:
    std::vector<SValset> m_rows;
    size_t m_nAddCursor = 0;   // GetAddItemText's place in the list
};

// Stores a value into a row by its kind (the binary form of a query
// answer, or a host's value).
void StoreChgValue(SValset& row, const void* value, ChgValueForm form);

extern CChgInfo g_ChgInfo;

template <class Area>
int CChgInfo::Apply(const char* itemName, Area* item)
{
    if (!item || item->GetAreaType() == 0) return 0;
    for (SValset& row : m_rows) {
        if (!row.AppliesTo(itemName)) continue;
        if (row.query) {
            void* answer = nullptr;
            item->GetChkAttr(row.kind, &answer);
            if (answer) {
                StoreChgValue(row, answer, ChgValueForm::kBinary);
                row.answered = true;
            }
        } else {
            item->SetChgAttr(row.kind, &row.value.d, row.text.c_str());
        }
    }
    return 0;
}

// The engine's calls, over g_ChgInfo.
template <class Area>
int ApplyChgInfo(const char* itemName, Area* item)
{
    return g_ChgInfo.Apply(itemName, item);
}
inline int GetSwapItemName(const char* itemName, std::string& out)
{
    return g_ChgInfo.GetSwapItemName(itemName, out);
}
inline int HasChgFontName(const char* itemName) { return g_ChgInfo.HasChgFontName(itemName); }
inline int GetAddItemText(std::string& text, int first) { return g_ChgInfo.GetAddItemText(text, first); }
