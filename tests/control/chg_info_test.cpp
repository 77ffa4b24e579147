// The host's change information: the key table, how each key keeps its
// value, replacement by item and key, queries, the ADDITEM text, SWAPITEM and
// FONTNAME, and the application to an item in the reference phase.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "control/run_phases.h"
#include "control/run_state.h"
#include "neworder/chg_info.h"
#include "orlath_setters.h"
#include "run_test_env.h"

using runtest::Cp932;

// The run entry, declared here alone: orlath.h and orlath_setters.h do not
// go into one source until the public headers are joined.
extern "C" int OrlathMain(char* defFile, char* dataFile, char* option);

namespace {

// A relative area as the change information sees it: its area type, its
// defined size, and a record of the overrides it was handed.
struct FakeArea {
    int areaType = 1;
    double width = 10.0;
    double height = 20.0;
    double answer[2] = {0.0, 0.0};
    struct Call {
        int kind;
        double number;
        int32_t number_int;
        std::string text;
    };
    std::vector<Call> calls;

    int GetAreaType() { return areaType; }
    void GetChkAttr(int kind, void** out)
    {
        static const char exist[] = "EXIST";
        answer[0] = width;
        answer[1] = height;
        if (kind == kChgXSize) *out = &answer[0];
        else if (kind == kChgYSize) *out = &answer[1];
        else if (kind == kChgIsExist) *out = const_cast<char*>(exist);
    }
    int SetChgAttr(int kind, const double* number, const char* text)
    {
        calls.push_back({kind, *number, ChgValueInt(number), text});
        if (kind == kChgXSize) width = *number;
        if (kind == kChgYSize) height = *number;
        return 0;
    }
};

class ChgInfoTest : public runtest::InTempDir {
protected:
    void SetUp() override
    {
        runtest::InTempDir::SetUp();
        ResetChgInfo();
    }
    void TearDown() override
    {
        ResetChgInfo();
        runtest::InTempDir::TearDown();
    }
    static const std::vector<SValset>& Rows() { return g_ChgInfo.Rows(); }
};

TEST_F(ChgInfoTest, KeyTableIsExactAndUpperCase)
{
    const char* keys[] = {"XSIZE",   "YSIZE",     "TUME",     "HENKEI",   "TEXTPOS",  "CP",
                          "FONT_E",  "CSIZE",     "MAXLNO",   "LFCHAR",   "LNPITCH",  "XPOS",
                          "YPOS",    "YINT",      "TUMESTYLE", "KANATUME", "REFITEMX", "REFITEMY",
                          "USERATTR", "ISEXIST",  "PREPOSTCOM", "IMAGEBASE", "ADDITEM", "ADDRUBI",
                          "SWAPITEM", "FONTNAME"};
    for (int i = 0; i < 26; ++i) EXPECT_EQ(GetChgInfoKind(keys[i]), i + 1) << keys[i];
    for (const char* bad : {"csize", "CSIZE ", " CSIZE", "XSIZ", "", "FONT-E"}) {
        EXPECT_EQ(GetChgInfoKind(bad), -1) << bad;
    }
    EXPECT_EQ(GetChgInfoKind(nullptr), -1);

    EXPECT_EQ(SetChgInfoStr("A", "csize", "5"), -1);
    int v = 1;
    EXPECT_EQ(SetChgInfo("A", "NOSUCH", &v), -1);
    EXPECT_EQ(SetChgInfo2("A", "NOSUCH", &v), -1);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(ChgInfoTest, TextValuesAreKeptByTheirKind)
{
    struct Case {
        const char* key;
        const char* value;
        double d;            // double kinds
        int i;               // int kinds
        const char* text;    // text kinds
    } cases[] = {
        {"XSIZE", "12.5", 12.5, 0, ""},
        {"YSIZE", "abc", 0.0, 0, ""},          // no number: 0
        {"HENKEI", "-80", -80.0, 0, ""},
        {"CP", " 0.25mm", 0.25, 0, ""},
        {"CSIZE", "3.5", 3.5, 0, ""},
        {"MAXLNO", "3", 0.0, 3, ""},
        {"YINT", "-2", 0.0, -2, ""},
        {"KANATUME", "7.9", 0.0, 7, ""},
        {"TEXTPOS", "TL", 0.0, 0, "TL"},
        {"FONT_E", "明朝,Times", 0.0, 0, "明朝,Times"},
        {"LFCHAR", "|", 0.0, 0, "|"},
        {"LNPITCH", "G,1.5", 0.0, 0, "G,1.5"},
        {"XPOS", "1,L,P,L", 0.0, 0, "1,L,P,L"},
        {"YPOS", "2,B,ITEM,T", 0.0, 0, "2,B,ITEM,T"},
        {"REFITEMX", "B", 0.0, 0, "B"},
        {"REFITEMY", "C", 0.0, 0, "C"},
        {"USERATTR", "u", 0.0, 0, "u"},
        {"IMAGEBASE", "MC", 0.0, 0, "MC"},
        {"ADDRUBI", "K=V", 0.0, 0, "K=V"},
        {"FONTNAME", "ゴシック", 0.0, 0, "ゴシック"},
        {"PREPOSTCOM", "ignored", 0.0, 0, ""},
    };
    for (const Case& c : cases) {
        ResetChgInfo();
        ASSERT_EQ(SetChgInfoStr("A", c.key, c.value), 0) << c.key;
        ASSERT_EQ(Rows().size(), 1u) << c.key;
        const SValset& r = Rows()[0];
        EXPECT_EQ(r.kind, GetChgInfoKind(c.key));
        EXPECT_EQ(r.query, 0);
        EXPECT_EQ(r.itemName, "A");
        switch (GetChgForm(r.kind)) {
        case ChgForm::kDouble: EXPECT_DOUBLE_EQ(r.value.d, c.d) << c.key; break;
        case ChgForm::kInt: EXPECT_EQ(r.value.i, c.i) << c.key; break;
        default:
            EXPECT_EQ(r.text, c.text) << c.key;
            EXPECT_EQ(r.value.d, 0.0) << c.key;
            break;
        }
    }
}

TEST_F(ChgInfoTest, SameItemAndKeyReplaceOthersKeepTheirOrder)
{
    SetChgInfoStr("A", "CSIZE", "3.5");
    SetChgInfoStr("B", "CSIZE", "2");
    SetChgInfoStr("A", "XSIZE", "9");
    SetChgInfoStr("A", "CSIZE", "4");
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows()[0].itemName, "A");
    EXPECT_EQ(Rows()[0].kind, kChgCSize);
    EXPECT_DOUBLE_EQ(Rows()[0].value.d, 4.0);
    EXPECT_EQ(Rows()[1].itemName, "B");
    EXPECT_EQ(Rows()[2].kind, kChgXSize);

    // A text row of the same item and key replaces the text.
    SetChgInfoStr("A", "LFCHAR", "|");
    SetChgInfoStr("A", "LFCHAR", "/");
    EXPECT_EQ(Rows().back().text, "/");
    EXPECT_EQ(Rows().size(), 4u);

    EXPECT_EQ(ResetChgInfo2(), 0);
    EXPECT_TRUE(Rows().empty());
}

TEST_F(ChgInfoTest, BinaryValuesByKind)
{
    double d = 7.25;
    int32_t i = 4;
    char text[] = "1,L,P,L";
    EXPECT_EQ(SetChgInfo("A", "XSIZE", &d), 0);
    EXPECT_EQ(SetChgInfo2("A", "MAXLNO", &i), 0);
    EXPECT_EQ(SetChgInfo("A", "XPOS", text), 0);
    char exist[] = "EXIST";
    EXPECT_EQ(SetChgInfo2("A", "ISEXIST", exist), 0);
    EXPECT_EQ(SetChgInfo("A", "CSIZE", nullptr), 0);   // no value: 0
    ASSERT_EQ(Rows().size(), 5u);
    EXPECT_DOUBLE_EQ(Rows()[0].value.d, 7.25);
    EXPECT_EQ(Rows()[1].value.i, 4);
    EXPECT_EQ(Rows()[2].text, "1,L,P,L");
    EXPECT_EQ(Rows()[3].value.i, 1);
    EXPECT_EQ(Rows()[4].value.d, 0.0);
}

TEST_F(ChgInfoTest, IsExistStoresOneOnlyForExist)
{
    SetChgInfoStr("A", "ISEXIST", "EXIST");
    SetChgInfoStr("B", "ISEXIST", "exist");
    SetChgInfoStr("C", "ISEXIST", "EXISTS");
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows()[0].value.i, 1);
    EXPECT_EQ(Rows()[1].value.i, 0);
    EXPECT_EQ(Rows()[2].value.i, 0);
}

