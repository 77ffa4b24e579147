/*
 * Text item of a layout: it stores the definition lines of an item, resolves its style and its
 * references to other items, converts each record's value, and answers the line composer's
 * questions about the text. SetAttr first gives each line to m_records, which holds the
 * continuation, definition-switch and special-style data. Lines m_records does not take are stored
 * here or passed to CdbTextArea. Changes from the host come in through ApplyItemChg. They are
 * queued while a STYLEREF style is still to be taken, and SetDefPtr replays them on the item's
 * copy of that style. For each record, SetValue converts the value. ChkNextDef, SetSpecStyle and
 * ApplyAttrItems then act on it, and ResetState clears the per-record state.
 */
#include "layout/text/std_item.h"

#include <algorithm>
#include <cstring>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "control/run_state.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "geometry/db_relation.h"
#include "layout/area/multi_column.h"
#include "layout/items/block_item.h"
#include "layout/pattern/cat_item_list.h"
#include "layout/rules/cdb_keisen.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/gaiji_table.h"
#include "layout/text/line_composer.h"
#include "layout/text/next_def.h"
#include "layout/text/specific_style.h"
#include "neworder/chg_info.h"
#include "recdata/vallist.h"
#include "util/cat_ptr_list.h"
#include "util/char_util.h"
#include "util/number_util.h"
#include "util/string_util.h"

namespace {

// A pair of marks given by a definition (LFCHAR, NOTBREAK, RIGHTALIGN,
// CTRLCHAR): two single-byte characters or one multi-byte character, kept
// whole so that they compare as characters.
std::string MarkPair(std::string_view value) {
  if (value.empty()) return {};
  // A first character of two or more bytes makes the whole pair, as in a single multi-byte
  // character; otherwise up to two bytes are kept, so "<>x" gives "<>" and "*" gives "*".
  const size_t first = MbCharLen(value, 0);
  if (first >= 2) return std::string(value.substr(0, first));
  return std::string(value.substr(0, std::min<size_t>(2, value.size())));
}

// A missing token becomes an empty string, so callers can read its first character or pass it on
// without a null check.
const char* Tok(CDefParser* p, int i) {
  const char* t = p->Tok(i);
  return t ? t : "";
}

}  // namespace

CStdItem::CStdItem() : CdbTextArea(kKindStdItem) {}
CStdItem::CStdItem(int32_t kind) : CdbTextArea(kind) {}
CStdItem::~CStdItem() = default;

// 1 only when continuation attributes exist and they have any of the given kind bits.
int CStdItem::ContKind(int bits) const {
  const CContAtr* c = m_records.GetContAtr();
  return c && c->HasKind(bits) ? 1 : 0;
}

// The total goes through SetValue, so it gets the same code change, null text and substitution as
// a record value.
void CStdItem::SetTotalValue() { SetValue(m_records.GetTotal().c_str()); }

int CStdItem::IsInGroupBlock() {
  CdbDefBase* parent = GetParentUnchecked();
  return parent && parent->IsBlockItem() && parent->IsInGroupBlock() ? 1 : 0;
}

// --- definition ------------------------------------------------------------------------------

