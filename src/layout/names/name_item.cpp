/*
 * Implements the name item's definition slots and the per-record building of a name. SetAttr reads
 * the attributes, and SetDefPtr finds the given-name, second given-name and ruby items by name
 * among the pattern's entries; in the layout mode it supplies default ruby names. ComposeName runs
 * per record: it reads surname and given name, takes out ruby markup, counts characters and picks
 * a path. The paths are empty, single-byte, one part, jidori (type 50 or more), or ComposeByType.
 * The composed text becomes this item's value, and most paths then empty the given-name item.
 * m_nFlags carries the layout's result into GetNameFlag and HasFixedLen.
 */
#include "layout/names/name_item.h"

#include <cstring>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "layout/names/name_layouts.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/text/cdb_txt_style.h"
#include "neworder/chg_info.h"
#include "util/char_util.h"
#include "util/number_util.h"

namespace {

constexpr std::string_view kIdeoSpace = "\xE3\x80\x80";  // U+3000
constexpr std::string_view kNameSpace = "\xEF\xBC\xBE";  // ＾, a space of the name itself

// Spaces inside a name part become "＾", so that they are not taken for the
// spaces the layouts add.
std::string MarkOwnSpaces(std::string_view part) {
  std::string out;
  out.reserve(part.size());
  for (size_t i = 0; i < part.size();) {
    if (part.compare(i, kIdeoSpace.size(), kIdeoSpace) == 0) {
      out += kNameSpace;
      i += kIdeoSpace.size();
    } else {
      out += part[i++];
    }
  }
  return out;
}

CdbDefBase* FindItem(CatItemList* items, const std::string& name) {
  // An empty name finds nothing, so an unset NEXTNAME ends SetDefPtr with a missing-item report.
  if (!items || name.empty()) return nullptr;
  CatItemList* e = items->FindDbName(name.c_str(), CatItemList::kSearchBoth);
  return e ? e->GetItem() : nullptr;
}

bool LaidOutByTable(int type) {
  // ComposeByType also sends type 4 to LayoutNameByType; these five are the other types it lays
  // out that way.
  return type == 1 || type == 2 || type == 7 || type == 8 || type == 9;
}

}  // namespace

CNameItem::CNameItem() : CStdItem(kKindStdItem) {}

int CNameItem::GetNameFlag() {
  if (m_nFlags & kNameSingleByte) return 0;
  // Packs the flags, bit 0x8000 and the type from bit 16 up. Example: type 2 with flags 1 gives
  // 0x28001. A single-byte name gives 0.
  return m_nFlags | 0x8000 | (static_cast<int>(m_nType) << 16);
}

CdbDefBase* CNameItem::Clone() { return CopyTo(new CNameItem); }

CdbDefBase* CNameItem::CopyTo(CdbDefBase* dst) {
  if (auto* d = dynamic_cast<CNameItem*>(dst)) {
    d->m_nType = m_nType;
    d->m_strNext = m_strNext;
    d->m_strNext2 = m_strNext2;
    d->m_strSep = m_strSep;
    d->m_bHasSep = m_bHasSep;
    // Given-name pointers and ruby names are copied only when set, so a destination keeps its own
    // when this item has none.
    if (m_pGiven) d->m_pGiven = m_pGiven;
    if (m_pGiven2) d->m_pGiven2 = m_pGiven2;
    if (!m_strRubyName.empty()) d->m_strRubyName = m_strRubyName;
    if (!m_strRubyName2.empty()) d->m_strRubyName2 = m_strRubyName2;
    d->m_dFixedLen = m_dFixedLen;
  }
  return CStdItem::CopyTo(dst);
}

int CNameItem::SetAttr(CDefParser* p) {
  const char* value = p->Value() ? p->Value() : "";
  switch (p->Code()) {
    case ATR_NTYPE: {
      int type = StrToInt(value);
      // Below 50 in the layout mode, type 3 silently becomes 1. Types 4 to 6 and 10 to 49 are
      // reported and become 1, and 1, 2 and 7 to 9 stay.
      if (g_PrgMode.m_cDqvMode != 0 && type < 50) {
        // The layout mode knows only the table layouts and jidori.
        if (type == 3) {
          type = 1;
        } else if ((type >= 4 && type <= 6) || (type >= 10 && type <= 49)) {
          p->DefError();
          type = 1;
        }
      }
      m_nType = static_cast<int16_t>(type);
      return 0;
    }
    case ATR_NEXTNAME: m_strNext = value; return 0;
    case ATR_NEXTNAME2: m_strNext2 = value; return 0;
    case ATR_NLEN: m_dFixedLen = StrToDbl(value); return 0;
    case ATR_RUBINAME: m_strRubyName = value; return 0;
    case ATR_RUBINAME2: m_strRubyName2 = value; return 0;
    case ATR_SEP:
      m_strSep = value;
      m_bHasSep = true;
      return 0;
    default: return CStdItem::SetAttr(p);
  }
}

