// The standard text item: one named entry of an item pattern that receives
// one record value, turns it into text (character-width conversion, null
// text, substitution, dictionary replacement) and lays it out as lines in
// its box through the line composer. Every later text item class builds on
// it.
//
// The item owns its text style (an inline STYLE block, or a copy of the
// style STYLEREF names), its ruled lines (KEISEN, KAKOMIKEI), its colour and
// the records shared with the other text items (continuation attributes,
// indent, value-dependent styles, switches: CTextItemRecords).
//
// The line composer reads the item only through the small operations of
// the "composer's view" section below; CheckFit and OutputItem drive it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "geometry/cmyk_color.h"
#include "layout/items/affix_geometry.h"
#include "layout/text/kept_lines.h"
#include "layout/text/text_area.h"
#include "layout/text/text_item_records.h"

class CBlockItem;
class CCondList;
class CdbKeisen;
class CdbTxtStyle;
class CLineComposer;
class CMultiColumn;
struct CAttrItemEntry;

class CStdItem : public CdbTextArea, public CItemRecordsOwner {
 public:
  // Flag word bits.
  enum : uint32_t {
    kNullStr = 0x1,
    kNullKei = 0x4,
    kTrelvaToggle = 0x8,
    kTrelvaOn = 0x10,
    kSwitchOnBlank = 0x100,
    kSwitchByValue = 0x200,
    kNullResetPos = 0x1000,
    kTumeOff = 0x2000,
    kTumeT = 0x4000,
    kTumeK = 0xC000,
    kAlignX = 0x10000,
    kAlignY = 0x20000,
    kTopPosP = 0x40000,
    kNextDefOn = 0x100000,
    kRecNoInPg = 0x200000,
    kDict = 0x800000,
    kHenkei = 0x1000000,
    kNameSet = 0x2000000,
  };
  // Second flag word bits.
  enum : uint32_t { kPreCom = 0x1, kPostCom = 0x2, kNotBreak2 = 0x100 };
  // BACKWORDOVERLAP direction bits and the retry mark.
  enum : uint16_t { kOverlapD = 0x1, kOverlapU = 0x2, kOverlapL = 0x4, kOverlapR = 0x8,
                    kOverlapDone = 0x10 };

  CStdItem();
  explicit CStdItem(int32_t kind);
  ~CStdItem() override;

  // --- kind questions ----------------------------------------------------------
  int IsTextItem() override { return 1; }
  int IsSepItem() override { return ContKind(CContAtr::kSep); }
  int IsTotalItem() override { return ContKind(CContAtr::kTotal); }
  int IsLastItem() override { return ContKind(CContAtr::kLast); }
  int IsContItem() override { return ContKind(CContAtr::kCont); }
  int IsContPos() override { return ContKind(CContAtr::kCont | CContAtr::kLast); }
  void SetTotalValue() override;
  int IsRecNoInPg() override { return (m_nFlags & kRecNoInPg) ? 1 : 0; }
  int IsInGroupBlock() override;
  int IsNameSet() override { return (m_nFlags & kNameSet) ? 1 : 0; }
  void GetValue(std::string& out) override { out = m_strValue; }

  // --- definition-object slots ---------------------------------------------------
  CdbDefBase* Clone() override;
  CdbDefBase* CopyTo(CdbDefBase* dst) override;
  int SetAttr(CDefParser* parser) override;
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;
  int SetValue(const char* value) override;
  int PutValue(const char* value) override;
  int IsTate() override;
  // 1 for a blank value (empty or a single blank), 0 otherwise.
  int HasValue() override;
  int ChkResetPos(int bY) override;
  int CheckFit(double* size, int* pos) override;
  int FitNextArea(CdbDefBase* area, double* size, int* pos) override;
  int OutputItem() override;
  int ReduceSize() override;
  void ResetState(int keep) override;
  int GetValueInt() override;
  const char* GetValueStr() override { return m_strValue.c_str(); }
  void SetFont(const char* font) override;
  void SetFontJ(const char* font) override;
  void SetColor(const char* text) override;
  int ChkNextDef() override;
  int IsNextDefOn() override { return (m_nFlags & kNextDefOn) ? 1 : 0; }
  int SetItemInfo(const iteminfo* info) override;
  void SetSpecStyle() override;
  CdbDefBase* GetNextDefTarget() override;
  bool GetComposedSize(CDblPoint* out) override;

