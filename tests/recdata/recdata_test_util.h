// Scratch files for the record-data tests.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace recdata_test {

// A folder of its own under the system's temporary folder, removed with the
// object.
class ScratchDir {
public:
    ScratchDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "recdata_XXXXXX").string();
        char* made = ::mkdtemp(tmpl.data());
        m_path = made ? made : tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // Writes bytes into a file of the folder and returns its path.
    std::string Write(const std::string& name, std::string_view bytes) const {
        std::string p = Path(name);
        std::ofstream out(p, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    std::string Path(const std::string& name) const { return (std::filesystem::path(m_path) / name).string(); }
    const std::string& Root() const { return m_path; }

private:
    std::string m_path;
};

inline std::string DataPath(const std::string& name) { return std::string(ORLATH_TEST_DATA) + "/recdata/" + name; }

}  // namespace recdata_test