int CNameItem::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  if (const int r = CStdItem::SetDefPtr(registry, items); r != 0) return r;
  // Defaults apply only without a RUBINAME. In the fennic mode only an item named d_sei1, d_sei2
  // or d_sei3 gets its matching d_mei item and furi ruby names.
  if (g_PrgMode.m_cDqvMode != 0 && m_strRubyName.empty()) {
    const char* name = GetNamePtr() ? GetNamePtr() : "";
    if (g_PrgMode.m_nFennicMode == 0) {
      m_strRubyName = "d_rub1";
      m_strRubyName2 = "d_rub2";
    } else {
      for (const char* n : {"1", "2", "3"}) {
        if (std::strcmp(name, (std::string("d_sei") + n).c_str()) != 0) continue;
        m_strNext = std::string("d_mei") + n;
        m_strRubyName = std::string("d_sei") + n + "furi";
        m_strRubyName2 = std::string("d_mei") + n + "furi";
      }
    }
  }
  // Ruby items are optional: one not found stays null with no report, unlike the given-name items.
  m_pSurRuby = dynamic_cast<CStdItem*>(FindItem(items, m_strRubyName));
  m_pGivRuby = dynamic_cast<CStdItem*>(FindItem(items, m_strRubyName2));
  // A given-name item that the pattern does not hold is reported by the
  // name it was given (or NULL), and ends the resolution.
  const char* own = GetNamePtr() ? GetNamePtr() : "";
  auto missing = [own](const char* what, const std::string& name) {
    return PointerSetError(own, AnsiText(what).c_str(), name.empty() ? "NULL" : name.c_str());
  };
  // Type 10 lays out the surname alone and needs no given-name item. Types 3 and 5 also need
  // NEXTNAME2.
  if (m_nType != 10) {
    m_pGiven = FindItem(items, m_strNext);
    if (!m_pGiven) return missing("NEXTNAME名", m_strNext);
    if (m_nType == 3 || m_nType == 5) {
      m_pGiven2 = FindItem(items, m_strNext2);
      if (!m_pGiven2) return missing("NEXTNAME2名", m_strNext2);
    }
  }
  CDblPoint size;
  GetBaseSize(&size);
  const double along = IsTate() ? size.y : size.x;
  // A base size along the writing direction overrides NLEN. Example: vertical, size (5, 40), gives
  // a fixed length of 40.
  if (along != 0.0) m_dFixedLen = along;
  return 0;
}

void CNameItem::ResetState(int keep) {
  // With keep 0 the single-byte mark goes, so GetNameFlag and HasFixedLen return to the layout's
  // values.
  if (keep == 0) m_nFlags &= ~kNameSingleByte;
  CStdItem::ResetState(keep);
}

int CNameItem::HasFixedLen() {
  if (m_nFlags & kNameSingleByte) return 0;
  if (m_dFixedLen != 0.0) return 1;
  return CStdItem::HasFixedLen();
}

double CNameItem::GetFixedLen() {
  return m_dFixedLen != 0.0 ? m_dFixedLen : CStdItem::GetFixedLen();
}

bool CNameItem::GetNameLength(double* out) {
  *out = m_dExtent;
  return true;
}

void CNameItem::ApplyItemChg(int kind, const double* value, const char* text) {
  if (kind == kChgAddRubi) {
    SetRubyNames(text ? text : "");
    return;
  }
  CStdItem::ApplyItemChg(kind, value, text);
}

void CNameItem::GetNameSpacing(double* len, int* total, int* surCount,
                               const std::vector<CDblPoint>** positions) const {
  *len = m_dFixedLen;
  *total = m_nSurCount + m_nGivCount;
  *surCount = m_nSurCount;
  *positions = &m_Points;
}

void CNameItem::SetRubyNames(std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(pos, end - pos);
    // end + 1 steps over one CR or LF. The empty line between CR and LF has no '=' and is skipped.
    pos = end + 1;
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = line.substr(0, eq);
    if (key == "RUBINAME")
      m_strRubyName.assign(line.substr(eq + 1));
    else if (key == "RUBINAME2")
      m_strRubyName2.assign(line.substr(eq + 1));
  }
}

// --- composition --------------------------------------------------------------------------

void CNameItem::HideRubyItems() {
  if (m_pSurRuby) m_pSurRuby->SetBoxFlag(1);
  if (m_pGivRuby) m_pGivRuby->SetBoxFlag(1);
}

void CNameItem::EmptyGiven(bool mark) {
  if (!m_pGiven) return;
  m_pGiven->PutValue("");
  if (mark) {
    if (auto* given = dynamic_cast<CStdItem*>(m_pGiven)) given->SetNameSet();
  }
}

