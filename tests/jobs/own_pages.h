// Jobs of the tests' own definitions run through orlath-run --eps, as a
// print shop runs a job: the definition and its records are written into
// the test's folder, the run lays them out and converts its pages, and the
// tests read the page files, the EPS files and Ghostscript's renderings.
// The examples' font table (examples/namelist) measures the texts.
#pragma once

#include <string>
#include <vector>

#include "job_run.h"
#include "vostrel/png_gray.h"

namespace jobtest {

class OwnPages : public JobFolder {
protected:
    void SetUp() override {
        JobFolder::SetUp();
        ExpectOracles();
    }

    // The definition and the records (one a line) run with --eps and the
    // extra options given; its one page file and EPS file. The run must
    // return 0.
    JobRun Run(const std::string& definition, const std::string& records,
               const std::vector<std::string>& extra = {}) {
        WriteFile(Path("job.def"), definition);
        WriteFile(Path("job.csv"), records);
        JobRun run = RunJob(m_dir, "namelist", Path("job.def"), Path("job.csv"), extra);
        EXPECT_EQ(0, run.host.exitCode) << run.host.output;
        EXPECT_NE(std::string::npos, run.host.output.find("result: 0")) << run.host.output;
        EXPECT_EQ(1u, run.pages.size()) << run.host.output;
        if (run.pages.empty()) run.pages.push_back("(none)");
        return run;
    }

    // The run's error log (in the log's code page), "" when it wrote none.
    static std::string ErrLog(const JobRun& run) {
        const fs::path log = run.out / "ERR_u.LOG";
        return fs::exists(log) ? ReadFile(log) : std::string();
    }

    // The EPS file at 72 dpi in gray; Ghostscript must draw it without an
    // error.
    vostreltest::GrayImage Render(const fs::path& eps) {
        const fs::path png = Path("page.png");
        const ProgramRun run = RunProgram({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray", "-r72",
                                           "-sCIDFMAP=" + CidFontMapFile().string(), "-dEPSCrop",
                                           "-sOutputFile=" + png.string(), eps.string()});
        EXPECT_EQ(0, run.exitCode) << run.output;
        EXPECT_FALSE(HasPostScriptError(run.output)) << run.output;
        vostreltest::GrayImage img;
        EXPECT_TRUE(img.Read(ReadFile(png)));
        return img;
    }
};

}  // namespace jobtest
