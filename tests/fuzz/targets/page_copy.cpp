// Page-file copier: arbitrary page files copied with every type, an
// offset and, where the input asks, an insert scale, into a writer in
// string mode; and the page size read from them. Two bytes choose the copy
// type, the scale and the offset; the rest is the page file.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "pagefile/out_file_vusk.h"

namespace {

// Lines of the copy: every line of the file that is not empty comes out,
// and nothing else but the copy's tags (a rescaled size can bring a shape
// tag, type 3 the target's main tags).
std::size_t CountLines(const std::string& s) {
  std::size_t n = 0;
  for (char c : s) n += c == '\n';
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t mode = in.Byte();
  const std::uint8_t scale = in.Byte();
  const std::string_view text = in.Rest();
  const std::string path = fuzz::ScratchPath("page_copy.utf");
  fuzz::WriteFile(path, text);

  const int type = mode & 3;
  COutFileVusk target(256 + (mode >> 2));
  target.SetStrMode(1);
  target.OpenWrite("sheet");
  COutFileVusk reader(1 + scale * 8);
  if (scale & 1) {
    reader.SetInsSize(1 + (scale >> 4), 1 + ((scale >> 1) & 7));
    reader.SetPSize((scale >> 5) & 3, 2);
    reader.SetInsScale(1, 0.9);
  }
  const CDblPoint at((mode & 0x10) ? -10.5 : 1e6, (mode & 0x20) ? 5.25 : -1e-5);
  FUZZ_CHECK(reader.InsFile(&target, &at, path.c_str(), type, 0) == 0);
  // A reader kept open (type 0) is rewound by the next copy.
  FUZZ_CHECK(reader.InsFile(&target, &at, path.c_str(), type, 1) == 0);
  const CDblPoint& s = reader.CopyState().m_InsScale;
  FUZZ_CHECK(std::isfinite(s.x) && std::isfinite(s.y));
  target.Flush();
  std::string out;
  target.GetStr(out);

  std::size_t inputLines = 0;
  for (char c : text) inputLines += c == '\n' || c == '\r' || c == '\x1A';
  // Each input line gives at most two lines (a size and its shape tag);
  // each copy adds its dash tag and, for type 3, the rewritten tags.
  FUZZ_CHECK(CountLines(out) <= 2 * (2 * inputLines + 32));

  double w = -1, h = -1;
  FUZZ_CHECK(reader.ReadPSize(path.c_str(), &w, &h) == 0);
  FUZZ_CHECK(!reader.IsOpen());
  return 0;
}
