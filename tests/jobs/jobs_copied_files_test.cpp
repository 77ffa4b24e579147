// Files copied into a page: an external character's figure, the page files
// of PARTS and FIXPARTS items and the page's layout file. Each has a size
// header of its own; the page keeps its size, so its EPS is the page's size
// and nothing of it is cropped. An imposed sheet takes the size of its
// crop-mark file.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "own_pages.h"

namespace {

using namespace jobtest;

// A cross drawn for a character of size 1 (gaiji.tbl maps U+E000 to it).
const char kFigure[] = "<HD PSIZE=1,1>\r\nL 0,0 1,1\r\nL 0,1 1,0\r\n";
// A part of 40 x 30 mm, a fixed part of 30 x 20 and a form of 60 x 40, each
// a diagonal across its page.
const char kPart[] = "<HD PSIZE=40,30>\r\nL 0,0 40,30\r\n";
const char kFixed[] = "<HD PSIZE=30,20>\r\nL 0,20 30,0\r\n";
const char kForm[] = "<HD PSIZE=60,40>\r\nL 0,40 60,0\r\n";
// The crop marks of a sheet of 200 x 90 mm.
const char kMarks[] = "<HD PSIZE=200,90>\r\nL 0,5 5,5\r\nL 195,85 200,85\r\n";

class CopiedFiles : public OwnPages {
protected:
    void SetUp() override {
        OwnPages::SetUp();
        WriteFile(Path("fig.utf"), kFigure);
        WriteFile(Path("gaiji.tbl"), "EE80:fig.utf,1\r\nRATE=1\r\n");
        WriteFile(Path("part.utf"), kPart);
        WriteFile(Path("fixed.utf"), kFixed);
        WriteFile(Path("form.utf"), kForm);
        WriteFile(Path("marks.utf"), kMarks);
    }

    // A block of 90 x 40 mm per record down the page from (5, 5) below its
    // top-left corner, 45 mm apart: a text at its top, a part below it and
    // a fixed part (printed when the record's third field is filled) beside
    // the part. pageLines go into the PAGEDEF.
    std::string Definition(const std::string& pageSize, const std::string& pageLines) const {
        const std::string dir = m_dir.string() + "/";
        return "<HEADER\nPOSUNIT=M\nLISTFILE=\"pages.lst\"\nFIGFILE=" + dir + "gaiji.tbl," + dir +
               "\n>\n<PITCH\nFONTTBL=fonts.tbl\n>\n"
               "<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"3)\nITEM=TEXT,PART,FIXED\n>\n"
               "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\nMAXLNO=1\n>\n"
               "<ITEMDEF\nNAME=T_TEXT\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=40,6\nXPOS=2,L,P,L\nYPOS=-2,T,P,T\n>\n"
               "<ITEMDEF\nNAME=P_PART\nTYPE=PARTS\nSIZE=40,30\nXPOS=2,L,P,L\nYPOS=-9,T,P,T\nINSPOS=TL\n"
               "FILEPATH=" + dir + "\n>\n"
               "<ITEMDEF\nNAME=F_FIXED\nTYPE=FIXPARTS\nSIZE=30,20\nXPOS=50,L,P,L\nYPOS=-9,T,P,T\nINSPOS=TL\n"
               "FNAME=" + dir + "fixed.utf\n>\n"
               "<BLOCKDEF\nNAME=BODY\nSIZE=90,40\nPATTERNREF=P\n>\n"
               "<PATTERNDEF\nNAME=P\nITEMSET=TEXT,T_TEXT\nITEMSET=PART,P_PART\nITEMSET=FIXED,F_FIXED\n>\n"
               "<BLKARY\nNAME=SHEET\nPTRN=100,2,90,1\nFNAME=marks.utf\n>\n"
               "<PAGEDEF\nSIZE=" + pageSize + "\nOUTFILE=C%03d.utf\n" + pageLines +
               "<BLOCKREF\nDBLINKREF=RECS\nXPOS=5,L,P,L\nYPOS=-5,T,P,T\nARRAY=1,R,0,N,4,D,45,N\nBLOCK=BODY,1\n>\n>\n";
    }
};

// One line of a page file.
std::string L(const std::string& line) { return line + "\r\n"; }

// The page header of a page of w x h mm.
std::string Head(const std::string& w, const std::string& h) {
    return L("<HD PSIZE=" + w + "," + h + ">") + L("<HD RGB=0>");
}

// A text line of style S at (x, y), after the tags a block's first text
// states.
std::string Text(const std::string& at, const std::string& text) {
    return L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") + L("<TA SZ=5>") +
           L("<TA CP=0.00>") + L("<TA TT=0>") + L("T " + at + " " + text);
}

