// An imposition (BLKARY): the finished page is copied columns x rows times
// at fixed steps onto a larger sheet, over a crop-mark file or, with a free
// pattern, with crop marks the engine draws. The page file is renamed aside
// and the sheet is written under the page's name.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "definition/def_base.h"
#include "geometry/dbl_point.h"

class CdbBlkAry : public CdbDefBase {
 public:
  enum : uint16_t { kFree = 0x0001, kLandscape = 0x8000 };
  static constexpr double kA4Short = 210.0;
  static constexpr double kA4Long = 297.0;

  // Where the copies of one sheet go.
  struct Sheet {
    bool landscape = false;
    double width = kA4Short, height = kA4Long;  // the sheet of the free pattern
    double x0 = 0.0, y0 = 0.0;                  // the first copy
    double stepX = 0.0, stepY = 0.0;
  };

  CdbBlkAry() : CdbDefBase(kKindBlkAry) {}
  ~CdbBlkAry() override;

  // PTRNFREE, LOFFSET, WIDTH, PTRN, OFFSET, FNAME; LAYOUT is accepted and
  // ignored; NAME through the base.
  int SetAttr(CDefParser* parser) override;

  // Imposes the open page file (g_OutFile, to be named outName) of a page
  // whose defined size is pageSize: the sheet takes the page's place in the
  // writer, to be named outName when the page loop places the page. 0 with
  // the sheet's size in sheetSize, 1 when no page file is being written
  // (nothing imposed), or the error of the step that failed; on failure the
  // page is left to the page loop, or, once it was taken aside, removed.
  int Impose(const std::string& outName, CDblPoint* sheetSize, const CDblPoint& pageSize);

  // The copies' layout for a page of that size; the free pattern computes
  // it from OFFSET as defined, for every page anew.
  Sheet Layout(const CDblPoint& pageSize) const;
  // The size the sheet is given: the sheet itself when it holds more than
  // one copy, else the copy's extent plus the offsets plus 10 mm.
  CDblPoint SheetSize(const Sheet& s) const;
  // A crop mark the free pattern draws: a line from (x1, y1) to (x2, y2).
  struct Mark {
    double x1, y1, x2, y2;
  };
  std::vector<Mark> FreeMarks(const Sheet& s) const;
  // The free pattern's header and crop-mark lines.
  std::vector<std::string> FreeSheetLines(const Sheet& s) const;
  // Whether every copy of a page of that size and every crop mark of the
  // free pattern lie on its sheet.
  bool FreeSheetHolds(const Sheet& s, const CDblPoint& pageSize) const;

  uint16_t GetFlags() const { return m_nFlags; }
  int GetCols() const { return m_nCols; }
  int GetRows() const { return m_nRows; }
  const std::string& GetMarkFile() const { return m_pszMarkFile; }

 private:
  int WriteSheet(const std::string& tempName, const Sheet& s, const CDblPoint& size);

  uint16_t m_nFlags = 0;
  uint16_t m_nPaper = 0;
  uint8_t m_nCols = 0;
  uint8_t m_nRows = 0;
  double m_dStepX = 0.0, m_dStepY = 0.0;
  double m_dOfsX = 0.0, m_dOfsY = 0.0;
  double m_dMarkOfsX = 0.0, m_dMarkOfsY = 0.0;
  double m_dGap = 0.0;
  double m_dMargin = 0.0;
  double m_dLineWidth = 0.01;
  double m_dSheetW = kA4Short, m_dSheetH = kA4Long;
  std::string m_pszMarkFile;
  // Lines of LAYOUT blocks, taken so that they reach no other object.
  std::vector<std::unique_ptr<CdbDefBase>> m_Ignored;
};