// TUME keeps 0 for a zero from the host (the item's tume is cleared) and 1
// for anything else; TUMESTYLE keeps the style character's code, so that a
// style letter never reads as the 0 that clears tume.
TEST_F(ChgInfoTest, TumeAndTumeStyleKeepWhatTheHostMeant)
{
    struct Case {
        const char* key;
        const char* value;
        int32_t kept;
    } cases[] = {
        {"TUME", "0", 0},       {"TUME", " 0.0", 0},   {"TUME", "1", 1},
        {"TUME", "5", 1},       {"TUME", "ON", 1},     {"TUME", "", 1},
        {"TUMESTYLE", "0", 0},  {"TUMESTYLE", "T", 'T'}, {"TUMESTYLE", "K", 'K'},
        {"TUMESTYLE", " P", 'P'}, {"TUMESTYLE", "2", 2}, {"TUMESTYLE", "", 0},
    };
    for (const Case& c : cases) {
        ResetChgInfo();
        ASSERT_EQ(SetChgInfoStr("A", c.key, c.value), 0);
        EXPECT_EQ(Rows()[0].value.i, c.kept) << c.key << " [" << c.value << "]";
        EXPECT_EQ(Rows()[0].text, c.value) << c.key;
    }
    ResetChgInfo();
    int32_t zero = 0, seven = 7, letter = 'T';
    SetChgInfo("A", "TUME", &zero);
    SetChgInfo("B", "TUME", &seven);
    SetChgInfo("C", "TUMESTYLE", &letter);
    SetChgInfo("D", "TUMESTYLE", &zero);
    EXPECT_EQ(Rows()[0].value.i, 0);
    EXPECT_EQ(Rows()[1].value.i, 1);
    EXPECT_EQ(Rows()[2].value.i, 'T');
    EXPECT_EQ(Rows()[3].value.i, 0);
}

