#include <algorithm>
#include <string>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "layout/items/cad_item.h"
#include "layout/items/mask.h"
#include "pagefile/buf_file_vusk.h"
#include "pagefile/dxf_entity.h"
#include "pagefile/eps_file_vusk.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"

// Placing the figure: the insertion alignment, the fit scales, an EPS file
// converted, referenced or shown as a frame, and a DXF drawing.

namespace {

// Column of a base or insertion char in the alignment table.
int AlignClass(char c) {
  if (c == 'C' || c == 'M') return 1;
  if (c == 'R' || c == 'T') return 2;
  return 0;
}

// The factor that shrinks a figure of size bbox into a box of size, never
// enlarging it.
double ShrinkFactor(const CDblPoint& size, const CDblPoint& bbox) {
  const double rx = size.x / bbox.x;
  const double ry = size.y / bbox.y;
  if (rx > 0.0 && rx < 1.0) return (ry > 0.0 && ry < rx) ? ry : rx;
  if (ry > 0.0 && ry < 1.0) return ry;
  return 1.0;
}

bool HasExtent(const CDblPoint& bbox) { return bbox.x > 0.0 && bbox.y > 0.0; }

}  // namespace

double CCadItem::AlignInsert(double p, double a, double b, char c, char d) {
  const int box = AlignClass(c);
  switch (AlignClass(d)) {
    case 0:
      if (box == 0) return p;
      if (box == 1) return a == 0.0 ? p - b / 2 : p - a / 2;
      return a == 0.0 ? p - b : p - a;
    case 1:
      if (box == 0) return a == 0.0 ? p : p + (a - b) / 2;
      if (box == 1) return p - b / 2;
      return a == 0.0 ? p - b : p - (a + b) / 2;
    default:
      if (box == 0) return a == 0.0 ? p : p + a - b;
      if (box == 1) return a == 0.0 ? p - b / 2 : p + a / 2 - b;
      return p - b;
  }
}

void CCadItem::FitScale(int scaleKind, CDblPoint* pos, const CDblPoint& size,
                        const CDblPoint& bbox, const char insBase[2], double* sx, double* sy,
                        const CDblPoint* drawnScale) const {
  *sx = *sy = 1.0;
  // A figure without extent has no ratio to scale by: it stays unscaled.
  if (HasExtent(bbox)) {
    const double rx = size.x / bbox.x;
    const double ry = size.y / bbox.y;
    if (m_nScale == 1) {
      *sx = *sy = ShrinkFactor(size, bbox);
    } else if (scaleKind == 1) {
      *sx = *sy = std::min(rx, ry);
    } else if (scaleKind == 3) {
      *sx = *sy = std::max(rx, ry);
    } else if (scaleKind == 2) {
      *sx = rx;
      *sy = ry;
    }
  }
  // The figure is aligned as it is drawn, a stretched one too: every
  // insertion base then puts a figure that fills the box exactly on it.
  const CDblPoint scale = drawnScale ? *drawnScale : CDblPoint(*sx, *sy);
  const CDblPoint ext(bbox.x * scale.x, bbox.y * scale.y);
  pos->y = AlignInsert(pos->y, size.y, ext.y, m_cAlign[0], insBase[0]);
  pos->x = AlignInsert(pos->x, size.x, ext.x, m_cAlign[1], insBase[1]);
}

