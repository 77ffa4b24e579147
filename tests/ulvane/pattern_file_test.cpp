// The imposition pattern file, the job data and the page order: records and
// keys, page positions of both grids, the lookups, the job line split, the
// page access with the data order and the turned order.
#include <climits>

#include "info_lists.h"
#include "pagefile/buf_file_vusk.h"
#include "pattern_file.h"
#include "ulvane_test_env.h"

namespace {

using namespace ulvtest;

class PatternFile : public UlvaneTest {
protected:
    // Writes the pattern file where a job of this home finds it.
    void Pattern(const std::string& text, const std::string& name = "menptrn.dat") {
        fs::create_directories(m_dir / "pattern");
        WriteFile(m_dir / "pattern" / name, text);
    }
    int Read() { return ReadPatternFile(m_lists, Home()); }
    CInfoLists m_lists;
};

TEST_F(PatternFile, RecordsKeysCommentsAndWhatIsIgnored) {
    Pattern(
        "// imposition patterns\r\n"
        "<ARYPTRN\r\n"
        "  NAME = \"P4\"   // four pages\r\n"
        "\tDATANUM=4\r\n"
        "REPEATCNT= 2\r\n"
        "DATAORDER=3, 1,2,4\r\n"
        "name=ignored\r\n"         // keys are case-sensitive
        "COLOR=ignored\r\n"        // unknown key
        "DATANUM 5\r\n"            // no '='
        "DATANUM x=5\r\n"          // another word after the key
        ">\r\n"
        "NAME=outside\r\n"         // no open record
        "<BLKARY\r\n"
        "NAME='A3'\r\n"
        "TMB=tombo.utf\r\n"
        "PTRN=100, 2, 140, 2\r\n"
        "OFFSET=10,20\r\n"
        "LOFFSET=5,6\r\n"
        "PAPERSZ=420,297\r\n"
        ">\r\n"
        "<ARYLST\r\n"
        "NAME=L1\r\n"
        "DATANUM=4\r\n"
        "ARYPTRNREF=P4\r\n"
        "BLKARYREF=A3\r\n"
        ">\r\n"
        "<ARYPTRN\r\n"
        "NAME=NEVERCLOSED\r\n");
    ASSERT_EQ(0, Read());
    ASSERT_EQ(1u, m_lists.m_dataAray.size());
    const CDataAray& p = *m_lists.m_dataAray[0];
    EXPECT_EQ("P4", p.m_strName);
    EXPECT_EQ(4, p.m_nDataNum);
    EXPECT_EQ(2, p.m_nRepeatCnt);
    EXPECT_EQ((std::vector<int>{3, 1, 2, 4}), p.m_nDataOrder);
    ASSERT_EQ(1u, m_lists.m_blkAray.size());
    const CBlkAray& b = *m_lists.m_blkAray[0];
    EXPECT_EQ("A3", b.m_strName);
    EXPECT_EQ("tombo.utf", b.m_strTmb);
    EXPECT_EQ(100, b.m_dPitchX);
    EXPECT_EQ(2, b.m_nCols);
    EXPECT_EQ(140, b.m_dPitchY);
    EXPECT_EQ(2, b.m_nRows);
    EXPECT_EQ(10, b.m_ofs.x);
    EXPECT_EQ(20, b.m_ofs.y);
    EXPECT_EQ(5, b.m_tmbOfs.x);
    EXPECT_EQ(6, b.m_tmbOfs.y);
    EXPECT_EQ(420, b.m_paper.x);
    EXPECT_EQ(297, b.m_paper.y);
    ASSERT_EQ(1u, m_lists.m_aryLst.size());
    const CArayLst& l = *m_lists.m_aryLst[0];
    EXPECT_EQ("L1", l.m_strName);
    EXPECT_EQ(4, l.m_nDataNum);
    EXPECT_EQ("P4", l.m_strPtrnRef);
    EXPECT_EQ("A3", l.m_strBlkRef);
    // Links are made in ARYLST lookup mode only.
    EXPECT_EQ(nullptr, l.m_pPtrn);
    EXPECT_TRUE(Messages().empty());
}

// A list with a number missing reads it as 0 and marks its sheet with the
// first key that was short, so that a job on it fails.
TEST_F(PatternFile, ShortValueListsReadAsZeroAndMarkTheirSheet) {
    Pattern("<BLKARY\r\nNAME=B\r\nPTRN=100,2\r\nOFFSET=7\r\nLOFFSET=\r\nPAPERSZ=210\r\n>\r\n"
            "<ARYPTRN\r\nNAME=P\r\nDATAORDER=\r\n>\r\n");
    ASSERT_EQ(0, Read());
    const CBlkAray& b = *m_lists.m_blkAray[0];
    EXPECT_EQ("PTRN", b.m_strShortKey);
    EXPECT_EQ(100, b.m_dPitchX);
    EXPECT_EQ(2, b.m_nCols);
    EXPECT_EQ(0, b.m_dPitchY);
    EXPECT_EQ(0, b.m_nRows);
    EXPECT_EQ(7, b.m_ofs.x);
    EXPECT_EQ(0, b.m_ofs.y);
    EXPECT_EQ(210, b.m_paper.x);
    EXPECT_EQ(0, b.m_paper.y);
    EXPECT_EQ(0, b.GetPageCount());
    EXPECT_TRUE(m_lists.m_dataAray[0]->m_nDataOrder.empty());
}

TEST_F(PatternFile, EachShortListNamesItsKey) {
    const struct {
        const char* line;
        const char* shortKey;
    } cases[] = {
        {"PTRN=140,2", "PTRN"},       {"PTRN=140,2,140", "PTRN"}, {"OFFSET=7", "OFFSET"},
        {"LOFFSET=3", "LOFFSET"},     {"PAPERSZ=210", "PAPERSZ"}, {"PTRN=140,2,140,2", ""},
        {"NEW_PTRN=50,5,50;30", ""},  {"OFFSET=1,2", ""},         {"PAPERSZ=300,300", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        m_lists.RemoveAll();
        Pattern(std::string("<BLKARY\r\nNAME=B\r\n") + c.line + "\r\n>\r\n");
        ASSERT_EQ(0, Read());
        EXPECT_EQ(c.shortKey, m_lists.m_blkAray[0]->m_strShortKey);
    }
}

TEST_F(PatternFile, LinesOfAnyLength) {
    std::string order;
    for (int i = 1; i <= 150; ++i) order += (i > 1 ? "," : "") + std::to_string(i);
    const std::string longName(600, 'N');
    Pattern("<ARYPTRN\r\nNAME=" + longName + "\r\nDATAORDER=" + order + "\r\n>\r\n");
    ASSERT_EQ(0, Read());
    EXPECT_EQ(longName, m_lists.m_dataAray[0]->m_strName);
    ASSERT_EQ(150u, m_lists.m_dataAray[0]->m_nDataOrder.size());
    EXPECT_EQ(150, m_lists.m_dataAray[0]->m_nDataOrder.back());
}

TEST_F(PatternFile, MissingFileAndUnconvertibleCropMarkNameGiveMinus6) {
    EXPECT_EQ(-6, Read());
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(Home() + "pattern/menptrn.dat", Messages()[0].text);
    EXPECT_EQ("面付けデータオープンエラー", Messages()[0].caption);

    Messages().clear();
    Pattern("<BLKARY\r\nNAME=B1\r\n>\r\n<BLKARY\r\nNAME=B2\r\nTMB=\xE3\x81\r\n>\r\n<BLKARY\r\nNAME=B3\r\n>\r\n");
    EXPECT_EQ(-6, Read());
    ASSERT_EQ(1u, Messages().size());
    EXPECT_EQ(Home() + "pattern/menptrn.dat", Messages()[0].text);
    EXPECT_EQ("ShiftJIS変換に失敗", Messages()[0].caption);
    // The read stops there; what was closed before stays.
    ASSERT_EQ(1u, m_lists.m_blkAray.size());
    EXPECT_EQ("B1", m_lists.m_blkAray[0]->m_strName);
}

TEST_F(PatternFile, CropMarkNameGoesToTheAnsiCodePage) {
    Pattern("<BLKARY\r\nNAME=B\r\nTMB=トンボ.utf\r\n>\r\n");
    ASSERT_EQ(0, Read());
    EXPECT_EQ(Cp932("トンボ.utf"), m_lists.m_blkAray[0]->m_strTmb);
}

TEST_F(PatternFile, WhichFileIsRead) {
    EXPECT_EQ(Home() + "pattern\\menptrn.dat", PatternFilePath(Home()));
    g_UlvState.zovRequest = 1;
    EXPECT_EQ(Home() + "pattern\\zovptrn.dat", PatternFilePath(Home()));
    g_UlvState.explicitFolders = true;
    g_UlvState.patternDir = "/pat/";
    EXPECT_EQ("/pat/menptrn.dat", PatternFilePath(Home()));
}

TEST_F(PatternFile, LookupsByNameAndThroughArylstRecords) {
    Pattern("<ARYPTRN\r\nNAME=P1\r\n>\r\n<ARYPTRN\r\nNAME=P2\r\n>\r\n<BLKARY\r\nNAME=B1\r\n>\r\n"
            "<BLKARY\r\nNAME=B2\r\n>\r\n<ARYLST\r\nNAME=L\r\nARYPTRNREF=P2\r\nBLKARYREF=B1\r\n>\r\n"
            "<ARYLST\r\nNAME=BAD\r\nARYPTRNREF=P9\r\nBLKARYREF=B9\r\n>\r\n");
    ASSERT_EQ(0, Read());
    EXPECT_EQ(m_lists.m_dataAray[0].get(), FindDataAray(m_lists, "P1", "B2"));
    EXPECT_EQ(m_lists.m_blkAray[1].get(), FindBlkAray(m_lists, "B2"));
    EXPECT_EQ(nullptr, FindDataAray(m_lists, "L", "L"));
    EXPECT_EQ(nullptr, FindBlkAray(m_lists, "L"));

    g_UlvState.aryLstMode = true;
    m_lists.RemoveAll();
    ASSERT_EQ(0, Read());
    // The first name plays no part.
    EXPECT_EQ(m_lists.m_dataAray[1].get(), FindDataAray(m_lists, "anything", "L"));
    EXPECT_EQ(m_lists.m_blkAray[0].get(), FindBlkAray(m_lists, "L"));
    EXPECT_EQ(nullptr, FindDataAray(m_lists, "P1", "BAD"));
    EXPECT_EQ(nullptr, FindBlkAray(m_lists, "BAD"));
    EXPECT_EQ(nullptr, FindDataAray(m_lists, "P1", "P1"));
}

// ---- page positions ----------------------------------------------------------

TEST(UlvanePagePos, GridRunsAlongRowsFromTheTopDown) {
    CBlkAray b;
    b.m_dPitchX = 100;
    b.m_nCols = 2;
    b.m_dPitchY = 140;
    b.m_nRows = 2;
    b.m_ofs = {10, 20};
    ASSERT_EQ(4, b.GetPageCount());
    const double want[4][2] = {{10, 160}, {110, 160}, {10, 20}, {110, 20}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(want[k][0], b.GetPagePos(k).x) << k;
        EXPECT_EQ(want[k][1], b.GetPagePos(k).y) << k;
    }
}

TEST_F(PatternFile, FreeGridStepsInPairsFromTheOffsetUpward) {
    struct Case {
        const char* value;
        int cols, rows;
        std::vector<UlvanePoint> positions;
    };
    const Case cases[] = {
        {"50,5,50,5,50;30", 3, 1, {{7, 9}, {62, 9}, {117, 9}}},
        {"50,5,50,5;30,10,30", 3, 2, {{7, 9}, {62, 9}, {117, 9}, {7, 49}, {62, 49}, {117, 49}}},
        {";", 1, 1, {{7, 9}}},
        {"60;", 1, 1, {{7, 9}}},
    };
    for (const Case& c : cases) {
        m_lists.RemoveAll();
        Pattern(std::string("<BLKARY\r\nNAME=B\r\nOFFSET=7,9\r\nNEW_PTRN=") + c.value + "\r\n>\r\n");
        ASSERT_EQ(0, Read());
        const CBlkAray& b = *m_lists.m_blkAray[0];
        EXPECT_EQ(1, b.m_nFreeGrid) << c.value;
        EXPECT_EQ(c.cols, b.m_nFreeCols) << c.value;
        EXPECT_EQ(c.rows, b.m_nFreeRows) << c.value;
        ASSERT_EQ(static_cast<int>(c.positions.size()), b.GetPageCount()) << c.value;
        for (size_t k = 0; k < c.positions.size(); ++k) {
            EXPECT_EQ(c.positions[k].x, b.GetPagePos(static_cast<int>(k)).x) << c.value << " " << k;
            EXPECT_EQ(c.positions[k].y, b.GetPagePos(static_cast<int>(k)).y) << c.value << " " << k;
        }
    }
    // Without ';' the key is ignored.
    m_lists.RemoveAll();
    Pattern("<BLKARY\r\nNAME=B\r\nNEW_PTRN=50,5,50\r\n>\r\n");
    ASSERT_EQ(0, Read());
    EXPECT_EQ(0, m_lists.m_blkAray[0]->m_nFreeGrid);
}

// ---- job lines and page entries --------------------------------------------

TEST(UlvaneJobLine, SplitsAtTheBarsOfUtf8Text) {
    struct Case {
        const char* line;
        const char* def;
        const char* page;
        const char* record;
    };
    const Case cases[] = {
        {"KOJIN.def|A01|x,y", "KOJIN.def", "A01", "A01|x,y"},
        {"D|A01", "D", "A01", "A01"},
        {"D|", "D", "", ""},
        {"|A01|x", "", "A01", "A01|x"},
        {"D||x", "D", "", "|x"},
        {"no bar at all", "no bar at all", "", "no bar at all"},
        // The last byte of "あ" (E3 81 82) is a CP932 lead byte: the bar
        // after it still ends the name.
        {"あ|い|う", "あ", "い", "い|う"},
        {"定義\xE3|P|r", "定義\xE3", "P", "P|r"},
        // The page name is the record's first field as the engine reads
        // it: blanks at its ends go, quotes protect a bar and are dropped,
        // a backslash before a quote makes it a plain one, a quote that
        // does not close takes the rest of the record.
        {"D| lead |x", "D", "lead", " lead |x"},
        {"D|\"q|x\"|y", "D", "q|x", "\"q|x\"|y"},
        {"D|a\\\"b|y", "D", "a\"b", "a\\\"b|y"},
        {"D|a,b;c=d\"e|y", "D", "a,b;c=de|y", "a,b;c=d\"e|y"},
    };
    for (const Case& c : cases) {
        JobLine out;
        SplitJobLine(c.line, out);
        EXPECT_EQ(c.def, out.defName) << c.line;
        EXPECT_EQ(c.page, out.pageName) << c.line;
        EXPECT_EQ(c.record, out.recordText) << c.line;
    }
}

class JobData : public UlvaneTest {
protected:
    void Read(const std::string& text, CDataAray& p) {
        WriteFile(Path("job.txt"), text);
        CBufFileVusk data(8192);
        ASSERT_TRUE(data.OpenRead(Path("job.txt").c_str()));
        EXPECT_EQ(0, ReadJobDataList(data, p, Home()));
    }
};

TEST_F(JobData, EntriesUpToTheDataCountWithTheirPageFiles) {
    CDataAray p;
    p.m_nDataNum = 4;
    p.m_nDataOrder = {1, 2, 3, 4, 5};
    Read("D1|A01|x,y\r\n|A02|y\r\nD3|\r\nD4|../up|z\r\nD5|A05|never read\r\n", p);
    ASSERT_EQ(4u, p.m_entries.size());
    EXPECT_EQ(3, g_UlvState.recordLineCount);  // D3 has no record text
    EXPECT_EQ("D1", p.m_entries[0].defName);
    EXPECT_EQ("A01|x,y", p.m_entries[0].recordText);
    EXPECT_EQ(Home() + "UTF\\A01.UTF", p.m_entries[0].pagePath);
    EXPECT_EQ(Home() + "UTF\\A02.UTF", p.m_entries[1].pagePath);
    // An empty page name and one that leads outside name no page file.
    EXPECT_EQ("", p.m_entries[2].pagePath);
    EXPECT_EQ("", p.m_entries[3].pagePath);

    ASSERT_NE(nullptr, p.GetPageFile(0, 8));
    EXPECT_EQ(Home() + "UTF\\A01.UTF", *p.GetPageFile(0, 8));
    EXPECT_EQ(nullptr, p.GetPageFile(1, 8));  // no definition name
    EXPECT_EQ(nullptr, p.GetPageFile(2, 8));
    EXPECT_EQ(nullptr, p.GetPageFile(3, 8));
    EXPECT_EQ(nullptr, p.GetPageFile(4, 8));  // value 5 is beyond DATANUM
    EXPECT_EQ(nullptr, p.GetPageFile(0, 0));  // no position 0
}

// Order numbers come from the pattern file as any int: those outside 1 to
// DATANUM name no entry (the smallest int once overflowed on the way).
TEST_F(JobData, OrderNumbersOutsideTheDataCountNameNoEntry) {
    CDataAray p;
    p.m_nDataNum = 2;
    p.m_nDataOrder = {INT_MIN, 0, -1, 3, INT_MAX, 2};
    Read("D1|A01|x\r\nD2|A02|y\r\n", p);
    UlvaneEntryView entry;
    for (int k = 0; k < 5; ++k) EXPECT_FALSE(p.GetEntry(k, 6, entry)) << k;
    ASSERT_TRUE(p.GetEntry(5, 6, entry));
    EXPECT_EQ("D2", *entry.defName);
}

TEST_F(JobData, ExplicitOutputFolderAndDataCountZero) {
    g_UlvState.explicitFolders = true;
    g_UlvState.outDir = "/out/";
    CDataAray p;
    p.m_nDataNum = 1;
    Read("D|P1|r\r\n", p);
    EXPECT_EQ("/out/P1.UTF", p.m_entries[0].pagePath);

    CDataAray none;
    Read("D|P1|r\r\n", none);
    EXPECT_TRUE(none.m_entries.empty());
    EXPECT_EQ(0, g_UlvState.recordLineCount);
}

TEST_F(JobData, DataOrderPicksTheEntryOfEachPosition) {
    CDataAray p;
    p.m_nDataNum = 3;
    p.m_nRepeatCnt = 2;
    p.m_nDataOrder = {3, 1, 2, 0, 4};
    Read("D1|A|1\r\nD2|B|2\r\nD3|C|3\r\n", p);
    UlvaneEntryView v;
    ASSERT_TRUE(p.GetEntry(0, 10, v));
    EXPECT_EQ("D3", *v.defName);
    EXPECT_EQ("C|3", *v.recordText);
    EXPECT_EQ(2, v.repeatCount);
    ASSERT_TRUE(p.GetEntry(1, 10, v));
    EXPECT_EQ("D1", *v.defName);
    EXPECT_FALSE(p.GetEntry(3, 10, v));  // order value 0
    EXPECT_FALSE(p.GetEntry(4, 10, v));  // order value 4 > DATANUM
    EXPECT_FALSE(p.GetEntry(5, 10, v));  // past the data order
    EXPECT_FALSE(p.GetEntry(2, 2, v));   // past the sheet
    EXPECT_TRUE(LogLines().empty());     // DATANUM 3: no turned order
}

TEST_F(JobData, TurnedOrderOfSheetsOfSixEightAndTen) {
    const std::map<int, std::vector<int>> tables = {
        {6, {4, 2, 0, 5, 3, 1}},
        {8, {6, 4, 2, 0, 7, 5, 3, 1}},
        {10, {8, 6, 4, 2, 0, 9, 7, 5, 3, 1}},
    };
    CDataAray p;
    for (const auto& [n, table] : tables) {
        p.m_nTate = 0;
        for (int k = 0; k < n; ++k) EXPECT_EQ(k, p.ChgOrder(n, k));
        p.SetTate();
        for (int k = 0; k < n; ++k) EXPECT_EQ(table[static_cast<size_t>(k)], p.ChgOrder(n, k)) << n << " " << k;
    }
    // Other sheets keep their order.
    EXPECT_EQ(3, p.ChgOrder(4, 3));
    EXPECT_EQ(11, p.ChgOrder(12, 11));
    const std::vector<std::string> log = LogLines();
    ASSERT_EQ(6u + 6 + 8 + 8 + 10 + 10 + 2, log.size());
    EXPECT_EQ("ChgOrder::m_nTate=0,0=>0", log[0]);
    EXPECT_EQ("ChgOrder::m_nTate=1,0=>4", log[6]);
    EXPECT_EQ("ChgOrder::m_nTate=1,11=>11", log.back());
}

TEST_F(JobData, TurnedPositionIsCheckedAgainstTheDataOrder) {
    // 8 positions, turned, DATANUM 5: position 0 takes the seventh value.
    CDataAray p;
    p.m_nDataNum = 5;
    p.m_nDataOrder = {1, 2, 3, 4, 5, 1, 2, 3};
    Read("D1|A|1\r\nD2|B|2\r\nD3|C|3\r\nD4|D|4\r\nD5|E|5\r\n", p);
    p.SetTate();
    ASSERT_NE(nullptr, p.GetPageFile(0, 8));
    EXPECT_EQ(Home() + "UTF\\B.UTF", *p.GetPageFile(0, 8));
    // With only five values the seventh does not exist: no page, no read
    // beyond them.
    p.m_nDataOrder = {1, 2, 3, 4, 5};
    EXPECT_EQ(nullptr, p.GetPageFile(0, 8));
    ASSERT_NE(nullptr, p.GetPageFile(2, 8));  // -> position 2
    EXPECT_EQ(Home() + "UTF\\C.UTF", *p.GetPageFile(2, 8));
}

}  // namespace