// The host names items in CP932; the definition's record field names are
// UTF-8. A row given in CP932 must reach the item of the same name.
TEST_F(ChgInfoTest, AnsiItemNamesMatchUtf8Names)
{
    std::string ansiName = Cp932("氏名");
    ASSERT_NE(ansiName, "氏名");
    SetChgInfoStr(ansiName.c_str(), "CSIZE", "5");
    SetChgInfoStr(ansiName.c_str(), "SWAPITEM", "別定義");
    SetChgInfoStr(ansiName.c_str(), "FONTNAME", "ゴシック");
    ASSERT_EQ(Rows().size(), 3u);
    EXPECT_EQ(Rows()[0].itemName, "氏名");

    FakeArea item;
    ApplyChgInfo("氏名", &item);
    ASSERT_EQ(item.calls.size(), 3u);
    EXPECT_EQ(item.calls[0].kind, kChgCSize);
    EXPECT_DOUBLE_EQ(item.calls[0].number, 5.0);

    std::string swap;
    EXPECT_EQ(GetSwapItemName("氏名", swap), 1);
    EXPECT_EQ(swap, "別定義");   // the value is UTF-8 already and stays so
    EXPECT_EQ(HasChgFontName("氏名"), 1);

    // Queries are named the same way.
    std::string qName = Cp932("住所");
    char* names[] = {qName.data()};
    char key[] = "XSIZE";
    char* keys[] = {key};
    SetChkInfo(names, keys, 1);
    FakeArea address;
    address.width = 42.0;
    ApplyChgInfo("住所", &address);
    exgvalue v{};
    GetChkInfo(names, keys, &v, 1);
    EXPECT_DOUBLE_EQ(v.d, 42.0);
}

