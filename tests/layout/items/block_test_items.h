// Text items of the block and sheet item tests, in place of the text item
// classes: a BlockTextItem takes its record value, sets it as 2 mm per
// character and 4 mm high, fits when its defined width (if any) holds the
// text, and writes one line per record into the page file:
//   NAME x,y wxh value
// with the lower-left corner and size of its box, or, inside a flowing
// block item (GTYPE 2, 3), with the start of its text in the flow:
//   NAME flow x,y value
// where it takes its start from the block item and reports where it ended,
// moving to the next line when the text does not fit the line.
#pragma once

#include <cstring>
#include <string>

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/item_factory.h"
#include "layout/items/block_item.h"
#include "layout/text/text_area.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

namespace block_test {

inline std::string Num(double v) { return DblToStr(v, 2); }

class BlockTextItem : public CdbTextArea {
 public:
  explicit BlockTextItem(int32_t kind = kKindStdItem) : CdbTextArea(kind) {}

  CdbDefBase* Clone() override {
    auto* copy = new BlockTextItem(m_nKind);
    copy->m_value = m_value;
    CopyTo(copy);
    return copy;
  }
  int IsTextItem() override { return 1; }
  int IsInGroupBlock() override { return FlowBlock() ? 1 : 0; }
  int SetDefPtr(CatDefTemp*, CatItemList* items) override { return SetRefPtr(items); }
  // STR: a fixed text (titles).
  int SetAttr(CDefParser* parser) override {
    if (parser->Code() != ATR_STR) return CdbTextArea::SetAttr(parser);
    m_value = parser->Value() ? parser->Value() : "";
    return 0;
  }
  int SetValue(const char* v) override {
    m_value = v ? v : "";
    return 0;
  }
  int PutValue(const char* v) override { return SetValue(v); }
  const char* GetValueStr() override { return m_value.c_str(); }
  void GetValue(std::string& out) override { out = m_value; }
  int HasValue() override { return m_value.empty() || m_value == " " ? 1 : 0; }
  int ReduceSize() override { return -1; }
  int CheckFit(double*, int*) override {
    const double w = Width();
    SetTextSize(CDblPoint(w, HasValue() ? 0.0 : 4.0));
    if (!HasValue() && FlowBlock()) Flow();
    return m_DefRect.size.x > 0.0 && m_cFreeX == kSizeFixed && w > m_DefRect.size.x + 1e-9 ? 20 : 0;
  }
  int OutputItem() override {
    if (HasValue()) return 0;
    std::string line = std::string(GetNamePtr() ? GetNamePtr() : "?") + " ";
    if (FlowBlock()) {
      const CDblPoint start = Flow();
      line += "flow " + Num(start.x) + "," + Num(start.y);
    } else {
      CDblPoint pos;
      CDblPoint size;
      GetPos(&pos, &size);  // the lower-left corner of a text area
      line += Num(pos.x) + "," + Num(pos.y) + " " + Num(size.x) + "x" + Num(size.y);
    }
    // The multi-column setting a text item takes from its block item.
    auto* block = dynamic_cast<CBlockItem*>(GetParentUnchecked());
    if (block && block->GetMultiColumn())
      line += " mcol=" + std::to_string(block->GetMultiColumn()->GetCount()) + "/" +
              Num(block->GetMultiColumn()->GetPitch());
    line += " ";
    COutFileVusk::AppendSafeText(line, m_value);
    return g_OutFile.WriteLine(line);
  }

 private:
  double Width() const {
    int chars = 0;
    for (unsigned char c : m_value) chars += (c & 0xC0) != 0x80;
    return 2.0 * chars;
  }
  CBlockItem* FlowBlock() {
    auto* block = dynamic_cast<CBlockItem*>(GetParentUnchecked());
    const bool flows = block && (block->GetGType() == CBlockItem::kGTypeFlowGap ||
                                 block->GetGType() == CBlockItem::kGTypeFlow);
    return flows ? block : nullptr;
  }
  // Takes the start from the block, wraps to the next line when the text
  // passes the fill limit, reports the end; answers the start of the text
  // as a page position (top-left corner of the text).
  CDblPoint Flow() {
    CBlockItem* block = FlowBlock();
    CDblPoint at;  // along the line, depth below the top
    const int r = block->GetFillPos(&at, 0, this);
    const double w = Width();
    if (r == 2 && at.x + w > block->GetFillLimit().x + 1e-9) {
      at.x = 0.0;
      at.y += block->GetLastLineExtent();
    }
    block->SetFillArea(at.x + w, at.y, 4.0, 'Y');
    CDblPoint corner;
    CDblPoint size;
    block->GetPos(&corner, &size);
    return CDblPoint(corner.x + at.x, corner.y + block->GetFillLimit().y - at.y);
  }

  std::string m_value;
};

// The factory makes BlockTextItems for STANDARD; the block and sheet items
// are the engine's own.
inline CdbDefBase* MakeTestItem(CDefParser*, const ItemTypeEntry& row, const char*) {
  if (std::strcmp(row.type, "STANDARD") == 0) return new BlockTextItem(row.kind);
  return nullptr;
}

struct ItemHook {
  ItemHook() { SetItemFactoryHook(MakeTestItem); }
  ~ItemHook() { SetItemFactoryHook(nullptr); }
  ItemHook(const ItemHook&) = delete;
  ItemHook& operator=(const ItemHook&) = delete;
};

}  // namespace block_test
