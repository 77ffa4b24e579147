#include "layout/items/parts_item.h"

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "pagefile/out_file_vusk.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "util/path_util.h"

namespace {

// A character without an ANSI form becomes a visible stand-in, so that the
// not-found line still names the file the record meant.
std::string AnsiName(const std::string& utf8) { return platform::Utf8ToAnsiShown(utf8); }

}  // namespace

// --- CPartsItem ------------------------------------------------------------

CdbDefBase* CPartsItem::Make(const ItemTypeEntry& /*row*/, const char* /*second*/) {
  return new CPartsItem;
}

CdbDefBase* CPartsItem::Clone() { return CopyTo(new CPartsItem); }

CdbDefBase* CPartsItem::CopyTo(CdbDefBase* dst) {
  auto* part = dynamic_cast<CPartsItem*>(dst);
  if (part && part != this) {
    part->m_cInsPos[0] = m_cInsPos[0];
    part->m_cInsPos[1] = m_cInsPos[1];
    part->m_strFile = m_strFile;
    part->m_strFolder = m_strFolder;
  }
  return CdbRelArea::CopyTo(dst);
}

int CPartsItem::SetAttr(CDefParser* parser) {
  const std::string value = parser->Value() ? parser->Value() : "";
  switch (parser->Code()) {
    case ATR_INSPOS:
      m_cInsPos[0] = value.size() >= 1 ? value[0] : 0;
      m_cInsPos[1] = value.size() >= 2 ? value[1] : 0;
      return 0;
    case ATR_FILEPATH:
      m_strFolder = value;
      return 0;
    default:
      return CdbRelArea::SetAttr(parser);
  }
}

int CPartsItem::SetDefPtr(CatDefTemp* /*registry*/, CatItemList* items) { return SetRefPtr(items); }

int CPartsItem::SetValue(const char* value) {
  m_strFile = value ? value : "";
  return 0;
}

const std::string* CPartsItem::PartFile() { return m_strFile.empty() ? nullptr : &m_strFile; }

std::string CPartsItem::PartPath(const std::string& name) const {
  return AnsiName(m_strFolder + name);
}

bool CPartsItem::LeavesFolder(const std::string& name) const {
  // A link below the folder that leads out of it leaves the folder too.
  return NamedByRecord() && (!IsNameInsideFolder(name) ||
                             !platform::ResolvesInsideFolder(PartPath(name), AnsiName(m_strFolder)));
}

int CPartsItem::CheckFit(double* /*size*/, int* /*lines*/) {
  const int free = GetFreeXY();
  const std::string* file = PartFile();
  if (free == 0 || !file || LeavesFolder(*file)) return 0;
  // A part without a page-size header leaves the box the size it has.
  CDblPoint size = m_CurRect.size;
  COutFileVusk reader(1024);
  if (reader.ReadPSize(PartPath(*file).c_str(), &size.x, &size.y) != 0) return 0;
  if (free & 1) m_CurRect.size.x = size.x;
  if (free & 2) m_CurRect.size.y = size.y;
  return 0;
}

int CPartsItem::OutputPart(const std::string& name) {
  const double w = m_CurRect.size.x;
  const double h = m_CurRect.size.y;
  CDblPoint at = m_CurRect.pos;
  if (m_cInsPos[0] == 'T') at.y -= h;
  else if (m_cInsPos[0] == 'M') at.y -= h / 2;
  if (m_cInsPos[1] == 'R') at.x -= w;
  else if (m_cInsPos[1] == 'C') at.x -= w / 2;
  COutFileVusk reader(1024);
  reader.CopyOffset(g_OutFile);
  const std::string path = PartPath(name);
  // Type 3: the page states its own text and line tags again after the
  // part, whose tags have changed them.
  if (LeavesFolder(name) || reader.InsFile(&g_OutFile, &at, path.c_str(), 3, 1) != 0)
    return FileNotFoundError("UTF", path.c_str(), 200, 1);
  return 0;
}

int CPartsItem::OutputItem() {
  const std::string* file = PartFile();
  if (!file) return 0;
  return OutputPart(*file);
}

// --- CFixedPartsItem -------------------------------------------------------

CdbDefBase* CFixedPartsItem::Make(const ItemTypeEntry& /*row*/, const char* /*second*/) {
  return new CFixedPartsItem;
}

CdbDefBase* CFixedPartsItem::Clone() { return CopyTo(new CFixedPartsItem); }

CdbDefBase* CFixedPartsItem::CopyTo(CdbDefBase* dst) {
  auto* part = dynamic_cast<CFixedPartsItem*>(dst);
  if (part && part != this) part->m_strFixed = m_strFixed;
  return CPartsItem::CopyTo(dst);
}

int CFixedPartsItem::SetAttr(CDefParser* parser) {
  if (parser->Code() == ATR_FNAME) {
    m_strFixed = parser->Value() ? parser->Value() : "";
    return 0;
  }
  return CPartsItem::SetAttr(parser);
}

// The fixed file is printed, and sizes a free box, when the record field is
// filled or the item depends on other items.
const std::string* CFixedPartsItem::PartFile() {
  if (m_DependNames.empty() && m_strFile.empty()) return nullptr;
  return &m_strFixed;
}

int CFixedPartsItem::OutputItem() { return CPartsItem::OutputItem(); }
