// Item information for the host: after every record a pattern lays out,
// where each of its items landed (box, character size and rate of its text
// style), either as records of the host's SInfoVal array or as the lines of
// an item-information file. Each record replaces the listing of the one
// before.
#include <cstring>
#include <string>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_state.h"
#include "layout/page/cdb_page.h"
#include "layout/pattern/item_ptrn.h"
#include "layout/pattern/pattern_item_ops.h"
#include "orlath.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_num.h"
#include "platform/file.h"
#include "util/char_util.h"

namespace {

// The item mode of SetItemMode2: the host's array.
constexpr int kArrayMode = 99;
constexpr char kDefaultFile[] = "iteminfo.dat";

// The room for a name in a record, its NUL included.
constexpr size_t kNameRoom = sizeof(SInfoVal{}.szName);

// Whether the entry's item is listed: a named entry with a value that the
// pattern placed itself (not a running-head HITEMSET entry) and that is no
// placeholder.
bool IsListed(CatItemList* e) {
  const std::string& name = e->GetDbName();
  if (name.empty() || name == "@DUMMY") return false;
  if (e->GetFlags() & CatItemList::kFlagLayoutBox) return false;
  return e->HasValue() == 0;
}

// The name cut at a whole UTF-8 character within the record's room, so that
// the host never sees half a character.
void CopyName(char (&dst)[kNameRoom], const std::string& name) {
  size_t len = 0;
  while (len < name.size()) {
    const size_t n = MbCharLen(name, len);
    if (n == 0 || len + n > kNameRoom - 1) break;
    len += n;
  }
  std::memset(dst, 0, kNameRoom);
  std::memcpy(dst, name.data(), len);
}

void AppendNumbers(std::string& line, std::initializer_list<double> values) {
  for (double v : values) {
    line += ',';
    pagenum::AppendFixed2(line, v);
  }
}

// The page size the listing starts with: the root page's current size.
CDblPoint PageSize() {
  CDblPoint size;
  if (g_pRootPage) g_pRootPage->GetSize(&size);
  return size;
}

// Lists the entries from head on; false once the host's array is full.
bool ListEntries(CatItemList* head, std::string* text) {
  for (CatItemList* e = head; e; e = e->Next()) {
    CdbDefBase* item = e->GetItem();
    if (item && item->IsBlockItem()) {
      // A block item lists the items of its own pattern in its place.
      CPatternItemOps* ops = PatternOps(item);
      CatItemList* inner = ops ? ops->GetActiveEntries() : nullptr;
      if (inner && !ListEntries(inner, text)) return false;
      continue;
    }
    if (!IsListed(e)) continue;
    CDblPoint pos, size;
    double extent = 0.0;
    if (!e->GetInfoBox(&pos, &size, &extent)) continue;
    if (text) {
      std::string line = "<HD ITEMINF=";
      COutFileVusk::AppendSafeText(line, e->GetDbName());
      AppendNumbers(line, {pos.x, pos.y, size.x, size.y, extent});
      line += ">\r\n";
      *text += line;
      continue;
    }
    if (g_PrgMode.m_nInfoPos >= g_PrgMode.m_nInfoVal) return false;
    SInfoVal& rec = g_PrgMode.m_pInfoVal[g_PrgMode.m_nInfoPos];
    CopyName(rec.szName, e->GetDbName());
    rec.dX = pos.x;
    rec.dY = pos.y;
    rec.dWidth = size.x;
    rec.dHeight = size.y;
    e->GetInfoStyle(&rec.dCharSize, &rec.dRate);
    ++g_PrgMode.m_nInfoPos;
  }
  return true;
}

// Writes text as the whole content of the file name; false when the file
// cannot be created or written.
bool WriteWholeFile(const std::string& name, const std::string& text) {
  platform::File file;
  if (!file.Open(name, platform::File::kModeCreate | platform::File::kModeReadWrite |
                           platform::File::kTypeBinary)) {
    return false;
  }
  try {
    file.Write(text.data(), text.size());
  } catch (const platform::FileException&) {
    return false;
  }
  file.Close();
  return true;
}

}  // namespace

void CdbItemPtrn::WriteItemRecords(std::string* text) { ListEntries(m_pPlaceHead, text); }

int CdbItemPtrn::WriteItemInfo() {
  const CDblPoint page = PageSize();
  if (g_PrgMode.m_nItemMode == kArrayMode) {
    // Without an array of at least one record there is nowhere to write,
    // not even the header.
    if (!g_PrgMode.m_pInfoVal || g_PrgMode.m_nInfoVal < 1) return 0;
    g_PrgMode.m_pInfoVal[0].dWidth = page.x;
    g_PrgMode.m_pInfoVal[0].dHeight = page.y;
    g_PrgMode.m_nInfoPos = 1;
    WriteItemRecords(nullptr);
    return 0;
  }
  if (g_PrgMode.m_pszItemModeName.empty()) g_PrgMode.m_pszItemModeName = kDefaultFile;
  const std::string& name = g_PrgMode.m_pszItemModeName;
  std::string text = "<HD PSIZE=";
  pagenum::AppendFixed2(text, page.x);
  text += ',';
  pagenum::AppendFixed2(text, page.y);
  text += ">\r\n";
  WriteItemRecords(&text);
  if (!WriteWholeFile(name, text)) {
    OpenError(99, AnsiText("項目インフォファイル:").c_str(), name.c_str());
    return -1;
  }
  return 0;
}
