// The registry of top-level definition objects: creation, take / clone /
// delete by references, shared objects, the item template and the item
// factory. Run under the sanitizer build these also show that nothing is
// deleted twice or leaked.
#include <gtest/gtest.h>

#include <cstring>
#include <typeinfo>
#include <memory>
#include <string>
#include <vector>

#include "control/prg_mode.h"
#include "control/run_test_env.h"
#include "definition/def_base.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "definition/def_stand_in.h"
#include "definition/def_temp_item.h"
#include "definition/item_factory.h"
#include "definition/shared_def_objects.h"
#include "layout/area/rel_area.h"
#include "layout/items/adj_item.h"
#include "layout/items/cad_item.h"
#include "layout/items/kei_item.h"
#include "layout/items/leader_item.h"
#include "layout/items/parts_item.h"
#include "layout/items/photo_item.h"
#include "layout/items/sheet_item.h"
#include "layout/page/cdb_blk_ary.h"
#include "layout/pattern/item_ptrn.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/std_item.h"
#include "layout/text/text_area.h"
#include "recdata/dblink.h"
#include "support/def_error_line.h"

using V = std::vector<std::string>;

namespace {

class DefRegistry : public runtest::InTempDir {
 protected:
  void TearDown() override {
    g_SharedDefObjs.Clear();
    g_PrgMode.g_pItemLine = nullptr;
    runtest::InTempDir::TearDown();
  }
  // Reads definition text into registry.
  void ReadText(CatDefTemp& registry, const std::string& text) {
    CDefParser parser;
    parser.SetFileName("t.def");
    ASSERT_EQ(ReadDefText(&registry, &parser, text), 0);
  }
  std::string Log() { return runtest::ReadFile("ERR_u.LOG"); }
};

const CdbStandIn* StandIn(const CdbDefBase* obj) { return dynamic_cast<const CdbStandIn*>(obj); }

// The class an object was made as: a stand-in's class, else the real one.
std::string ClassOf(const CdbDefBase* obj) {
  if (const CdbStandIn* s = StandIn(obj)) return s->ClassName();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> name(
      abi::__cxa_demangle(typeid(*obj).name(), nullptr, nullptr, &status), std::free);
  return status == 0 && name ? name.get() : typeid(*obj).name();
}

}  // namespace

TEST_F(DefRegistry, FactoryMakesEachTopLevelCommandsObject) {
  CatDefTemp registry;
  std::string text = "<KEIITEM NAME=KEIITEM>\r\n";
  text += "<BLKARY NAME=I>\r\n<DBLINKDEF NAME=L>\r\n<PATTERNDEF NAME=P>\r\n";
  text += "<STYLEDEF NAME=S1>\r\n<STYLE NAME=S2>\r\n";
  text += "<AREADEF NAME=A>\r\n<TAREADEF NAME=T>\r\n";
  ReadText(registry, text);
  ASSERT_EQ(registry.Count(), 8);
  // STYLEDEF and STYLE make the text style, which later references copy.
  for (int i : {registry.Count() - 4, registry.Count() - 3}) {
    CdbDefBase* style = registry.Entry(i);
    ASSERT_NE(dynamic_cast<CdbTxtStyle*>(style), nullptr);
    EXPECT_EQ(style->GetKind(), 0x803);
    std::unique_ptr<CdbDefBase> copy(style->Clone());
    EXPECT_NE(copy.get(), style);
    EXPECT_STREQ(copy->GetNamePtr(), i == registry.Count() - 4 ? "S1" : "S2");
  }
  // The imposition is the engine's own class, shared by its references.
  const CdbDefBase* imposition = registry.Entry(registry.Count() - 7);
  EXPECT_NE(dynamic_cast<const CdbBlkAry*>(imposition), nullptr);
  EXPECT_EQ(imposition->GetKind(), 0x104);
  EXPECT_STREQ(imposition->GetNamePtr(), "I");
  // Area definitions are the engine's relative and text areas, of kind 0.
  const CdbDefBase* area = registry.Entry(registry.Count() - 2);
  EXPECT_EQ(typeid(*area), typeid(CdbRelArea));
  EXPECT_EQ(area->GetKind(), 0);
  EXPECT_STREQ(area->GetNamePtr(), "A");
  const CdbDefBase* textArea = registry.Entry(registry.Count() - 1);
  EXPECT_EQ(typeid(*textArea), typeid(CdbTextArea));
  EXPECT_EQ(textArea->GetKind(), 0);
  EXPECT_STREQ(textArea->GetNamePtr(), "T");
  // So is the item pattern.
  const CdbDefBase* pattern = registry.Entry(registry.Count() - 5);
  EXPECT_NE(dynamic_cast<const CdbItemPtrn*>(pattern), nullptr);
  EXPECT_EQ(pattern->GetKind(), 0x202);
  EXPECT_STREQ(pattern->GetNamePtr(), "P");
  // The data link is the engine's own class.
  const CdbDefBase* link = registry.Entry(registry.Count() - 6);
  EXPECT_NE(dynamic_cast<const CdbDbLink*>(link), nullptr);
  EXPECT_EQ(link->GetKind(), 0x801);
  EXPECT_STREQ(link->GetNamePtr(), "L");
  // The rule item is copied by later references.
  CdbDefBase* rule = registry.Entry(0);
  EXPECT_EQ(typeid(*rule), typeid(CKeiItem));
  EXPECT_EQ(rule->GetKind(), 0x424);
  EXPECT_STREQ(rule->GetNamePtr(), "KEIITEM");
  std::unique_ptr<CdbDefBase> ruleCopy(rule->Clone());
  EXPECT_EQ(typeid(*ruleCopy), typeid(CKeiItem));
  EXPECT_NE(ruleCopy.get(), rule);
  EXPECT_STREQ(ruleCopy->GetNamePtr(), "KEIITEM");
  EXPECT_EQ(Log(), "");
}

