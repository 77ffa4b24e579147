// Page-file rewriter: arbitrary page files inserted into a sheet unturned
// and under the four turn codes, scaling on and off, then their page size
// read. The first byte chooses the turn, the scaling and the offset; the
// rest is the page file.
#include <cmath>
#include <cstdint>
#include <string>
#include <unistd.h>

#include "fuzz_input.h"
#include "out_file_men.h"

namespace {

std::size_t CountLines(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool once = ::chdir(fuzz::ScratchFolder().c_str()) == 0;
  FUZZ_CHECK(once);
  fuzz::Input in(data, size);
  const std::uint8_t mode = in.Byte();
  const std::string_view text = in.Rest();
  const std::string page = fuzz::ScratchPath("page.utf");
  const std::string sheetPath = fuzz::ScratchPath("sheet.utf");
  fuzz::WriteFile(page, text);

  g_UlvState = UlvaneState();
  {
    COutFileMen sheet(256 + (mode >> 4) * 64);
    FUZZ_CHECK(sheet.OpenWrite(sheetPath.c_str()));
    COutFileMen inserter(1 + (mode & 0x0F) * 32);
    if (mode & 0x40) inserter.SetScale(1.01, (mode & 0x80) ? 0.0 : 0.5);
    else inserter.SetScaleOff();
    const UlvanePoint at{(mode & 0x10) ? -10.5 : 1e6, (mode & 0x20) ? 5.25 : -1e-5};
    FUZZ_CHECK(inserter.InsFile(sheet, at, page) == 0);
    for (int turn = 0; turn < 4; ++turn)
      FUZZ_CHECK(inserter.InsFileRotated(sheet, at, page, turn, 210.0, -297.0) == 0);
    FUZZ_CHECK(sheet.Flush() == 0);
    sheet.Close();
  }
  // Every input line gives at most one line; each copy adds its header
  // (twelve lines: colours, line type and the text state every page starts
  // from; and a turn tag with the empty line behind it).
  std::size_t inputLines = 1;
  for (char c : text) inputLines += c == '\n' || c == '\r' || c == '\x1A';
  FUZZ_CHECK(CountLines(fuzz::ReadFile(sheetPath)) <= 5 * (inputLines + 14));

  COutFileMen reader(1024);
  double w = -1, h = -1;
  const int r = reader.ReadPSize(page, w, h);
  FUZZ_CHECK(r == 0 || r == COutFileMen::kNoPageSize);
  FUZZ_CHECK(r != 0 || (!std::isnan(w) && !std::isnan(h)));
  return 0;
}
