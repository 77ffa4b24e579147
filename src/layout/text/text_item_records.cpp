/*
 * Each record is made only when a definition line first needs it. SetAttr takes the lines the
 * records own and, for SPECSTYLE and NEXTDEF blocks, pushes the new entry on the parser so that
 * the lines after it describe that entry. SetDefPtr resolves after the whole definition, CopyTo
 * mirrors every record into another item, and the other methods answer per record from what was
 * built. m_pSpecTail is kept at the last entry of the style chain so that a new entry is appended
 * without walking the chain.
 */
#include "layout/text/text_item_records.h"

#include "definition/def_base.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/text/db_condition.h"
#include "layout/text/next_def.h"
#include "layout/text/specific_style.h"

CTextItemRecords::CTextItemRecords() = default;
CTextItemRecords::~CTextItemRecords() = default;

CTextItemRecords* ItemRecordsOf(CdbDefBase* item) {
  auto* owner = dynamic_cast<CItemRecordsOwner*>(item);
  return owner ? owner->GetItemRecords() : nullptr;
}

CContAtr* ContAtrOf(CdbDefBase* item) {
  CTextItemRecords* records = ItemRecordsOf(item);
  return records ? records->GetContAtr() : nullptr;
}

// Kind 0 makes nothing; a record that already exists keeps its kind.
void CTextItemRecords::SetContKind(int kind) {
  if (kind != 0) ContAtr(kind);
}

// The first caller's kind is kept: SEP and then LASTITEM leave a record of kind kSep, whose
// SetAttr then reads the LASTITEM line.
CContAtr* CTextItemRecords::ContAtr(int kind) {
  if (!m_pContAtr) m_pContAtr = std::make_unique<CContAtr>(kind);
  return m_pContAtr.get();
}

CNextDef* CTextItemRecords::NextDef() {
  if (!m_pNextDef) m_pNextDef = std::make_unique<CNextDef>();
  return m_pNextDef.get();
}

int CTextItemRecords::SetAttr(CDefParser* parser) {
  switch (parser->Code()) {
    case ATR_RELITEM:
      // A related item needs continuation attributes to belong to (a CONT
      // or TOP type, LASTITEM, TOTAL or SEP before it).
      if (!m_pContAtr)
        parser->DefError();
      else
        m_pContAtr->SetAttr(parser);
      // The line counts as taken even when it was reported.
      return 1;
    case ATR_LASTITEM: ContAtr(CContAtr::kLast)->SetAttr(parser); return 1;
    case ATR_SEP: ContAtr(CContAtr::kSep)->SetAttr(parser); return 1;
    // TOTAL only makes the record; it reads no values.
    case CMD_TOTAL: ContAtr(CContAtr::kTotal); return 1;
    case ATR_INDENT:
      if (!m_pIndent) m_pIndent = std::make_unique<CIndentSpec>();
      m_pIndent->Read(parser);
      return 1;
    case CMD_SPECSTYLE: {
      auto entry = std::make_unique<CSpecificStyle>();
      // The raw pointer is taken before the move, which empties entry.
      CSpecificStyle* added = entry.get();
      if (!m_pSpecStyle) {
        m_pSpecStyle = std::move(entry);
      } else {
        m_pSpecTail->Append(std::move(entry));
      }
      m_pSpecTail = added;
      // The lines that follow describe the new entry.
      parser->PushObj(added);
      return 1;
    }
    case ATR_CHKVAL:
    case ATR_CHKITEM:
    case ATR_NEXTDEF:
      NextDef()->SetAttr(parser);
      return 1;
    case CMD_NEXTDEF: {
      // A NEXTDEF block: a further switch chosen by its condition, which
      // the block's lines describe.
      CNextDef* sw = m_pNextDef ? m_pNextDef->AppendSwitch() : NextDef();
      sw->MakeCondition();
      // From now on ChkNextDef matches this item's switch by value for every record.
      m_nItemFlags |= kSwitchByValue;
      parser->PushObj(sw);
      return 1;
    }
    default: return 0;
  }
}

