// The photo item (PHOTO): writes a photo line naming the record's photo
// file for the converter or printer to resolve. The file is looked for in
// the item's folder, then in the PHSUBDIR subfolders of the run.
#pragma once

#include <string>

#include "layout/area/rel_area.h"

struct ItemTypeEntry;

class CPhotoItem : public CdbRelArea {
 public:
  CPhotoItem() : CdbRelArea(0x421) {}
  ~CPhotoItem() override = default;

  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  int SetValue(const char* value) override;
  int OutputItem() override;

  // The second field of the PHOTO item type: kept as the photo type text;
  // "TIFF" marks the item as a TIFF photo.
  void SetPhotoType(const char* text);
  bool IsTiff() const { return m_bTiff; }
  const std::string& GetPhotoType() const { return m_strPhotoType; }

  static CdbDefBase* Make(const ItemTypeEntry& row, const char* second);

 private:
  bool m_bTiff = false;
  std::string m_strFile;       // the record value
  std::string m_strPhotoType;
  std::string m_strFolder;     // FILEPATH
};
