// A small text item for the tests of text styles and text item records,
// made by the item factory's hook for the STANDARD and TOP types: it owns a style
// (STYLEREF or an inline STYLEDEF) and the records of a text item, measures
// its value with the style's GetTextWidth, reduces through the style (or
// through the item that stands in while its switch applies), and writes the
// style's tags and one text line. Its position is its XPOS and YPOS offsets
// from the lower-left corner of its block.
#pragma once

#include <memory>
#include <string>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "definition/item_factory.h"
#include "geometry/db_box.h"
#include "layout/pattern/pattern_item_ops.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/text_item_records.h"
#include "measure/pitch_char.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

namespace styled {

class StyledItem : public CdbBox, public CPatternItemOps, public CItemRecordsOwner {
 public:
  StyledItem() : CdbBox(kKindStdItem) {}
  CPatternItemOps* GetPatternOps() override { return this; }

  // The factory's hook: every STANDARD and TOP item is a StyledItem.
  static CdbDefBase* Make(CDefParser*, const ItemTypeEntry& row, const char* second) {
    const std::string type = row.type;
    if (type != "STANDARD" && type != "TOP") return nullptr;
    auto* item = new StyledItem;
    item->m_records.SetContKind(ItemContFlag(row.topFamily, second));
    return item;
  }

  CdbDefBase* Clone() override { return CopyTo(new StyledItem); }
  CdbDefBase* CopyTo(CdbDefBase* dst) override {
    if (auto* d = dynamic_cast<StyledItem*>(dst); d && d != this) {
      d->m_styleRef = m_styleRef;
      d->m_flags = m_flags;
      d->m_x = m_x;
      d->m_y = m_y;
      m_records.CopyTo(d->m_records);
    }
    return CdbBox::CopyTo(dst);
  }
  CTextItemRecords* GetItemRecords() override { return &m_records; }
  int IsTextItem() override { return 1; }
  int GetAreaType() override { return 1; }
  int IsContItem() override { return ContKind(CContAtr::kCont); }
  int IsLastItem() override { return ContKind(CContAtr::kLast); }
  int IsTotalItem() override { return ContKind(CContAtr::kTotal); }
  const char* GetStyleName() override { return m_styleRef.c_str(); }

  int SetAttr(CDefParser* p) override {
    if (m_records.SetAttr(p)) {
      m_flags |= m_records.ItemFlags();
      return 0;
    }
    const char* value = p->Value() ? p->Value() : "";
    switch (p->Code()) {
      case ATR_STYLEREF: m_styleRef = value; return 0;
      case CMD_STYLEDEF:
        if (!m_ownStyle) m_ownStyle = std::make_unique<CdbTxtStyle>();
        p->PushObj(m_ownStyle.get());
        return 0;
      case ATR_NULLMODE: {
        const int mode = StrToInt(value);
        if (mode == 1) m_flags |= CTextItemRecords::kSwitchOnBlank;
        if (mode == 2) m_flags |= CTextItemRecords::kSwitchByValue;
        return 0;
      }
      case ATR_XPOS: m_x = CalcExpr(p->Tok(0)); return 0;
      case ATR_YPOS: m_y = CalcExpr(p->Tok(0)); return 0;
      default: return CdbBox::SetAttr(p);
    }
  }
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override {
    if (!m_styleRef.empty() || !m_ownStyle) {
      auto* style = static_cast<CdbTxtStyle*>(
          registry ? registry->SearchDefPtr(kKindTxtStyle, m_styleRef.c_str()) : nullptr);
      if (!style) {
        return PointerSetError(GetNamePtr(), AnsiText("スタイル名").c_str(), m_styleRef.c_str());
      }
      m_refStyle.reset(style);
    }
    return m_records.SetDefPtr(registry, items, GetParentUnchecked());
  }

