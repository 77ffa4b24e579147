// The root page: its own attributes, page naming and the page header.
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "geometry/cmyk_color.h"
#include "layout/page/cdb_page.h"
#include "pagefile/out_file_vusk.h"
#include "run_test_env.h"
#include "support/def_error_line.h"
#include "util/name_list.h"

using runtest::ReadFile;

namespace {

class PageTest : public runtest::InTempDir {
protected:
    // Pushes the page onto a fresh parser and steps each line in turn, so attributes are applied
    // in the order listed.
    void Feed(CdbPage& page, const std::vector<const char*>& lines)
    {
        CDefParser p;
        p.PushObj(&page);
        for (const char* line : lines) {
            p.SetLine(line);
            p.Step();
        }
    }
    // The page header is written through the global g_OutFile. It must be opened before OutputPage
    // and flushed and closed before the file is read back, or the read may miss the text.
    std::string Header(CdbPage& page)
    {
        g_OutFile.OpenWrite("page.utf");
        page.OutputPage("page.utf");
        g_OutFile.Flush();
        g_OutFile.Close();
        return ReadFile("page.utf");
    }
};

TEST_F(PageTest, PageNumbersAndNames)
{
    struct Case {
        std::vector<const char*> lines;
        // Each listed name comes with the answer 0; the call after the last one must answer 1. For
        // example, PAGENO=0,2 with P%03d.utf yields P001.utf, then P002.utf, then 1.
        std::vector<std::string> names;   // until the answer 1
    } cases[] = {
        {{"PAGENO=5"}, {"5.UTF"}},
        {{"PAGENO=0,2", "OUTFILE=P%03d.utf"}, {"P001.utf", "P002.utf"}},
        {{"PAGENO=7,8", "OUTPATH=out", "OUTFILE=P%03d.utf"}, {"out\\P007.utf", "out\\P008.utf"}},
        {{"PAGENO=1,1", "OUTFILE=%d%%.utf"}, {"1%.utf"}},
    };
    for (const Case& c : cases) {
        CdbPage page;
        Feed(page, c.lines);
        std::string name;
        for (const std::string& expected : c.names) {
            ASSERT_EQ(page.NextOutName(name), 0);
            EXPECT_EQ(name, expected);
        }
        EXPECT_EQ(page.NextOutName(name), 1) << c.names.front();
    }
}

TEST_F(PageTest, WithoutPageNumbersTheLastPageIsTenThousand)
{
    CdbPage page;
    std::string name;
    // With no PAGENO, 10,000 names are handed out and the 10,001st call answers 1.
    for (int i = 1; i <= 10000; ++i) ASSERT_EQ(page.NextOutName(name), 0);
    EXPECT_EQ(page.GetCurPage(), 10000);
    EXPECT_EQ(page.NextOutName(name), 1);
}

TEST_F(PageTest, HostFixedNameReplacesThePrefixToo)
{
    CdbPage page;
    Feed(page, {"OUTPATH=out", "OUTFILE=P%03d.utf"});
    // The host's fixed name replaces OUTPATH and OUTFILE alike, while GetCurName keeps only the
    // part after the last backslash.
    g_PrgMode.m_pszFixOutName = "C:\\host\\fixed.utf";
    std::string name;
    EXPECT_EQ(page.NextOutName(name), 0);
    EXPECT_EQ(name, "C:\\host\\fixed.utf");
    EXPECT_EQ(page.GetCurName(), "fixed.utf");
}

TEST_F(PageTest, OutputNameFormatsAreChecked)
{
    // Only a format with exactly one integer conversion passes, with flags, width, precision or
    // length allowed and %% as a literal. %s, a second conversion, %n, a lone % and a * width are
    // refused.
    struct Case { const char* format; bool ok; } cases[] = {
        {"P%03d.utf", true}, {"%d", true}, {"p%-5ld.utf", true}, {"%x%%", true},
        {"P.utf", false}, {"%s.utf", false}, {"%d%d", false}, {"%n", false},
        {"%", false}, {"%*d", false}, {"%.999999d", true},
    };
    for (const Case& c : cases) EXPECT_EQ(IsPageNameFormat(c.format), c.ok) << c.format;
    // "-5" left-aligns 42 in a width of five: "42   ".
    EXPECT_EQ(FormatPageName("p%-5ld.utf", 42), "p42   .utf");

    // A refused OUTFILE is a definition error; the page keeps its default.
    CdbPage page;
    Feed(page, {"OUTFILE=%s%s.utf"});
    std::string name;
    EXPECT_EQ(page.NextOutName(name), 0);
    EXPECT_EQ(name, "1.UTF");
    EXPECT_EQ(ReadFile("ERR_u.LOG"), testlog::DefErrLine("", 0, ATR_OUTFILE, "OUTFILE=%s%s.utf"));
}

TEST_F(PageTest, HeaderCarriesSizeTposAndColourMode)
{
    CdbPage page;
    Feed(page, {"SIZE=210.4,297.6"});
    // 210.4,297.6 is rounded to 210,298.
    EXPECT_EQ(Header(page).substr(0, 32), "<HD PSIZE=210,298>\r\n<HD RGB=0>\r\n");

    g_PrgMode.m_dOfs[0] = 10;
    g_PrgMode.m_dOfs[1] = 5;
    g_PrgMode.m_cTPos = 2;
    g_nColorMode = 1;
    // The offsets add to the size: 210+10=220 and 298+5=303.
    EXPECT_EQ(Header(page).substr(0, 47), "<HD PSIZE=220,303>\r\n<HD TPOS=0>\r\n<HD RGB=1>\r\n");
    // g_nColorMode is global, so it is set back before the next check.
    g_nColorMode = 0;

    const double host[2] = {100, 150};
    page.SetPageSize(host);
    // The host's size is written as given, without the offsets still set above.
    EXPECT_EQ(Header(page).substr(0, 20), "<HD PSIZE=100,150>\r\n");
}

TEST_F(PageTest, DataFilesOffsetAndLimits)
{
    CdbPage page;
    Feed(page, {"DBFILE=a.csv", "FNAME=b.csv", "PAGEOFST=1,2,3+1,4", "SIZE=210,297",
                "MARGIN=10,20,30,40", "NOITEMS=2"});
    EXPECT_EQ(g_PrgMode.m_nNoItems, 2);
    ASSERT_NE(page.GetDataFiles(), nullptr);
    EXPECT_EQ(page.GetDataFiles()->GetName(), "a.csv");
    const double* ofst = page.GetPageOffset();
    ASSERT_NE(ofst, nullptr);
    EXPECT_DOUBLE_EQ(ofst[2], 4.0);
    CDblPoint limit;
    // The limit is the size less the margins: 210−10−20=180 and 297−30−40=227.
    page.GetMaxLimit(&limit);
    EXPECT_DOUBLE_EQ(limit.x, 180.0);
    EXPECT_DOUBLE_EQ(limit.y, 227.0);

    // A data file of the run replaces the definition's list.
    g_PrgMode.m_pszDataFile = "run.csv";
    // The run's data file becomes a list of one entry.
    page.SetDataFileList();
    EXPECT_EQ(page.GetDataFiles()->GetName(), "run.csv");
    EXPECT_EQ(page.GetDataFiles()->GetNext(), nullptr);

    CdbPage plain;
    // A page without PAGEOFST has no offset array.
    EXPECT_EQ(plain.GetPageOffset(), nullptr);
}

}  // namespace
