// Definition lines reaching the core objects through the parser.
#include <string>

#include "definition/def_base.h"
#include "definition/def_parser.h"
#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "definition/def_codes.h"
#include "support/def_error_line.h"

using runtest::Cp932;
using runtest::ReadFile;

namespace {

// Drives the parser the way a definition read does, one line at a time onto a pushed object, then
// checks what reached that object or the shared settings (g_PrgMode, g_ErrLog) and what was
// written to ERR_u.LOG.
class CoreAttrTest : public runtest::InTempDir {
protected:
    void Feed(CDefParser& p, CdbDefBase* obj, std::initializer_list<const char*> lines)
    {
        // The object is pushed before any line is set, so every line that follows is applied to
        // it.
        p.PushObj(obj);
        int n = 0;
        for (const char* line : lines) {
            p.SetLine(line);
            p.SetLineNo(++n);
            p.Step();
        }
    }
};

TEST_F(CoreAttrTest, NameIsTakenOtherLinesAreDefinitionErrors)
{
    CDefParser p;
    p.SetFileName("a.def");
    CdbDefBase obj(0x201);
    Feed(p, &obj, {"NAME=\"BLOCK 1\"", "XPOS=1,L,P,L"});
    EXPECT_STREQ(obj.GetNamePtr(), "BLOCK 1");
    EXPECT_EQ(ReadFile("ERR_u.LOG"), testlog::DefErrLine("a.def", 2, ATR_XPOS, "XPOS=1,L,P,L"));
}

TEST_F(CoreAttrTest, HeaderLinesSetTheSettings)
{
    CDefParser p;
    Feed(p, &g_PrgMode,
         {"POSUNIT=P", "TPOS=NOP", "POFFSET=1.5,2.5", "FONTCHG=2,A,B,C,D", "ERRMODE=2",
          "LISTFILE=\"list.txt\"", "UNKNOWNWORD=1", "TEXTBOX=1"});
    EXPECT_EQ(g_PrgMode.m_Units.m_cPosUnit, 'P');
    EXPECT_EQ(g_PrgMode.m_cTPos, 2);
    EXPECT_DOUBLE_EQ(g_PrgMode.m_dOfs[0], 1.5);
    EXPECT_DOUBLE_EQ(g_PrgMode.m_dOfs[1], 2.5);
    ASSERT_EQ(g_PrgMode.m_nFontChg, 2);
    EXPECT_EQ(g_PrgMode.m_pszFontChgSrc[1], "D");
    // ERRMODE lands in the error log's settings, not in g_PrgMode.
    EXPECT_EQ(g_ErrLog.m_nErrMode, 2);
    EXPECT_EQ(g_PrgMode.m_pszListFile, "list.txt");
    EXPECT_EQ(g_PrgMode.m_cTextBox, 1);
}

}  // namespace