TEST_F(DefRegistry, FirstReferenceTakesLaterOnesCloneUntakenAreDeleted) {
  auto registry = std::make_unique<CatDefTemp>();
  ReadText(*registry, "<PATTERNDEF NAME=P>\r\n<PATTERNDEF NAME=Unused>\r\n<AREADEF NAME=A>\r\n");
  CdbDefBase* p = registry->Entry(0);
  CdbDefBase* first = registry->SearchDefPtr(0x202, "P");
  EXPECT_EQ(first, p);
  EXPECT_TRUE(first->IsTaken());
  CdbDefBase* second = registry->SearchDefPtr(0x202, "P");
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, p);
  EXPECT_STREQ(second->GetNamePtr(), "P");
  EXPECT_TRUE(second->IsTaken());  // the copy carries the whole kind code
  // Kind lookups compare the low 12 bits: the taken pattern is still found.
  std::unique_ptr<CdbDefBase> third(registry->SearchDefPtr(0x202, "P"));
  EXPECT_NE(third.get(), p);
  // Areas are handed out as they are, never taken.
  CdbDefBase* a1 = registry->SearchDefPtr(0, "A");
  EXPECT_EQ(registry->SearchDefPtr(0, "A"), a1);
  EXPECT_FALSE(a1->IsTaken());
  // The registry deletes the unused pattern and the area, not what was taken.
  registry.reset();
  EXPECT_STREQ(first->GetNamePtr(), "P");
  delete first;
  delete second;
  EXPECT_EQ(Log(), "");
}

TEST_F(DefRegistry, SharedObjectsGoToTheKeeperAtTheSecondReference) {
  auto registry = std::make_unique<CatDefTemp>();
  ReadText(*registry, "<BLOCKDEF NAME=B>\r\n<BLKARY NAME=I>\r\n<DBLINKDEF NAME=D>\r\n");
  for (auto [kind, name] : {std::pair{0x201, "B"}, std::pair{0x104, "I"}}) {
    SCOPED_TRACE(name);
    CdbDefBase* first = registry->SearchDefPtr(kind, name);
    EXPECT_FALSE(g_SharedDefObjs.IsKept(first));  // one referrer owns it
    EXPECT_EQ(registry->SearchDefPtr(kind, name), first);
    EXPECT_TRUE(g_SharedDefObjs.IsKept(first));   // two: the keeper owns it
    EXPECT_EQ(registry->SearchDefPtr(kind, name), first);
  }
  // A data link answers Clone with a handle of its own: each referrer owns
  // its handle, nothing goes to the keeper.
  std::unique_ptr<CdbDefBase> d1(registry->SearchDefPtr(0x801, "D"));
  std::unique_ptr<CdbDefBase> d2(registry->SearchDefPtr(0x801, "D"));
  EXPECT_NE(d1.get(), d2.get());
  EXPECT_FALSE(g_SharedDefObjs.IsKept(d1.get()));
  registry.reset();
  EXPECT_EQ(g_SharedDefObjs.Count(), 2);
  g_SharedDefObjs.Clear();  // each deleted once
  EXPECT_EQ(g_SharedDefObjs.Count(), 0);
}