int CStdItem::SetAttr(CDefParser* p) {
  const int code = p->Code();
  if (code == ATR_RELITEM && !m_records.GetContAtr()) {
    // A related item needs continuation attributes to belong to.
    DefineError(p->FileName().c_str(), p->LineNo(), ATR_RELITEM, LogText(p->Value() ? p->Value() : "").c_str());
    // The line is reported and dropped, and 0 lets parsing go on with the next line.
    return 0;
  }
  // m_records gets the first chance at each line; when it takes one, the item flags it has
  // gathered are merged into m_nFlags.
  if (m_records.SetAttr(p)) {
    m_nFlags |= m_records.ItemFlags();
    return 0;
  }
  const std::string value = p->Value() ? p->Value() : "";
  switch (code) {
    case ATR_TEXTPOS:
      // The first character is read for vertical text (M, T, B) and the second for horizontal text
      // (C, R, L); a one-character value leaves the second one as it was.
      if (!value.empty()) m_cTextPos[0] = value[0];
      if (value.size() > 1) m_cTextPos[1] = value[1];
      return 0;
    case ATR_STYLEREF: m_strStyleRef = value; return 0;
    case ATR_COLORREF:
    case ATR_COLOR:
      // emplace discards any earlier color, so the last COLOR or COLORREF line wins.
      m_pColor.emplace();
      m_pColor->ReadColor(value.c_str());
      return 0;
    case ATR_BASELINE:
    case ATR_BASELINEE:
    case ATR_BASELINEN:
      if (!m_pStyle) {
        m_pStyle = std::make_unique<CdbTxtStyle>();
        m_bOwnStyle = true;
      }
      // A plain BASELINE reaches the style under the ATR_PITCHMODE code; the E and N forms are
      // passed under their own codes.
      m_pStyle->SetBaseShift(code == ATR_BASELINE ? ATR_PITCHMODE : code, value.c_str());
      return 0;
    case ATR_NULLSTR:
      m_nFlags |= kNullStr;
      m_pNullStr = value;
      return 0;
    case CMD_KEISEN:
    case CMD_KAKOMIKEI:
      // The first KEISEN or KAKOMIKEI makes the rule object for this item, and later ones append
      // to it; either way the new object receives the lines of the block.
      if (!m_pKeisen) {
        m_pKeisen = std::make_unique<CdbKeisen>(code, this);
        p->PushObj(m_pKeisen.get());
      } else {
        p->PushObj(m_pKeisen->AppendNew(code));
      }
      return 0;
    case CMD_STYLEDEF:
      if (!m_pStyle) {
        m_pStyle = std::make_unique<CdbTxtStyle>();
        m_bOwnStyle = true;
      }
      p->PushObj(m_pStyle.get());
      return 0;
    // Pushing the item itself sends the AREAREF block's lines back through this SetAttr.
    case CMD_AREAREF: p->PushObj(this); return 0;
    case CMD_DATA: return 0;
    case ATR_LFCHAR: m_strLFChar = MarkPair(value); return 0;
    case ATR_TUME:
      // Each recognized value adds its own bit, so repeated TUME lines accumulate; other values
      // are ignored.
      if (value == "OFF")
        m_nFlags |= kTumeOff;
      else if (value == "ON" || value == "T")
        m_nFlags |= kTumeT;
      else if (value == "K")
        m_nFlags |= kTumeK;
      return 0;
    case ATR_SUBSTLIST:
      // SUBSTLIST and FUNCCOND share one list, which SetValue and ChkFuncCond both search.
      if (!m_pSubstList) m_pSubstList = std::make_unique<CCondList>();
      m_pSubstList->AddVal(Tok(p, 0), Tok(p, 1));
      return 0;
    case ATR_TOPPOS:
      if (!value.empty() && value[0] == 'P') m_nFlags |= kTopPosP;
      return 0;
    case ATR_ALIGN:
      if (!value.empty() && value[0] == 'X') m_nFlags |= kAlignX;
      if (!value.empty() && value[0] == 'Y') m_nFlags |= kAlignY;
      return 0;
    case ATR_NOTBREAK: m_strNotBreak = MarkPair(value); return 0;
    case ATR_NOTBREAK2:
      m_strNotBreak = MarkPair(value);
      m_nFlags2 |= kNotBreak2;
      return 0;
    case ATR_ATTRITEM:
      // Only the key and the item name are stored here; SetDefPtr finds the item later.
      m_AttrItems.push_back({CatAttrList::KeyCode(Tok(p, 0)), Tok(p, 1), nullptr});
      return 0;
    case ATR_FUNCCOND:
      if (!m_pSubstList) m_pSubstList = std::make_unique<CCondList>();
      m_pSubstList->AddCond(Tok(p, 1), Tok(p, 2), StrToInt(Tok(p, 0)));
      return 0;
    case ATR_DICT:
      if (StrToInt(value) != 0) m_nFlags |= kDict;
      return 0;
    case ATR_HENKEI:
      if (StrToInt(value) != 0) m_nFlags |= kHenkei;
      return 0;
    case ATR_CODECHG:
      // Up to four tokens, one per bit position: a 1 in token i sets bit i and a 2 sets bit 8+i,
      // so "1,0,2" gives 0x401 for ChgZenHan in SetValue.
      for (int i = 0; i < 4 && i < p->TokCount(); ++i) {
        const int v = StrToInt(Tok(p, i));
        if (v == 1) m_nCodeChg |= 1 << i;
        if (v == 2) m_nCodeChg |= 1 << (8 + i);
      }
      return 0;
    case ATR_DISABLEITEM: m_strDisableItem = value; return 0;
    case ATR_BACKWORDOVERLAP: {
      // With no tokens, Tok gives "", so c is 0 and no direction bit is set.
      const char c = Tok(p, 0)[0];
      if (c == 'D') m_nOverlapDir |= kOverlapD;
      if (c == 'L') m_nOverlapDir |= kOverlapL;
      if (c == 'R') m_nOverlapDir |= kOverlapR;
      if (c == 'U') m_nOverlapDir |= kOverlapU;
      m_dOverlapLen = p->TokCount() > 1 ? StrToDbl(Tok(p, 1)) : 0.0;
      return 0;
    }
    case ATR_ILLEGAL1: m_pIllegal1 = Illegal1{StrToDbl(value), 0}; return 0;
    case ATR_CTRLCHAR: {
      // CTRLCHAR needs two characters, each measured by MbCharLen: "<>" gives "<" and ">". With
      // fewer, the line is reported and the earlier marks stay.
      const std::string first = value.empty() ? std::string() : value.substr(0, MbCharLen(value, 0));
      const std::string second =
          first.size() < value.size() ? value.substr(first.size(), MbCharLen(value, first.size()))
                                      : std::string();
      if (first.empty() || second.empty()) {
        DefineError(p->FileName().c_str(), p->LineNo(), ATR_CTRLCHAR, LogText(value).c_str());
        return 0;
      }
      m_strCtrl1 = first;
      m_strCtrl2 = second;
      return 0;
    }
    case ATR_RIGHTALIGN: m_strRightAlign = MarkPair(value); return 0;
    case ATR_RIGHTALIGNMODE: {
      const char c = value.empty() ? 0 : value[0];
      // Upper and lower case are read alike; an empty or other value gives mode 0.
      m_nRightAlignMode = (c == 'C' || c == 'M' || c == 'c' || c == 'm')   ? 2
                          : (c == 'L' || c == 'T' || c == 'l' || c == 't') ? 1
                                                                           : 0;
      return 0;
    }
    case ATR_NULLMODE: {
      // Only modes 1 and 2 set a flag; any other number leaves the flags unchanged.
      const int mode = StrToInt(value);
      if (mode == 1) m_nFlags |= kSwitchOnBlank;
      if (mode == 2) m_nFlags |= kSwitchByValue;
      return 0;
    }
    case ATR_NULLKEI:
      if (!value.empty()) m_nFlags |= kNullKei;
      return 0;
    case ATR_TRELVAKEI:
      if (value == "TGL") m_nFlags |= kTrelvaToggle;
      if (value == "ON") m_nFlags |= kTrelvaOn;
      return 0;
    case ATR_NULLRESETPOS:
      // Two tokens give one value per axis, so "0,2" sets 0 and 2 and raises the flag. A single
      // non-zero token sets both axes, and all zeros set nothing.
      if (p->TokCount() >= 2) {
        m_cNullResetPos[0] = static_cast<char>(StrToInt(Tok(p, 0)));
        m_cNullResetPos[1] = static_cast<char>(StrToInt(Tok(p, 1)));
        if (m_cNullResetPos[0] || m_cNullResetPos[1]) m_nFlags |= kNullResetPos;
      } else {
        const int v = StrToInt(Tok(p, 0));
        if (v != 0) {
          m_cNullResetPos[0] = m_cNullResetPos[1] = static_cast<char>(v);
          m_nFlags |= kNullResetPos;
        }
      }
      return 0;
    // Lines not handled here go to the base area class.
    default: return CdbTextArea::SetAttr(p);
  }
}

