/*
 * Carries the box behaviour of CdbDefBase. SetAttr reads SIZE, MARGIN, FREE and AREA lines into
 * the definition rectangle and the size modes. GetPos and GetBasePos turn the current or the
 * definition rectangle into an aligned lower-left position. Overlaps, GetOverlapLen and
 * CalcFreeSize compare boxes and size them against one another, consulting the virtual hooks
 * through which layout subclasses supply continuation data, composed sizes, overlap margins and
 * limits.
 */
#include "geometry/db_box.h"

#include <algorithm>
#include <string>

#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "util/number_util.h"
#include "control/prg_mode.h"

CdbDefBase* CdbBox::CopyTo(CdbDefBase* dst) {
  // The box fields are copied only when dst is a box; the base-class part is copied either way.
  if (auto* box = AsBox(dst)) CopyBoxTo(box);
  return CdbDefBase::CopyTo(dst);
}

void CdbBox::CopyBoxTo(CdbBox* box) const {
  box->m_DefRect = m_DefRect;
  box->m_CurRect = m_CurRect;
  box->m_cFreeX = m_cFreeX;
  box->m_cFreeY = m_cFreeY;
  box->m_cAlign[0] = m_cAlign[0];
  box->m_cAlign[1] = m_cAlign[1];
  // A box without MARGIN leaves the copy's margin as it was.
  if (m_Margin) box->m_Margin = m_Margin;
  // A copy keeps the minimum size that the line composer reads and the
  // flag that makes the pattern skip the item.
  box->m_MinSize = m_MinSize;
  box->m_MaxSize = m_MaxSize;
  box->m_nFlags = m_nFlags;
}

namespace {

// Bits are tested from the lowest, so a nibble with several bits set takes the lowest bit's mode.
uint8_t SizeMode(int flags) {
  if (flags & 0x1) return CdbBox::kSizeMinMax;
  if (flags & 0x2) return CdbBox::kSizeMinFree;
  if (flags & 0x4) return CdbBox::kSizeFree;
  return CdbBox::kSizeFixed;
}

}  // namespace

int CdbBox::SetAttr(CDefParser* parser) {
  const int n = parser->TokCount();
  auto tok = [&](int i) -> const char* {
    const char* t = i < n ? parser->Tok(i) : nullptr;
    return t;
  };
  switch (parser->Code()) {
    case ATR_SIZE: {
      const char* tx = tok(0);
      const char* ty = tok(1);
      std::string sx = tx ? tx : "";
      std::string sy = ty ? ty : "";
      // ReadXY answers with four mode bits per axis, X in the low nibble and Y in the next. A
      // missing token is passed as null.
      int flags = m_DefRect.size.ReadXY(tx ? &sx : nullptr, ty ? &sy : nullptr);
      m_cFreeX = SizeMode(flags & 0xF);
      m_cFreeY = SizeMode((flags >> 4) & 0xF);
      // Fixed axes get a minimum of 0, and every axis except min-and-max gets a maximum of 0. The
      // current size restarts from the definition size.
      m_MinSize.x = m_cFreeX != kSizeFixed ? StrToDbl(sx) : 0.0;
      m_MinSize.y = m_cFreeY != kSizeFixed ? StrToDbl(sy) : 0.0;
      m_MaxSize.x = m_cFreeX == kSizeMinMax ? m_DefRect.size.x : 0.0;
      m_MaxSize.y = m_cFreeY == kSizeMinMax ? m_DefRect.size.y : 0.0;
      m_CurRect.size = m_DefRect.size;
      return 0;
    }
    case ATR_MARGIN: {
      std::array<double, 4> m{};
      // Missing tokens are passed to CalcExpr as null.
      for (int i = 0; i < 4; ++i) m[i] = CalcExpr(tok(i));
      m_Margin = m;
      return 0;
    }
    case ATR_FREE: {
      const char* t = tok(0);
      // The letter may come as a token or as the line's value. A letter other than X or Y changes
      // nothing.
      if (!t) t = parser->Value();
      if (t && t[0] == 'X')
        m_cFreeX = kSizeFree;
      else if (t && t[0] == 'Y')
        m_cFreeY = kSizeFree;
      return 0;
    }
    case CMD_AREA:
      parser->PushObj(this);
      return 0;
    default:
      // Every other code goes to the base class, whose answer is dropped: 0 is returned.
      CdbDefBase::SetAttr(parser);
      return 0;
  }
}

