#include "layout/items/photo_item.h"

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "pagefile/out_file_vusk.h"
#include "platform/codepage.h"
#include "util/path_util.h"

namespace {

// A character without an ANSI form becomes a visible stand-in, so that the
// not-found line still names the file the record meant.
std::string AnsiName(const std::string& utf8) { return platform::Utf8ToAnsiShown(utf8); }

}  // namespace

CdbDefBase* CPhotoItem::Make(const ItemTypeEntry& /*row*/, const char* second) {
  auto* item = new CPhotoItem;
  item->SetPhotoType(second);
  return item;
}

void CPhotoItem::SetPhotoType(const char* text) {
  m_strPhotoType = text ? text : "";
  m_bTiff = m_strPhotoType == "TIFF";
}

CdbDefBase* CPhotoItem::Clone() { return CopyTo(new CPhotoItem); }

CdbDefBase* CPhotoItem::CopyTo(CdbDefBase* dst) {
  auto* photo = dynamic_cast<CPhotoItem*>(dst);
  if (photo && photo != this) {
    photo->m_bTiff = m_bTiff;
    photo->m_strFile = m_strFile;
    photo->m_strPhotoType = m_strPhotoType;
    photo->m_strFolder = m_strFolder;
  }
  return CdbRelArea::CopyTo(dst);
}

int CPhotoItem::SetAttr(CDefParser* parser) {
  if (parser->Code() == ATR_FILEPATH) {
    m_strFolder = parser->Value() ? parser->Value() : "";
    return 0;
  }
  return CdbRelArea::SetAttr(parser);
}

int CPhotoItem::SetValue(const char* value) {
  m_strFile = value ? value : "";
  return 0;
}

int CPhotoItem::OutputItem() {
  std::string path;
  // The record names a photo below the photo folders: an absolute name, or
  // one that climbs out with "..", is reported as a missing photo.
  const bool inside = IsNameInsideFolder(m_strFile);
  if (g_PrgMode.SearchPhFile(AnsiName(m_strFolder).c_str(), AnsiName(m_strFile).c_str(), path, inside) != 0)
    return FileNotFoundError(AnsiName(m_strPhotoType).c_str(), path.c_str(), 200, 2);
  const std::string text = platform::AnsiToUtf8Lenient(path);
  // The photo line names the point it gives: the box's lower-left corner
  // ("BL"), or, for a box without a size, the box's own base point.
  CDblPoint pos = m_CurRect.pos;
  const CDblPoint& size = m_DefRect.size;
  char base[3] = {'B', 'L', 0};
  if (size.x == 0.0 && size.y == 0.0) {
    base[0] = m_cAlign[0] ? m_cAlign[0] : 'B';
    base[1] = m_cAlign[1] ? m_cAlign[1] : 'L';
  } else {
    pos.AlignPos(size, m_cAlign);
  }
  const int r = g_OutFile.WritePh(pos.x, pos.y, text.c_str(), m_strPhotoType.c_str(), size.x,
                                  size.y, base);
  if (g_PrgMode.m_cDataChk & 1) DataCheckLog((AnsiText("写真名=") + path).c_str());
  return r;
}
