// Job data: arbitrary lines read into the entries of a pattern
// (ReadJobDataList, SplitJobLine), then every position taken through
// GetEntry and GetPageFile, with the turned order on and off. Three bytes
// give the data count, the sheet's position count and whether the sheet is
// turned; a line gives the data order; the rest is the job data.
#include <cstdint>
#include <string>
#include <unistd.h>

#include "fuzz_input.h"
#include "info_lists.h"
#include "pagefile/buf_file_vusk.h"
#include "pattern_file.h"
#include "util/field_tokenizer.h"
#include "util/number_util.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool once = ::chdir(fuzz::ScratchFolder().c_str()) == 0;
  FUZZ_CHECK(once);
  // The job log (ChgOrder writes a line per call) starts empty every time.
  ::unlink("ulvane_u.log");
  fuzz::Input in(data, size);
  const int dataNum = static_cast<std::int8_t>(in.Byte());
  const int n = in.Byte() % 16;
  const std::uint8_t flags = in.Byte();
  const std::string_view order = in.Line();
  const std::string_view text = in.Rest();

  g_UlvState = UlvaneState();
  g_UlvState.explicitFolders = (flags & 2) != 0;
  g_UlvState.outDir = "out\\";

  // Every line split on its own.
  JobLine line;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    SplitJobLine(text.substr(start, end - start), line);
    FUZZ_CHECK(line.recordText.size() <= end - start);
    FUZZ_CHECK(line.pageName.size() <= line.recordText.size());
    start = end + 1;
  }

  CDataAray pattern;
  pattern.m_nDataNum = dataNum;
  pattern.m_nRepeatCnt = flags >> 4;
  std::vector<std::string> values;
  SplitFieldsBytewise(order, values, ',');
  for (const std::string& v : values) pattern.m_nDataOrder.push_back(StrToInt(v));
  if (flags & 1) pattern.SetTate();

  const std::string path = fuzz::ScratchPath("job.txt");
  fuzz::WriteFile(path, text);
  CBufFileVusk file(64 + (flags & 0x0C) * 16);
  FUZZ_CHECK(file.OpenRead(path.c_str()));
  FUZZ_CHECK(ReadJobDataList(file, pattern, "home\\") == 0);
  file.Close();
  FUZZ_CHECK(pattern.m_entries.size() <= static_cast<std::size_t>(dataNum < 0 ? 0 : dataNum));
  FUZZ_CHECK(g_UlvState.recordLineCount <= static_cast<int>(pattern.m_entries.size()));

  for (int k = -1; k <= n + 1; ++k) {
    UlvaneEntryView entry;
    const bool has = pattern.GetEntry(k, n, entry);
    const std::string* page = pattern.GetPageFile(k, n);
    FUZZ_CHECK(!page || has);
    if (has) FUZZ_CHECK(entry.defName && entry.recordText);
    if (page) FUZZ_CHECK(!page->empty());
    const int turned = pattern.ChgOrder(n, k);
    FUZZ_CHECK(k < 0 || k >= n || (turned >= 0 && turned < n));
  }
  return 0;
}