int CdbBox::GetPos(CDblPoint* pos, CDblPoint* size) {
  // While the next-definition switch is on, a different target answers for this box; a target
  // equal to the box itself falls through.
  if (IsNextDefOn()) {
    if (CdbDefBase* target = GetNextDefTarget(); target && target != this)
      return target->GetPos(pos, size);
  }
  *pos = m_CurRect.pos;
  *size = m_CurRect.size;
  double ofs = 0.0;
  double end = 0.0;
  // For a continued text item the extent on the writing axis becomes the continuation offset. When
  // the end position is 0, a non-fixed cross axis becomes 0 too.
  if (IsContPos() && GetContInfo(&ofs, &end)) {
    if (IsTate())
      size->y = ofs;
    else
      size->x = ofs;
    if (end == 0.0) {
      if (IsTate()) {
        if (m_cFreeX != kSizeFixed) size->x = 0.0;
      } else if (m_cFreeY != kSizeFixed) {
        size->y = 0.0;
      }
    }
  }
  // A heading item that is not output gets height 0 and its position is left unaligned. Every
  // other box turns its position into the aligned lower-left corner.
  if (IsMidasiItem() && IsMidasiOut() == 0)
    size->y = 0.0;
  else
    pos->AlignPos(*size, m_cAlign);
  return 0;
}

int CdbBox::GetBasePos(CDblPoint* pos, CDblPoint* size) {
  *pos = m_DefRect.pos;
  *size = m_DefRect.size;
  pos->AlignPos(*size, m_cAlign);
  return 0;
}

// Only bit 0 changes; the other flag bits, which CopyBoxTo copies too, are kept.
void CdbBox::SetBoxFlag(int on) {
  if (on)
    m_nFlags |= 1;
  else
    m_nFlags &= static_cast<uint16_t>(~1u);
}

int CdbBox::GetFreeXY() {
  // "[a|FREE]" is free as "FREE" is, with a least size the fit keeps.
  auto free = [](uint8_t mode) { return mode == kSizeFree || mode == kSizeMinFree; };
  // Min-and-max axes do not count as free.
  return (free(m_cFreeX) ? 1 : 0) + (free(m_cFreeY) ? 2 : 0);
}

int CdbBox::GetSize(CDblPoint* out) {
  *out = m_CurRect.size;
  return 0;
}

void CdbBox::SetFreeSize(int bX) {
  if (bX) {
    m_DefRect.size.x = 0.0;
    m_cFreeX = kSizeFree;
  } else {
    m_DefRect.size.y = 0.0;
    m_cFreeY = kSizeFree;
  }
}

void CdbBox::SetSizeVal(double v, int bX) {
  if (bX) {
    m_DefRect.size.x = v;
    m_cFreeX = kSizeFixed;
  } else {
    m_DefRect.size.y = v;
    m_cFreeY = kSizeFixed;
  }
}

void CdbBox::AlignedCurRect(CDblPoint* pos, CDblPoint* size) const {
  *pos = m_CurRect.pos;
  *size = m_CurRect.size;
  pos->AlignPos(*size, m_cAlign);
}

namespace {

struct Span {
  double x1, y1, x2, y2;
};

bool Disjoint(const Span& a, const Span& b) {
  return a.x1 > b.x2 || b.x1 > a.x2 || a.y1 > b.y2 || b.y1 > a.y2;
}

}  // namespace

