/*
 * Reads the placed-figure item's definition attributes, takes a file name from each record, finds
 * that file in the search folders during the fit, and writes the figure on output. SetAttr and
 * SetValue fill the name, extension, paths, offsets and flags. CheckFit then clears the per-record
 * marks, rebuilds m_strFile from m_strName, stores the found path in m_strFound and, for EPS,
 * reads the file's box size. OutputItem relies on those marks and on m_strFound, searching again
 * only when no file was found before, and hands the figure to the EPS, DXF or placed-file writer.
 * m_nCadFlags holds both the definition switches and the per-record kNothing and kPlaced marks.
 */
#include "layout/items/cad_item.h"

#include <cstring>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/items/mask.h"
#include "pagefile/out_file_vusk.h"
#include "platform/codepage.h"
#include "platform/file_system.h"
#include "recdata/filepathlist.h"
#include "util/number_util.h"
#include "util/path_util.h"

// The definition side of the placed-figure item, the file search, the fit
// and the output. The EPS and DXF placement is in cad_item_figure.cpp.

namespace {

// File names reach the file system in the ANSI code page; a name that does
// not convert is tried as it stands.
// A character without an ANSI form becomes a visible stand-in, so that the
// not-found line still names the file the record meant.
std::string AnsiName(const std::string& utf8) { return platform::Utf8ToAnsiShown(utf8); }

// Compares the last strlen(tail) characters of s with tail, lowering only the ASCII capitals in s,
// so tail must already be lower-case; for example "A.PNG" matches ".png".
bool EndsWithNoCase(const std::string& s, const char* tail) {
  const std::size_t n = std::strlen(tail);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    char a = s[s.size() - n + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != tail[i]) return false;
  }
  return true;
}

// Gives null for a missing token, so an OFFSET with too few tokens passes null to CalcExpr instead
// of indexing past TokCount.
const char* Tok(CDefParser* parser, int i) { return i < parser->TokCount() ? parser->Tok(i) : nullptr; }

}  // namespace

CCadItem::CCadItem() : CdbRelArea(0x423) {}

CCadItem::~CCadItem() = default;

CdbDefBase* CCadItem::Make(const ItemTypeEntry& /*row*/, const char* second) {
  auto* item = new CCadItem;
  item->SetCadType(second);
  return item;
}

void CCadItem::SetCadType(const char* word) {
  // A null word gives an empty type, and only the exact upper-case "MIX" sets kMix, which lets
  // CheckFit choose between DXF and EPS for each record.
  m_strCadType = word ? word : "";
  if (m_strCadType == "MIX") m_nCadFlags |= kMix;
}

CdbDefBase* CCadItem::Clone() { return CopyTo(new CCadItem); }

CdbDefBase* CCadItem::CopyTo(CdbDefBase* dst) {
  auto* cad = dynamic_cast<CCadItem*>(dst);
  // When copying onto itself or onto a non-CCadItem, the figure fields are skipped, but the base
  // class still copies its own fields.
  if (cad && cad != this) {
    cad->m_nCadFlags = m_nCadFlags;
    cad->m_nOfsKind = m_nOfsKind;
    cad->m_strCadType = m_strCadType;
    cad->m_strName = m_strName;
    cad->m_strFile = m_strFile;
    // The path list and the mask are duplicated rather than shared because each is held by a
    // unique_ptr; a source without one clears the target's.
    cad->m_pPaths.reset(m_pPaths ? m_pPaths->Clone() : nullptr);
    cad->m_strExt = m_strExt;
    cad->m_Ofs1 = m_Ofs1;
    cad->m_Ofs2 = m_Ofs2;
    cad->m_cInsBase[0] = m_cInsBase[0];
    cad->m_cInsBase[1] = m_cInsBase[1];
    if (m_pMask) {
      cad->m_pMask = std::make_unique<CMask>();
      m_pMask->CopyTo(cad->m_pMask.get());
    } else {
      cad->m_pMask.reset();
    }
    cad->m_cReset[0] = m_cReset[0];
    cad->m_cReset[1] = m_cReset[1];
    cad->m_nScale = m_nScale;
  }
  return CdbRelArea::CopyTo(dst);
}

