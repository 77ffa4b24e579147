// Items of the area tests, built on the engine's relative and text areas:
// everything about positions, relations, references and host changes is
// the engine's; the items only stand in for the text, figure and leader
// items that come later.
//
// A TestTextItem takes its record value, "lays out" its text as 2 mm per
// character and 4 mm high, and writes one line per area into the page file:
//   NAME x,y wxh [start=sx,sy] [mcol=n] value
// with the lower-left corner and size of each area of its NEXT chain
// (continuation areas as NAME+1, NAME+2, ...), the start in the common
// area when it is not (0, 0), and the multi-column count when it has one.
// It writes when it has a value or when an item it depends on has one.
// What the host's change information hands to the item is recorded. For
// the item order it knows LASTITEM (the first token names the item whose
// text it continues) and the type token CONT (its text is continued).
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "definition/item_factory.h"
#include "layout/area/rel_area.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/text/text_area.h"
#include "neworder/chg_info.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

namespace area_test {

inline std::string Num(double v) { return DblToStr(v, 2); }
inline std::string Box(const CDblPoint& pos, const CDblPoint& size) {
  return Num(pos.x) + "," + Num(pos.y) + " " + Num(size.x) + "x" + Num(size.y);
}

// A relation as "offset,own,target,reference" (P for the parent), "-" for
// none.
inline std::string Rel(const CdbRelation* rel) {
  if (!rel) return "-";
  const char* name = rel->GetRefNamePtr();
  return Num(rel->GetOffset()) + "," + std::string(1, rel->GetOwnChar()) + "," +
         (name ? name : "P") + "," + std::string(1, rel->GetRefChar());
}

// One page-file line of an item without text: name, box and what it is.
inline int WriteBoxLine(CdbBox* box, const char* what) {
  CDblPoint pos;
  CDblPoint size;
  box->GetPos(&pos, &size);
  const char* name = box->GetNamePtr();
  return g_OutFile.WriteLine(std::string(name ? name : "?") + " " + Box(pos, size) + " " + what);
}

// "kind:text" of what a host change handed to an item (its number, by the
// kind's form, when the row has no text).
inline std::string ChgText(int kind, const double* value, const char* text) {
  std::string shown;
  if (text && *text) {
    shown = text;
  } else {
    const ChgForm form = GetChgForm(kind);
    const bool whole = form == ChgForm::kInt || form == ChgForm::kTume || form == ChgForm::kTumeStyle;
    shown = whole ? std::to_string(ChgValueInt(value)) : Num(value ? *value : 0.0);
  }
  return std::to_string(kind) + ":" + shown;
}

class TestTextItem : public CdbTextArea {
 public:
  explicit TestTextItem(int32_t kind = kKindStdItem, int nameFlag = 0, bool contItem = false)
      : CdbTextArea(kind), m_nNameFlag(nameFlag), m_bCont(contItem) {}

  std::vector<std::string> chg;  // what the host's change rows handed over
  std::string value;
  int lastShow = -1;
  std::string lastName;          // LASTITEM
  CdbDefBase* lastRef = nullptr;  // its item, resolved