int CStdItem::SetDefPtr(CatDefTemp* registry, CatItemList* items) {
  // The registry is searched whenever STYLEREF is set or there is no inline style; if nothing of
  // the style kind is found, the item's definition is refused.
  if (!m_strStyleRef.empty() || !m_pStyle) {
    auto* found = registry ? registry->SearchDefPtr(kKindTxtStyle, m_strStyleRef.c_str()) : nullptr;
    auto* style = dynamic_cast<CdbTxtStyle*>(found);
    if (!style) {
      return PointerSetError(GetNamePtr(), AnsiText("スタイル名").c_str(), m_strStyleRef.c_str());
    }
    // The first item to take a style is handed the definition's own object,
    // which every later taker copies: it is kept as it was handed, and the
    // item works on a copy of its own, which the host's changes and the
    // reductions change.
    m_pStyleTaken.reset(style);
    m_pStyle.reset(static_cast<CdbTxtStyle*>(style->Clone()));
    m_bOwnStyle = false;
    // Changes the host sent before the style existed are replayed now onto the item's copy, in the
    // order they arrived.
    for (const StyleChg& c : m_StyleChgs) ApplyStyleChg(c.kind, &c.value, c.text.c_str());
  } else if (m_bOwnStyle && m_pStyle->GetColor() && !m_pColor) {
    m_pColor = *m_pStyle->GetColor();
  }
  if (SetRefPtr(items) != 0) return -1;
  // A missing related item leaves the item without them (not reported).
  if (IsLastItem() || IsTotalItem()) SetPrevRef(items);
  // Continuation and switch data are resolved against the item's parent, and their first error is
  // returned.
  const int r = m_records.SetDefPtr(registry, items, GetParentUnchecked());
  if (r != 0) return r;
  for (AttrItem& a : m_AttrItems) {
    CatItemList* e = items ? items->FindDbName(a.itemName.c_str(), CatItemList::kSearchBoth)
                           : nullptr;
    // A record field the pattern does not place is read through a
    // placeholder entry of its own.
    if (!e && items) e = items->AddDummy(a.itemName.c_str());
    a.item = e ? e->GetItem() : nullptr;
  }
  // DISABLEITEM is resolved last, so an error above returns before it is looked at.
  if (m_strDisableItem.empty()) return 0;
  CatItemList* e =
      items ? items->FindDbName(m_strDisableItem.c_str(), CatItemList::kSearchBoth) : nullptr;
  m_pDisableItem = e ? e->GetItem() : nullptr;
  if (!m_pDisableItem)
    return PointerSetError(GetNamePtr(), AnsiText("参照項目名").c_str(), m_strDisableItem.c_str());
  return 0;
}

// The clone's kind is this item's kind without kKindTaken.
CdbDefBase* CStdItem::Clone() { return CopyTo(new CStdItem(GetKind() & ~kKindTaken)); }

CdbDefBase* CStdItem::CopyTo(CdbDefBase* dst) {
  // Fields are copied only into another CStdItem; the base class part is copied for any dst.
  auto* d = dynamic_cast<CStdItem*>(dst);
  if (d && d != this) {
    d->m_strStyleRef = m_strStyleRef;
    d->m_cTextPos[0] = m_cTextPos[0];
    d->m_cTextPos[1] = m_cTextPos[1];
    d->m_nCodeChg = m_nCodeChg;
    d->m_nFlags = m_nFlags;
    d->m_nFlags2 = m_nFlags2;
    d->m_cNullResetPos[0] = m_cNullResetPos[0];
    d->m_cNullResetPos[1] = m_cNullResetPos[1];
    d->m_strDisableItem = m_strDisableItem;
    d->m_pColor = m_pColor;
    // The rule set is cloned for the copy, so its rules belong to d.
    d->m_pKeisen.reset(m_pKeisen ? m_pKeisen->CloneFor(d) : nullptr);
    d->m_pNullStr = m_pNullStr;
    d->m_pSubstList.reset(m_pSubstList ? static_cast<CCondList*>(m_pSubstList->Clone()) : nullptr);
    d->m_strLFChar = m_strLFChar;
    d->m_strNotBreak = m_strNotBreak;
    d->m_strRightAlign = m_strRightAlign;
    d->m_nRightAlignMode = m_nRightAlignMode;
    m_records.CopyTo(d->m_records);
    d->m_AttrItems = m_AttrItems;
    // The copy's attribute items must be found again by its own SetDefPtr, so their pointers start
    // out null.
    for (AttrItem& a : d->m_AttrItems) a.item = nullptr;
    // The disable item pointer is shared, not resolved again.
    d->m_pDisableItem = m_pDisableItem;
    d->m_nOverlapDir = m_nOverlapDir;
    d->m_dOverlapLen = m_dOverlapLen;
    d->m_pIllegal1 = m_pIllegal1;
    // An inline style and the inline-style marks go with the copy: without
    // them a second reference fails its resolve or prints the commands.
    if (m_bOwnStyle && m_pStyle) {
      auto* style = new CdbTxtStyle;
      m_pStyle->CopyTo(style);
      d->m_pStyle.reset(style);
      d->m_bOwnStyle = true;
    }
    d->m_strCtrl1 = m_strCtrl1;
    d->m_strCtrl2 = m_strCtrl2;
  }
  return CdbTextArea::CopyTo(dst);
}