int CCadItem::SetAttr(CDefParser* parser) {
  const char* value = parser->Value();
  const int n = parser->TokCount();
  switch (parser->Code()) {
    case ATR_FNAME:
      // kFixedName makes SetValue ignore record values, and it lets FindFigureFile accept a name
      // that leaves the search folders.
      m_strName = value ? value : "";
      m_strFile = m_strName;
      m_nCadFlags |= kFixedName;
      return 0;
    case ATR_FILEPATH:
      // With m_nNotSetEpsPath set, search folders given in the definition are ignored.
      if (g_PrgMode.m_nNotSetEpsPath) return 0;
      if (!m_pPaths) m_pPaths = std::make_unique<CFilePathList>();
      m_pPaths->AddPath(AnsiName(value ? value : ""));
      return 0;
    case ATR_PATHLIST:
      if (g_PrgMode.m_nNotSetEpsPath) return 0;
      if (!m_pPaths) m_pPaths = std::make_unique<CFilePathList>();
      for (int i = 0; i < n; ++i) m_pPaths->AddPath(AnsiName(parser->Tok(i)));
      return 0;
    case ATR_CHKSIZE:
      m_nCadFlags |= kChkSize;
      return 0;
    case ATR_READIN:
      // The value must be at least 1, and m_nNotReadin must be off; "0" or an empty value leaves
      // kReadIn clear.
      if (StrToInt(value ? value : "") >= 1 && !g_PrgMode.m_nNotReadin) m_nCadFlags |= kReadIn;
      return 0;
    case ATR_SCALE:
      m_nScale = StrToInt(value ? value : "");
      return 0;
    case ATR_OFFSET:
      m_Ofs1.SetXY(CalcExpr(Tok(parser, 0)), CalcExpr(Tok(parser, 1)));
      // Two tokens give one offset for every page; four tokens add a second offset, and bit 1 of
      // m_nOfsKind makes OutputItem use it on even pages.
      if (n > 2) {
        m_Ofs2.SetXY(CalcExpr(Tok(parser, 2)), CalcExpr(Tok(parser, 3)));
        m_nOfsKind |= 1;
      }
      return 0;
    case ATR_NULLRESETPOS:
      // Two tokens set the two reset chars separately, and one non-zero token sets both; a lone 0
      // or no token leaves them unchanged.
      if (n >= 2) {
        m_cReset[0] = static_cast<char>(StrToInt(parser->Tok(0)));
        m_cReset[1] = static_cast<char>(StrToInt(parser->Tok(1)));
      } else if (n == 1 && StrToInt(parser->Tok(0)) != 0) {
        m_cReset[0] = m_cReset[1] = static_cast<char>(StrToInt(parser->Tok(0)));
      }
      return 0;
    case ATR_EXTNAME:
      m_strExt = value ? value : "";
      return 0;
    case ATR_BOXMODE: {
      static constexpr uint32_t kModes[] = {kBoxMode1, kBoxMode2, kBoxMode3, kBoxMode4, kBoxMode5};
      const int mode = StrToInt(value ? value : "");
      // Each mode from 1 to 5 adds its own flag, and values outside that range are ignored;
      // repeated BOXMODE lines add up.
      if (mode >= 1 && mode <= 5) m_nCadFlags |= kModes[mode - 1];
      return 0;
    }
    case ATR_SCALEMODE: {
      const int mode = StrToInt(value ? value : "");
      // Any value other than 1, 2 or 3 sets kScaleModeOther, which ScaleKind turns into kind 0
      // instead of the program default.
      m_nCadFlags |= mode == 1 ? kScaleMode1 : mode == 2 ? kScaleMode2 : mode == 3 ? kScaleMode3
                                                                                   : kScaleModeOther;
      return 0;
    }
    case ATR_INSBASE: {
      const std::string v = value ? value : "";
      if (v.size() >= 1) m_cInsBase[0] = v[0];
      if (v.size() >= 2) m_cInsBase[1] = v[1];
      // A one-character value changes only the first char; kInsBaseSet marks any base other than
      // the default "BL".
      if (!(m_cInsBase[0] == 'B' && m_cInsBase[1] == 'L')) m_nCadFlags |= kInsBaseSet;
      return 0;
    }
    case ATR_FIXEDPOS:
      if (StrToInt(value ? value : "") > 0) m_nCadFlags |= kFixedPos;
      return 0;
    case ATR_MASK:
      if (!m_pMask) m_pMask = std::make_unique<CMask>();
      m_pMask->Read(parser);
      return 0;
    default:
      return CdbRelArea::SetAttr(parser);
  }
}

int CCadItem::SetDefPtr(CatDefTemp* /*registry*/, CatItemList* items) { return SetRefPtr(items); }

int CCadItem::SetValue(const char* value) {
  // A fixed FNAME wins over every record value.
  if (m_nCadFlags & kFixedName) return 0;
  m_strName = value ? value : "";
  // For example, the value "logo" with EXTNAME "eps" gives "logo.eps".
  if (!m_strExt.empty()) m_strName += "." + m_strExt;
  m_strFile = m_strName;
  return 0;
}

// Returns 1 when the record names no figure (an empty name or a single space); CheckFit treats 1
// as nothing to place.
int CCadItem::HasValue() { return m_strName.empty() || m_strName == " " ? 1 : 0; }