  CdbDefBase* Clone() override {
    auto* copy = new TestTextItem(m_nKind, m_nNameFlag, m_bCont);
    copy->lastName = lastName;
    CopyTo(copy);
    return copy;
  }
  int IsTextItem() override { return 1; }
  int GetNameFlag() override { return m_nNameFlag; }
  int IsContItem() override { return m_bCont ? 1 : 0; }
  int IsLastItem() override { return lastName.empty() ? 0 : 1; }
  CdbDefBase* GetLastItemRef() override { return lastRef; }
  int SetAttr(CDefParser* parser) override {
    if (parser->Code() != ATR_LASTITEM) return CdbTextArea::SetAttr(parser);
    lastName = parser->Tok(0);
    return 0;
  }
  int SetDefPtr(CatDefTemp*, CatItemList* items) override {
    if (!lastName.empty() && items) {
      CatItemList* e = items->FindDbName(lastName.c_str(), CatItemList::kSearchBoth);
      lastRef = e ? e->GetItem() : nullptr;
    }
    return SetRefPtr(items);
  }
  int SetValue(const char* v) override {
    value = v ? v : "";
    return 0;
  }
  const char* GetValueStr() override { return value.c_str(); }
  void GetValue(std::string& out) override { out = value; }
  int HasValue() override { return value.empty() || value == " " ? 1 : 0; }
  int CalcRelPos(int last, CdbDefBase* parent, int show) override {
    lastShow = show;
    return CdbTextArea::CalcRelPos(last, parent, show);
  }
  int CheckFit(double*, int*) override {
    int chars = 0;
    for (unsigned char c : value) chars += (c & 0xC0) != 0x80;
    SetTextSize(CDblPoint(2.0 * chars, chars ? 4.0 : 0.0));
    return 0;
  }
  int OutputItem() override {
    if (lastShow != 1) return 0;
    CDblPoint start;
    const int common = GetCommonPos(&start, 0, 0);
    int i = 0;
    for (CdbDefBase* area = this; area; area = area->GetNextArea(), ++i) {
      auto* box = dynamic_cast<CdbBox*>(area);
      CDblPoint pos;
      CDblPoint size;
      box->GetPos(&pos, &size);
      std::string line = std::string(GetNamePtr() ? GetNamePtr() : "?");
      if (i > 0) line += "+" + std::to_string(i);
      line += " " + Box(pos, size);
      if (i == 0) {
        if (common != 0) line += " start=none";
        else if (!start.IsZero()) line += " start=" + Num(start.x) + "," + Num(start.y);
        if (GetMultiColumn()) line += " mcol=" + std::to_string(GetMultiColumn()->GetCount());
        line += " ";
        COutFileVusk::AppendSafeText(line, value);
      }
      const int r = g_OutFile.WriteLine(line);
      if (r != 0) return r;
    }
    return 0;
  }
  void ApplyItemChg(int kind, const double* v, const char* text) override {
    chg.push_back(ChgText(kind, v, text));
  }

 private:
  int m_nNameFlag;
  bool m_bCont;
};

// A placed figure (IsCadItem) on the relative area.
class TestFigure : public CdbRelArea {
 public:
  TestFigure() : CdbRelArea(kKindCadItem) {}
  std::vector<std::string> chg;
  CdbDefBase* Clone() override {
    auto* copy = new TestFigure;
    CopyTo(copy);
    return copy;
  }
  int IsCadItem() override { return 1; }
  int SetDefPtr(CatDefTemp*, CatItemList* items) override { return SetRefPtr(items); }
  int OutputItem() override { return WriteBoxLine(this, "figure"); }
  void ApplyItemChg(int kind, const double* v, const char* text) override {
    chg.push_back(ChgText(kind, v, text));
  }
};

// A leader: an adjust item (kind 0) placed by its relations.
class TestLeader : public CdbRelArea {
 public:
  CdbDefBase* Clone() override {
    auto* copy = new TestLeader;
    CopyTo(copy);
    return copy;
  }
  int IsAdjItem() override { return 1; }
  int SetDefPtr(CatDefTemp*, CatItemList* items) override { return SetRefPtr(items); }
  int OutputItem() override { return WriteBoxLine(this, "leader"); }
};

// The item factory makes the test items for STANDARD (a text item), NAME
// (a text item with a name flag), CAD (a figure) and LEADER; other types
// keep the factory's own classes.
inline CdbDefBase* MakeTestItem(CDefParser*, const ItemTypeEntry& row, const char* second) {
  if (std::strcmp(row.type, "STANDARD") == 0) {
    return new TestTextItem(row.kind, 0, second && std::strcmp(second, "CONT") == 0);
  }
  if (std::strcmp(row.type, "NAME") == 0) return new TestTextItem(row.kind, 1);
  if (std::strcmp(row.type, "CAD") == 0) return new TestFigure;
  if (std::strcmp(row.type, "LEADER") == 0) return new TestLeader;
  return nullptr;
}

// Installs MakeTestItem for the life of the object.
struct ItemHook {
  ItemHook() { SetItemFactoryHook(MakeTestItem); }
  ~ItemHook() { SetItemFactoryHook(nullptr); }
  ItemHook(const ItemHook&) = delete;
  ItemHook& operator=(const ItemHook&) = delete;
};

}  // namespace area_test
