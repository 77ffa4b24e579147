// Helpers of the benchmarks: folders under unique temporary names, so that
// two benchmark runs, or benchmarks and tests, never write the same file.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace benchutil {

// A new folder in the system's temporary folder, removed with everything in
// it when the object goes.
class TempDir {
 public:
  explicit TempDir(const std::string& tag) {
    std::string pattern = (std::filesystem::temp_directory_path() / ("orlath_" + tag + "_XXXXXX")).string();
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  ~TempDir() {
    std::error_code ec;
    if (!m_path.empty()) std::filesystem::remove_all(m_path, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  bool Ok() const { return !m_path.empty(); }
  const std::filesystem::path& Path() const { return m_path; }
  std::string File(const std::string& name) const { return (m_path / name).string(); }

 private:
  std::filesystem::path m_path;
};

// Makes a folder the current one for the object's life (the engine writes
// its logs into the current folder).
class InDir {
 public:
  explicit InDir(const std::filesystem::path& dir) : m_old(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InDir() {
    std::error_code ec;
    std::filesystem::current_path(m_old, ec);
  }
  InDir(const InDir&) = delete;
  InDir& operator=(const InDir&) = delete;

 private:
  std::filesystem::path m_old;
};

}  // namespace benchutil
