// Items of the pattern tests: a box item whose answers each test sets, and
// which writes what happens to it into a shared event log, so that tests
// see the order in which a pattern fits, reduces and writes its items.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "control/prg_mode.h"
#include "geometry/db_box.h"
#include "geometry/db_relation.h"
#include "layout/area/rel_area.h"
#include "layout/pattern/pattern_item_ops.h"

namespace pattern_test {

class TestItem : public CdbRelArea {
 public:
  explicit TestItem(std::vector<std::string>* log, const char* tag = "",
                    int32_t kind = kKindStdItem)
      : CdbRelArea(kind), m_pLog(log), m_Tag(tag) {
    SetName(tag);
  }

  // --- what the test sets -------------------------------------------------------
  int needSteps = 0;           // reductions needed before the item fits
  int maxSteps = 0;            // reductions the item's style offers
  bool endlessSteps = false;   // ReduceSize always answers 0 (the core default)
  bool fitsUnderMark = false;  // the composer sets the text under the overflow mark
  int fitResult = 20;          // the answer while it does not fit
  int fitError = 0;            // a negative answer of CheckFit
  int outputResult = 0;
  int overlapSides = 0;        // back-overlap sides (BACKWORDOVERLAP)
  double overlapGap = 0.0;
  bool recNoInPage = false;
  bool fixedItem = false;
  int areaType = 1;
  bool lastItem = false;
  CdbDefBase* lastItemRef = nullptr;  // LASTITEM target
  std::string refName;                 // REFNAME
  bool refusesArea = false;
  CdbDefBase* areaDef = nullptr;       // the area definition taken
  std::map<std::string, std::string> funcCond;  // value -> replacement
  int chainResult = -1;        // when >= 0: CheckFit's answer (continuation tests)
  TestItem* nextArea = nullptr;  // not owned
  CdbBox* overlapTarget = nullptr;
  std::string styleName;
  double lineLen = 0.0;
  double charSize = 0.0;
  double rate = 0.0;

  // --- what happened --------------------------------------------------------------
  int steps = 0;  // reductions taken this record
  std::string value;
  std::string font;
  std::string color;
  bool overlapDone = false;
  int fitCalls = 0;
  int prepareCalls = 0;
  int lastShow = -1;
  int trgFlags = -1;
  std::vector<std::string> chgApplied;  // "kind:text" of each override handed to the item
  std::string lfChars;

  // --- core slots -------------------------------------------------------------------
  int IsTextItem() override { return (m_nKind & 0x460) == 0x400 ? 1 : 0; }
  int IsRecNoInPg() override { return recNoInPage ? 1 : 0; }
  int IsFixedItem() override { return fixedItem ? 1 : 0; }
  void GetValue(std::string& out) override { out = value; }
  CdbDefBase* Clone() override {
    auto* copy = new TestItem(m_pLog, m_Tag.c_str(), m_nKind);
    copy->needSteps = needSteps;
    copy->maxSteps = maxSteps;
    CopyTo(copy);
    return copy;
  }
  int SetValue(const char* v) override {
    value = v ? v : "";
    Log("value", value);
    return 0;
  }
  int PutValue(const char* v) override {
    value = v ? v : "";
    Log("put", value);
    return 0;
  }
  const char* GetValueStr() override { return value.c_str(); }
  // 1 for a blank value.
  int HasValue() override { return value.empty() || value == " " ? 1 : 0; }
  CdbDefBase* GetNextArea() override { return nextArea; }
  int CalcRelPos(int, CdbDefBase*, int show) override {
    lastShow = show;
    SetCurPos(m_DefRect.pos);
    return 0;
  }
  int CheckFit(double*, int*) override {
    ++fitCalls;
    Log("fit", std::to_string(steps));
    if (fitError) return fitError;
    if (overlapSides && !overlapDone) return 2000;
    if (chainResult >= 0) return chainResult;
    if (steps >= needSteps) return 0;
    if (fitsUnderMark && g_PrgMode.m_nOverflowMark) return 0;
    return fitResult;
  }
  int OutputItem() override {
    Log("out", "");
    return outputResult;
  }
  int ReduceSize() override {
    if (endlessSteps) return 0;
    if (steps >= maxSteps) {
      Log("reduce", "none");
      return -1;
    }
    ++steps;
    Log("reduce", std::to_string(steps));
    return 0;
  }
  void ResetState(int keep) override {
    if (!keep) {
      steps = 0;
      overlapDone = false;
    }
  }
  void SetFont(const char* f) override { font = f; }
  void SetColor(const char* c) override { color = c; }
  int GetHeadValue() override { return std::atoi(value.c_str()); }
  void SetSpecStyle() override { ++prepareCalls; }

