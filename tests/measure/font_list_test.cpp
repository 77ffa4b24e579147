/*
 * Tests FontListLookup, which fills a global list of installed faces through a device context on
 * its first call and answers later lookups from that list; it also tests the CFontList nodes and
 * ApplyStyleSuffix. Because g_FontList and g_bFontListFilled outlive a test, each fixture calls
 * ResetFontList before and after. The font-list fixture also resets the substitutes that a test
 * may load. A successful lookup writes the face, charset, weight and precision into the FontDesc
 * and leaves the caller's height and underline alone.
 */
#include "measure/font_list.h"
#include "measure/style_suffix.h"
#include "platform/codepage.h"
#include "platform/font_subst.h"
#include "platform/gdi_dc.h"

#include <gtest/gtest.h>

namespace {

class FontListTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFontList(); }
    void TearDown() override {
        platform::ResetFontSubstitutes();
        ResetFontList();
    }
    // Default-built context; the first lookup through it fills the global list, as the
    // g_bFontListFilled check below shows.
    OrlathDeviceContext dc_;
};

TEST_F(FontListTest, InstalledFacesFillTheDescription) {
    platform::FontDesc d;
    d.height = 123;
    d.underline = 1;
    ASSERT_EQ(FontListLookup(&dc_, "IPAGothic", d), 1);
    EXPECT_EQ(d.faceName, "IPAGothic");
    // Enumerated with Shift-JIS first, so that node is found.
    EXPECT_EQ(d.charSet, platform::kShiftJisCharset);
    EXPECT_EQ(d.weight, 400);
    EXPECT_EQ(d.outPrecision, platform::kOutStrokePrecis);
    EXPECT_EQ(d.height, 123);  // size and underline stay
    EXPECT_EQ(d.underline, 1);
    EXPECT_TRUE(g_bFontListFilled);

    // Both family names, the vertical form, and a name in the ANSI code page.
    std::string sjis;
    // The same face converted to the ANSI code page, to show that lookup accepts that encoding as
    // well as UTF-8.
    platform::Utf8ToAnsi("IPAゴシック", sjis);
    for (const std::string& face : {std::string("IPAゴシック"), std::string("@IPAGothic"), sjis})
        EXPECT_EQ(FontListLookup(&dc_, face.c_str(), d), 1) << face;
    // The last lookup in the loop was the ANSI name, yet the description holds the UTF-8 name.
    EXPECT_EQ(d.faceName, "IPAゴシック");
}

TEST_F(FontListTest, FacesNotInstalledAreNotFound) {
    platform::FontDesc d;
    d.faceName = "keep";
    // Matching is exact: case differences, a trailing space, or an "@" before an unknown face all
    // fail.
    for (const char* face : {"", "No Such Face", "ipagothic", "@No Such Face", "IPAGothic "})
        EXPECT_EQ(FontListLookup(&dc_, face, d), 0) << face;
    EXPECT_EQ(FontListLookup(&dc_, nullptr, d), 0);
    // A failed lookup leaves the description's face name as it was.
    EXPECT_EQ(d.faceName, "keep");
}

TEST_F(FontListTest, SubstitutedWindowsFacesCountAsInstalled) {
    platform::FontDesc d;
    EXPECT_EQ(FontListLookup(&dc_, "ＭＳ 明朝", d), 1);
    EXPECT_EQ(FontListLookup(&dc_, "@ＭＳ Ｐゴシック", d), 1);
}

TEST_F(FontListTest, FilledOnceEvenWithAnotherDeviceContext) {
    platform::FontDesc d;
    FontListLookup(&dc_, "IPAGothic", d);
    // The second node is kept so the test can show that a lookup through another context does not
    // rebuild the list.
    CFontList* second = g_FontList.m_pNext.get();
    ASSERT_NE(second, nullptr);
    // A face added to the substitutes later is not seen during the load.
    ASSERT_TRUE(platform::LoadFontSubstitutes(std::string(ORLATH_TEST_DATA) + "/measure/font_subst.ini"));
    OrlathDeviceContext other(600, 600);
    EXPECT_EQ(FontListLookup(&other, "ＤＦＧ太楷書体", d), 0);
    EXPECT_EQ(g_FontList.m_pNext.get(), second);
    ResetFontList();
    EXPECT_EQ(FontListLookup(&other, "ＤＦＧ太楷書体", d), 1);
}

TEST(FontListNode, AddFillsTheFirstEmptyNodeFromTheCursor) {
    CFontList head;
    platform::FontDesc d;
    d.charSet = 128;
    // Add from an empty head fills the head itself, and Add from a filled node fills the next one.
    CFontList* a = head.Add("A", d);
    CFontList* b = a->Add("B", d);
    EXPECT_EQ(a, &head);
    EXPECT_EQ(b, head.m_pNext.get());
    EXPECT_EQ(*b->m_pFaceName, "B");
    // An 80-character name is cut to kFaceNameMax.
    EXPECT_EQ(head.Add(std::string(80, 'x'), d)->m_pFaceName->size(), platform::kFaceNameMax);
}

class StyleSuffixTest : public ::testing::Test {
protected:
    void SetUp() override { ResetFontList(); }
    void TearDown() override { ResetFontList(); }
};

TEST_F(StyleSuffixTest, SuffixesGiveWeightItalicAndUnderline) {
    struct Case {
        const char* face;
        const char* faceName;  // of the description afterwards
        int weight, italic, underline;
    } cases[] = {
        {"IPAGothic", "IPAGothic", 0, 0, 0},
        {"IPAGothic Bold Italic", "IPAGothic", 700, 1, 0},
        {"IPAGothic Italic Bold", "IPAGothic Italic", 700, 0, 0},
        {"IPAGothic Light", "IPAGothic", 300, 0, 0},
        {"IPAGothic bold", "IPAGothic bold", 0, 0, 0},  // " Bold" is case-sensitive
        {"IPAGothic IBU", "IPAGothic", 700, 1, 1},
        {"IPAGothic ib", "IPAGothic", 700, 1, 0},
        {"IPAGothic Ul", "IPAGothic", 0, 0, 1},
        {"IPAGothic underline", "IPAGothic", 0, 0, 1},
        {"IPAGothic B U", "IPAGothic", 700, 0, 1},
        {"Unknown Face B", "Unknown Face", 700, 0, 0},
        {" B", "", 700, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        platform::FontDesc d;
        d.weight = 999;
        d.italic = 1;
        platform::SetFaceName(d, c.face);
        // The suffix is applied even when none matches, so the preset weight 999 and italic 1
        // become 0. In the table, " Bold Italic" strips both words, while "Italic Bold" strips
        // only " Bold" and leaves italic at 0.
        ApplyStyleSuffix(c.face, d);
        EXPECT_EQ(d.faceName, c.faceName);
        EXPECT_EQ(d.weight, c.weight);
        EXPECT_EQ(d.italic, c.italic);
        EXPECT_EQ(d.underline, c.underline);
    }
}

TEST_F(StyleSuffixTest, VerticalFacesKeepTheirAtSignAndTakeTheListsData) {
    platform::FontDesc d;
    d.faceName = "@IPAMincho B";
    // The face passed has no "@", but the description keeps its "@" and takes the Shift-JIS
    // charset from the list.
    ApplyStyleSuffix("IPAMincho B", d);
    EXPECT_EQ(d.faceName, "@IPAMincho");
    EXPECT_EQ(d.weight, 700);
    EXPECT_EQ(d.charSet, platform::kShiftJisCharset);
}

}  // namespace