// --- files -----------------------------------------------------------------

int CCadItem::FindFigureFile(const std::string& name, const char* ext) {
  // The list is created on demand, so a search also works when no path attribute was defined.
  if (!m_pPaths) m_pPaths = std::make_unique<CFilePathList>();
  // A name from the record is looked for below the search folders only: an
  // absolute name, one that climbs out with "..", or one that a link leads
  // out of the folder, is not found there.
  // A name the definition writes (FNAME) is taken as it stands.
  const bool leaves = !(m_nCadFlags & kFixedName) && !IsNameInsideFolder(name);
  // A link below the folder that leads out of it is outside as well.
  if (leaves || m_pPaths->SearchFile(AnsiName(name), ext ? ext : "") != 0 ||
      (!(m_nCadFlags & kFixedName) &&
       !platform::ResolvesInsideFolder(m_pPaths->GetFoundFile(), m_pPaths->GetFoundPath()))) {
    // Clearing the path on failure keeps a later output from using the file found for an earlier
    // record.
    m_strFound.clear();
    return -1;
  }
  m_strFound = m_pPaths->GetFoundFile();
  return 0;
}

int CCadItem::GetFileType() {
  // Only a name without any '.' gets extensions tried, in table order; for example "logo" becomes
  // "logo.jpg" when "logo.png" is not found but "logo.jpg" is. The search leaves m_strFound set to
  // the last result.
  if (m_strFile.find('.') == std::string::npos) {
    // The image extensions are tried in every search folder in turn.
    for (const char* ext : {".png", ".jpg", ".bmp", ".tif", ".pdf"}) {
      if (FindFigureFile(m_strFile + ext, nullptr) == 0) {
        m_strFile += ext;
        break;
      }
    }
  }
  static constexpr struct {
    const char* ext;
    int kind;
  } kKinds[] = {{".eps", kEps}, {".tif", kTif}, {".bmp", kBmp},
                {".jpg", kJpg}, {".png", kPng}, {".pdf", kPdf}};
  // Checks the table in order against the end of the name; "A.EPS" gives kEps, while "a.jpeg"
  // matches no entry and gives kOther.
  for (const auto& k : kKinds)
    if (EndsWithNoCase(m_strFile, k.ext)) return k.kind;
  return kOther;
}

std::string CCadItem::GetExt() const {
  const std::size_t dot = m_strFile.rfind('.');
  // A name that only starts with a dot, such as ".png", counts as having no extension.
  if (dot == std::string::npos || dot == 0) return "UnKnown";
  return m_strFile.substr(dot + 1);
}

std::string CCadItem::FoundPathText() const { return platform::AnsiToUtf8Lenient(m_strFound); }

std::string CCadItem::SearchedPath() const {
  const std::string name = AnsiName(m_strFile);
  // Without a path list, the bare ANSI name is what gets reported.
  return m_pPaths ? m_pPaths->FirstPath(name) : name;
}

int CCadItem::NotFound(const char* what, int kind) {
  return FileNotFoundError(what, SearchedPath().c_str(), 200, kind);
}

int CCadItem::ScaleKind() const {
  // The definition flags are checked in the fixed order 1, 2, 3, other; only when none is set does
  // bit 0x08 of the program options choose kind 1 over 0.
  if (m_nCadFlags & kScaleMode1) return 1;
  if (m_nCadFlags & kScaleMode2) return 2;
  if (m_nCadFlags & kScaleMode3) return 3;
  if (m_nCadFlags & kScaleModeOther) return 0;
  return (g_PrgMode.m_cOption & 0x08) ? 1 : 0;
}

// --- per record --------------------------------------------------------------

