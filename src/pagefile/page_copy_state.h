// What a page-file writer keeps while it reads another page file to copy
// it into a target (InsFile), and how one line of such a file is read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/dbl_point.h"

// Blocks of a page file whose inner lines the copier reads apart.
enum CopyBlockBit : int {
  kCopyAt = 0x2,         // AT ... ATEND
  kCopyPolygon = 0x40,   // PL ... PLEND: vertex lines
  kCopyBz = 0x80,        // BZ ... BZEND: lines of curve points
  kCopySp = 0x100,       // SP ... SPEND: lines of curve points
  kCopyMt = 0x400,       // MT ... MTEND: lines of text
  kCopyRect = 0x1000,    // RT ... RTEND: a radius line and vertex lines
};

struct PageCopyState {
  int m_bNonUniform = 0;  // 1: the insert scale is in force
  int m_nKind = 0;        // the open block (CopyBlockBit)
  CDblPoint m_PSize;      // page size to scale from; a PSIZE tag of the file replaces it
  CDblPoint m_InsSize;    // target size of the insertion (SetInsSize)
  // The insert scale, and how SetInsScale made it (per axis or the
  // smaller, times a factor). A PSIZE tag of the copied file makes it again
  // from the target size and the file's own page size: a figure states its
  // own size, which takes the place of the size assumed for it.
  CDblPoint m_InsScale;
  int m_nInsPerAxis = 0;
  double m_dInsFactor = 1.0;
  std::string m_strFile;  // the file a type-0 copy left open
};

// One line of a copied file: where its coordinates stand.
struct CopiedLine {
  enum Result { kDrawing = 0, kTag = 1, kPageSize = 2 };
  enum FieldKind { kPoint, kRadius };
  struct Field {
    std::size_t begin = 0;  // the field's bytes in the line
    std::size_t end = 0;
    FieldKind kind = kPoint;
    double x = 0.0;  // the point, or the radius in x
    double y = 0.0;
  };
  static constexpr int kMaxFields = 4;

  int result = kDrawing;
  int nFields = 0;
  Field fields[kMaxFields];
  double w = 0.0;  // the size of a PSIZE tag
  double h = 0.0;
};

// Tags that a copy stated into its target (COutFileVusk::MarkStatedByCopy).
struct CopyMarks {
  uint32_t ta = 0;
  uint32_t la = 0;
  bool nc = false;
};

namespace pagecopy {

// Reads one line of a copied page file: its coordinate fields, or that it
// is a tag; blockBits follows the blocks the line opens and closes.
void ReadCopiedLine(std::string_view line, int& blockBits, CopiedLine& out);

// Notes which attribute a tag line states.
void NoteStatedTag(std::string_view tag, bool tlMode, CopyMarks& marks);

// The number of a field ("-", digits and points); 0 when it has none.
double FieldNumber(std::string_view text);

}  // namespace pagecopy
