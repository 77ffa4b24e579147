// The page files a run left in the current folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace pagerun {

// The page files (".utf") of the current folder, by name.
inline std::vector<std::string> PageNames() {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("."))
    if (e.path().extension() == ".utf") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace pagerun