int CTextItemRecords::SetDefPtr(CatDefTemp* registry, CatItemList* items, CdbDefBase* parent) {
  // Styles are resolved first; the first nonzero result stops everything, switches included.
  for (CSpecificStyle* e = m_pSpecStyle.get(); e; e = e->GetNext()) {
    e->ReadValueFile();
    const int r = e->ResolveStyle(registry);
    if (r != 0) return r;
  }
  if (!m_pNextDef) return 0;
  const int r = m_pNextDef->SetDefPtr(registry, items);
  if (r != 0) return r;
  // Parents are set only once the whole chain has resolved.
  for (CNextDef* sw = m_pNextDef.get(); sw; sw = sw->GetNext()) sw->SetParent(parent);
  return 0;
}

void CTextItemRecords::CopyTo(CTextItemRecords& dst) const {
  if (&dst == this) return;
  if (m_pContAtr) {
    // An existing destination record is reused as the copy target instead of being remade.
    if (!dst.m_pContAtr) dst.m_pContAtr = std::make_unique<CContAtr>(m_pContAtr->GetKind());
    m_pContAtr->CopyTo(dst.m_pContAtr.get());
  } else {
    dst.m_pContAtr.reset();
  }
  dst.m_pIndent = m_pIndent ? std::make_unique<CIndentSpec>(*m_pIndent) : nullptr;
  if (m_pSpecStyle) {
    if (!dst.m_pSpecStyle) dst.m_pSpecStyle = std::make_unique<CSpecificStyle>();
    m_pSpecStyle->CopyChainTo(dst.m_pSpecStyle.get());
    // The tail is found again by walking the copied chain, because its entries are the
    // destination's own.
    dst.m_pSpecTail = dst.m_pSpecStyle.get();
    while (dst.m_pSpecTail->GetNext()) dst.m_pSpecTail = dst.m_pSpecTail->GetNext();
  } else {
    dst.m_pSpecStyle.reset();
    dst.m_pSpecTail = nullptr;
  }
  if (m_pNextDef) {
    if (!dst.m_pNextDef) dst.m_pNextDef = std::make_unique<CNextDef>();
    m_pNextDef->CopyChainTo(dst.m_pNextDef.get());
  } else {
    dst.m_pNextDef.reset();
  }
  dst.m_nItemFlags = m_nItemFlags;
}

int CTextItemRecords::ChkNextDef(std::string_view value, uint32_t itemFlags) {
  if (!m_pNextDef) return 0;
  // The records' own bits (kSwitchByValue) are merged with the item's flags.
  itemFlags |= m_nItemFlags;
  if (itemFlags & kSwitchByValue) return m_pNextDef->Match(value);
  const int blank = m_pNextDef->HasValue();
  const bool onBlank = (itemFlags & kSwitchOnBlank) != 0;
  // With HasValue 1 the switch applies only under kSwitchOnBlank, with 0 only without it; any
  // other answer gives 0.
  return (blank == 1 && onBlank) || (blank == 0 && !onBlank) ? 1 : 0;
}

CdbDefBase* CTextItemRecords::GetNextDefItem() const {
  return m_pNextDef ? m_pNextDef->GetTarget() : nullptr;
}

int CTextItemRecords::ReduceSwitched() { return m_pNextDef ? m_pNextDef->ReduceSize() : -1; }

void CTextItemRecords::ResetSwitches(int keep) {
  if (m_pNextDef) m_pNextDef->ResetState(keep);
}

CSpecificStyle* CTextItemRecords::SelectSpecStyle(std::string_view text) {
  if (!m_pSpecStyle) return nullptr;
  // A Select result of 0 or below means no entry matched.
  return m_pSpecStyle->Select(text) > 0 ? m_pSpecStyle->GetMatched() : nullptr;
}

std::string CTextItemRecords::GetTotal() const {
  return m_pContAtr ? m_pContAtr->GetTotal() : std::string();
}

double CTextItemRecords::IndentFor(int line, double size) const {
  return m_pIndent ? m_pIndent->GetIndent(line, size) : 0.0;
}