int CCadItem::CheckFit(double* /*size*/, int* /*lines*/) {
  // Clearing these marks first keeps an empty record from inheriting kPlaced from the record
  // before it.
  m_nCadFlags &= ~static_cast<uint32_t>(kNothing | kPlaced);
  // Every record starts from the name as defined: an extension that an
  // earlier record added is not carried on.
  m_strFile = m_strName;
  m_strFound.clear();
  int kind = GetFileType();
  // An item typed EPS whose name has no known extension is still handled as EPS.
  if (kind == kOther && m_strCadType == "EPS") kind = kEps;
  if (HasValue()) {
    m_nCadFlags |= kNothing;
    ResetPos(m_cReset);
    // Without m_cMkDirMode an empty name passes silently; with it, the empty name is reported with
    // kind 1 for EPS and 3 otherwise.
    if (!g_PrgMode.m_cMkDirMode) return 0;
    return FileNotFoundError(kind == kEps ? "EPS" : "DXF", "", 200, kind == kEps ? 1 : 3);
  }
  if (m_nCadFlags & kMix) {
    // A MIX item prefers a DXF file with the same base name; when one exists it switches to DXF
    // and returns before any EPS box read, and otherwise it falls back to EPS.
    if (FindFigureFile(m_strFile, "DXF") == 0) {
      m_strCadType = "DXF";
      const std::size_t dot = m_strFile.rfind('.');
      m_strFile = (dot == std::string::npos ? m_strFile : m_strFile.substr(0, dot)) + ".DXF";
      return 0;
    }
    m_strCadType = "EPS";
    const std::size_t dot = m_strFile.rfind('.');
    m_strFile = (dot == std::string::npos ? m_strFile : m_strFile.substr(0, dot)) + ".EPS";
    kind = kEps;
  }
  if (FindFigureFile(m_strFile, nullptr) == 0) {
    if (kind == kEps) {
      // Mode 1 reads only the box; m_bBoxRead is reset so that kPlaced reflects whether this file
      // gave a bounding box.
      CDblPoint size = m_DefRect.size;
      CDblPoint pos = m_CurRect.pos;
      m_bBoxRead = false;
      EpsFile(&size, &pos, 1);
      if (m_bBoxRead) m_nCadFlags |= kPlaced;
    }
    return 0;
  }
  m_nCadFlags |= kNothing;
  // kNothing makes OutputItem skip this item; the error kind is 3 for MIX items and 1 otherwise.
  return FileNotFoundError(AnsiText("画像").c_str(), SearchedPath().c_str(), 200,
                           (m_nCadFlags & kMix) ? 3 : 1);
}

int CCadItem::OutputItem() {
  // Records that the fit marked as empty or missing write nothing and report no error.
  if (m_nCadFlags & kNothing) return 0;
  int kind = GetFileType();
  if (kind == kOther && m_strCadType == "EPS") kind = kEps;
  m_nCadFlags |= kPlaced;
  // The file was found by the fit; an output without a fit looks again.
  if (m_strFound.empty() && FindFigureFile(m_strFile, nullptr) != 0) {
    const bool dxf = m_strCadType == "DXF";
    const int e = NotFound(dxf ? "DXF" : "EPS", dxf ? 3 : 1);
    return e < 0 ? e : 0;
  }
  CDblPoint size = m_DefRect.size;
  // kFixedPos uses the defined position and ignores where the layout moved the box.
  CDblPoint pos = (m_nCadFlags & kFixedPos) ? m_DefRect.pos : m_CurRect.pos;
  const int page = g_OutFile.GetRecPage();
  // For example, on page 2, with four OFFSET values and m_Ofs2 of (5,0), x moves by 5.
  if ((m_nOfsKind & 1) && page % 2 == 0) {
    pos.x += m_Ofs2.x;
    pos.y += m_Ofs2.y;
  } else {
    pos.x += m_Ofs1.x;
    pos.y += m_Ofs1.y;
  }
  // Moves the aligned point to the lower-left corner: the first align char (T or M) moves y down,
  // and the second (R or C) moves x left; for example 'T' with a height of 20 lowers y by 20.
  auto toLowerLeft = [&]() {
    if (m_cAlign[0] == 'T') pos.y -= size.y;
    else if (m_cAlign[0] == 'M') pos.y -= size.y / 2;
    if (m_cAlign[1] == 'R') pos.x -= size.x;
    else if (m_cAlign[1] == 'C') pos.x -= size.x / 2;
  };
  int r = 0;
  if (m_strCadType == "DXF") {
    toLowerLeft();
    r = DxfFile(size, pos);
  } else if (kind == kEps) {
    r = EpsFile(&size, &pos, 0);
    // A MIX item that fell back to EPS also gets a rectangle drawn around its box.
    if (r >= 0 && (m_nCadFlags & kMix))
      r = g_OutFile.WritePlRect(pos.x, pos.y, pos.x + size.x, pos.y + size.y, nullptr, 2);
  } else {
    char base[3] = {'B', 'L', 0};
    // With no defined size the image keeps its own size, so the align chars go to the writer as
    // its base instead of moving pos.
    if (size.x == 0.0 && size.y == 0.0) {
      base[0] = m_cAlign[0] ? m_cAlign[0] : 'B';
      base[1] = m_cAlign[1] ? m_cAlign[1] : 'L';
    } else {
      toLowerLeft();
    }
    r = g_OutFile.WriteI(pos.x, pos.y, FoundPathText().c_str(), GetExt().c_str(), size.x, size.y,
                         base, (m_nCadFlags & kReadIn) ? 2 : 1, 1.0, 1.0, GetNamePtr());
  }
  // Positive writer results become 0, and only negative errors are passed up.
  return r < 0 ? r : 0;
}
