// What the C++ hosts share: a check that counts its failures and reports
// each on stderr, and whole-file reading and writing. The hosts include
// the public headers of include/ alone, so nothing of the test program's
// support comes along.
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace hostcheck {

inline int g_failures = 0;

inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

inline std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool Holds(const std::string& text, const std::string& piece) { return text.find(piece) != std::string::npos; }

}  // namespace hostcheck

#define CHECK(cond)                                                                       \
    do {                                                                                  \
        if (!(cond)) {                                                                    \
            std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #cond); \
            ++hostcheck::g_failures;                                                      \
        }                                                                                 \
    } while (0)
