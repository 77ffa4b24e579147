// The shared page-file fixture set is what the engine's writer makes: the
// files are made again and compared byte for byte, and each page file
// keeps to the format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "pagefile/page_file_reader.h"
#include "support/page_fixtures.h"

namespace fs = std::filesystem;

namespace pagefile_test {
namespace {

TEST(PageFixtures, SetIsWhatTheWriterMakes) {
  const fs::path dir = fs::path(ORLATH_TEST_DATA) / "pagefiles";
  const bool write = std::getenv("ORLATH_WRITE_PAGEFILES") != nullptr;
  if (write) fs::create_directories(dir);
  std::set<std::string> names;
  for (const auto& [name, bytes] : pagefixtures::MakeSet()) {
    names.insert(name);
    if (write) std::ofstream(dir / name, std::ios::binary) << bytes;
    EXPECT_EQ(ReadFileBytes((dir / name).string()), bytes) << name << " differs from the writer's";
    if (!name.ends_with(".utf")) continue;
    PageFile pf = ReadPageFile(bytes);
    EXPECT_TRUE(pf.ok()) << name << "\n" << pf.ErrorText();
  }
  // Nothing in the folder that the generator does not make.
  for (const auto& e : fs::directory_iterator(dir))
    EXPECT_TRUE(names.count(e.path().filename().string())) << e.path();
}

}  // namespace
}  // namespace pagefile_test
