// The attribute records a text item owns besides its style: continuation
// attributes (RELITEM, LASTITEM, SEP, TOTAL), the indent (INDENT), the
// value-dependent styles (SPECSTYLE) and the definition switches (CHKVAL,
// CHKITEM, NEXTDEF and NEXTDEF blocks). The item hands its definition
// lines here first, resolves and copies the records with itself, and asks
// them per record.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "layout/text/cont_atr.h"
#include "layout/text/indent_spec.h"

class CDefParser;
class CatDefTemp;
class CatItemList;
class CdbDefBase;
class CNextDef;
class CSpecificStyle;

class CTextItemRecords {
 public:
  // Bits of the item's flag word that choose how its switch applies:
  // NULLMODE 1 (switch when the check item is blank) and NULLMODE 2 or a
  // NEXTDEF block (switch by value lists and conditions).
  static constexpr uint32_t kSwitchOnBlank = 0x100;
  static constexpr uint32_t kSwitchByValue = 0x200;

  CTextItemRecords();
  ~CTextItemRecords();
  CTextItemRecords(const CTextItemRecords&) = delete;
  CTextItemRecords& operator=(const CTextItemRecords&) = delete;

  // The continuation attributes an item type gives (CONT and TOP types);
  // 0 gives none.
  void SetContKind(int kind);

  // One definition line of the item: 1 when it is one of the records'
  // (taken, and reported when it cannot be), 0 when the item handles it.
  int SetAttr(CDefParser* parser);
  // After the whole definition: value files and style references of the
  // value-dependent styles, then the switch chain, whose switches get
  // parent. 0, or the first error.
  int SetDefPtr(CatDefTemp* registry, CatItemList* items, CdbDefBase* parent);
  // Copies of every record into dst (resolved targets are cloned).
  void CopyTo(CTextItemRecords& dst) const;

  // --- switches ------------------------------------------------------------------
  // Bits the records add to the item's flag word (kSwitchByValue after a
  // NEXTDEF block).
  uint32_t ItemFlags() const { return m_nItemFlags; }
  // Whether the switch applies for this record, the item's value being
  // value and its flag word itemFlags: by value lists and conditions with
  // kSwitchByValue, else by whether the first switch's check item has a
  // value (kSwitchOnBlank: when it is blank).
  int ChkNextDef(std::string_view value, uint32_t itemFlags);
  // The item that stands in while the switch applies; null without one.
  CdbDefBase* GetNextDefItem() const;
  // The next reduction step of the item that stands in: 0, or -1 without
  // one or when none is left.
  int ReduceSwitched();
  // Clears the switch results and resets the items that stand in.
  void ResetSwitches(int keep);

  // --- value-dependent styles, totals, indent -----------------------------------------
  // Selects the value-dependent style for text: the entry that matched, or
  // null.
  CSpecificStyle* SelectSpecStyle(std::string_view text);
  // The sum of the related items' values as text ("" without records).
  std::string GetTotal() const;
  // The indent of line (1 = first) at character size, 0 without INDENT.
  double IndentFor(int line, double size) const;

  CContAtr* GetContAtr() const { return m_pContAtr.get(); }
  // The continuation attributes, made without a kind when the item has
  // none: an item that a continuation (LASTITEM) follows records there
  // where its text ended.
  CContAtr* TextEndRecord() { return ContAtr(0); }
  const CIndentSpec* GetIndent() const { return m_pIndent.get(); }
  CSpecificStyle* GetSpecStyle() const { return m_pSpecStyle.get(); }
  CNextDef* GetNextDef() const { return m_pNextDef.get(); }

 private:
  CContAtr* ContAtr(int kind);
  CNextDef* NextDef();

  std::unique_ptr<CContAtr> m_pContAtr;
  std::unique_ptr<CIndentSpec> m_pIndent;
  std::unique_ptr<CSpecificStyle> m_pSpecStyle;
  CSpecificStyle* m_pSpecTail = nullptr;
  std::unique_ptr<CNextDef> m_pNextDef;
  uint32_t m_nItemFlags = 0;
};

// What a text item answers about its records (found with dynamic_cast, so
// that a record can reach the records of the items it relates to).
class CItemRecordsOwner {
 public:
  virtual ~CItemRecordsOwner() = default;
  virtual CTextItemRecords* GetItemRecords() = 0;
};

// The records of item, or null when it has none.
CTextItemRecords* ItemRecordsOf(CdbDefBase* item);
// The continuation attributes of item, or null.
CContAtr* ContAtrOf(CdbDefBase* item);
