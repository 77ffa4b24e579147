// The text area: the relative area that holds text, base of every text
// item, and what TAREADEF makes (kind 0) for text items to take over by
// reference. Beyond the relative area it knows a start position relative
// to the laid-out text of other items (XREL, YREL: the common area), a
// multi-column setting (MCOL), a size for sub-items (SUBSIZE), an extra
// offset (AREAOFST), a limit for continuation (CONTLIMIT) and the size of
// its laid-out text.
#pragma once

#include <memory>
#include <optional>

#include "layout/area/multi_column.h"
#include "layout/area/rel_area.h"

class CdbTextArea : public CdbRelArea {
 public:
  CdbTextArea() = default;
  explicit CdbTextArea(int32_t kind) : CdbRelArea(kind) {}
  ~CdbTextArea() override = default;

  // Takes over an area definition (AREADEF or TAREADEF) found by REFNAME:
  // its relative-area part (relations, REFNAME, DEPENDITEM, OVERLAPCHK,
  // limits, NEXT chain, rectangles, size modes, base points, margins), a
  // copy of a text area's multi-column setting and CONTLIMIT. This area
  // keeps its name, kind and parent; the definition is not changed. 0 for
  // null (refused), else 1.
  int SetAreaRef(CdbRelArea* area) override;                  // 12
  CdbDefBase* Clone() override;                               // 32
  // The common-area relations, a multi-column setting of its own, AREAOFST
  // and CONTLIMIT, then the relative area; SUBSIZE is not copied.
  CdbDefBase* CopyTo(CdbDefBase* dst) override;               // 33
  int SetAttr(CDefParser* parser) override;                   // 34
  // NEXT: a new text area appended at the end of the continuation chain.
  CdbDefBase* GetNestedTarget() override;                     // 36
  // Also sets the multi-column setting back to its first column.
  void ResetState(int keep) override;                         // 52
  // AREAOFST into out, when there is one.
  void GetAreaOfst(CDblPoint* out) override;                  // 61

  // The start of the item's text in the common area: along X the laid-out
  // text width of the XREL target plus the relation's offset (unless
  // noOffset), along Y the height of the YREL target likewise; AREAOFST is
  // added to both. -1 when a common-area relation has no text area to refer
  // to (that axis counts 0), else 0. The step of a multi-column setting is
  // the line composer's, which steps through the columns.
  int GetCommonPos(CDblPoint* out, int noOffset, int mcolStep);
  // The laid-out text size, (height, width) for vertical text; withOffset
  // adds the XREL and YREL offsets.
  void GetTextSizeRel(CDblPoint* out, int bTate, int withOffset);

  void SetTextSize(const CDblPoint& size) { m_TextSize = size; }
  const CDblPoint& GetTextSize() const { return m_TextSize; }
  CMultiColumn* GetMultiColumn() const { return m_pMcol.get(); }
  const CDblPoint* GetSubSize() const { return m_SubSize ? &*m_SubSize : nullptr; }
  double GetContLimit() const { return m_dContLimit; }
  CdbRelation* GetCommonRelation(int bY) const { return bY ? m_pYRelC.get() : m_pXRelC.get(); }

 protected:
  // XREL and YREL, then the relative area's names.
  int ResolveNames(CatItemList* list) override;

 private:
  CDblPoint m_TextSize;
  std::optional<CDblPoint> m_SubSize;
  std::optional<CDblPoint> m_AreaOfst;
  double m_dContLimit = 0.0;
  std::unique_ptr<CMultiColumn> m_pMcol;
  std::unique_ptr<CdbRelation> m_pXRelC;
  std::unique_ptr<CdbRelation> m_pYRelC;
};