  // --- pattern abilities ------------------------------------------------------------
  bool ChkFuncCond(const char* v, std::string& replacement) override {
    auto it = funcCond.find(v);
    if (it == funcCond.end()) return false;
    replacement = it->second;
    return true;
  }
  bool GetBackOverlap(int* sides, double* gap) override {
    *sides = overlapSides;
    *gap = overlapGap;
    return overlapSides != 0;
  }
  void SetOverlapDone() override { overlapDone = true; }
  void ApplyItemChg(int kind, const double* number, const char* text) override {
    std::string shown = text && *text ? text : std::to_string(static_cast<int>(number ? *number : -1));
    chgApplied.push_back(std::to_string(kind) + ":" + shown);
  }
  void SetTrgFlags(int flags) override { trgFlags = flags; }
  void SetLFChar(const std::string& chars) override { lfChars = chars; }
  CdbBox* GetOverlapTarget() override {
    return overlapTarget ? overlapTarget : CdbRelArea::GetOverlapTarget();
  }
  int GetAreaType() override { return areaType; }
  int IsLastItem() override { return lastItem ? 1 : 0; }
  CdbDefBase* GetLastItemRef() override { return lastItemRef; }
  const char* GetRefName() override { return refName.empty() ? nullptr : refName.c_str(); }
  int SetAreaRef(CdbRelArea* area) override {
    if (refusesArea) return 0;
    areaDef = area;
    return 1;
  }
  // The item's X and Y relations, made when missing.
  CdbRelation& RelX() {
    if (!m_pXRel) m_pXRel = std::make_unique<CdbRelation>('X');
    return *m_pXRel;
  }
  CdbRelation& RelY() {
    if (!m_pYRel) m_pYRel = std::make_unique<CdbRelation>('Y');
    return *m_pYRel;
  }
  const char* GetStyleName() override { return styleName.empty() ? nullptr : styleName.c_str(); }
  double GetLineLen() override { return lineLen; }
  void GetStyleInfo(double* size, double* r) override {
    *size = charSize;
    *r = rate;
  }

  // Geometry set-up.
  TestItem& Place(double x, double y, double w, double h) {
    SetPosXY(CDblPoint(x, y));
    SetSizeVal(w, 1);
    SetSizeVal(h, 0);
    return *this;
  }
  CDblPoint DefinedSize() const { return m_DefRect.size; }
  CDblPoint CurrentSize() const { return m_CurRect.size; }

 private:
  void Log(const char* what, const std::string& detail) {
    if (!m_pLog) return;
    std::string line = std::string(what) + ":" + m_Tag;
    if (!detail.empty()) line += "=" + detail;
    m_pLog->push_back(line);
  }

  std::vector<std::string>* m_pLog;
  std::string m_Tag;
};

// A block that patterns are laid out into.
class TestBlock : public CdbBox, public CPatternHost {
 public:
  TestBlock() : CdbBox(kKindBlock) {}
  CPatternHost* GetPatternHost() override { return this; }
  bool nextPattern = false;
  bool HasNextPattern() override { return nextPattern; }
};

}  // namespace pattern_test