  // --- abilities the pattern entry uses --------------------------------------------
  bool ChkFuncCond(const char* value, std::string& replacement) override;
  void ApplyAttrItems() override;
  CdbDefBase* GetLastItemRef() override;
  void SetTrgFlags(int flags) override;
  void SetLFChar(const std::string& chars) override;
  bool GetBackOverlap(int* sides, double* gap) override;
  void SetOverlapDone() override { m_nOverlapDir |= kOverlapDone; }
  const char* GetStyleName() override;
  double GetLineLen() override;
  void GetStyleInfo(double* charSize, double* rate) override;
  void SetSingleLine() override;
  // The HEADER CTRLCHAR, taken when the item has none of its own.
  void SetCtrlChar(const std::string& text) override;
  // What connect items add goes to the value text as it stands.
  void AppendText(std::string_view text) override { m_strValue += text; }
  std::string GetSepText() override {
    const CContAtr* cont = m_records.GetContAtr();
    return cont ? cont->GetSep() : std::string();
  }

  CTextItemRecords* GetItemRecords() override { return &m_records; }

  // A host change of the item's text or its style (the text kinds of the
  // change information).
  void ApplyItemChg(int kind, const double* value, const char* text) override;

  // --- the subclasses' hooks (affix items, names, postal codes) --------------------
  // Room kept at the start of the first line for affixes drawn in a style
  // of their own (prefix and suffix together).
  virtual double GetAffixWidth() { return 0.0; }
  // Before the first line is written: a line beside a styled affix may
  // change its alignment; the prefix is drawn and the line moves past it.
  virtual void AdjustAffixAlign(AffixLine& /*line*/) {}
  virtual int WritePreStr(AffixLine& /*line*/) { return 0; }
  // After the last line: the suffix is drawn at its end.
  virtual int WritePostStr(const AffixLine& /*line*/) { return 0; }
  virtual CdbTxtStyle* GetPostStyle() { return nullptr; }
  virtual CdbTxtStyle* GetPreStyle() { return nullptr; }
  virtual double GetPostWidth() { return 0.0; }
  virtual double GetPreWidth() { return 0.0; }
  virtual std::string GetPostStr() { return std::string(); }
  virtual std::string GetPreStr() { return std::string(); }
  // 1: the lines stand at the item's defined position (GetDefPos) instead
  // of the laid-out one.
  virtual int HasOwnPos() { return 0; }
  void GetDefPos(CDblPoint* out) const { GetPosXY(out); }
  // A heading moves its lines by its output offset.
  virtual void OffsetLinePos(CDblPoint* /*at*/) {}
  virtual int GetCharCnt() { return 0; }
  virtual int HasFixedLen();
  virtual double GetFixedLen();
  virtual int IsYubin() { return 0; }
  // The given-name item of a personal name: its value now lives in the name
  // item, so the pattern does not lay it out.
  void SetNameSet() { m_nFlags |= kNameSet; }

