// The records a text item owns: continuation attributes with their related
// names, the indent and the value-dependent styles, routed from the item's
// definition lines and resolved with its pattern.
#include <filesystem>

#include "layout/text/cont_atr.h"
#include "layout/text/indent_spec.h"
#include "layout/text/records_fixture.h"
#include "layout/text/specific_style.h"
#include "recdata/vallist.h"
#include "util/one_val_list.h"

using styletest::ItemDef;
using styletest::kStyleS;
using styletest::N;
using styletest::ReadPattern;

namespace {

class ItemRecords : public styletest::StyleTest {};

std::string Related(const CContAtr* c) {
  std::string out;
  for (const CIList* n = c ? c->GetRelated() : nullptr; n; n = n->GetNext()) out += n->GetName() + ";";
  return out;
}

std::string Point(const std::optional<CDblPoint>& p) {
  return p ? N(p->x) + "," + N(p->y) : "none";
}

}  // namespace

// Which lines make which continuation attributes: LASTITEM, TOTAL and SEP
// make them with their kind when the item has none, RELITEM needs them.
TEST_F(ItemRecords, ContinuationAttributesFromTheLines) {
  struct Case {
    const char* label;
    const char* type;
    const char* lines;
    const char* expect;  // kind, direction, related, points, separator
  };
  const Case cases[] = {
      {"LASTITEM with four tokens", "STANDARD", "LASTITEM=A,Y,1,2\n", "4 Y A; 1,2 none []"},
      {"LASTITEM with six tokens", "STANDARD", "LASTITEM=A,T,1,2,3+1,4\n", "4 T A; 1,2 4,4 []"},
      {"TOTAL then RELITEM", "STANDARD", "<TOTAL\n>\nRELITEM=A\nRELITEM=B\nRELITEM=C\n",
       "8 - A;B;C; none none []"},
      {"SEP", "STANDARD", "SEP=、\nRELITEM=A\n", "1 - A; none none [、]"},
      {"the first record's kind stays", "STANDARD", "LASTITEM=A,Y,0,0\nSEP=/\n",
       "4 Y A; 0,0 none [/]"},
      {"a CONT type", "STANDARD,CONT", "RELITEM=A\n", "4 - A; none none []"},
      {"a TOP type", "TOP", "RELITEM=A\n", "1 - A; none none []"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ReadPattern p(std::string(kStyleS) + ItemDef("I", c.lines, c.type) +
                  "<PATTERNDEF\nNAME=P\nITEMSET=X,I\n>\n");
    ASSERT_EQ(p.Resolved(), 0);
    const CContAtr* cont = p.Item("X")->Records().GetContAtr();
    ASSERT_NE(cont, nullptr);
    EXPECT_EQ(std::to_string(cont->GetKind()) + " " +
                  std::string(1, cont->GetDir() ? cont->GetDir() : '-') + " " + Related(cont) +
                  " " + Point(cont->GetFirstPoint()) + " " + Point(cont->GetSecondPoint()) + " [" +
                  cont->GetSep() + "]",
              c.expect);
  }
  EXPECT_EQ(Log(), "");
}

TEST_F(ItemRecords, RelatedItemWithoutContinuationAttributesIsADefinitionError) {
  ReadPattern p(std::string(kStyleS) + ItemDef("I", "RELITEM=A\n") +
                "<PATTERNDEF\nNAME=P\nITEMSET=X,I\n>\n");
  EXPECT_EQ(p.Item("X")->Records().GetContAtr(), nullptr);
  EXPECT_EQ(Log(), testlog::DefErrLine("t.def", 9, 56, "RELITEM=A"));
}

TEST_F(ItemRecords, IndentByLineAndUnit) {
  struct Case {
    const char* value;
    const char* expect;  // indent of lines 1 to 4
  };
  const Case cases[] = {
      {"1,2,M", "2 2 2 2"},    {"3,2,M", "0 0 2 2"},    {"0,2,M", "0 2 2 2"},
      {"2,2,M", "0 2 2 2"},    {"1,1,P", "0.35 0.35 0.35 0.35"},
      {"1,2,X", "6 6 6 6"},    {"1,1,I", "25.4 25.4 25.4 25.4"},
      {"2", "0 0 0 0"},        // missing tokens read as empty
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    ReadPattern p(std::string(kStyleS) + ItemDef("I", std::string("INDENT=") + c.value + "\n") +
                  "<PATTERNDEF\nNAME=P\nITEMSET=X,I\n>\n");
    const CTextItemRecords& r = p.Item("X")->Records();
    ASSERT_NE(r.GetIndent(), nullptr);
    EXPECT_EQ(N(r.IndentFor(1, 3)) + " " + N(r.IndentFor(2, 3)) + " " + N(r.IndentFor(3, 3)) +
                  " " + N(r.IndentFor(4, 3)),
              c.expect);
  }
  CIndentSpec spec{2, 'M', 1.5};
  CDblPoint pos(10, 20);
  spec.AddIndent(&pos, 1, 3, 0);
  spec.AddIndent(&pos, 2, 3, 0);
  spec.AddIndent(&pos, 3, 3, 1);
  EXPECT_EQ(N(pos.x) + "," + N(pos.y), "11.5,21.5");
}

// TOTAL items sum their related items' values; the sum does not wrap.
TEST_F(ItemRecords, TotalOfRelatedItems) {
  const std::string def = std::string(kStyleS) + ItemDef("I") +
                          ItemDef("T", "<TOTAL\n>\nRELITEM=A\nRELITEM=B\nRELITEM=C\n") +
                          "<PATTERNDEF\nNAME=P\nITEMSET=A,I\nITEMSET=B,I\nITEMSET=C,I\nITEMSET=T,T\n>\n";
  ReadPattern p(def);
  ASSERT_EQ(p.Resolved(), 0);
  // The text item puts the items of its related names into the list when
  // it resolves them; here the test does.
  CContAtr* cont = p.Item("T")->Records().GetContAtr();
  CIList* n = cont->GetRelated();
  for (const char* f : {"A", "B", "C"}) {
    n->SetItem(p.Item(f));
    n = n->GetNext();
  }
  p.Value("A", "3");
  p.Value("B", "4");
  p.Value("C", "5");
  p.Item("T")->SetTotalValue();
  EXPECT_STREQ(p.Item("T")->GetValueStr(), "12");
  for (const char* f : {"A", "B", "C"}) p.Value(f, "2000000000");
  p.Item("T")->SetTotalValue();
  EXPECT_STREQ(p.Item("T")->GetValueStr(), "6000000000");
}

// The start of a last item after its related item: the first offset for a
// related item with a value, the second (or first) for a blank one, nothing
// for a blank continuation item.
TEST_F(ItemRecords, LastItemPosition) {
  struct Case {
    const char* label;
    const char* lastItem;
    const char* relatedType;
    const char* value;
    int vertical;
    const char* expect;  // pos, end, count
  };
  const Case cases[] = {
      {"value: first point", "A,Y,1,2", "STANDARD", "abc", 0, "11,22 end 20 n 3"},
      {"blank: first point when there is no second", "A,Y,1,2", "STANDARD", "", 0,
       "11,22 end 20 n 3"},
      {"blank: second point", "A,Y,1,2,5,6", "STANDARD", " ", 0, "15,26 end 20 n 3"},
      {"blank continuation item: nothing", "A,Y,1,2", "STANDARD,TOP", "", 0,
       "10,20 end 20 n 3"},
      {"no offsets", "A,Y", "STANDARD", "abc", 0, "10,20 end 20 n 3"},
      {"vertical: x and y exchanged", "A,T,1,2", "STANDARD", "abc", 1, "21,12 end 10 n 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    ReadPattern p(std::string(kStyleS) + ItemDef("R", "", c.relatedType) +
                  ItemDef("L", std::string("LASTITEM=") + c.lastItem + "\n") +
                  "<PATTERNDEF\nNAME=P\nITEMSET=A,R\nITEMSET=L,L\n>\n");
    ASSERT_EQ(p.Resolved(), 0);
    styled::StyledItem* related = p.Item("A");
    related->SetCurPos(CDblPoint(10, 20));
    related->SetValue(c.value);
    // The composer recorded where the related item's text ended (a
    // separator's record where the item has none of its own).
    if (!related->Records().GetContAtr()) related->Records().SetContKind(CContAtr::kSep);
    related->Records().GetContAtr()->SetEnd(30, 3);
    CContAtr* cont = p.Item("L")->Records().GetContAtr();
    cont->GetRelated()->SetItem(related);
    CDblPoint pos;
    double end = 0;
    int count = 0;
    ASSERT_EQ(cont->GetLastPos(&pos, c.vertical, &end, &count), 0);
    EXPECT_EQ(N(pos.x) + "," + N(pos.y) + " end " + N(end) + " n " + std::to_string(count),
              c.expect);
  }
  CContAtr alone(CContAtr::kLast);
  CDblPoint pos;
  double end = 0;
  int count = 0;
  EXPECT_EQ(alone.GetLastPos(&pos, 0, &end, &count), -1);
}

// The continuation position runs down the chain of first related items,
// each item once even where two relate to each other.
TEST_F(ItemRecords, ContinuationPositionRunsDownTheChainOnce) {
  ReadPattern p(std::string(kStyleS) + ItemDef("I", "<TOTAL\n>\n") +
                "<PATTERNDEF\nNAME=P\nITEMSET=A,I\nITEMSET=B,I\nITEMSET=C,I\n>\n");
  ASSERT_EQ(p.Resolved(), 0);
  CContAtr* a = p.Item("A")->Records().GetContAtr();
  CContAtr* b = p.Item("B")->Records().GetContAtr();
  CContAtr* c = p.Item("C")->Records().GetContAtr();
  a->AddRelated("B");
  a->GetRelated()->SetItem(p.Item("B"));
  b->AddRelated("C");
  b->GetRelated()->SetItem(p.Item("C"));
  c->AddRelated("B");  // C and B relate to each other
  c->GetRelated()->SetItem(p.Item("B"));
  a->SetContPos(7.5);
  EXPECT_EQ(N(a->GetContPos()) + " " + N(b->GetContPos()) + " " + N(c->GetContPos()), "7.5 7.5 7.5");
  b->SetContPos(2);
  EXPECT_EQ(N(a->GetContPos()) + " " + N(b->GetContPos()) + " " + N(c->GetContPos()), "7.5 2 2");
}

TEST_F(ItemRecords, CopiesKeepNamesNotLayoutPositions) {
  CContAtr cont(CContAtr::kLast);
  cont.AddRelated("A");
  cont.AddRelated("B");
  CdbDefBase resolved;
  cont.GetRelated()->SetItem(&resolved);
  cont.SetContPos(3);
  cont.SetEnd(4, 2);
  CContAtr copy(CContAtr::kSep);
  cont.CopyTo(&copy);
  EXPECT_EQ(copy.GetKind(), CContAtr::kLast);
  EXPECT_EQ(Related(&copy), "A;B;");
  EXPECT_EQ(copy.GetRelated()->GetItem(), nullptr);
  EXPECT_EQ(N(copy.GetContPos()) + N(copy.GetEndPos()) + std::to_string(copy.GetLineCount()), "000");
  copy.AddRelated("C");
  EXPECT_EQ(Related(&cont), "A;B;");
  EXPECT_EQ(Related(&copy), "A;B;C;");
  // An empty head takes the first name; later names are appended.
  CIList list;
  EXPECT_EQ(list.Add("x"), &list);
  EXPECT_NE(list.Add("y"), &list);
  EXPECT_EQ(list.GetNext()->GetName(), "y");
}

// SPECSTYLE entries read their value file when the item resolves: one
// value a line, or key,value lines with TYPE 1, from the definition folder.
// Select finds the entry whose value begins the text.
TEST_F(ItemRecords, SpecificStylesReadTheirValuesAndSelect) {
  std::filesystem::create_directory("defs");
  runtest::WriteFile("defs/corp.txt", "// corporate forms\r\n（株）\r\n\r\n  （有）  \r\n");
  runtest::WriteFile("defs/abbr.tbl", "株式会社,（株）\r\n有限会社,（有）\r\n");
  g_PrgMode.m_nSetFilePath = 1;
  g_PrgMode.m_strDefDir = "defs/";
  const std::string def =
      std::string(kStyleS) +
      ItemDef("I",
              "<SPECSTYLE\nFNAME=corp.txt\nCSZRATE=0.8\nBASELINE=B\n<STYLEDEF\nCSIZE=3\nFONT=13\n>\n>\n"
              "<SPECSTYLE\nTYPE=1\nFNAME=abbr.tbl\nSTYLEREF=S\n>\n"
              "<SPECSTYLE\nSTYLEREF=S\n>\n") +
      "<PATTERNDEF\nNAME=P\nITEMSET=X,I\nITEMSET=Y,I\n>\n";
  ReadPattern p(def);
  ASSERT_EQ(p.Resolved(), 0);
  CTextItemRecords& r = p.Item("X")->Records();
  CSpecificStyle* first = r.GetSpecStyle();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->GetNext(), nullptr);
  ASSERT_NE(first->GetNext()->GetNext(), nullptr);
  EXPECT_EQ(first->GetNext()->GetNext()->GetNext(), nullptr);
  EXPECT_EQ(N(first->GetSizeRate()), "0.8");
  EXPECT_EQ(first->GetBaseLine(), 'B');
  ASSERT_NE(first->GetStyle(), nullptr);
  EXPECT_EQ(first->GetStyle()->GetFontJ(), "13");
  EXPECT_EQ(first->GetNext()->GetType(), 1);
  ASSERT_NE(first->GetNext()->GetStyle(), nullptr);
  EXPECT_EQ(N(first->GetNext()->GetStyle()->GetSizeJ()), "5");

  struct Case {
    const char* text;
    int len;
    int entry;  // 1-based entry that matched, 0 none
  };
  const Case cases[] = {
      {"（株）山田商店", 9, 1}, {"（有）田中", 9, 1}, {"株式会社山田", 12, 2},
      {"山田（株）", 0, 0},     {"", 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(first->Select(c.text), c.len);
    CSpecificStyle* hit = r.SelectSpecStyle(c.text);
    int index = 0;
    for (CSpecificStyle* e = first; e && hit; e = e->GetNext()) {
      ++index;
      if (e == hit) break;
    }
    EXPECT_EQ(hit ? index : 0, c.entry);
  }
  // The other entry of the same item definition is a copy that reads no
  // file again: its lists are as long as the first's.
  CSpecificStyle* other = p.Item("Y")->Records().GetSpecStyle();
  ASSERT_NE(other, nullptr);
  int values = 0;
  for (const C1ValList* v = other->GetValues(); v; v = v->GetNext()) values += v->HasVal();
  EXPECT_EQ(values, 2);
  EXPECT_EQ(other->Select("（有）"), 9);
  EXPECT_EQ(Log(), "");
}

TEST_F(ItemRecords, MissingValueFileIsAnOpenErrorAndAnEmptyList) {
  ReadPattern p(std::string(kStyleS) + ItemDef("I", "<SPECSTYLE\nFNAME=none.txt\n>\n") +
                "<PATTERNDEF\nNAME=P\nITEMSET=X,I\n>\n");
  EXPECT_EQ(p.Resolved(), 0);
  CSpecificStyle* e = p.Item("X")->Records().GetSpecStyle();
  EXPECT_EQ(e->Select("anything"), 0);
  EXPECT_EQ(Log(), LogLine("[Open Error] 特定スタイル / FileName:none.txt"));
}

TEST_F(ItemRecords, SpecificStyleReferenceMustName_A_Style) {
  ReadPattern p(std::string(kStyleS) + ItemDef("I", "<SPECSTYLE\nSTYLEREF=NOPE\n>\n") +
                "<PATTERNDEF\nNAME=P\nITEMSET=X,I\n>\n");
  EXPECT_NE(p.Resolved(), 0);
  // The registry reports the name it does not hold.
  EXPECT_EQ(Log(), LogLine("［ポインタ設定エラー］\tオブジェクトタイプの0803:NOPE"));
}

// A clone of an item has records of its own.
TEST_F(ItemRecords, ItemCopiesCopyTheRecords) {
  ReadPattern p(std::string(kStyleS) +
                ItemDef("I", "LASTITEM=A,Y,1,2\nINDENT=2,1,M\n<SPECSTYLE\nTYPE=2\n>\n") +
                "<PATTERNDEF\nNAME=P\nITEMSET=A,I\n>\n");
  styled::StyledItem* item = p.Item("A");
  std::unique_ptr<CdbDefBase> copy(item->Clone());
  auto* c = dynamic_cast<styled::StyledItem*>(copy.get());
  ASSERT_NE(c, nullptr);
  CTextItemRecords& r = c->Records();
  EXPECT_NE(r.GetContAtr(), item->Records().GetContAtr());
  EXPECT_EQ(Related(r.GetContAtr()), "A;");
  EXPECT_EQ(N(r.IndentFor(2, 5)), "1");
  ASSERT_NE(r.GetSpecStyle(), nullptr);
  EXPECT_EQ(r.GetSpecStyle()->GetType(), 2);
  item->Records().GetContAtr()->AddRelated("B");
  EXPECT_EQ(Related(r.GetContAtr()), "A;");
}
