// Reader of ASCII DXF drawings (floor plans placed as figures): lines, arcs,
// circles, filled traces and single-line texts become page-file lines. The
// drawing is scaled uniformly so that its extents ($EXTMIN, $EXTMAX) fit
// the box, and moved to the origin. Extents turned inside out on an axis
// (minimum above maximum: the "no extents" values 1e20 / -1e20 that many
// writers leave in the header) are those of the drawn entities instead.
//
// CDxfEntity holds one entity at a time. It is fed one group-code/value
// pair at a time; at a pair with code 0, 2 or 9 (a new entity, section or
// header variable) the entity collected so far is written. Entities, section
// names and header variables that the reader does not know end the entity
// before them, and their own groups change nothing. The entities of the
// BLOCKS section (the definitions of symbols) are not drawn, nor are their
// insertions (INSERT).
#pragma once

#include <string>
#include <string_view>

#include "geometry/dbl_point.h"

class CBufFileVusk;
class COutFileVusk;

class CDxfEntity {
 public:
  enum Kind : int {
    kNone = 0,  // nothing yet, or an entry the reader does not handle
    kLine = 1,
    kArc = 2,
    kCircle = 3,
    kTrace = 4,
    kText = 5,
    kEof = 99,
    kSection = 100,
    kEndSec = 101,
    kHeader = 102,
    kEntities = 103,
    kExtMin = 200,
    kExtMax = 201,
  };

  CDxfEntity() = default;

  void SetBoxSize(const CDblPoint* size);
  void SetOrigin(const CDblPoint* origin);

  // Takes one pair; 0, or -1 for a code or value it does not handle.
  // Text values are in the ANSI code page.
  int SetGroup(int code, std::string_view value);
  // Writes the entity of the previous kind; 2 when the current kind is the
  // end of the file, else the writer's answer (0 when nothing was written).
  int Emit(COutFileVusk* out);

  double GetScale() const { return m_dScale; }

  // Whether the header gives no extents on an axis (none at all, none of
  // its width, or turned inside out), so that the entities must give them
  // (TakeEntityExtents) before any is drawn.
  bool WantsEntityExtents() const { return m_bWantX || m_bWantY; }
  // Takes the extents of the entities (lo, hi; lo above hi on an axis
  // without any) on the axes the header gives none of,
  // and fits the drawing to the box with them.
  void TakeEntityExtents(const CDblPoint& lo, const CDblPoint& hi);
  // Widens lo, hi by the entity of the previous kind, as it would be drawn
  // unscaled (the scan of the entities for their extents).
  void AddExtentsOf(CDblPoint* lo, CDblPoint* hi) const;
  // Whether the drawing's EOF was read.
  bool AtEof() const { return m_nKind == kEof; }

 private:
  double Coord(std::string_view value, double extMin, double origin) const;
  void TakeExtents();
  void FitExtents(const CDblPoint& lo, const CDblPoint& hi);

  int m_nKind = kNone;
  int m_nPrevKind = kNone;
  bool m_bInEntities = false;
  bool m_bInBlocks = false;  // inside the BLOCKS section: nothing is drawn
  double m_dX[4] = {};
  double m_dY[4] = {};
  double m_dRadius = 0.0;
  double m_dAngle1 = 0.0;
  double m_dAngle2 = 0.0;
  std::string m_strText;  // ANSI code page
  std::string m_strLayer;
  std::string m_strLineType;
  double m_dScale = 1.0;
  CDblPoint m_BoxSize;
  CDblPoint m_ExtMin;
  CDblPoint m_Origin;
  // The header gives no extents on x, on y; whether it gave $EXTMAX.
  bool m_bWantX = false;
  bool m_bWantY = false;
  bool m_bHasExtents = false;
  CDblPoint m_ExtMax;  // the header's, kept for the axis the entities do not replace
};

// Reads the pairs of an open DXF file into dxf and writes its entities into
// out: a group-code line (leading blanks skipped, an integer) and a value
// line per pair (a line longer than 1 MB is read past and counts as an empty
// one); after a pair with code 0, 2 or 9 the collected entity is written.
// When the header's extents are turned inside out, the entities are read
// through once for their extents as the ENTITIES section begins, then drawn.
// Ends at the end of the file (2), at the drawing's EOF (2), or at
// any other non-zero answer of the writer, which is returned; a read error
// of the file gives -1. The caller opens and closes the file.
int ConvDxfPairs(CBufFileVusk& file, CDxfEntity& dxf, COutFileVusk* out);