  // --- the composer's view of the item ----------------------------------------------
  CdbTxtStyle* GetStyle() const { return m_pStyle.get(); }
  uint32_t GetFlags() const { return m_nFlags; }
  uint32_t GetFlags2() const { return m_nFlags2; }
  // The host's target-item query flags (SetTrgComItem): bits 28-31 of the
  // flag word as bits 0-3, bits 2-5 of the second as bits 4-7.
  int GetChgFlags() const {
    return static_cast<int>((m_nFlags >> 28) & 0xF) | static_cast<int>(((m_nFlags2 >> 2) & 0xF) << 4);
  }
  const std::string& GetValueText() const { return m_strValue; }
  // The line-feed, no-break and right-align pairs: whole characters (two
  // single-byte characters or one multi-byte character), "" when not given.
  const std::string& GetLFChar() const { return m_strLFChar; }
  const std::string& GetNotBreak(bool* isNotBreak2) const {
    *isNotBreak2 = (m_nFlags2 & kNotBreak2) != 0;
    return m_strNotBreak;
  }
  const std::string& GetRightAlign() const { return m_strRightAlign; }
  int GetRightAlignMode() const { return m_nRightAlignMode; }
  const std::string& GetCtrlChar1() const { return m_strCtrl1; }
  const std::string& GetCtrlChar2() const { return m_strCtrl2; }
  // The indent of line (1 = first) at charSize.
  double IndentFor(int line, double charSize) const;
  // Start offset of the first line: along into offset->x, across into
  // offset->y; lines already used into *lines. 1 when the start comes from
  // a block item, else 0.
  int GetStartOffset(CDblPoint* offset, double charSize, int* lines);
  // A continuation (a last item) and the text it continues. The
  // continuation's first line goes on along the related item's last line
  // after its text, moved by the LASTITEM offset point (x along the line,
  // y across it, against the lines' progression); what does not fit there
  // goes on at the line start below.
  // Whether the item's lines are aligned along the line at its end or
  // middle (TEXTPOS C or R; vertical M or B) and it has continuation
  // attributes: a continuation joining its last line moves that line.
  bool IsContAligned() const;
  // A last item's text reaches len along the line it shares with its
  // related item (bY 0), len across from the top of the related item's
  // lines (bY 1), or its first line on that line is len high (bY 2): the
  // related item's line, and its block of lines, are aligned with it;
  // along the chain of last items while they share the line.
  void WidenContItem(double len, int bY);
  // A last item: the extent across of the related item's last line, on
  // which its first line goes on, as the related item's fit found it (0
  // when unknown).
  double GetContRelatedHigh() const;
  // Output of a last item: the page point where its first line starts,
  // along at the start and across at the far edge (bottom; vertical: left)
  // of the related item's last line, from where the related item's output
  // ended, and how high that line stands. false when the related item
  // wrote nothing for this record.
  bool GetContOutStart(CDblPoint* at, double* high) const;
  // Inside a group block (a parent block item of GTYPE 2 or 3) the block
  // gives the lines their room and start and takes where the text ended;
  // outside one these answer 0 and do nothing. dir is the writing
  // direction ('T' vertical).
  // The length of a line and the room across of the block's flow.
  int GetGroupLimit(double* len, double* across, char dir);
  // A line broken at len (the line limit): the flow reaches that far.
  int GetGroupUsedLen(double len, char dir);
  // The text ended at end along its last line, whose top lies depth below
  // the top of the flow and which is extent thick: the next item starts
  // there.
  int SetGroupLine(double end, double depth, double extent, char dir, int column = 0);
  // The column of a block with columns (MCOL) where the item's text
  // begins in the flow (0 the first).
  int GetGroupColumn();
  // How thick the flow's line is where the item's text begins: the extent
  // across of the texts set on it before (0 on a line of no text).
  double GetGroupLineExtent();
  // The item begins to set its text: a fit made again starts where the
  // first began, and what the item set before is taken back.
  int SetGroupStart();
  // Output: the page position where the flow's lines of depth 0 begin.
  int GetGroupOrigin(CDblPoint* out, char dir);
  // 0, 'T' or 'K' (TUME ON/T/K on a box of defined size along dir).
  int GetTumeKind(char dir) const;
  // The multi-column setting the composer steps through, or null: a
  // block item's with columns that holds the item, else the item's own,
  // else, for a continuation (a last item), the columns of the text it
  // continues (down a chain of continuations).
  CMultiColumn* GetMcol() const;
  // The column of GetMcol where the item's text begins: for a continuation
  // set in the columns of the text it continues (its own or those of a
  // block item holding both), the column where that text ended; else 0.
  int GetContColumn() const;
  // Area margins as (left, right, top, bottom); false without.
  bool GetMargins(double* left, double* right, double* top, double* bottom) const;
  // The separator text of the continuation attributes, "" without.
  std::string GetPrefixText() const;
  // Records an external character at byte offset (len bytes) of the value
  // on the line being composed: 0 when the figure table does not know it.
  int MarkGaiji(size_t offset, size_t len, double lineOffset, int index);
  // Drops the records made at or after byte offset.
  void UnmarkGaijiFrom(size_t offset);
  // The recorded characters of the value (byte offsets and lengths).
  struct GaijiMark {
    size_t offset;
    size_t len;
    int occurrence;
  };
  const std::vector<GaijiMark>& GetGaijiMarks() const { return m_Gaiji; }
  void ClearGaijiMarks() { m_Gaiji.clear(); }
  // The text of the line [from, to) of the value as it is written: each
  // recorded external character is replaced by blank, and its figure is
  // placed over it. blanks (when given) receives, for each of them, its
  // occurrence and the byte offset of its blank in the text returned.
  std::string LineTextWithBlanks(const CLineComposer& composer, int from, int to,
                                 std::string_view blank,
                                 std::vector<std::pair<int, size_t>>* blanks = nullptr) const;
  // Stores the composed text extent.
  void SetComposedSize(const CDblPoint& size) {
    m_ComposedSize = size;
    SetTextSize(size);
  }
  // The extent (page x, y) of the lines a NEXT area of the chain holds, as
  // its fit composed them: each area aligns its own block of lines. False
  // for an area not fitted.
  void SetNextAreaExtent(const CdbDefBase* area, const CDblPoint& extent);
  bool GetNextAreaExtent(const CdbDefBase* area, CDblPoint* out);
  // A free axis (bX 1 the width, 0 the height) takes the extent of this
  // record's text, at least the box's minimum with a minimum given; the
  // axis stays free, so that the next record is given the room again.
  void SetFreeExtent(double v, int bX);
  double GetContLimitValue() const { return GetContLimit(); }
  const std::string& GetStyleRef() const { return m_strStyleRef; }
  const char* GetTextPos() const { return m_cTextPos; }
  int GetCodeChg() const { return m_nCodeChg; }
  int GetOverlapDir() const { return m_nOverlapDir; }
  double GetOverlapLen() const { return m_dOverlapLen; }
  const char* GetNullResetPos() const { return m_cNullResetPos; }
  const std::string* GetNullStr() const { return m_pNullStr ? &*m_pNullStr : nullptr; }
  CdbDefBase* GetDisableItem() const { return m_pDisableItem; }
  bool HasKeisen() const { return m_pKeisen != nullptr; }
  const CCmykColor* GetItemColor() const { return m_pColor ? &*m_pColor : nullptr; }
  // Puts back an item colour noted before a record's override (none: the
  // item has no colour of its own).
  void SetItemColor(const std::optional<CCmykColor>& color) { m_pColor = color; }
  // Ruled lines for this record (TRELVAKEI).
  int ChkTrelvaKei();
  // Moves a line start by the area margins according to TEXTPOS.
  void AdjustByMargins(double* x, double* y, char dir) const;
  // The fit result 20 becomes 10 (the position reset with NULLRESETPOS).
  int ChkNullReset(int result);