TEST_F(ChgInfoTest, QueriesAreRegisteredOnceAndAnsweredWhenApplied)
{
    char a[] = "A", b[] = "B", nowhere[] = "NOWHERE";
    char xs[] = "XSIZE", ys[] = "YSIZE", ex[] = "ISEXIST", bad[] = "xsize";
    char* names[] = {a, a, b, a, nowhere};
    char* keys[] = {xs, ys, ex, bad, ex};
    EXPECT_EQ(SetChkInfo(names, keys, 5), 0);
    EXPECT_EQ(SetChkInfo(names, keys, 2), 0);   // already registered
    ASSERT_EQ(Rows().size(), 4u);               // the unknown key is skipped
    for (const SValset& r : Rows()) EXPECT_EQ(r.query, 1);

    // A query and an override of the same key are separate rows.
    SetChgInfoStr("A", "XSIZE", "33");
    EXPECT_EQ(Rows().size(), 5u);

    FakeArea itemA, itemB;
    ApplyChgInfo("A", &itemA);
    ApplyChgInfo("B", &itemB);

    exgvalue values[5];
    for (exgvalue& v : values) v.d = -1.0;
    EXPECT_EQ(GetChkInfo(names, keys, values, 5), 0);
    // The query row comes before the override in the list: it sees the
    // defined width, not the override applied after it.
    EXPECT_DOUBLE_EQ(values[0].d, 10.0);
    EXPECT_DOUBLE_EQ(values[1].d, 20.0);
    EXPECT_EQ(values[2].i, 1);               // B is placed
    EXPECT_DOUBLE_EQ(values[3].d, -1.0);     // unknown key: untouched
    EXPECT_DOUBLE_EQ(values[4].d, -1.0);     // no pattern places NOWHERE
    EXPECT_DOUBLE_EQ(itemA.width, 33.0);
}

TEST_F(ChgInfoTest, QuerySeesEarlierOverridesOfTheSameItem)
{
    SetChgInfoStr("A", "XSIZE", "55");
    char a[] = "A", xs[] = "XSIZE";
    char* names[] = {a};
    char* keys[] = {xs};
    SetChkInfo(names, keys, 1);
    FakeArea item;
    ApplyChgInfo("A", &item);
    exgvalue v{};
    GetChkInfo(names, keys, &v, 1);
    EXPECT_DOUBLE_EQ(v.d, 55.0);
}

TEST_F(ChgInfoTest, ApplicationByNameStarAndAreaType)
{
    SetChgInfoStr("*", "CSIZE", "5");
    SetChgInfoStr("A", "MAXLNO", "2");
    SetChgInfoStr("B", "LFCHAR", "|");
    SetChgInfoStr("*ALL", "TUME", "0");

    FakeArea a, b, c, notArea;
    notArea.areaType = 0;
    ApplyChgInfo("A", &a);
    ApplyChgInfo("B", &b);
    ApplyChgInfo("C", &c);
    ApplyChgInfo("A", &notArea);

    auto kinds = [](const FakeArea& f) {
        std::vector<int> k;
        for (const auto& call : f.calls) k.push_back(call.kind);
        return k;
    };
    EXPECT_EQ(kinds(a), (std::vector<int>{kChgCSize, kChgMaxLno, kChgTume}));
    EXPECT_EQ(kinds(b), (std::vector<int>{kChgCSize, kChgLfChar, kChgTume}));
    EXPECT_EQ(kinds(c), (std::vector<int>{kChgCSize, kChgTume}));
    EXPECT_TRUE(notArea.calls.empty());
    EXPECT_EQ(a.calls[1].number_int, 2);
    EXPECT_EQ(b.calls[1].text, "|");
    EXPECT_EQ(a.calls[2].number_int, 0);   // the host's 0: tume off
}

TEST_F(ChgInfoTest, AddItemTextJoinsRowsInOrder)
{
    std::string text;
    EXPECT_EQ(GetAddItemText(text, 1), 0);
    EXPECT_EQ(text, "");

    SetChgInfoStr("X", "ADDITEM", "<ITEMDEF\r\nNAME=X1\r\n>");
    SetChgInfoStr("X", "CSIZE", "3");
    SetChgInfoStr("Y", "ADDITEM", "<ITEMDEF\r\nNAME=Y1\r\n>");
    SetChgInfoStr("X", "ADDITEM", "<ITEMDEF\r\nNAME=X2\r\n>");   // replaces X's row

    EXPECT_EQ(GetAddItemText(text, 1), 1);
    EXPECT_EQ(text, "<ITEMDEF\r\nNAME=X2\r\n>\r\n<ITEMDEF\r\nNAME=Y1\r\n>");
    // The cursor is at the end now: a second call adds nothing.
    std::string more;
    EXPECT_EQ(GetAddItemText(more, 0), 0);
    EXPECT_EQ(more, "");
    // Rows added later are found from the cursor on.
    SetChgInfoStr("Z", "ADDITEM", "<ITEMDEF\r\nNAME=Z1\r\n>");
    EXPECT_EQ(GetAddItemText(more, 0), 1);
    EXPECT_EQ(more, "<ITEMDEF\r\nNAME=Z1\r\n>");
}