  int CalcRelPos(int, CdbDefBase* parent, int) override {
    CDblPoint base;
    if (auto* box = dynamic_cast<CdbBox*>(parent)) box->GetAbsPos(&base);
    SetCurPos(CDblPoint(base.x + m_x, base.y + m_y));
    return 0;
  }
  int SetValue(const char* v) override {
    m_value = v ? v : "";
    return 0;
  }
  int PutValue(const char* v) override { return SetValue(v); }
  const char* GetValueStr() override { return m_value.c_str(); }
  void GetValue(std::string& out) override { out = m_value; }
  int GetValueInt() override { return StrToInt(m_value); }
  int HasValue() override { return m_value.empty() || m_value == " " ? 1 : 0; }
  void SetTotalValue() override { SetValue(m_records.GetTotal().c_str()); }

  int ChkNextDef() override {
    m_switched = m_records.ChkNextDef(m_value, m_flags) != 0;
    return m_switched ? 1 : 0;
  }
  int IsNextDefOn() override { return m_switched ? 1 : 0; }
  CdbDefBase* GetNextDefTarget() override {
    return m_switched ? m_records.GetNextDefItem() : nullptr;
  }
  void ResetState(int keep) override {
    if (keep) return;
    if (Style()) Style()->ResetReductions();
    m_records.ResetSwitches(0);
  }
  int ReduceSize() override {
    if (ChkNextDef()) return m_records.ReduceSwitched();
    return Style() ? Style()->ReduceSize() : -1;
  }

  int CheckFit(double*, int*) override {
    CdbTxtStyle* style = Style();
    if (!style) return -1;
    if (HasValue()) return 10;
    SetupMeasure(*style);
    CDblPoint size;
    GetBaseSize(&size);
    const double room = style->IsTate() ? size.y : size.x;
    if (style->GetTextWidth(m_value) <= room + 0.01 || g_PrgMode.m_nOverflowMark) return 10;
    return 2;
  }
  int OutputItem() override {
    CdbTxtStyle* style = Style();
    if (!style || HasValue()) return 0;
    SetupMeasure(*style);
    style->WriteStyleTags(g_OutFile, "BL", style->GetColor(), 0);
    g_OutFile.WriteTaTags();
    g_OutFile.WriteTaNc(style->GetUserAttr());
    CDblPoint pos;
    GetCurPos(&pos);
    return g_OutFile.WriteText(pos.x, pos.y, m_value.c_str(), "", 0,
                               static_cast<int>(m_value.size()));
  }

  CdbTxtStyle* Style() const { return m_refStyle ? m_refStyle.get() : m_ownStyle.get(); }
  CTextItemRecords& Records() { return m_records; }
  uint32_t Flags() const { return m_flags; }

  // The switches, fonts and size ratios of the style, as the line composer
  // sets them before it measures.
  static void SetupMeasure(const CdbTxtStyle& style) {
    SetPitchMode(style.GetPitchSwitch('S'), style.GetPitchSwitch('Y'), style.GetPitchSwitch('K'));
    SetPitchFont(style.GetFontJ().c_str(), style.GetFontE().c_str(), style.GetFontN().c_str());
    SetPitchRate(style.GetSizeOf('J'), style.GetSizeOf('E'), style.GetSizeOf('N'));
  }

 private:
  int ContKind(int bits) {
    const CContAtr* c = m_records.GetContAtr();
    return c && c->HasKind(bits) ? 1 : 0;
  }

  std::string m_styleRef;
  std::unique_ptr<CdbTxtStyle> m_ownStyle;
  std::unique_ptr<CdbTxtStyle> m_refStyle;
  CTextItemRecords m_records;
  uint32_t m_flags = 0;
  bool m_switched = false;
  double m_x = 0.0;
  double m_y = 0.0;
  std::string m_value;
};

// Installs the hook for the life of a scope.
class HookScope {
 public:
  HookScope() { SetItemFactoryHook(&StyledItem::Make); }
  ~HookScope() { SetItemFactoryHook(nullptr); }
  HookScope(const HookScope&) = delete;
  HookScope& operator=(const HookScope&) = delete;
};

}  // namespace styled