int CdbBox::Overlaps(CdbBox* other) {
  if (!other) return 0;
  CDblPoint extent = m_CurRect.size;
  CDblPoint text;
  // A text item measures with its composed size when it has one. The overlap margins are added
  // before aligning, so a centred box grows by half a margin on each side.
  if (IsTextItem() && GetComposedSize(&text)) extent = text;
  double mx = 0.0;
  double my = 0.0;
  GetOverlapMargin(&mx, &my);
  extent.x += mx;
  extent.y += my;
  CDblPoint pos = m_CurRect.pos;
  pos.AlignPos(extent, m_cAlign);
  Span own{pos.x, pos.y, pos.x + extent.x, pos.y + extent.y};

  CDblPoint opos;
  CDblPoint osize;
  other->AlignedCurRect(&opos, &osize);
  double w = osize.x;
  double h = osize.y;
  CDblPoint otext;
  // The other box uses its composed size only on fixed axes; a free axis keeps its box size.
  if (other->IsTextItem() && other->GetComposedSize(&otext)) {
    if (other->m_cFreeX == kSizeFixed) w = otext.x;
    if (other->m_cFreeY == kSizeFixed) h = otext.y;
  }
  Span oth{opos.x, opos.y, opos.x + w, opos.y + h};
  // Touching edges count as overlapping, because Disjoint needs a strict gap.
  return Disjoint(own, oth) ? 0 : 1;
}

int CdbBox::GetOverlapLen(CdbBox* other, double* out, int side) {
  if (!other) return 0;
  CDblPoint p;
  CDblPoint s;
  AlignedCurRect(&p, &s);
  Span own{p.x, p.y, p.x + s.x, p.y + s.y};
  other->AlignedCurRect(&p, &s);
  Span oth{p.x, p.y, p.x + s.x, p.y + s.y};
  if (Disjoint(own, oth)) return 0;
  // Example for side 1: own y2 12 and other y2 10 give out 2. Another y2 of 12 or more returns 2
  // without writing out. A side with none of the four bits returns 1 and leaves out unwritten.
  if (side & 1) {
    if (oth.y2 >= own.y2) return 2;
    *out = own.y2 - oth.y2;
    return 1;
  }
  if (side & 2) {
    if (own.y1 >= oth.y1) return 2;
    *out = oth.y1 - own.y1;
    return 1;
  }
  if (side & 4) {
    if (oth.x2 >= own.x2) return 2;
    *out = own.x2 - oth.x2;
    return 1;
  }
  if (side & 8) {
    if (own.x1 >= oth.x1) return 2;
    *out = oth.x1 - own.x1;
    return 1;
  }
  return 1;
}

int CdbBox::CalcFreeSize(CdbBox* base, CDblPoint* out, int axes) {
  // CalcPosFrom runs for both axes first; pos is read after it.
  CalcPosFrom(base, 3);
  *out = m_DefRect.size;
  CDblPoint limit;
  // Without base, or when GetMaxLimit answers negative, out keeps the definition size unless a
  // no-limit bit applies.
  const bool hasLimit = base && base->GetMaxLimit(&limit) >= 0;
  const CDblPoint pos = m_DefRect.pos;
  const unsigned noLimit = g_PrgMode.m_nNoLimit;
  if (axes & 1) {
    if (hasLimit) {
      // The room runs from the base point to the limit. Example: limit 100 and pos 30 give 30 for
      // R, 2 * min(30, 70) = 60 for C and 70 otherwise.
      switch (m_cAlign[1]) {
        case 'R': out->x = pos.x; break;
        case 'C': out->x = 2 * std::min(pos.x, limit.x - pos.x); break;
        default: out->x = limit.x - pos.x; break;
      }
    }
    // No-limit bit 0x1 makes X 500 whatever the limit; bit 0x10 does the same for Y, but only when
    // the text is not vertical.
    if (noLimit & 0x1) out->x = 500.0;
  }
  if (axes & 2) {
    if (hasLimit) {
      switch (m_cAlign[0]) {
        case 'T': out->y = pos.y; break;
        case 'M': out->y = 2 * std::min(pos.y, limit.y - pos.y); break;
        default: out->y = limit.y - pos.y; break;
      }
    }
    if ((noLimit & 0x10) && !IsTate()) out->y = 500.0;
  }
  return 0;
}