// The lines of a copied file, without its size header.
std::string Copied(const std::string& lines) { return L("<LA T=0>") + lines; }

// After a figure or a part, the page states its own text and line tags
// again (its text size so far).
std::string Restated(const std::string& size) {
    return L("<TA F=1>") + L("<TA K=Y>") + L("<TA CH=0>") + L("<TA BP=BL>") + L("<TA SZ=" + size + ">") +
           L("<LA W=0>") + L("<LA T=0>");
}

// The cross of U+E000 over the 5 x 5 mm cell from (x, y).
std::string Cross(int x, int y) {
    auto pt = [](int a, int b) { return std::to_string(a) + "," + std::to_string(b); };
    return Copied(L("L " + pt(x, y) + " " + pt(x + 5, y + 5)) + L("L " + pt(x, y + 5) + " " + pt(x + 5, y))) +
           Restated("5");
}

// The page of the imposed case, its copy at dx across the sheet.
std::string ImposedPage(int dx) {
    auto x = [dx](int v) { return std::to_string(v + dx); };
    return L("<HD RGB=0>") + Copied(L("L " + x(35) + ",85 " + x(95) + ",45")) + Text(x(7) + ",77", "SHEET") +
           Copied(L("L " + x(7) + ",46 " + x(47) + ",76")) + Restated("5") +
           Copied(L("L " + x(55) + ",76 " + x(85) + ",56")) + Restated("5");
}

struct Case {
    const char* what;
    const char* pageSize;
    std::string pageLines;
    const char* records;
    const char* boundingBox;  // of the EPS: the page's size, or the sheet's
    std::string page;         // the whole page file
};