 protected:
  // Before a fit of a personal name: what its value holds that is not
  // printed is taken off, so that it is not measured either.
  virtual void DropUnprintedName() {}
  // After a fit of a personal name: the natural length of its line.
  virtual void ApplyNameMetrics(double /*natural*/) {}
  // Writes one composed line [from, to) of the value at (x, y).
  virtual int OutputLine(double x, double y, CLineComposer& composer, const std::string& prefix,
                         int from, int to);
  int ContKind(int bits) const;
  // The parent block item when it is a group block, else null.
  CBlockItem* GroupBlock() const;

 private:
  // The columns of the text a continuation continues, down its chain:
  // those of the first related text with columns of its own; null.
  CMultiColumn* ContinuedColumns() const;
  friend class CStdItemTest;
  void Init();
  // Reports the value as not fitting its item (level 999 with the item,
  // its style and the value); Overflow answers -999 after it.
  void ReportOverflow();
  int Overflow();
  // Output (OutputItem) in its steps: an area of the chain opened (its
  // rules, its room, its box tag); the lines set in it, up to the result
  // that ends the area (negative: the item's result); one line placed and
  // written, answering where it stands; the style tags before it.
  struct LineOutput;
  void OpenOutputArea(CLineComposer& composer, CdbDefBase* area, CdbBox& box, bool rules);
  int OutputAreaLines(LineOutput& out, int* pos, int* end);
  CDblPoint WriteOutputLine(LineOutput& out, int result, int lineStart, int pos);
  void WriteLineTags(LineOutput& out, AffixLine& line, CDblPoint* at, int result);
  // A line as drawn (page millimetres), for its under- and over-line.
  struct RuledLine {
    double x1, y1, x2, y2;
  };
  // The run just written at at added to the lines: a new line, or, for a
  // piece of the line before (sameLine), joined to it.
  static void AddRuledRun(const CLineComposer& composer, const CDblPoint& at, bool sameLine,
                          std::vector<RuledLine>* ruled);
  // Output: the last line moved by the continuations that join it
  // (IsContAligned).
  void AlignJoinedLine(CDblPoint* at, char dir) const;
  // Output of a blank last item: where its text would have begun becomes
  // where it ended, for the continuation after it.
  void HandOnBlankContEnd();
  // Composes lines from *pos on until a result that is neither a line nor
  // a new column, and gives that result with the last line's start and
  // end; std::nullopt when the text gets no further (a line that consumed
  // nothing, or more new columns in a row than the item has). *pos follows
  // every line composed. asFit: a blank value or a disabled box gives
  // "nothing" at once.
  std::optional<int> ComposeToResult(CLineComposer& composer, const std::string& prefix,
                                     bool asFit, int* pos, int* start, int* end);
  // Finds the related items of a last or total item in the pattern's
  // entries ("@PREV": the entry before this item's): 0, or -1 when a name
  // is not found.
  int SetPrevRef(CatItemList* items);