int CCadItem::EpsFile(CDblPoint* size, CDblPoint* pos, int mode) {
  if (m_nCadFlags & kNothing) return 0;
  char insBase[2] = {m_cInsBase[0], m_cInsBase[1]};
  if (g_PrgMode.m_cOption & 0x40) g_PrgMode.GetEpsAlign(insBase);
  int scaleKind = ScaleKind();

  CEpsFileVusk eps;
  const int opened = eps.OpenEps(m_strFound.c_str());
  if (opened == CEpsFileVusk::kNotOpened) return FileNotFoundError("EPS", m_strFound.c_str(), 200, 1);
  if (opened == CEpsFileVusk::kTiffFile) {
    eps.Close();
    // Warned once, when the figure is placed; the fit only finds no box.
    if (mode == 1) return 0;
    return ErrMsg(kLevelWarning, AnsiText("ファイルの形式が違います[TIFF]").c_str());
  }

  const CDblPoint defSize = *size;
  const CDblPoint basePos = *pos;
  const bool freeSize = defSize.x == 0.0 || defSize.y == 0.0;
  const uint32_t opt = g_PrgMode.m_cOption;
  bool referenced = false;
  int inMode = 1;
  if (mode == 0) {
    eps.SetOrigin(pos);
    eps.SetBoxSize(size);
    int placeMode = scaleKind == 1 ? (CEpsFileVusk::kFitBox | CEpsFileVusk::kUniform)
                                   : static_cast<unsigned char>(g_PrgMode.m_cEpsBase);
    if (m_nScale == 1) {
      // The scale switch shrinks a figure into its box, never enlarging it,
      // whatever the scale mode: converted art is drawn as a referenced
      // figure is.
      placeMode |= CEpsFileVusk::kFitBox | CEpsFileVusk::kUniform;
      eps.SetMaxScale(1.0);
    }
    // A box without a size takes the figure's: there is nothing to scale to.
    if (freeSize) placeMode &= ~CEpsFileVusk::kFitBox;
    eps.SetPlaceMode(placeMode);
    g_OutFile.WriteTaTtOff();
    const bool frameMode = (opt & 0x80) || (m_nCadFlags & (kBoxMode1 | kBoxMode5));
    if (frameMode && (opt & 0x10)) {
      const int boxKind = (opt & 0x80) ? 2 : (m_nCadFlags & kBoxMode5) ? 3 : 1;
      mode = boxKind == 3 ? 5 : 4;
      if (boxKind == 2) scaleKind = 1;
    } else if (m_nCadFlags & kBoxMode2) {
      referenced = !(opt & 0x10);
    } else if (m_nCadFlags & kBoxMode3) {
      referenced = !(opt & 0x10);
      inMode = 0;
    } else if (m_nCadFlags & kBoxMode4) {
      inMode = 0;
    } else {
      referenced = true;
    }
  }
  // Only a converted figure writes lines of art; the fit, a reference and
  // the box modes read the header alone.
  eps.SetCheckOnly(mode != 0 || referenced);

  CDblPoint bbox;
  double sx = 1.0;
  double sy = 1.0;
  int last = 0;
  std::string line;
  try {
    while (eps.ReadEpsLine(line) == 0) {
      last = eps.ConvLine(line, &g_OutFile);
      // Only Illustrator art is converted: any other EPS draws with
      // procedures and matrices of its own, which its lines do not show. It
      // is placed whole instead, copied in by the converter (known before
      // the first line of art).
      if (mode == 0 && !referenced && eps.IsForeignArt()) {
        referenced = true;
        inMode = 1;
        eps.SetCheckOnly(true);
      }
      if (last == CEpsFileVusk::kEpsEof) break;
      if (last != CEpsFileVusk::kEpsBoundingBox && last != CEpsFileVusk::kEpsBoxDone) continue;
      eps.GetBBoxSize(&bbox);
      m_bBoxRead = true;
      if (mode != 1 || freeSize) {
        if (!HasExtent(bbox)) eps.NoteEmptyBox();
        // Each box comment places the figure afresh from the item's own
        // position: a later, finer box replaces the earlier one.
        *size = freeSize ? bbox : defSize;
        *pos = basePos;
        // Converted art is drawn at the reader's scale (its own size unless
        // the reader fits it into the box); a referenced figure at the
        // factors.
        if (mode == 0 && !referenced) {
          const CDblPoint drawn = (eps.GetPlaceMode() & CEpsFileVusk::kScaling) ? eps.GetScale()
                                                                                : CDblPoint(1, 1);
          FitScale(scaleKind, pos, *size, bbox, insBase, &sx, &sy, &drawn);
        } else {
          FitScale(scaleKind, pos, *size, bbox, insBase, &sx, &sy);
        }
        eps.SetOrigin(pos);
      }
      if (last == CEpsFileVusk::kEpsBoxDone && (referenced || mode != 0)) break;
    }
  } catch (const platform::FileException&) {
    // A read error ends the figure as its end does.
  }
  eps.FlushText(mode == 0 && !referenced ? &g_OutFile : nullptr);
  eps.Close();

  if (m_bBoxRead) {
    // The box takes the figure's size, shrunk into the defined size with
    // the scale switch; the placed-file line keeps the figure's own size
    // with its scale factors.
    CDblPoint used = bbox;
    if (m_nScale != 0 && HasExtent(bbox)) {
      const double k = ShrinkFactor(defSize, bbox);
      used.SetXY(bbox.x * k, bbox.y * k);
    }
    SetCurSize(&used);
    if (g_PrgMode.m_cDataChk & 1)
      DataCheckLog(("EpsFile::SIZE=" + DblToStr(used.x, 4) + "," + DblToStr(used.y, 4)).c_str());
  }

  if (mode == 4 || mode == 5) {
    g_OutFile.WriteLaTags(0.2, 0, nullptr, nullptr, nullptr);
    const bool onBox = mode == 4 && scaleKind;
    const CDblPoint frame = onBox ? defSize : bbox;
    // A frame of the defined size is the item's box, from its lower-left
    // corner, wherever the insertion base put the figure in it; the name
    // stands in the frame's corner.
    CDblPoint corner = *pos;
    if (onBox) corner = CDblPoint(basePos).AlignPos(defSize, m_cAlign);
    if (m_pMask) {
      if (mode == 4) {
        g_OutFile.WriteLine("MS");
        CDblPoint at = *pos;
        m_pMask->Output(&at, bbox.x, bbox.y, 4);
      } else {
        CDblPoint at = *pos;
        m_pMask->Output(&at, bbox.x * sx, bbox.y * sy, 5);
      }
    }
    if (mode == 4) {
      last = g_OutFile.WritePlRect(corner.x, corner.y, corner.x + frame.x, corner.y + frame.y,
                                   nullptr, 2);
      if (m_pMask) g_OutFile.WriteLine("MEND");
    }
    g_OutFile.SetTaAttr("1", 'Y', 2.5, "BL", nullptr);
    g_OutFile.MarkTaChanged();
    g_OutFile.WriteTaTags();
    last = g_OutFile.WriteText(corner.x, corner.y, m_strFile.c_str(), nullptr, 0,
                               static_cast<int>(m_strFile.size()));
  } else if (mode == 0 && referenced) {
    if (m_pMask) {
      g_OutFile.WriteLine("MS");
      CDblPoint at = *pos;
      m_pMask->Output(&at, bbox.x * sx, bbox.y * sy, 4);
    }
    if (m_nCadFlags & kReadIn) inMode = 2;
    last = g_OutFile.WriteI(pos->x, pos->y, FoundPathText().c_str(), "EPS", bbox.x, bbox.y, "BL",
                            inMode, sx, sy, GetNamePtr());
    if (m_pMask) g_OutFile.WriteLine("MEND");
  }
  return last;
}

int CCadItem::DxfFile(const CDblPoint& size, const CDblPoint& pos) {
  CBufFileVusk file(1024);
  if (!file.OpenRead(m_strFound.c_str())) return FileNotFoundError("DXF", m_strFound.c_str(), 200, 3);
  g_OutFile.WriteTaTtOff();
  CDxfEntity dxf;
  dxf.SetBoxSize(&size);
  dxf.SetOrigin(&pos);
  g_OutFile.SetTaBasePos("BL");
  if (g_PrgMode.m_cDataChk & 1) {
    DataCheckLog(m_strFound.c_str());
    DataCheckLog(("SIZE=" + DblToStr(size.x, 4) + "," + DblToStr(size.y, 4)).c_str());
  }
  const int r = ConvDxfPairs(file, dxf, &g_OutFile);
  file.Close();
  return r;
}
