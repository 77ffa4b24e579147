// A scratch folder for the tests that render converted files with
// Ghostscript: Ghostscript must be installed, and the converter takes the
// macro files and the font table installed beside the library, with the
// scratch folder as its home.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"
#include "vostrel_test_env.h"

namespace vostreltest {

using testprog::ProgramRun;
using testprog::RunProgram;

class GhostscriptFolder : public InScratchFolder {
protected:
    void SetUp() override {
        InScratchFolder::SetUp();
        ASSERT_EQ(0, RunProgram({"gs", "--version"}).exitCode) << "Ghostscript (gs) is needed";
        const fs::path lib = BuildFolder();
        ASSERT_TRUE(fs::exists(lib / "EPSMACRO.DAT")) << lib;
        g_EpsEnv.SetFilePaths(FolderText(lib).c_str(), FolderText(lib / "PITCH").c_str());
        g_EpsEnv.SetHomePath(FolderText(m_dir).c_str());
    }

    // Ghostscript on a file of the folder with device; the pages of a
    // rendering device go to page1.out, page2.out, ...
    ProgramRun Gs(const std::string& device, const std::string& file, const std::string& extra = std::string()) {
        std::vector<std::string> args = {"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=" + device};
        if (!extra.empty()) args.push_back(extra);
        if (device != "bbox") args.push_back("-sOutputFile=" + Path("page%d.out").string());
        args.push_back(Path(file).string());
        return RunProgram(args);
    }

    static bool HasPostScriptError(const std::string& output) {
        return output.find("Error") != std::string::npos || output.find("Unrecoverable") != std::string::npos;
    }
};

}  // namespace vostreltest