// --- values ----------------------------------------------------------------------------------

int CStdItem::SetValue(const char* value) {
  std::string text = value ? value : "";
  if (m_nCodeChg != 0 && !text.empty()) text = ChgZenHan(text, static_cast<unsigned>(m_nCodeChg));
  // The null text is used when the value, after the code change, is empty and NULLSTR was given.
  if ((m_nFlags & kNullStr) && m_pNullStr && text.empty()) {
    // A last item whose related item is blank, or shows its own null text, shows nothing, so the
    // null text is not repeated after it.
    if (IsLastItem()) {
      const CContAtr* cont = m_records.GetContAtr();
      CdbDefBase* related = cont ? cont->GetFirstRelatedItem() : nullptr;
      if (related) {
        std::string relValue;
        related->GetValue(relValue);
        auto* relItem = dynamic_cast<CStdItem*>(related);
        const std::string* relNull = relItem ? relItem->GetNullStr() : nullptr;
        if (relValue.empty() || (relNull && relValue == *relNull)) {
          m_strValue.clear();
          return 0;
        }
      }
    }
    m_strValue = *m_pNullStr;
    return 0;
  }
  if (m_pSubstList) {
    // A substitution list takes precedence; the dictionary replaces text only while
    // g_nValListState is 1 and DICT was set.
    if (const std::string* found = m_pSubstList->SearchSubst(text)) text = *found;
  } else if (g_nValListState == 1 && (m_nFlags & kDict)) {
    g_ValList.ReplaceAll(text);
  }
  m_strValue = std::move(text);
  return 0;
}

int CStdItem::PutValue(const char* value) {
  // The value is stored as given, without the code change, null text or substitution.
  m_strValue = value ? value : "";
  return 0;
}

int CStdItem::IsTate() { return m_pStyle && m_pStyle->GetDir() == 'T' ? 1 : 0; }

// 1 when the stored value is blank as IsBlankStr judges it, else 0.
int CStdItem::HasValue() { return IsBlankStr(m_strValue) ? 1 : 0; }

int CStdItem::GetValueInt() { return StrToInt(m_strValue); }

int CStdItem::ChkResetPos(int bY) {
  // Acts only with NULLRESETPOS and a blank value. A relation without a reference name answers 1;
  // otherwise the referenced item is asked in turn.
  if (!(m_nFlags & kNullResetPos) || !HasValue()) return 0;
  CdbRelation* rel = RelationOf(bY);
  if (!rel) return 0;
  CdbDefBase* target = GetRefTarget(bY);
  const char* ref = rel->GetRefNamePtr();
  if (!ref || !*ref) return 1;
  return target ? target->ChkResetPos(bY) : 0;
}

int CStdItem::ChkNullReset(int result) {
  // Only result 20 is acted on: the position is reset when NULLRESETPOS was given, and 10 is
  // returned instead; any other result passes through unchanged.
  if (result != 20) return result;
  if (m_nFlags & kNullResetPos) ResetPos(m_cNullResetPos);
  return 10;
}

int CStdItem::ChkNextDef() {
  // The flag is cleared first so that a switch from the previous record does not carry over when
  // this one does not switch.
  m_nFlags &= ~kNextDefOn;
  if (!m_records.GetNextDef()) return 0;
  if (m_records.ChkNextDef(m_strValue, m_nFlags) == 0) return 0;
  m_nFlags |= kNextDefOn;
  return 1;
}

CdbDefBase* CStdItem::GetNextDefTarget() {
  return (m_nFlags & kNextDefOn) ? m_records.GetNextDefItem() : nullptr;
}

int CStdItem::ReduceSize() {
  // ChkNextDef is judged again on each call; while a switch stands in, the switched item is
  // reduced instead of this item's style.
  if (ChkNextDef()) return m_records.ReduceSwitched();
  return m_pStyle ? m_pStyle->ReduceSize() : -1;
}

void CStdItem::ResetState(int keep) {
  // Only keep 0 clears the overlap, the reductions and the switches; the base class is reset for
  // every value.
  if (keep == 0) {
    if (m_nOverlapDir != 0) {
      m_nOverlapDir &= ~kOverlapDone;
      // The axis the overlap shrinks is free again; one sized "[a|FREE]" or
      // "[a|b]" is free already and keeps its least size.
      auto freeAgain = [this](int bX) {
        const int mode = bX ? m_cFreeX : m_cFreeY;
        if (mode != kSizeMinFree && mode != kSizeMinMax) SetFreeSize(bX);
      };
      // Down or up frees the Y size (bX 0), and left or right frees X; when both kinds are set,
      // the vertical one is taken.
      if (m_nOverlapDir & (kOverlapD | kOverlapU))
        freeAgain(0);
      else if (m_nOverlapDir & (kOverlapL | kOverlapR))
        freeAgain(1);
    }
    if (m_pStyle) m_pStyle->ResetReductions();
    m_records.ResetSwitches(keep);
  }
  CdbTextArea::ResetState(keep);
}

void CStdItem::SetFont(const char* font) {
  if (m_pStyle) m_pStyle->SetFont(font);
}
void CStdItem::SetFontJ(const char* font) {
  if (m_pStyle) m_pStyle->SetFontJ(font);
}
void CStdItem::SetColor(const char* text) {
  // Unlike COLOR, an existing color is kept and read over, so only what text gives is changed.
  if (!m_pColor) m_pColor.emplace();
  m_pColor->ReadColor(text);
}
int CStdItem::SetItemInfo(const iteminfo* info) {
  return m_pStyle ? m_pStyle->SetItemInfo(info) : 0;
}
void CStdItem::SetSpecStyle() {
  if (m_records.GetSpecStyle()) m_records.SelectSpecStyle(m_strValue);
}
bool CStdItem::GetComposedSize(CDblPoint* out) {
  // Vertical text has its composed size stored across and along, so the axes are swapped to give x
  // and y.
  if (IsTate())
    out->SetXY(m_ComposedSize.y, m_ComposedSize.x);
  else
    *out = m_ComposedSize;
  return true;
}

