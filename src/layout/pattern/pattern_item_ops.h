// What an item offers the entry of a pattern beyond the slots of the
// definition-object core, and what the box a pattern is laid out into
// offers the pattern.
//
// Item classes that have these abilities (text items, headings, name items,
// block items, connect items, areas with OVERLAPCHK, ...) derive from
// CPatternItemOps as well as from their definition base and answer
// GetPatternOps (resp. GetPatternHost) of CdbDefBase with themselves; the
// entry keeps the defaults below for every other item.
#pragma once

#include <string>
#include <string_view>

#include "definition/def_base.h"

class CatDefTemp;
class CatItemList;
class CdbBox;
class CdbDbLink;
class CdbDefBase;

class CPatternItemOps {
 public:
  virtual ~CPatternItemOps() = default;

  // --- values ---------------------------------------------------------------
  // FUNCCOND of a text item: true, with the replacement, when one of its
  // conditions replaces value.
  virtual bool ChkFuncCond(const char* /*value*/, std::string& /*replacement*/) { return false; }
  // An item that displays another item takes that item's value.
  virtual void TakeOtherValue() {}
  // A connect item appends its text to its top item's text.
  virtual void Connect() {}
  // A name item composes the personal name from its value.
  virtual void ComposeName() {}
  // A text item applies its ATTRITEM lines with the current values.
  virtual void ApplyAttrItems() {}

  // LASTITEM continuation attributes: the item they refer to, or null.
  virtual CdbDefBase* GetLastItemRef() { return nullptr; }

  // --- settings handed over while resolving -----------------------------------
  virtual void SetTrgFlags(int /*flags*/) {}
  virtual void SetLFChar(const std::string& /*chars*/) {}
  // The HEADER CTRLCHAR (two control characters), for a text item that has
  // none of its own.
  virtual void SetCtrlChar(const std::string& /*chars*/) {}

  // --- headings -----------------------------------------------------------------
  virtual void SetFirstPos(int /*flags*/) {}
  // A page-first offset and its count, when the heading has one.
  virtual bool GetFirstOffset(double* /*offset*/, int* /*count*/) { return false; }
  virtual void AddLineSize(double* /*units*/) {}

  // --- back overlap (BACKWORDOVERLAP) ---------------------------------------------
  // Sides (1, 2 vertical; 4, 8 horizontal) and gap; false when none.
  virtual bool GetBackOverlap(int* /*sides*/, double* /*gap*/) { return false; }
  // The overlap has been tested for this record; the fit stops asking.
  virtual void SetOverlapDone() {}

  // --- areas ------------------------------------------------------------------------
  // The resolved item of OVERLAPCHK, or null.
  virtual CdbBox* GetOverlapTarget() { return nullptr; }

  // --- text items ---------------------------------------------------------------------
  // Name of the text style, or null.
  virtual const char* GetStyleName() { return nullptr; }
  // Laid-out text width (height in vertical writing).
  virtual double GetLineLen() { return 0.0; }
  // Current character size and condense (positive) or flatten (negative)
  // rate of the text style.
  virtual void GetStyleInfo(double* charSize, double* rate) {
    *charSize = 0.0;
    *rate = 0.0;
  }
  // The maximum line count of the text style becomes 1.
  virtual void SetSingleLine() {}
  // The fit of area, a NEXT area of the item's continuation chain, of the
  // given size, from byte *pos on (where the areas before it stopped);
  // *pos becomes where it stopped. The results are CheckFit's. By default
  // the area answers itself; a text item composes its text there.
  virtual int FitNextArea(CdbDefBase* area, double* size, int* pos) {
    return area->CheckFit(size, pos);
  }
  // What connect items add: text appended to the item's value text as it
  // stands (no value rules applied again), and the separator (SEP) of its
  // continuation attributes, empty when it has none.
  virtual void AppendText(std::string_view /*text*/) {}
  virtual std::string GetSepText() { return std::string(); }

  // --- block items ---------------------------------------------------------------------
  // The entries of the block item's current pattern, or null.
  virtual CatItemList* GetActiveEntries() { return nullptr; }
  // A record value for the block item's pattern: 0 taken, 1 not known.
  virtual int SetItemValue(const char* /*name*/, const char* /*value*/) { return 1; }
  // Resolves the block item's own patterns.
  virtual int SetPtrnDefPtr(CatDefTemp* /*registry*/, CdbDbLink* /*link*/) { return 0; }
};

// What the box a pattern is laid out into (a block) offers the pattern.
class CPatternHost {
 public:
  virtual ~CPatternHost() = default;
  // The block has a further pattern to try after the current one.
  virtual bool HasNextPattern() { return false; }
  // Whether the block of the placement stands first on the page.
  virtual int GetFirstPosFlags() { return 0; }
  // Keeps a heading's page-first offset for the block's next placement.
  virtual void KeepFirstOffset(double /*offset*/, int /*count*/) {}
};

// The pattern abilities of an item (null, too, for no item), or null when
// it has none.
inline CPatternItemOps* PatternOps(CdbDefBase* item) { return item ? item->GetPatternOps() : nullptr; }
inline CPatternHost* PatternHost(CdbDefBase* box) { return box ? box->GetPatternHost() : nullptr; }
