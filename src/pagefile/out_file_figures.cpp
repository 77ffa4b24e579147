/*
 * Writes figure records (rules, arcs, circles, polygons, rectangles, trace marks and placed
 * figures) as text in the reusable m_line buffer. Flag bit 1 adds AC and bit 2 adds LC to the
 * records that take them. WritePlRect and WriteRt build a whole multi-line record joined by CR LF
 * and pass it to PutLine once. WritePlBegin, WritePt and WritePlEnd let a caller build a polygon
 * one point at a time. Every method returns 0.
 */
#include <cstring>

#include "pagefile/out_file_vusk.h"
#include "pagefile/page_num.h"

using pagenum::AppendFixed2;
using pagenum::AppendNum4;

// Figure lines: rules, arcs, polygons, rectangles, placed figures.

int COutFileVusk::WriteL(double x1, double y1, double x2, double y2, int flags) {
  // Only bit 2 of flags matters here: flags 2 or 3 give "L LC ", while 0 or 1 give "L ".
  m_line.assign((flags & 2) ? "L LC " : "L ");
  AppendPoint(m_line, x1, y1);
  m_line += ' ';
  AppendPoint(m_line, x2, y2);
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteA(double cx, double cy, double r, double a1, double a2, int rev) {
  m_line.assign(rev ? "A R " : "A ");
  AppendPoint(m_line, cx, cy);
  m_line += ' ';
  AppendNum4(m_line, r);
  m_line += ' ';
  AppendNum4(m_line, a1);
  m_line += ' ';
  AppendNum4(m_line, a2);
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteC(double cx, double cy, double r) {
  m_line.assign("C ");
  AppendPoint(m_line, cx, cy);
  m_line += ' ';
  AppendNum4(m_line, r);
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WritePlBegin(int flags, int closed) {
  // Opens a polygon record only; its points follow as separate WritePt lines, and WritePlEnd
  // closes it.
  m_line.assign(closed ? "PL C" : "PL O");
  if (flags & 1) m_line += " AC";
  if (flags & 2) m_line += " LC";
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WritePt(double x, double y) {
  m_line.clear();
  AppendPoint(m_line, x, y);
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WritePlEnd() {
  WriteLine("PLEND");
  return 0;
}

int COutFileVusk::WritePlRect(double x1, double y1, double x2, double y2, const double* r,
                              int flags) {
  m_line.assign("PL C");
  if (flags & 1) m_line += " AC";
  if (flags & 2) m_line += " LC";
  auto pt = [this](double x, double y) {
    m_line += "\r\n";
    AppendPoint(m_line, x, y);
  };
  auto arc = [this](double cx, double cy, double rad, const char* angles) {
    m_line += "\r\nA ";
    AppendPoint(m_line, cx, cy);
    m_line += ' ';
    AppendNum4(m_line, rad);
    m_line += angles;
  };
  // Without radii the outline is the four corners, closed by repeating the first: for (0,0)-(10,5)
  // the points are 0,0 10,0 10,5 0,5 0,0.
  if (!r) {
    pt(x1, y1);
    pt(x2, y1);
    pt(x2, y2);
    pt(x1, y2);
    pt(x1, y1);
  } else {
    // r holds the radii for the corners at (x1,y1), (x2,y1), (x2,y2) and (x1,y2). Each nonzero
    // radius makes the straight edges stop short of its corner and puts an arc between them. With
    // r[1]=2 on (0,0)-(10,5), the bottom edge ends at 8,0, an arc centred at 8,2 with radius 2
    // runs from 270 to 360, and the right edge resumes at 10,2.
    pt(x1 + r[0], y1);
    pt(x2 - r[1], y1);
    if (r[1] != 0.0) {
      arc(x2 - r[1], y1 + r[1], r[1], " 270 360");
      pt(x2, y1 + r[1]);
    }
    pt(x2, y2 - r[2]);
    if (r[2] != 0.0) {
      arc(x2 - r[2], y2 - r[2], r[2], " 0 90");
      pt(x2 - r[2], y2);
    }
    pt(x1 + r[3], y2);
    if (r[3] != 0.0) {
      arc(x1 + r[3], y2 - r[3], r[3], " 90 180");
      pt(x1, y2 - r[3]);
    }
    // The first corner comes last, as a point and then an arc, because the path closes at
    // x1+r[0],y1, where it started.
    if (r[0] != 0.0) {
      pt(x1, y1 + r[0]);
      arc(x1 + r[0], y1 + r[0], r[0], " 180 270");
    }
    pt(x1 + r[0], y1);
  }
  m_line += "\r\nPLEND";
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteRt(double x1, double y1, double x2, double y2, const double r[4],
                          int flags) {
  // A null r is written as four zero radii.
  static const double kZero[4] = {0, 0, 0, 0};
  if (!r) r = kZero;
  m_line.assign("RT");
  if (flags & 1) m_line += " AC";
  if (flags & 2) m_line += " LC";
  m_line += "\r\nR=";
  for (int i = 0; i < 4; ++i) {
    if (i) m_line += ',';
    AppendFixed2(m_line, r[i]);
  }
  // Unlike WritePlRect, the radii appear only in the R= line; the points are the plain corners,
  // closed on the first.
  const double xs[5] = {x1, x2, x2, x1, x1};
  const double ys[5] = {y1, y1, y2, y2, y1};
  for (int i = 0; i < 5; ++i) {
    m_line += "\r\n";
    AppendPoint(m_line, xs[i], ys[i]);
  }
  m_line += "\r\nRTEND";
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteTrace(const double x[4], const double y[4]) {
  // The tag changes the file's area colour; the record follows it so the
  // next area colour that differs is written again.
  m_LineAttr.m_AreaColor.SetCmyk(100, 100, 100, 100);
  m_line.assign("<AA CL=100,100,100,100>\r\nPL C AC");
  // The corners are visited in the order 0,1,3,2 and then back to 0, which closes the polygon.
  static const int kOrder[5] = {0, 1, 3, 2, 0};
  for (int i : kOrder) {
    m_line += "\r\n";
    AppendPoint(m_line, x[i], y[i]);
  }
  m_line += "\r\nPLEND";
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WritePh(double x, double y, const char* a, const char* b, double w, double h,
                          const char* name) {
  m_line.assign("PH ");
  AppendPoint(m_line, x, y);
  m_line += ' ';
  // A null string is written as an empty field, so the record keeps its field count.
  AppendSafeText(m_line, a ? a : "");
  m_line += ' ';
  AppendSafeText(m_line, b ? b : "");
  m_line += ' ';
  AppendNum4(m_line, w);
  m_line += ',';
  AppendNum4(m_line, h);
  m_line += ' ';
  AppendSafeText(m_line, name ? name : "");
  PutLine(m_line);
  return 0;
}

int COutFileVusk::WriteI(double x, double y, const char* file, const char* type, double w,
                         double h, const char* bp, int kind, double sx, double sy,
                         const char* itemName) {
  m_line.clear();
  if (itemName && std::strcmp(itemName, "d_filekoyu") == 0) m_line += "<HD KOYU>\r\n";
  // kind 0 gives IF, 2 gives IP, and any other value gives IN.
  m_line += kind == 0 ? "IF " : (kind == 2 ? "IP " : "IN ");
  AppendPoint(m_line, x, y);
  m_line += " \"";
  AppendSafeFileName(m_line, file ? file : "");
  m_line += "\" ";
  AppendSafeText(m_line, type ? type : "");
  m_line += ' ';
  AppendNum4(m_line, w);
  m_line += ',';
  AppendNum4(m_line, h);
  m_line += ' ';
  // Only the first one or two characters of bp are written: "abc" gives "ab", "a" gives "a", and a
  // null or empty bp leaves the field empty between its blanks.
  if (bp && bp[0]) {
    AppendSafeText(m_line, std::string_view(bp, bp[1] ? 2 : 1));
  }
  m_line += ' ';
  AppendNum4(m_line, sx);
  m_line += ' ';
  AppendNum4(m_line, sy);
  PutLine(m_line);
  return 0;
}