void CStdItem::SetFreeExtent(double v, int bX) {
  const int mode = bX ? m_cFreeX : m_cFreeY;
  // A fixed size is never changed, and modes above kSizeFree keep their least size: a minimum of 5
  // raises v 3 to 5.
  if (mode == kSizeFixed) return;
  if (mode > kSizeFree) v = std::max(v, bX ? m_MinSize.x : m_MinSize.y);
  // Both sizes: the items placed against this one in the same record read
  // the current size.
  (bX ? m_DefRect.size.x : m_DefRect.size.y) = v;
  (bX ? m_CurRect.size.x : m_CurRect.size.y) = v;
}

int CStdItem::HasFixedLen() { return m_pStyle && m_pStyle->HasFixedLen() ? 1 : 0; }
double CStdItem::GetFixedLen() { return m_pStyle ? m_pStyle->GetFixedLen() : 0.0; }

// --- what the pattern entry uses -------------------------------------------------------------

bool CStdItem::ChkFuncCond(const char* value, std::string& replacement) {
  // false without a substitution list; an empty string stands in for a null value.
  return m_pSubstList && m_pSubstList->ChkCond(value ? value : "", replacement) != 0;
}

void CStdItem::ApplyAttrItems() {
  // Read for each record: every resolved attribute item's current value is applied, and unresolved
  // ones are skipped.
  for (const AttrItem& a : m_AttrItems) {
    if (!a.item) continue;
    std::string v;
    a.item->GetValue(v);
    switch (a.key) {
      case ATTRKEY_ARRANGEMENT:
        // The first character sets the vertical alignment and the second the horizontal; a shorter
        // value is ignored.
        if (v.size() >= 2) {
          SetVAlign(v[0]);
          SetHAlign(v[1]);
        }
        break;
      case ATTRKEY_FONTJ: SetFontJ(v.c_str()); break;
      case ATTRKEY_FONTE:
        if (m_pStyle) m_pStyle->SetFontE(v.c_str());
        break;
      case ATTRKEY_FONTN:
        if (m_pStyle) m_pStyle->SetFontN(v.c_str());
        break;
      case ATTRKEY_FNT_SIZE:
        if (m_pStyle) {
          // One expression result sets the Japanese, European and numeral sizes alike.
          const double s = CalcExpr(v);
          m_pStyle->SetSizeJ(s);
          m_pStyle->SetSizeE(s);
          m_pStyle->SetSizeN(s);
        }
        break;
      case ATTRKEY_FNT_SIZEJ:
        if (m_pStyle) m_pStyle->SetSizeJ(CalcExpr(v));
        break;
      case ATTRKEY_FNT_SIZEE:
        if (m_pStyle) m_pStyle->SetSizeE(CalcExpr(v));
        break;
      case ATTRKEY_FNT_SIZEN:
        if (m_pStyle) m_pStyle->SetSizeN(CalcExpr(v));
        break;
      case ATTRKEY_FNT_COLOR: SetColor(v.c_str()); break;
      default: break;
    }
  }
}

CdbDefBase* CStdItem::GetLastItemRef() {
  const CContAtr* c = m_records.GetContAtr();
  return c && c->HasKind(CContAtr::kLast) ? c->GetFirstRelatedItem() : nullptr;
}

void CStdItem::SetTrgFlags(int flags) {
  // The low four bits of flags go to bits 28 to 31 of m_nFlags and the next four to bits 2 to 5 of
  // m_nFlags2. For example, 0x35 sets 5 and 3 there, and all other bits are kept.
  m_nFlags = (m_nFlags & 0x0FFFFFFFu) | (static_cast<uint32_t>(flags & 0xF) << 28);
  m_nFlags2 = (m_nFlags2 & ~0x3Cu) | (static_cast<uint32_t>((flags >> 4) & 0xF) << 2);
}

void CStdItem::SetLFChar(const std::string& chars) {
  // Marks given in the item's definition win; this fills them in only when LFCHAR was not given.
  if (m_strLFChar.empty()) m_strLFChar = MarkPair(chars);
}

void CStdItem::SetCtrlChar(const std::string& text) {
  if (!m_strCtrl1.empty() || text.empty()) return;
  const size_t n1 = MbCharLen(text, 0);
  // A text of only one character is ignored, as are marks already given by CTRLCHAR.
  if (n1 >= text.size()) return;
  m_strCtrl1 = text.substr(0, n1);
  m_strCtrl2 = text.substr(n1, MbCharLen(text, n1));
}

bool CStdItem::GetBackOverlap(int* sides, double* gap) {
  // Once kOverlapDone is set, nothing is reported until ResetState clears it; sides is the low
  // four bits of the direction set.
  if (m_nOverlapDir == 0 || (m_nOverlapDir & kOverlapDone)) return false;
  *sides = m_nOverlapDir & 0xF;
  *gap = m_dOverlapLen;
  return true;
}

const char* CStdItem::GetStyleName() {
  // STYLEREF's name comes first, then the inline style's name, else null.
  if (!m_strStyleRef.empty()) return m_strStyleRef.c_str();
  return m_pStyle ? m_pStyle->GetNamePtr() : nullptr;
}

double CStdItem::GetLineLen() { return m_ComposedSize.x; }

void CStdItem::GetStyleInfo(double* charSize, double* rate) {
  if (!m_pStyle) {
    *charSize = *rate = 0.0;
    return;
  }
  *charSize = m_pStyle->GetCurSize();
  const double r = m_pStyle->GetCurRate();
  *rate = m_pStyle->GetHenkeiKind() == 'H' ? -r : r;
}

