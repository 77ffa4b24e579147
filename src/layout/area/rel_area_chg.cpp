// The host's change information applied to an area: sizes and positions
// change the area itself; what concerns the item's text, figure or name is
// handed on to the item.
#include "layout/area/rel_area.h"

#include "neworder/chg_info.h"

namespace {

// Whole UTF-8 characters of text, counted up to two.
int CharsUpToTwo(const char* text) {
  int n = 0;
  for (const char* p = text ? text : ""; *p && n < 2; ++p) {
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++n;
  }
  return n;
}

bool IsTextKind(int kind) {
  switch (kind) {
    case kChgTume:
    case kChgHenkei:
    case kChgTextPos:
    case kChgCp:
    case kChgFontE:
    case kChgCSize:
    case kChgMaxLno:
    case kChgLfChar:
    case kChgLnPitch:
    case kChgYInt:
    case kChgTumeStyle:
    case kChgKanaTume:
    case kChgUserAttr:
    case kChgPrePostCom:
    case kChgFontName:
      return true;
    default:
      return false;
  }
}

}  // namespace

int CdbRelArea::SetChgAttr(int kind, const double* value, const char* text) {
  const double number = value ? *value : 0.0;
  switch (kind) {
    case kChgXSize:
    case kChgYSize: {
      const int bX = kind == kChgXSize ? 1 : 0;
      if (number == 0.0)
        SetFreeSize(bX);
      else
        SetSizeVal(number, bX);
      return 0;
    }
    case kChgXPos:
    case kChgYPos: {
      // A relation the definition did not give is made for the host's.
      const bool bY = kind == kChgYPos;
      std::unique_ptr<CdbRelation>& rel = bY ? m_pYRel : m_pXRel;
      if (!rel) rel = std::make_unique<CdbRelation>(bY ? 'Y' : 'X');
      rel->SetPosStr(text, this, bY ? 0 : 1);
      return 0;
    }
    case kChgRefItemX:
    case kChgRefItemY:
      if (CdbRelation* rel = RelationOf(kind == kChgRefItemY ? 1 : 0)) rel->SetRefName(text);
      return 0;
    case kChgImageBase:
      if (IsCadItem() && CharsUpToTwo(text) == 2) ApplyItemChg(kind, value, text);
      return 0;
    case kChgAddRubi:
      if (GetNameFlag() != 0) ApplyItemChg(kind, value, text);
      return 0;
    case kChgTextPos:
      if (IsTextItem() && CharsUpToTwo(text) == 2) ApplyItemChg(kind, value, text);
      return 0;
    default:
      if (IsTextKind(kind) && IsTextItem()) ApplyItemChg(kind, value, text);
      return 0;  // ISEXIST, ADDITEM and SWAPITEM change nothing here
  }
}

void CdbRelArea::GetChkAttr(int kind, void** out) {
  static const char kExist[] = "EXIST";
  switch (kind) {
    case kChgXSize:
      m_ChkAnswer.x = m_DefRect.size.x;
      *out = &m_ChkAnswer.x;
      break;
    case kChgYSize:
      m_ChkAnswer.y = m_DefRect.size.y;
      *out = &m_ChkAnswer.y;
      break;
    case kChgIsExist:
      *out = const_cast<char*>(kExist);
      break;
    default:
      break;
  }
}
