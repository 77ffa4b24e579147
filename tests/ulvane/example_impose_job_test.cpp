// The imposition example (examples/address/impose) as ./run-sample.sh runs
// it: the job folder copied to a home of its own, its job run there by the
// small host ulvane-run through libulvane.so to EPS. Four postcards of the
// address example stand on the sheet over the crop marks, as the expected
// sheet holds them; the EPS renders, a card in each quarter, every text in
// the font its number names (the sheet was converted without a font table,
// every text in Mincho).
#include "real_job_env.h"
#include "support/run_program.h"
#include "support/text_fonts.h"

namespace {

using namespace ulvtest;

TEST_F(UlvaneTest, TheImpositionExampleRunsThroughItsHost) {
    const fs::path home = m_dir / "impose";
    fs::copy(fs::path(ORLATH_SOURCE_DIR) / "examples" / "address" / "impose", home, fs::copy_options::recursive);
    fs::create_directories(home / "UTF");
    fs::current_path(home);
    const testprog::ProgramRun host = testprog::RunProgram(
        {(vostreltest::BuildFolder() / "ulvane-run").string(), "--eps", "sheet.eps", home.string(), "job.txt"});
    fs::current_path(m_dir);
    ASSERT_EQ(0, host.exitCode) << host.output;

    // The pages and the sheet (written anew with ORLATH_WRITE_GOLDEN=1).
    const fs::path expected = fs::path(ORLATH_TEST_DATA) / "ulvane" / "address_impose_PageUp.utf";
    const std::string sheet = ReadFile(home / "UTF" / "PageUp.utf");
    if (std::getenv("ORLATH_WRITE_GOLDEN")) WriteFile(expected, sheet);
    EXPECT_EQ(ReadFile(expected), sheet);
    EXPECT_EQ(std::string::npos, ReadFile(home / "ulvane_u.log").find("was not made"));

    const std::vector<std::string> fonts = testfonts::PageTextFonts(sheet);
    EXPECT_EQ(fonts, testfonts::EpsTextFonts(ReadFile(home / "sheet.eps")));
    EXPECT_NE(fonts.end(), std::find(fonts.begin(), fonts.end(), std::string(testfonts::kGothic) + "H"));
    EXPECT_NE(fonts.end(), std::find(fonts.begin(), fonts.end(), std::string(testfonts::kMincho) + "V"));

    // The converter lays a sheet of portrait pages on its side: 420 x 297.
    WriteFile(m_dir / "cidfmap", testprog::CidFontMap());
    const testprog::ProgramRun gs = testprog::RunProgram(
        {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dEPSCrop", "-r72", "-sDEVICE=pnggray",
         "-sCIDFMAP=" + (m_dir / "cidfmap").string(), "-sOutputFile=" + (m_dir / "sheet.png").string(),
         (home / "sheet.eps").string()});
    ASSERT_EQ(0, gs.exitCode) << gs.output;
    vostreltest::GrayImage img;
    ASSERT_TRUE(img.Read(ReadFile(m_dir / "sheet.png")));
    const double px = 72 / 25.4;
    EXPECT_NEAR(420 * px, img.width, 2);
    EXPECT_NEAR(297 * px, img.height, 2);
    // A card in each quarter: a card at (x, y) to (x + 100, y + 148) on the
    // sheet stands at (420 - y - 148, x) to (420 - y, x + 100) in the EPS.
    // Its texts run from the postal code to the sender, over most of it.
    for (const auto& [x0, y0] : {std::pair{60, 46}, std::pair{213, 46}, std::pair{60, 151}, std::pair{213, 151}}) {
        SCOPED_TRACE(std::to_string(x0) + "," + std::to_string(y0));
        const auto [w, h] = InkExtent(img, x0 + 2, y0 + 2, x0 + 146, y0 + 98);
        EXPECT_GT(w, 100 * px);
        EXPECT_GT(h, 60 * px);
    }
}

}  // namespace