void CStdItem::SetSingleLine() {
  if (m_pStyle) m_pStyle->SetMaxLines(1);
}

// --- the composer's view ---------------------------------------------------------------------

double CStdItem::IndentFor(int line, double charSize) const {
  return m_records.IndentFor(line, charSize);
}

// There are three cases: a last item continues its related text, an item in a group block follows
// the block's flow, and any other item starts at its common position. Only the block case returns
// 1.
int CStdItem::GetStartOffset(CDblPoint* offset, double charSize, int* lines) {
  offset->SetXY(0.0, 0.0);
  *lines = 0;
  const bool tate = IsTate() != 0;
  if (IsLastItem()) {
    // Where the related item's text ended: along its last line and the
    // far edge of that line across, moved by the offset point; the lines
    // above that one are used.
    const CContAtr* cont = m_records.GetContAtr();
    const CContAtr* theirs = cont ? ContAtrOf(cont->GetFirstRelatedItem()) : nullptr;
    if (theirs) {
      const CDblPoint ofs = cont->GetLastOffset();
      // Example: the related text ends at 30 along and 12 across, and the offset point is (2,1),
      // giving (32,11). Lines is the related line count less one.
      offset->SetXY(theirs->GetEndPos() + ofs.x, theirs->GetEndAcross() - ofs.y);
      *lines = std::max(0, theirs->GetLineCount() - 1);
    }
    return 0;
  }
  if (CBlockItem* block = GroupBlock()) {
    // The text goes on where the block's flow stands.
    CDblPoint at;
    if (block->GetFillPos(&at, tate ? 1 : 0, this) != 0) {
      // The block's position is swapped for vertical text, so x stays along the text.
      offset->SetXY(tate ? at.y : at.x, tate ? at.x : at.y);
      return 1;
    }
  }
  CDblPoint common;
  GetCommonPos(&common, 0, 0);
  // Along the text, the common position plus the first line's indent; across stays 0.
  offset->x = (tate ? common.y : common.x) + IndentFor(1, charSize);
  return 0;
}

double CStdItem::GetContRelatedHigh() const {
  const CContAtr* cont = m_records.GetContAtr();
  const CContAtr* theirs =
      cont && ContKind(CContAtr::kLast) ? ContAtrOf(cont->GetFirstRelatedItem()) : nullptr;
  return theirs ? theirs->GetEndHigh() : 0.0;
}

int CStdItem::GetTumeKind(char dir) const {
  // Only TUME T, and only while the size along the text direction is fixed. Bit 0x8000 of the
  // flags then chooses 'K' over 'T'.
  if (!(m_nFlags & kTumeT)) return 0;
  const bool definedAlong = dir == 'T' ? GetFreeY() == kSizeFixed : GetFreeX() == kSizeFixed;
  if (!definedAlong) return 0;
  return (m_nFlags & 0x8000) ? 'K' : 'T';
}

bool CStdItem::IsContAligned() const {
  if (!m_records.GetContAtr()) return false;
  // Vertical text counts as aligned for M or B, and horizontal text for C or R.
  if (m_pStyle && m_pStyle->GetDir() == 'T') return m_cTextPos[0] == 'M' || m_cTextPos[0] == 'B';
  return m_cTextPos[1] == 'C' || m_cTextPos[1] == 'R';
}

void CStdItem::WidenContItem(double len, int bY) {
  // Down the chain of last items (each visited once: items may name each
  // other).
  std::vector<const CStdItem*> visited;
  for (const CStdItem* item = this; item && item->ContKind(CContAtr::kLast);) {
    if (std::find(visited.begin(), visited.end(), item) != visited.end()) return;
    visited.push_back(item);
    CdbDefBase* related = item->m_records.GetContAtr()->GetFirstRelatedItem();
    CContAtr* theirs = ContAtrOf(related);
    if (!theirs) return;
    // Each related item down the chain is joined by the same len on axis bY.
    theirs->Join(len, bY);
    // Along (and the line's height), the line goes on into the item before
    // only while the related text stands on that item's last line alone.
    if (bY != 1 && !theirs->IsOnRelatedLine()) return;
    // A related item that is not a CStdItem ends the walk.
    item = dynamic_cast<const CStdItem*>(related);
  }
}

bool CStdItem::GetContOutStart(CDblPoint* at, double* high) const {
  const CContAtr* cont = m_records.GetContAtr();
  if (!cont || !ContKind(CContAtr::kLast)) return false;
  const CContAtr* theirs = ContAtrOf(cont->GetFirstRelatedItem());
  CDblPoint end;
  if (!theirs || !theirs->GetOutEnd(&end, high)) return false;
  const CDblPoint ofs = cont->GetLastOffset();
  // Vertical text swaps the offset and negates its along part: an end at (10,20) with offset (2,3)
  // gives (13,18).
  if (m_pStyle && m_pStyle->GetDir() == 'T')
    at->SetXY(end.x + ofs.y, end.y - ofs.x);
  else
    at->SetXY(end.x + ofs.x, end.y + ofs.y);
  return true;
}

CMultiColumn* CStdItem::GetMcol() const {
  // An item inside a block item with columns sets its text in them.
  if (CdbDefBase* parent = GetParentUnchecked(); parent && parent->IsBlockItem()) {
    if (auto* block = dynamic_cast<CBlockItem*>(parent); block && block->GetMultiColumn())
      return block->GetMultiColumn();
  }
  if (CMultiColumn* own = GetMultiColumn()) return own;
  return ContinuedColumns();
}