TEST_F(ChgInfoTest, SwapItemAndFontNameByExactName)
{
    SetChgInfoStr("A", "SWAPITEM", "ITEM_B");
    SetChgInfoStr("*", "SWAPITEM", "EVERY");
    SetChgInfoStr("A", "FONTNAME", "F");
    std::string out = "keep";
    EXPECT_EQ(GetSwapItemName("A", out), 1);
    EXPECT_EQ(out, "ITEM_B");
    out = "keep";
    EXPECT_EQ(GetSwapItemName("C", out), 0);
    EXPECT_EQ(out, "keep");
    EXPECT_EQ(HasChgFontName("A"), 1);
    EXPECT_EQ(HasChgFontName("a"), 0);
    // Queries of these keys are not overrides.
    ResetChgInfo();
    char n[] = "A", k[] = "SWAPITEM";
    char* names[] = {n};
    char* keys[] = {k};
    SetChkInfo(names, keys, 1);
    EXPECT_EQ(GetSwapItemName("A", out), 0);
}

// The ADDITEM text is read as definition lines after the definition: a
// HEADER given that way reaches the settings.
TEST_F(ChgInfoTest, AddItemLinesAreDefinitionLines)
{
    SetChgInfoStr("H", "ADDITEM", "<HEADER\r\nPOSUNIT=P\r\nTPOS=NOP\r\n>");
    std::string text;
    ASSERT_EQ(GetAddItemText(text, 1), 1);
    GetAddItemText(text, 0);
    CatDefTemp registry;
    CDefParser parser;
    parser.SetFileName("add.def");
    EXPECT_EQ(ReadAddItems(&registry, &parser, text), 0);
    EXPECT_EQ(g_PrgMode.m_Units.m_cPosUnit, 'P');
    EXPECT_EQ(g_PrgMode.m_cTPos, 2);
}

// The form of GetChkInfo that reads a definition only to answer queries.
TEST_F(ChgInfoTest, QueriesThroughADefinitionOnlyRead)
{
    char a[] = "A", xs[] = "XSIZE";
    char* names[] = {a};
    char* keys[] = {xs};
    exgvalue v;
    v.d = -1.0;
    std::string def = std::string(ORLATH_TEST_DATA) + "/run/noitems.def";
    EXPECT_EQ(GetChkInfo(def.c_str(), names, keys, &v, 1), 0);
    EXPECT_DOUBLE_EQ(v.d, -1.0);          // no pattern places A
    ASSERT_EQ(Rows().size(), 1u);         // the query stays registered
    EXPECT_EQ(Rows()[0].query, 1);
    EXPECT_EQ(g_pRootPage, nullptr);      // cleaned up
    EXPECT_FALSE(std::filesystem::exists("P001.utf"));

    EXPECT_EQ(GetChkInfo("nowhere.def", names, keys, &v, 1), -1110);
    EXPECT_EQ(GetChkInfo("nowhere-at-all.ini", names, keys, &v, 1), -1);
    EXPECT_DOUBLE_EQ(v.d, -1.0);
}

}  // namespace

namespace {

// Runs read the rows and never clear them; only the host does.
TEST_F(ChgInfoTest, RowsOutliveRunsUntilTheHostResetsThem)
{
    SetChgInfoStr("A", "CSIZE", "5");
    SetChgInfoStr("B", "ADDITEM", "<ITEMDEF\r\nNAME=B1\r\n>");
    std::string def = std::string(ORLATH_TEST_DATA) + "/run/noitems.def";
    for (int run = 0; run < 2; ++run) {
        EXPECT_EQ(OrlathMain(def.data(), const_cast<char*>(""), const_cast<char*>("")), 0);
        ASSERT_EQ(Rows().size(), 2u) << "after run " << run + 1;
        EXPECT_DOUBLE_EQ(Rows()[0].value.d, 5.0);
    }
    EXPECT_EQ(ResetChgInfo(), 0);
    EXPECT_EQ(OrlathMain(def.data(), const_cast<char*>(""), const_cast<char*>("")), 0);
    EXPECT_TRUE(Rows().empty());
    std::string text;
    EXPECT_EQ(GetAddItemText(text, 1), 0);
}

}  // namespace
