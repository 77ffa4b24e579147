// Part items: a prepared intermediate page file (a part) copied into the
// page at the item's box. PARTS takes the part file from the record value;
// FIXPARTS prints its one FNAME file whenever its record field is filled.
#pragma once

#include <string>

#include "layout/area/rel_area.h"

struct ItemTypeEntry;

class CPartsItem : public CdbRelArea {
 public:
  CPartsItem() : CdbRelArea(0x422) {}
  ~CPartsItem() override = default;

  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;
  int SetValue(const char* value) override;
  // A box with a free axis takes that axis's size from the part file's
  // page-size header; without a header it keeps the size the layout gave.
  int CheckFit(double* size, int* lines) override;
  int OutputItem() override;

  static CdbDefBase* Make(const ItemTypeEntry& row, const char* second);

 protected:
  // The part file this record prints, or null when it prints none.
  virtual const std::string* PartFile();
  // Whether the part file is named by the record: such a name must stay
  // below the item's folder (FILEPATH, else the current folder), and one
  // that leaves it is answered as a missing file. A name written in the
  // definition is taken as it stands.
  virtual bool NamedByRecord() const { return true; }
  bool LeavesFolder(const std::string& name) const;
  // Copies name into the page at the item's position (INSPOS applied).
  int OutputPart(const std::string& name);
  // The ANSI path of a part file: the folder joined with the name.
  std::string PartPath(const std::string& name) const;

  char m_cInsPos[2] = {0, 0};
  std::string m_strFile;    // the record value
  std::string m_strFolder;  // FILEPATH
};

class CFixedPartsItem : public CPartsItem {
 public:
  CFixedPartsItem() = default;
  ~CFixedPartsItem() override = default;

  void GetValue(std::string& out) override { out = m_strFixed; }
  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  int OutputItem() override;

  static CdbDefBase* Make(const ItemTypeEntry& row, const char* second);

 protected:
  const std::string* PartFile() override;
  bool NamedByRecord() const override { return false; }

 private:
  std::string m_strFixed;  // FNAME
};