CMultiColumn* CStdItem::ContinuedColumns() const {
  // Down the chain of last items to the first text with columns of its
  // own (each item once: items may name each other).
  std::vector<const CStdItem*> visited;
  for (const CStdItem* item = this; item && item->ContKind(CContAtr::kLast);) {
    if (std::find(visited.begin(), visited.end(), item) != visited.end()) return nullptr;
    visited.push_back(item);
    const auto* related =
        dynamic_cast<const CStdItem*>(item->m_records.GetContAtr()->GetFirstRelatedItem());
    if (!related) return nullptr;
    // Only columns with more than one column are taken as the text's columns.
    if (CMultiColumn* columns = related->GetMultiColumn();
        columns && columns->GetCount() > 1)
      return columns;
    item = related;
  }
  return nullptr;
}

int CStdItem::GetContColumn() const {
  const CContAtr* cont = m_records.GetContAtr();
  if (!cont || !ContKind(CContAtr::kLast)) return 0;
  // The text continued was set in the same columns (those of a block item
  // holding both, or its own).
  const auto* related = dynamic_cast<const CStdItem*>(cont->GetFirstRelatedItem());
  const CMultiColumn* columns = GetMcol();
  // The related text must use the very same columns object; otherwise its end column means nothing
  // here, and 0 is returned.
  if (!related || !columns || related->GetMcol() != columns) return 0;
  const CContAtr* theirs = related->m_records.GetContAtr();
  return theirs ? theirs->GetEndColumn() : 0;
}

bool CStdItem::GetMargins(double* left, double* right, double* top, double* bottom) const {
  const auto* m = GetMargin();
  if (!m) return false;
  // MARGIN tokens: left, right (across the width), top, bottom.
  *left = (*m)[0];
  *right = (*m)[1];
  *top = (*m)[2];
  *bottom = (*m)[3];
  return true;
}

std::string CStdItem::GetPrefixText() const {
  const CContAtr* c = m_records.GetContAtr();
  return c ? c->GetSep() : std::string();
}

int CStdItem::MarkGaiji(size_t offset, size_t len, double lineOffset, int index) {
  // The table reads its file at its first lookup.
  if (offset + len > m_strValue.size()) return 0;
  const int n = g_GaijiTbl.Record(m_strValue.data() + offset, len, lineOffset, index);
  // Only positive answers are recorded, in the order of the calls.
  if (n > 0) m_Gaiji.push_back({offset, len, n});
  return n;
}

std::string CStdItem::LineTextWithBlanks(const CLineComposer& composer, int from, int to,
                                         std::string_view blank,
                                         std::vector<std::pair<int, size_t>>* blanks) const {
  // With no marks, the text is just the composer's output for the range.
  if (m_Gaiji.empty()) return composer.OutputText(m_strValue, from, to);
  std::string shown;
  size_t at = static_cast<size_t>(from);
  for (const GaijiMark& g : m_Gaiji) {
    // Marks before at or at or after to are skipped, so the marks must run in increasing offset.
    // Example: "abXYcd" with a mark at 2, length 2, shows "ab", then blank, then "cd", and blanks
    // gets the mark's number at byte 2.
    if (g.offset < at || g.offset >= static_cast<size_t>(to)) continue;
    shown += composer.OutputText(m_strValue, static_cast<int>(at), static_cast<int>(g.offset));
    if (blanks) blanks->emplace_back(g.occurrence, shown.size());
    shown += blank;
    at = g.offset + g.len;
  }
  shown += composer.OutputText(m_strValue, static_cast<int>(at), to);
  return shown;
}

void CStdItem::UnmarkGaijiFrom(size_t offset) {
  // Marks are popped from the end down to offset, and each drop is passed to the table, which
  // relies on marks being appended in increasing offset.
  while (!m_Gaiji.empty() && m_Gaiji.back().offset >= offset) {
    g_GaijiTbl.DropFrom(m_Gaiji.back().occurrence);
    m_Gaiji.pop_back();
  }
}

int CStdItem::ChkTrelvaKei() {
  // TRELVAKEI ON restarts the shared toggle at 1 and answers 1.
  if (m_nFlags & kTrelvaOn) {
    g_PrgMode.m_nTrelvaToggle = 1;
    return 1;
  }
  if (m_nFlags & kTrelvaToggle) {
    // TGL answers from the shared counter's low bit, then counts it up, so a counter at 1 gives 1
    // and the next call gives 0; items without either setting answer 1.
    const int on = g_PrgMode.m_nTrelvaToggle & 1;
    ++g_PrgMode.m_nTrelvaToggle;
    return on;
  }
  return 1;
}

void CStdItem::AdjustByMargins(double* x, double* y, char dir) const {
  double l = 0, r = 0, t = 0, b = 0;
  // Without MARGIN nothing moves.
  if (!GetMargins(&l, &r, &t, &b)) return;
  if (dir == 'T') {
    *x -= r;
    switch (m_cTextPos[0]) {
      // Centring moves by half the difference: top 4 and bottom 2 move y up by 1.
      case 'M': *y -= (t - b) / 2; break;
      case 'T': *y -= t; break;
      case 'B': *y += b; break;
      default: break;
    }
  } else {
    *y -= t;
    switch (m_cTextPos[1]) {
      case 'C': *x -= (r - l) / 2; break;
      case 'R': *x -= r; break;
      case 'L': *x += l; break;
      default: break;
    }
  }
}

