// CreateItemByType: one row per item type. The item classes come with the
// layout engine; until a class exists its type makes a CdbStandIn carrying
// the class's kind code (all item classes are copied by later references),
// so that no type is dropped and references find the item.
#include "definition/item_factory.h"

#include <cstring>

#include "definition/def_base.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "definition/def_stand_in.h"
#include "control/error_log.h"
#include "layout/items/alt_item.h"
#include "layout/items/ap_item.h"
#include "layout/items/cad_item.h"
#include "layout/items/connect_item.h"
#include "layout/items/dsp_other_item.h"
#include "layout/items/dummy_item.h"
#include "layout/items/even_odd_item.h"
#include "layout/items/fixed_item.h"
#include "layout/items/item_makers.h"
#include "layout/items/midasi_item.h"
#include "layout/items/money_item.h"
#include "layout/items/subst_item.h"
#include "layout/items/time_item.h"
#include "layout/items/user_item.h"
#include "layout/items/parts_item.h"
#include "layout/items/photo_item.h"
#include "layout/names/name_item.h"
#include "layout/text/std_item.h"

namespace {

constexpr int kAdj = CdbStandIn::kAdjusted;

// The standard text item; the type's continuation flag becomes its
// continuation attributes.
CdbDefBase* MakeStdItem(const ItemTypeEntry& row, const char* second) {
  auto* item = new CStdItem(row.kind);
  item->GetItemRecords()->SetContKind(ItemContFlag(row.topFamily, second));
  return item;
}
constexpr int kDummy = CdbStandIn::kDummy;

// A text item class of its own; the type's continuation flag as above.
template <typename Item>
CdbDefBase* MakeText(const ItemTypeEntry& row, const char* second) {
  auto* item = new Item;
  item->GetItemRecords()->SetContKind(ItemContFlag(row.topFamily, second));
  return item;
}

// A single-affix item keeps its row's kind: bit 0 says where the affix stands.
CdbDefBase* MakePostFixed(const ItemTypeEntry& row, const char* second) {
  auto* item = new CPostFixedItem(row.kind);
  item->GetItemRecords()->SetContKind(ItemContFlag(row.topFamily, second));
  return item;
}

template <typename Item>
CdbDefBase* Make(const ItemTypeEntry& /*row*/, const char* /*second*/) {
  return new Item;
}

// Kind codes: 0x401 text items, 0x405 + affix type for single-affix items
// (suffix 0, prefix 1, suffix at the top 4, prefix at the top 5), 0x407
// prefix-and-suffix items; adjusted items and placeholder items keep 0.
constexpr ItemTypeEntry kItemTypes[] = {
    {"STANDARD", "CStdItem", 0x401, false, 0, MakeStdItem},
    {"POSTFIXED", "CPostFixedItem", 0x405, false, 0, MakePostFixed},
    {"PREFIXED", "CPostFixedItem", 0x406, false, 0, MakePostFixed},
    {"D_STANDARD", "CPrePostFixedItem", 0x407, false, 0, MakeText<CPrePostFixedItem>},
    {"PREPOSTFIXED", "CPrePostFixedItem", 0x407, false, 0,
     MakeText<CPrePostFixedItem>},
    {"FIXED", "CFixedItem", 0x401, false, 0, MakeText<CFixedItem>},
    {"RECNO", "CFixedItem", 0x401, false, 0, MakeText<CFixedItem>},
    {"TOP", "CStdItem", 0x401, true, 0, MakeStdItem},
    {"POSTTOP", "CPostFixedItem", 0x409, true, 0, MakePostFixed},
    {"PRETOP", "CPostFixedItem", 0x40A, true, 0, MakePostFixed},
    {"PPTOP", "CPrePostFixedItem", 0x407, true, 0, MakeText<CPrePostFixedItem>},
    {"CONNECT", "CConnectItem", 0x42F, false, 0, Make<CConnectItem>},
    {"PARTS", "CPartsItem", 0x422, false, 0, &CPartsItem::Make},
    {"FIXPARTS", "CFixedPartsItem", 0x422, false, 0, &CFixedPartsItem::Make},
    {"ALTITEM", "CAltItem", 0x407, false, 0, MakeText<CAltItem>},
    {"TIME", "CTimeItem", 0x401, false, 0, MakeText<CTimeItem>},
    {"MONEY", "CMoneyItem", 0x401, false, 0, MakeText<CMoneyItem>},
    {"SUBST", "CSubstItem", 0x401, false, 0, MakeText<CSubstItem>},
    {"SUBST2", "CSubstItem2", 0x401, false, 0, MakeSubstItem2},
    {"DUMMY", "CDummyItem", 0, false, kDummy, Make<CDummyItem>},
    {"MIDASI", "CMidasiItem", 0x401, false, 0, MakeText<CMidasiItem>},
    {"EVENODD", "CEvenOddItem", 0x401, false, 0, MakeText<CEvenOddItem>},
    {"OTHER", "CDspOtherItem", 0x407, false, 0, MakeText<CDspOtherItem>},
    {"OTHERTOP", "CDspOtherItem", 0x407, true, 0, MakeText<CDspOtherItem>},
    {"NAME", "CNameItem", 0x401, false, 0, MakeText<CNameItem>},
    {"ADJ_L", "CdbAdjItemL", 0, false, kAdj, MakeAdjItemL},
    {"ADJ_C", "CdbAdjItemC", 0, false, kAdj, MakeAdjItemC},
    {"BLOCK", "CBlockItem", 0x425, false, 0, MakeBlockItem},
    {"GROUP", "CBlockItem", 0x425, false, 0, MakeBlockItem},
    {"YUBIN", "CYubinItem", 0x401, false, 0, MakeYubinItem},
    {"DIVIDE", "CDivideItem", 0x401, false, 0, MakeDivideItem},
    {"APSPC", "CAPItem", 0x401, false, 0, MakeText<CAPItem>},
    {"SHEET", "CSheetItem", 0x425, false, 0, MakeSheetItem},
    {"LEADER", "CdbAdjItemDqv", 0, false, kAdj, MakeLeaderItem},
    {"PHOTO", "CPhotoItem", 0x421, false, 0, &CPhotoItem::Make},
    {"CAD", "CCadItem", 0x423, false, 0, &CCadItem::Make},
    {"USER", "CUserItem_1", 0x40F, false, 0, MakeText<CUserItem_1>},  // only with the second token "1"
};

ItemFactoryHook g_ItemFactoryHook = nullptr;

}  // namespace