// On an A4 page the block's text holds U+E000 as its second character, at
// (12, 284); the part lies from (7, 253), the fixed part from (55, 263).
// On the smaller pages the blocks lie 202 mm (and 247 mm) lower. A layout
// file lies under the page, or with LAST on top of it.
TEST_F(CopiedFiles, EveryPageKeepsItsOwnSize) {
    const std::string dir = m_dir.string() + "/";
    const std::string a4 = Head("210", "297");
    const std::vector<Case> cases = {
        {"an external character in a text", "210,297", "", "あ\xEE\x80\x80い,,\n", "0 0 595 841",
         a4 + Text("7,284", "あ　い") + Cross(12, 284)},
        {"a PARTS item", "210,297", "", ",part.utf,\n", "0 0 595 841",
         a4 + Copied(L("L 7,253 47,283")) + Restated("0")},
        {"a FIXPARTS item", "210,297", "", ",,x\n", "0 0 595 841",
         a4 + Copied(L("L 55,283 85,263")) + Restated("0")},
        {"a layout file under the page", "210,297", "<LAYOUT\nFNAME=" + dir + "form.utf\nOFFSET=100,200\n>\n",
         "あ,,\n", "0 0 595 841", a4 + Copied(L("L 100,240 160,200")) + Text("7,284", "あ")},
        {"all of them in two blocks of a page of 100 x 95", "100,95",
         "<LAYOUT\nFNAME=" + dir + "form.utf\nOFFSET=35,50\nLAST=1\n>\n",
         "あ\xEE\x80\x80い,part.utf,x\nう\xEE\x80\x80,part.utf,x\n", "0 0 283 269",
         Head("100", "95") + Text("7,82", "あ　い") + Cross(12, 82) + Copied(L("L 7,51 47,81")) + Restated("5") +
             Copied(L("L 55,81 85,61")) + Restated("5") + Text("7,37", "う　") + Cross(12, 37) +
             Copied(L("L 7,6 47,36")) + Restated("5") + Copied(L("L 55,36 85,16")) + Restated("5") +
             Copied(L("L 35,90 95,50"))},
        // The sheet states its own size, then its crop-mark file's, which
        // the converter takes; the copies drop the page's.
        {"all of them on a page imposed twice on a sheet", "100,90",
         "BLKARYREF=SHEET\nARYITEM=TEXT\n<LAYOUT\nFNAME=" + dir + "form.utf\nOFFSET=35,45\n>\n",
         "SHEET,part.utf,x\n", "0 0 566 255",
         L("<HD PSIZE=210.00,297.00>") + Copied(L("<HD PSIZE=200,90>") + L("L 0,5 5,5") + L("L 195,85 200,85")) +
             Copied(ImposedPage(0)) + Copied(ImposedPage(100))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The crop-mark file is looked for in the host's crop-mark folder.
        const JobRun run = Run(Definition(c.pageSize, c.pageLines), c.records,
                               {"--folders", "," + dir + ",,,," + ExampleFolder("namelist").string() + "/"});
        const std::string page = ReadFile(run.PageFile(run.pages[0]));
        EXPECT_EQ(c.page, page);
        const std::vector<Box> box = BoxesAfter(ReadFile(run.EpsFile(run.pages[0])), "%%BoundingBox:");
        ASSERT_EQ(1u, box.size());
        std::ostringstream text;
        text << box[0].llx << " " << box[0].lly << " " << box[0].urx << " " << box[0].ury;
        EXPECT_EQ(c.boundingBox, text.str());
        ExpectEachDrawsInsideItsBox(run.EpsFiles(), CidFontMapFile());
    }
}

// Copies of copies, however deep: a page file of 60 x 40 mm is the form
// (FIXPARTS) over the whole of an A4 page, whose text holds an external
// character (its figure file states a size of its own); that page is the
// form of the next A4 page, and so on, three levels deep. Each level adds
// its text 20 mm lower. Every page states its own size once; its EPS is A4
// and draws inside its box, with the form's diagonal at the lower-left
// corner and the texts of every level.
TEST_F(CopiedFiles, CopiesOfCopiesKeepThePagesSize) {
    const std::string dir = m_dir.string() + "/";
    WriteFile(Path("form.utf"), kForm);
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        const std::string def =
            "<HEADER\nPOSUNIT=M\nLISTFILE=\"pages.lst\"\nFIGFILE=" + dir + "gaiji.tbl," + dir +
            "\n>\n<PITCH\nFONTTBL=fonts.tbl\n>\n"
            "<DBLINKDEF\nNAME=RECS\nFILETYPE=CSV1(,\"2)\nITEM=FORM,TEXT\n>\n"
            "<STYLEDEF\nNAME=S\nFONT=1\nCSIZE=5\nMAXLNO=1\n>\n"
            "<ITEMDEF\nNAME=F_FORM\nTYPE=FIXPARTS\nSIZE=210,297\nXPOS=0,L,P,L\nYPOS=0,T,P,T\nINSPOS=TL\n"
            "FNAME=" + dir + "form.utf\n>\n"
            "<ITEMDEF\nNAME=T_TEXT\nTYPE=STANDARD\nSTYLEREF=S\nSIZE=40,6\nXPOS=10,L,P,L\nYPOS=-" +
            std::to_string(10 + 20 * level) + ",T,P,T\n>\n"
            "<BLOCKDEF\nNAME=BODY\nSIZE=210,297\nPATTERNREF=P\n>\n"
            "<PATTERNDEF\nNAME=P\nITEMSET=FORM,F_FORM\nITEMSET=TEXT,T_TEXT\n>\n"
            "<PAGEDEF\nSIZE=210,297\nOUTFILE=C%03d.utf\n<BLOCKREF\nDBLINKREF=RECS\nXPOS=0,L,P,L\n"
            "YPOS=0,T,P,T\nARRAY=1,R,0,N,1,D,0,N\nBLOCK=BODY,1\n>\n>\n";
        const JobRun run = Run(def, "x,あ\xEE\x80\x80い\n");
        const std::string page = ReadFile(run.PageFile(run.pages[0]));
        EXPECT_EQ(0u, page.find(Head("210", "297")));
        EXPECT_EQ(page.find("<HD PSIZE="), page.rfind("<HD PSIZE=")) << page;
        const std::vector<Box> box = BoxesAfter(ReadFile(run.EpsFile(run.pages[0])), "%%BoundingBox:");
        ASSERT_EQ(1u, box.size());
        std::ostringstream text;
        text << box[0].llx << " " << box[0].lly << " " << box[0].urx << " " << box[0].ury;
        EXPECT_EQ("0 0 595 841", text.str());
        ExpectEachDrawsInsideItsBox(run.EpsFiles(), CidFontMapFile());
        const vostreltest::GrayImage img = Render(run.EpsFile(run.pages[0]));
        ASSERT_GT(img.width, 0);
        EXPECT_LE(img.Darkest(25, 18, 35, 26), 128) << "the diagonal of the first form";
        for (int k = 1; k <= level; ++k) {
            const double y = 281 - 20 * k;
            EXPECT_LE(img.Darkest(10.5, y + 0.5, 14.5, y + 4.5), 100) << "the text of level " << k;
            EXPECT_LE(img.Darkest(15.5, y + 0.5, 19.5, y + 4.5), 128) << "the external character of level " << k;
        }
        // This page is the form of the next level.
        WriteFile(Path("form.utf"), page);
    }
}

}  // namespace