TEST_F(DefRegistry, ItemLinePatternOutlivesTheRegistry) {
  // PATTERNDEF after ITEMLINE registers the run's item-line pattern; no
  // reference takes it, and the registry must not delete it.
  auto registry = std::make_unique<CatDefTemp>();
  ReadText(*registry, "<ITEMLINE\r\n>\r\n<PATTERNDEF NAME=L>\r\n<PATTERNDEF NAME=L2>\r\n");
  CdbDefBase* line = g_PrgMode.g_pItemLine;
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(registry->Count(), 2);
  EXPECT_EQ(registry->Entry(0), line);
  EXPECT_EQ(registry->Entry(1), line);
  registry.reset();
  EXPECT_STREQ(line->GetNamePtr(), "L2");
  EXPECT_TRUE(g_SharedDefObjs.IsKept(line));
}

TEST_F(DefRegistry, ItemDefinitionsBecomeTheirTypesClass) {
  CatDefTemp registry;
  ReadText(registry,
           "<ITEMDEF\r\nNAME=I1\r\nTYPE=STANDARD,CONT\r\nTEXTPOS=TR\r\n>\r\n"
           "<ITEMDEF\r\nTYPE=PRETOP\r\n>\r\n"
           "<ITEMDEF\r\nNAME=I3\r\nTYPE=USER\r\nNAME=I3b\r\n>\r\n"
           "<ITEMDEF\r\nNAME=I4\r\nTYPE=USER,1\r\n>\r\n");
  ASSERT_EQ(registry.Count(), 4);
  // STANDARD makes the text item itself; its CONT token becomes its
  // continuation attributes.
  auto* i1 = dynamic_cast<CStdItem*>(registry.Entry(0));
  ASSERT_NE(i1, nullptr);
  EXPECT_STREQ(i1->GetNamePtr(), "I1");
  ASSERT_NE(i1->GetItemRecords()->GetContAtr(), nullptr);
  EXPECT_EQ(i1->GetItemRecords()->GetContAtr()->GetKind(), 4);
  EXPECT_EQ(std::string(i1->GetTextPos(), 2), "TR");  // TEXTPOS went to the item
  // An ITEMDEF without NAME gives an item without a name, not the earlier one.
  auto* i2 = dynamic_cast<CStdItem*>(registry.Entry(1));
  ASSERT_NE(i2, nullptr);
  EXPECT_EQ(ClassOf(i2), "CPostFixedItem");
  EXPECT_EQ(i2->GetNamePtr(), nullptr);
  EXPECT_EQ(i2->GetKind(), 0x40A);
  ASSERT_NE(i2->GetItemRecords()->GetContAtr(), nullptr);
  EXPECT_EQ(i2->GetItemRecords()->GetContAtr()->GetKind(), 1);
  // USER without "1" is no type: the entry keeps the template, which takes
  // the rest of the block.
  EXPECT_EQ(registry.Entry(2), &g_TempItem);
  EXPECT_STREQ(g_TempItem.GetNamePtr(), "I4");
  EXPECT_EQ(ClassOf(registry.Entry(3)), "CUserItem_1");
  EXPECT_EQ(Log(), runtest::Cp932("違法な項目タイプです\r\n") + testlog::DefErrLine("t.def", 11, ATR_TYPE, "TYPE=USER"));
  // Item lookups find items by name; the template is never handed out.
  // (What a reference takes belongs to the referrer: here the test.)
  std::unique_ptr<CdbDefBase> taken(registry.SearchItemPtr("I1"));
  EXPECT_EQ(taken.get(), registry.Entry(0));
  EXPECT_EQ(registry.SearchItemPtr(nullptr), nullptr);
  EXPECT_EQ(registry.SearchItemPtr("I3"), nullptr);
  EXPECT_EQ(registry.SearchDefPtr(0, "I4"), nullptr);
}

