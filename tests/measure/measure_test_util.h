// Helpers of the measurement tests: a private current folder (the pitch log
// and the PDF log are written there) and small file helpers.
#pragma once

#include "measure/pitch_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// Runs the test in a fresh temporary folder and goes back afterwards.
class ScopedTempDir {
public:
    ScopedTempDir() {
        FlushPitchLog();
        old_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/orlath_measure_XXXXXX";
        dir_ = mkdtemp(tmpl);
        std::filesystem::current_path(dir_);
    }
    ~ScopedTempDir() {
        FlushPitchLog();
        std::filesystem::current_path(old_);
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    const std::string& Path() const { return dir_; }
    std::string File(const std::string& name) const { return dir_ + "/" + name; }

private:
    std::filesystem::path old_;
    std::string dir_;
};

inline void WriteFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

inline std::string Fixture(const std::string& name) {
    return std::string(ORLATH_TEST_DATA) + "/measure/" + name;
}

// The pitch log written so far in the current folder.
inline std::string PitchLogText() {
    FlushPitchLog();
    return ReadFile("pitch_u.log");
}