  uint32_t m_nFlags = 0;
  uint32_t m_nFlags2 = 0;
  uint16_t m_nOverlapDir = 0;
  double m_dOverlapLen = 0.0;
  std::unique_ptr<CdbTxtStyle> m_pStyle;
  // The style STYLEREF names as the definition handed it, never changed
  // (later takers copy it); m_pStyle is the item's copy.
  std::unique_ptr<CdbTxtStyle> m_pStyleTaken;
  bool m_bOwnStyle = false;  // m_pStyle is the item's inline style
  std::string m_strStyleRef;
  char m_cTextPos[2] = {'B', 'L'};
  std::optional<CCmykColor> m_pColor;
  std::string m_strValue;
  std::unique_ptr<CdbKeisen> m_pKeisen;
  CTextItemRecords m_records;
  std::optional<std::string> m_pNullStr;
  std::string m_strLFChar;
  std::string m_strNotBreak;
  std::string m_strRightAlign;
  std::unique_ptr<CCondList> m_pSubstList;
  std::string m_strDisableItem;
  int m_nRightAlignMode = 0;
  struct AttrItem {
    int key = 0;
    std::string itemName;
    CdbDefBase* item = nullptr;  // not owned
  };
  std::vector<AttrItem> m_AttrItems;
  CdbDefBase* m_pDisableItem = nullptr;  // not owned
  char m_cNullResetPos[2] = {0, 0};
  int m_nCodeChg = 0;
  struct Illegal1 {
    double value = 0.0;
    int applied = 0;
  };
  std::optional<Illegal1> m_pIllegal1;
  std::string m_strCtrl1;
  std::string m_strCtrl2;
  int m_nMetricsDone = 0;
  std::vector<GaijiMark> m_Gaiji;
  CDblPoint m_ComposedSize;
  // By the area's place in the NEXT chain (0 the first NEXT area).
  std::vector<std::optional<CDblPoint>> m_NextAreaExtents;
  // The lines the last fit composed, which the output writes instead of
  // composing them again; a new fit starts them afresh, the output drops
  // them.
  KeptLines m_KeptLines;
  // Host changes of the style that arrived before the style named by
  // STYLEREF was taken: applied to it whenever it is taken.
  struct StyleChg {
    int kind;
    double value;
    std::string text;
  };
  std::vector<StyleChg> m_StyleChgs;
  void ApplyStyleChg(int kind, const double* value, const char* text);
  double m_dLastLineLen = 0.0;
  friend class CLineComposer;
};