TEST_F(DefRegistry, ItemFactoryCoversEveryType) {
  struct Case {
    const char* type;
    const char* className;
    int kind;
    int contFlag;
  };
  // Every type makes its class; until a class exists its stand-in carries
  // that class's name and kind code. The continuation flag is a stand-in's
  // (the real text items carry it in their continuation attributes).
  const Case cases[] = {
      {"STANDARD", "CStdItem", 0x401, 0},        {"STANDARD,TOP", "CStdItem", 0x401, 2},
      {"POSTFIXED", "CPostFixedItem", 0x405, 0}, {"PREFIXED", "CPostFixedItem", 0x406, 0},
      {"D_STANDARD", "CPrePostFixedItem", 0x407, 0},
      {"PREPOSTFIXED", "CPrePostFixedItem", 0x407, 0},
      {"FIXED", "CFixedItem", 0x401, 0},         {"RECNO", "CFixedItem", 0x401, 0},
      {"TOP", "CStdItem", 0x401, 1},             {"TOP,CONT", "CStdItem", 0x401, 1},
      {"POSTTOP", "CPostFixedItem", 0x409, 1},   {"PRETOP", "CPostFixedItem", 0x40A, 1},
      {"PPTOP", "CPrePostFixedItem", 0x407, 1},  {"CONNECT", "CConnectItem", 0x42F, 0},
      {"PARTS", "CPartsItem", 0x422, 0},         {"FIXPARTS", "CFixedPartsItem", 0x422, 0},
      {"ALTITEM", "CAltItem", 0x407, 0},         {"TIME", "CTimeItem", 0x401, 0},
      {"MONEY", "CMoneyItem", 0x401, 0},         {"SUBST", "CSubstItem", 0x401, 0},
      {"SUBST2", "CSubstItem2", 0x401, 0},       {"DUMMY", "CDummyItem", 0, 0},
      {"MIDASI", "CMidasiItem", 0x401, 0},       {"EVENODD", "CEvenOddItem", 0x401, 0},
      {"OTHER", "CDspOtherItem", 0x407, 0},      {"OTHERTOP", "CDspOtherItem", 0x407, 1},
      {"NAME", "CNameItem", 0x401, 0},           {"ADJ_L", "CdbAdjItemL", 0, 0},
      {"ADJ_C", "CdbAdjItemC", 0, 0},            {"BLOCK", "CBlockItem", 0x425, 0},
      {"GROUP", "CBlockItem", 0x425, 0},         {"YUBIN", "CYubinItem", 0x401, 0},
      {"DIVIDE", "CDivideItem", 0x401, 0},       {"APSPC", "CAPItem", 0x401, 0},
      {"YUBIN,CONT", "CYubinItem", 0x401, 4},    {"SUBST2,TOP", "CSubstItem2", 0x401, 2},
      {"SHEET", "CSheetItem", 0x425, 0},         {"LEADER", "CdbAdjItemDqv", 0, 0},
      {"PHOTO,2", "CPhotoItem", 0x421, 0},       {"CAD,1", "CCadItem", 0x423, 0},
      {"USER,1", "CUserItem_1", 0x40F, 0},
  };
  EXPECT_EQ(ItemTypeTable().size(), 37u);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    CDefParser parser;
    parser.SetLine(std::string("TYPE=") + c.type);
    ASSERT_EQ(parser.Classify(), ATR_TYPE);
    std::unique_ptr<CdbDefBase> item(CreateItemByType(&parser, "N"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(ClassOf(item.get()), c.className);
    EXPECT_EQ(item->GetKind(), c.kind);
    EXPECT_STREQ(item->GetNamePtr(), "N");
    if (auto* t = dynamic_cast<CStdItem*>(item.get())) {
      // The type's flag becomes the text item's continuation attributes.
      const CContAtr* cont = t->GetItemRecords()->GetContAtr();
      EXPECT_EQ(cont ? cont->GetKind() : 0, c.contFlag);
    } else if (const CdbStandIn* s = StandIn(item.get())) {
      EXPECT_EQ(s->ContFlag(), c.contFlag);
    }
    // Items are copied by later references, never shared.
    std::unique_ptr<CdbDefBase> copy(item->Clone());
    EXPECT_NE(copy.get(), item.get());
    EXPECT_STREQ(copy->GetNamePtr(), "N");
    EXPECT_EQ(ClassOf(copy.get()), ClassOf(item.get()));
  }
  for (const char* bad : {"USER", "USER,2", "standard", "NONE"}) {
    CDefParser parser;
    parser.SetLine(std::string("TYPE=") + bad);
    parser.Classify();
    EXPECT_EQ(CreateItemByType(&parser, "N"), nullptr) << bad;
  }
}

// The tests' own item classes come in through the hook; what it declines
// (null) is made by the table, and removing it restores the table.
TEST_F(DefRegistry, FactoryHookMakesItemsBeforeTheTable) {
  static std::string seen;
  SetItemFactoryHook([](CDefParser*, const ItemTypeEntry& row, const char* second) -> CdbDefBase* {
    seen = std::string(row.type) + "/" + (second ? second : "-");
    if (std::strcmp(row.type, "MONEY") != 0) return nullptr;
    return new CdbStandIn(0x401, "TestMoney", true, 0);
  });
  auto make = [](const char* type) {
    CDefParser parser;
    parser.SetLine(std::string("TYPE=") + type);
    parser.Classify();
    return std::unique_ptr<CdbDefBase>(CreateItemByType(&parser, "N"));
  };
  auto money = make("MONEY,X");
  EXPECT_EQ(seen, "MONEY/X");
  EXPECT_STREQ(StandIn(money.get())->ClassName(), "TestMoney");
  EXPECT_STREQ(money->GetNamePtr(), "N");
  auto time = make("TIME");
  EXPECT_EQ(seen, "TIME/-");
  EXPECT_EQ(ClassOf(time.get()), "CTimeItem");
  SetItemFactoryHook(nullptr);
  seen.clear();
  EXPECT_EQ(ClassOf(make("MONEY").get()), "CMoneyItem");
  EXPECT_EQ(seen, "");
}

TEST_F(DefRegistry, TheTenThousandAndFirstObjectIsRefused) {
  CatDefTemp registry;
  std::string text;
  for (int i = 0; i < CatDefTemp::kMaxObjects + 1; ++i) {
    text += "<BLOCKDEF NAME=B" + std::to_string(i) + ">\r\n";
  }
  ReadText(registry, text);
  EXPECT_EQ(registry.Count(), CatDefTemp::kMaxObjects);
  std::unique_ptr<CdbDefBase> last(registry.SearchDefPtr(0x201, "B9999"));
  EXPECT_NE(last, nullptr);
  // The refused command and the lines of its block are reported.
  EXPECT_EQ(Log(), runtest::Cp932("オブジェクト数が10000を越えました\r\n") +
                       testlog::DefErrLine("t.def", 10001, CMD_BLOCKDEF, "<BLOCKDEF") +
                       testlog::DefErrLine("t.def", 10001, ATR_NAME, "NAME=B10000"));
  g_SharedDefObjs.Clear();
}

TEST_F(DefRegistry, MissingNamesAreReported) {
  CatDefTemp registry;
  ReadText(registry, "<PATTERNDEF NAME=P>\r\n<KEIITEM NAME=K>\r\n");
  EXPECT_EQ(registry.SearchDefPtr(0x202, "Q"), nullptr);
  EXPECT_EQ(registry.SearchItemPtr("X"), nullptr);
  EXPECT_EQ(Log(), runtest::Cp932("［ポインタ設定エラー］\tオブジェクトタイプの0202:Q\r\n") +
                       runtest::Cp932("［ポインタ設定エラー］\tオブジェクトの項目名:X\r\n"));
  // No top-level command registers a ruled line.
  EXPECT_EQ(registry.GetNextKeisen(), nullptr);
}