void CStdItem::ApplyItemChg(int kind, const double* value, const char* text) {
  const char* t = text ? text : "";
  // The cases that return change only the item; kChgTumeStyle clears TUME K on the item and then
  // also reaches the style, like the unlisted kinds.
  switch (kind) {
    case kChgTume:
      // Any tume asked for is kind T (a K from the definition stays K).
      if (ChgValueInt(value) != 0)
        m_nFlags |= kTumeT;
      else
        m_nFlags &= ~static_cast<uint32_t>(kTumeK);
      return;
    case kChgTextPos:
      // Two single-byte characters; anything else is no text position.
      if (t[0] && t[1] && !(static_cast<unsigned char>(t[0]) & 0x80) &&
          !(static_cast<unsigned char>(t[1]) & 0x80)) {
        m_cTextPos[0] = t[0];
        m_cTextPos[1] = t[1];
      }
      return;
    case kChgLfChar: m_strLFChar = MarkPair(t); return;
    case kChgPrePostCom: m_nFlags2 |= kPreCom | kPostCom; return;
    case kChgTumeStyle:
      if (ChgValueInt(value) == 0) m_nFlags &= ~static_cast<uint32_t>(kTumeK);
      break;
    default: break;
  }
  // The style named by STYLEREF is taken after the host's changes arrive.
  if (!m_strStyleRef.empty() || !m_pStyle) {
    // The value is copied now, since the pointer may not outlive the call, and SetDefPtr replays
    // it.
    m_StyleChgs.push_back({kind, value ? *value : 0.0, t});
    return;
  }
  ApplyStyleChg(kind, value, t);
}

void CStdItem::ApplyStyleChg(int kind, const double* value, const char* text) {
  const char* t = text ? text : "";
  const double number = value ? *value : 0.0;
  // With no style, style changes are dropped.
  if (!m_pStyle) return;
  CdbTxtStyle& style = *m_pStyle;
  switch (kind) {
    case kChgHenkei: style.SetHenkei(number); break;
    case kChgCp: style.SetCharSpacing(number); break;
    case kChgFontE: style.SetFontEPair(t); break;
    case kChgCSize: style.SetSizeJ(number); break;
    case kChgMaxLno: style.SetMaxLines(ChgValueInt(value)); break;
    case kChgLnPitch: style.SetLinePitchText(t); break;
    case kChgYInt: style.SetYInt(ChgValueInt(value)); break;
    case kChgTumeStyle: style.SetTumeKind(static_cast<char>(ChgValueInt(value))); break;
    case kChgKanaTume: style.SetKana(ChgValueInt(value)); break;
    case kChgUserAttr: style.SetUserAttr(t); break;
    case kChgFontName: style.SetAllFonts(t); break;
    default: break;
  }
}

namespace {

// The entry a related item name of the item of entry self names ("@PREV":
// the entry before self), or null.
CatItemList* RelatedEntry(CatItemList* items, CatItemList* self, const std::string& name) {
  // "@PREV" names the entry just before self; any other name is searched among the pattern's
  // entries.
  if (name == "@PREV") return self ? self->Prev() : nullptr;
  return items->FindDbName(name.c_str(), CatItemList::kSearchBoth);
}

// The first item of the chain of last items that ends at related: the item
// whose text the chain continues (found by name, whether the items between
// are resolved yet or not).
CdbDefBase* ChainHead(CatItemList* items, CdbDefBase* related) {
  std::vector<const CdbDefBase*> visited;
  for (;;) {
    auto* text = dynamic_cast<CStdItem*>(related);
    const CContAtr* cont = text ? text->GetItemRecords()->GetContAtr() : nullptr;
    // The walk stops at an item that is not a last text item or has no related item, and at one
    // already visited, so items that name each other end it.
    if (!cont || !cont->HasKind(CContAtr::kLast) || !cont->GetRelated() ||
        std::find(visited.begin(), visited.end(), related) != visited.end())
      return related;
    visited.push_back(related);
    CatItemList* e = RelatedEntry(items, items->FindItem(related, CatItemList::kSearchBoth),
                                  cont->GetRelated()->GetName());
    // An entry that is missing or has no item ends the walk at the item reached so far.
    if (!e || !e->GetItem()) return related;
    related = e->GetActiveItem();
  }
}

}  // namespace

int CStdItem::SetPrevRef(CatItemList* items) {
  CContAtr* cont = m_records.GetContAtr();
  // Without continuation attributes or an item list, -1.
  if (!cont || !items) return -1;
  CatItemList* self = items->FindItem(this, CatItemList::kSearchBoth);
  const bool last = IsLastItem() && !IsTotalItem();
  for (CIList* node = cont->GetRelated(); node; node = node->GetNext()) {
    if (!node->HasName()) continue;
    CatItemList* e = RelatedEntry(items, self, node->GetName());
    // Any named related item that cannot be found makes the whole resolve fail with -1.
    if (!e || !e->GetItem()) return -1;
    CdbDefBase* related = e->GetActiveItem();
    node->SetItem(related);
    // Total items, and items that are not last, just record each related item and go on to the
    // next.
    if (!last) continue;
    // The related item records where its text ends, for this one to go on
    // there.
    if (CTextItemRecords* theirs = ItemRecordsOf(related)) theirs->TextEndRecord();
    // A last item continues where its related item's text ends: it takes
    // the base point, position, text position and relations of the item
    // whose text the chain continues.
    related = ChainHead(items, related);
    // For a last item, the first named related item decides, and the loop ends there whether or
    // not the head is a box.
    auto* box = AsBox(related);
    if (!box) return 0;
    char align[2];
    box->GetAlign(align);
    SetVAlign(align[0]);
    SetHAlign(align[1]);
    CDblPoint at;
    box->GetPosXY(&at);
    SetPosXY(at);
    if (auto* text = dynamic_cast<CStdItem*>(related)) {
      m_cTextPos[0] = text->m_cTextPos[0];
      m_cTextPos[1] = text->m_cTextPos[1];
    }
    for (int bY = 0; bY < 2; ++bY) {
      CdbRelation* rel = box->GetRelation(bY);
      if (!rel) continue;
      // Each relation is copied unresolved and then pointed at the head's own reference object, so
      // this item is placed against the same item.
      std::unique_ptr<CdbRelation> copy = UnresolvedCopy(*rel);
      copy->SetRefObj(rel->GetRefObj());
      (bY ? m_pYRel : m_pXRel) = std::move(copy);
    }
    return 0;
  }
  return 0;
}