std::span<const ItemTypeEntry> ItemTypeTable() { return kItemTypes; }

void SetItemFactoryHook(ItemFactoryHook hook) { g_ItemFactoryHook = hook; }

int ItemContFlag(bool topFamily, const char* second) {
  if (topFamily) return 1;
  if (second && std::strcmp(second, "CONT") == 0) return 4;
  if (second && std::strcmp(second, "TOP") == 0) return 2;
  return 0;
}

CdbDefBase* CreateItemByType(CDefParser* parser, const char* name) {
  const char* first = parser->Tok(0);
  const char* second = parser->TokCount() >= 2 ? parser->Tok(1) : nullptr;
  const ItemTypeEntry* row = nullptr;
  for (const auto& e : kItemTypes) {
    if (std::strcmp(e.type, first) == 0) {
      row = &e;
      break;
    }
  }
  if (row && std::strcmp(row->type, "USER") == 0 && !(second && std::strcmp(second, "1") == 0)) {
    row = nullptr;
  }
  if (!row) {
    ErrMsg(1218, AnsiText("違法な項目タイプです").c_str());
    parser->DefError();
    return nullptr;
  }
  CdbDefBase* item = g_ItemFactoryHook ? g_ItemFactoryHook(parser, *row, second) : nullptr;
  if (!item && row->make) item = row->make(*row, second);
  if (!item) {
    auto* standIn = new CdbStandIn(row->kind, row->className, true, row->flags);
    standIn->SetContFlag(ItemContFlag(row->topFamily, second));
    item = standIn;
  }
  if (name) {
    parser->SetStringAttr(ATR_NAME, name);
    item->SetAttr(parser);
  }
  return item;
}