void CNameItem::ComposeName() {
  // ParseRubyMarkup appends, so the previous record's ruby and positions must go first.
  m_Ruby.clear();
  m_nRubyMode = kRubyNone;
  m_Points.clear();
  std::string sur = MarkOwnSpaces(GetValueText());
  // Markup is always taken out of the text; its ruby is kept only when a ruby item exists.
  ParseRubyMarkup(sur, m_pSurRuby != nullptr);
  std::string giv;
  if (m_pGiven) {
    std::string value;
    m_pGiven->GetValue(value);
    giv = MarkOwnSpaces(value);
    ParseRubyMarkup(giv, m_pGivRuby != nullptr);
  }
  ReadRubyItems();
  if (m_nRubyMode != kRubyNone && m_pSurRuby) {
    CDblPoint size;
    m_pSurRuby->GetBaseSize(&size);
    const bool tate = IsTate() != 0;
    // A ruby item with no size across the writing direction takes its style's current size.
    if ((tate ? size.x : size.y) == 0.0 && m_pSurRuby->GetStyle())
      m_pSurRuby->SetSizeVal(m_pSurRuby->GetStyle()->GetCurSize(), tate ? 1 : 0);
  }
  m_nSurCount = CountChars(sur);
  m_nGivCount = CountChars(giv);

  const int type = m_nType;
  m_bOnePart = false;
  // Types 3, 4, 5, 10 and 11 skip the empty, single-byte and one-part checks and go straight to
  // their layout.
  const bool guarded = type != 3 && type != 4 && type != 5 && type != 10 && type != 11;
  if (guarded) {
    if (m_nSurCount == 0 && m_nGivCount == 0) {
      // Both parts empty: both values become empty and the ruby items are hidden.
      PutValue("");
      if (m_pGiven) m_pGiven->PutValue("");
      HideRubyItems();
      return;
    }
    if (!IsAllMbStr(sur) || !IsAllMbStr(giv)) {
      // Any single-byte character keeps the parts as they stand. The mark makes GetNameFlag and
      // HasFixedLen give 0 until ResetState clears it.
      m_nFlags |= kNameSingleByte;
      PutValue(sur.c_str());
      if (m_pGiven) m_pGiven->PutValue(giv.c_str());
      HideRubyItems();
      return;
    }
    if (m_nSurCount == 0 || m_nGivCount == 0) {
      // A name of one part has nothing for the layouts of two to space
      // apart: the part that is there is laid out alone, in the name's
      // box, with its ruby.
      const bool surname = m_nSurCount != 0;
      std::string out;
      // Assigning m_nFlags replaces any earlier mark with the layout's flags.
      m_nFlags = LayoutOnePart(out, surname ? sur : giv, surname ? m_nSurCount : m_nGivCount);
      m_bOnePart = true;
      PutValue(out.c_str());
      EmptyGiven(true);
      return;
    }
  }
  if (type >= 50) {
    std::string out;
    LayoutNameByType(type, out, NameParts{sur, giv, m_nSurCount, m_nGivCount});
    // Jidori keeps kNameLaidOut rather than a layout's return.
    m_nFlags = kNameLaidOut;
    PutValue(out.c_str());
    EmptyGiven(true);
    return;
  }
  ComposeByType(sur, giv);
}

void CNameItem::ComposeByType(const std::string& sur, const std::string& giv) {
  const int type = m_nType;
  const NameParts name{sur, giv, m_nSurCount, m_nGivCount};
  std::string out;
  if (LaidOutByTable(type) || type == 4) {
    m_nFlags = LayoutNameByType(type, out, name);
    EmptyGiven(true);
  } else if (type == 3 || type == 5) {
    m_nFlags = type == 3 ? LayoutType1(out, name, 2) : LayoutType4(out, name);
    EmptyGiven(true);
    // Type 3 with one surname and one given-name character puts an ideographic space before the
    // second name.
    AppendSecondName(out, type == 3 && m_nSurCount == 1 && m_nGivCount == 1);
  } else if (type == 10 || type == 11) {
    m_nFlags = LayoutOnePart(out, sur, m_nSurCount);
    if (type == 11) {
      if (m_nGivCount != 0) {
        std::string second;
        LayoutOnePart(second, giv, m_nGivCount);
        // The separator goes only between two non-empty parts.
        if (m_bHasSep && !out.empty() && !second.empty()) out += m_strSep;
        out += second;
      }
      if (m_pGiven) m_pGiven->PutValue("");
    }
  } else {
    // Types without a layout keep the value as it stands.
    m_nFlags = kNameLaidOut;
    // The given-name item keeps its value too.
    return;
  }
  PutValue(out.c_str());
}

void CNameItem::AppendSecondName(std::string& value, bool spaceForShort) {
  if (!m_pGiven2) return;
  std::string part;
  m_pGiven2->GetValue(part);
  std::string second;
  LayoutOnePart(second, part, CountChars(part));
  // The space comes first, then the separator, then the second name. Emptying NEXTNAME2 keeps it
  // from printing again in its own box.
  if (spaceForShort) value += kIdeoSpace;
  if (m_bHasSep) value += m_strSep;
  value += second;
  m_pGiven2->PutValue("");
}

int CNameItem::CountChars(std::string_view part) { return CountMbChars(part); }
