#include "definition/def_registry.h"

#include <cstdio>
#include <cstring>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "definition/def_base.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_temp_item.h"
#include "definition/shared_def_objects.h"
#include "layout/area/rel_area.h"
#include "layout/block/cdb_block.h"
#include "layout/items/kei_item.h"
#include "layout/page/cdb_blk_ary.h"
#include "layout/pattern/item_ptrn.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/text_area.h"
#include "recdata/dblink.h"

namespace {

bool SameName(const CdbDefBase* obj, const char* name) {
  const char* own = obj->GetNamePtr();
  return own && name && std::strcmp(own, name) == 0;
}

// The run's shared item-line pattern, made at its first use and kept until
// the run's clean-up.
CdbDefBase* ItemLinePattern() {
  if (!g_PrgMode.g_pItemLine) {
    g_PrgMode.g_pItemLine = new CdbItemPtrn;
    g_SharedDefObjs.Keep(g_PrgMode.g_pItemLine);
  }
  return g_PrgMode.g_pItemLine;
}

}  // namespace

CatDefTemp::~CatDefTemp() {
  for (std::size_t i = 0; i < m_Entries.size(); ++i) {
    CdbDefBase* obj = m_Entries[i];
    if (!obj || obj == &g_TempItem || m_Taken[i] || g_SharedDefObjs.IsKept(obj)) continue;
    delete obj;
  }
}

bool CatDefTemp::RoomFor(CDefParser* parser) {
  if (m_Entries.size() < static_cast<std::size_t>(kMaxObjects)) return true;
  ErrMsg(1208, AnsiText("オブジェクト数が10000を越えました").c_str());
  parser->DefError();
  return false;
}

int CatDefTemp::Register(CdbDefBase* obj, CDefParser*) {
  m_Entries.push_back(obj);
  m_Taken.push_back(false);
  return static_cast<int>(m_Entries.size()) - 1;
}

void CatDefTemp::ReplaceEntry(int index, CdbDefBase* obj) {
  if (index >= 0 && static_cast<std::size_t>(index) < m_Entries.size()) {
    m_Entries[static_cast<std::size_t>(index)] = obj;
    m_Taken[static_cast<std::size_t>(index)] = false;
  }
}

CdbDefBase* CatDefTemp::CreateDefObject(CDefParser* parser) {
  // Factory of the top-level commands (DBLINKDEF makes the data link
  // CdbDbLink, PATTERNDEF the item pattern CdbItemPtrn, ITEMDEF the item
  // template, BLKARY the imposition CdbBlkAry, STYLEDEF the text style
  // CdbTxtStyle, AREADEF the relative area CdbRelArea and TAREADEF the text
  // area CdbTextArea, both of kind 0 and handed out as they are, BLOCKDEF
  // the block CdbBlock, KEIITEM the rule item CKeiItem).
  const int code = parser->Code();
  if (code == CMD_ITEMLINE) return ItemLinePattern();

  CdbDefBase* obj = nullptr;
  switch (code) {
    case CMD_BLKARY:
    case CMD_BLOCKDEF:
    case CMD_PATTERNDEF:
    case CMD_ITEMDEF:
    case CMD_STYLEDEF:
    case CMD_DBLINKDEF:
    case CMD_AREADEF:
    case CMD_TAREADEF:
    case CMD_KEIITEM:
      if (!RoomFor(parser)) return nullptr;
      break;
    default:
      parser->DefError();
      return nullptr;
  }
  switch (code) {
    case CMD_BLKARY: obj = new CdbBlkAry; break;
    case CMD_BLOCKDEF: obj = new CdbBlock; break;
    case CMD_PATTERNDEF:
      // The item-line pattern when one exists.
      obj = g_PrgMode.g_pItemLine ? g_PrgMode.g_pItemLine : new CdbItemPtrn;
      break;
    case CMD_ITEMDEF: obj = &g_TempItem; break;
    case CMD_STYLEDEF: obj = new CdbTxtStyle; break;
    case CMD_DBLINKDEF: obj = new CdbDbLink; break;
    case CMD_AREADEF: obj = new CdbRelArea; break;
    case CMD_TAREADEF: obj = new CdbTextArea; break;
    case CMD_KEIITEM: obj = new CKeiItem; break;
    default: break;
  }
  const int index = Register(obj, parser);
  if (obj == &g_TempItem) g_TempItem.Begin(this, index);
  return obj;
}

CdbDefBase* CatDefTemp::Hand(std::size_t index) {
  CdbDefBase* obj = m_Entries[index];
  if (!obj->IsTaken()) {
    obj->SetTaken();
    m_Taken[index] = true;
    return obj;
  }
  CdbDefBase* copy = obj->Clone();
  // A class whose Clone is the object itself is now held by two referrers:
  // neither owns it alone any more.
  if (copy == obj) g_SharedDefObjs.Keep(obj);
  return copy;
}

CdbDefBase* CatDefTemp::SearchDefPtr(int kind, const char* name) {
  for (std::size_t i = 0; i < m_Entries.size(); ++i) {
    CdbDefBase* obj = m_Entries[i];
    if (!obj || obj == &g_TempItem) continue;
    if ((obj->GetKind() & kKindMask) != (kind & kKindMask) || !SameName(obj, name)) continue;
    if ((kind & kKindMask) == 0) return obj;
    return Hand(i);
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "%04X", static_cast<unsigned>(kind) & 0xFFFFu);
  PointerSetError("タイプ", hex, name);
  return nullptr;
}

CdbDefBase* CatDefTemp::SearchItemPtr(const char* name) {
  if (!name) return nullptr;
  for (std::size_t i = 0; i < m_Entries.size(); ++i) {
    CdbDefBase* obj = m_Entries[i];
    if (!obj || obj == &g_TempItem) continue;
    if (!(obj->IsItemKind() || obj->IsAdjItem() || obj->IsDummyItem()) || !SameName(obj, name)) {
      continue;
    }
    if (obj->IsShared()) {
      if (obj->IsTaken()) g_SharedDefObjs.Keep(obj);
      obj->SetTaken();
      m_Taken[i] = true;
      return obj;
    }
    return Hand(i);
  }
  PointerSetError("", AnsiText("項目名").c_str(), name);
  return nullptr;
}

CdbDefBase* CatDefTemp::GetNextKeisen() {
  while (m_nKeisenCursor < m_Entries.size()) {
    const std::size_t i = m_nKeisenCursor++;
    CdbDefBase* obj = m_Entries[i];
    if (obj && obj->GetKind() == kKindKeisen) {
      // The caller takes the rule over.
      obj->SetTaken();
      m_Taken[i] = true;
      return obj;
    }
  }
  return nullptr;
}
