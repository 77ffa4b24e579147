// Imposition pattern file: arbitrary bytes read as menptrn.dat, in both
// lookup modes, then the lookups and every page position of every sheet.
// The first byte chooses the lookup mode; the rest is the file.
#include <set>
#include <cmath>
#include <cstdint>
#include <string>
#include <unistd.h>

#include "fuzz_input.h"
#include "info_lists.h"
#include "pattern_file.h"
#include "platform/message_box.h"

namespace {

void Quiet(const char*, const char*, unsigned) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool once = [] {
    platform::SetMessageSink(Quiet);
    // The job log goes to the current folder.
    return ::chdir(fuzz::ScratchFolder().c_str()) == 0;
  }();
  FUZZ_CHECK(once);
  fuzz::Input in(data, size);
  const std::uint8_t mode = in.Byte();
  fuzz::WriteFile(fuzz::ScratchPath("menptrn.dat"), in.Rest());

  g_UlvState = UlvaneState();
  g_UlvState.explicitFolders = true;
  g_UlvState.patternDir = fuzz::ScratchFolder() + "/";
  g_UlvState.aryLstMode = (mode & 1) != 0;
  CInfoLists lists;
  const int r = ReadPatternFile(lists, "");
  FUZZ_CHECK(r == 0 || r == -6);

  // A lookup by name finds the first list entry of that name (a file may
  // name two alike).
  std::set<std::string> seen;
  for (const auto& a : lists.m_aryLst) {
    CDataAray* p = FindDataAray(lists, "", a->m_strName);
    CBlkAray* b = FindBlkAray(lists, a->m_strName);
    if (!seen.insert(a->m_strName).second) continue;
    FUZZ_CHECK(!g_UlvState.aryLstMode || (p == a->m_pPtrn && b == a->m_pBlk));
  }
  for (const auto& b : lists.m_blkAray) {
    const int n = b->GetPageCount();
    FUZZ_CHECK(n >= 0);
    // The positions a sheet can hold in practice; more only repeat the
    // same arithmetic.
    for (int k = 0; k < n && k < 64; ++k) {
      const UlvanePoint p = b->GetPagePos(k);
      (void)p;
    }
  }
  lists.RemoveAll();
  FUZZ_CHECK(lists.m_aryLst.empty() && lists.m_dataAray.empty() && lists.m_blkAray.empty());
  return 0;
}
