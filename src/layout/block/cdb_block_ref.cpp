/*
 * Holds what a block reference reads from its definition lines and resolves it for placement.
 * CatPosList chains positions, each with its data files, X and Y placement, step spec and angle.
 * CatBlkList chains block names, each with units and the position current when it was named.
 * CdbBlockRef chains the references of one block and turns names into registry objects in
 * SetDefPtr. During the run it asks its data link for the block key, the output file name and the
 * records left.
 */
#include "layout/block/cdb_block_ref.h"

#include <vector>

#include "control/error_log.h"
#include "control/prg_mode.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "definition/def_registry.h"
#include "definition/shared_def_objects.h"
#include "geometry/align_util.h"
#include "layout/block/cdb_block.h"
#include "recdata/dblink.h"
#include "recdata/out_name.h"
#include "util/codepage_util.h"
#include "util/name_list.h"
#include "util/number_util.h"
#include "util/path_util.h"

namespace {

// Token i of the current line; a value that was not split is token 0.
std::string Token(CDefParser* parser, int i) {
  if (i < parser->TokCount()) return parser->Tok(i);
  // Only token 0 falls back to the unsplit value; on a line with one value, Token(parser, 1) is
  // empty.
  if (i == 0 && parser->TokCount() == 0 && parser->Value()) return parser->Value();
  return std::string();
}

void ReleaseShared(CdbDefBase* obj) {
  if (obj && !g_SharedDefObjs.IsKept(obj)) delete obj;
}


}  // namespace

// --- positions --------------------------------------------------------------------------

CatPosList::CatPosList(CdbDefBase* parent) : m_pParent(parent) {}

// Each node's successor is moved out before the node dies, so a long chain never recurses deeper
// than one step.
CatPosList::~CatPosList() {
  std::unique_ptr<CatPosList> n = std::move(m_pNext);
  while (n) n = std::move(n->m_pNext);
}

// Answers 1 for a position attribute it took and 0 for any other code.
int CatPosList::SetAttr(CDefParser* parser) {
  switch (parser->Code()) {
    case ATR_DBFILE: {
      std::string name = Token(parser, 0);
      // A value that was not split replaces token 0 as the file name.
      if (parser->Value()) name = parser->Value();
      if (!m_pDataFiles) m_pDataFiles = std::make_unique<CNameList>();
      // Each DBFILE line adds one more name, after AnsiPath converts it.
      m_pDataFiles->AddName(AnsiPath(name));
      return 1;
    }
    case ATR_XPOS:
      m_RelX.SetPosAttr(parser, m_pParent);
      return 1;
    case ATR_YPOS:
      m_RelY.SetPosAttr(parser, m_pParent);
      return 1;
    case ATR_ARRAY: {
      std::vector<std::string> toks;
      for (int i = 0; i < parser->TokCount(); ++i) toks.emplace_back(parser->Tok(i));
      std::vector<const char*> ptrs;
      for (const std::string& t : toks) ptrs.push_back(t.c_str());
      // A later ARRAY line replaces the step spec. The strings stay in toks so that the pointers
      // handed to ReadStep remain valid.
      m_pStep = std::make_unique<CStepSpec>();
      m_pStep->ReadStep(ptrs.data(), static_cast<int>(ptrs.size()));
      return 1;
    }
    case ATR_ANGLE:
      m_dAngle = CalcExpr(Token(parser, 0));
      return 1;
    default:
      return 0;
  }
}

// A new position gets the head's parent, so every position of the chain refers to the same object.
CatPosList* CatPosList::AddNext() {
  CatPosList* tail = this;
  while (tail->m_pNext) tail = tail->m_pNext.get();
  tail->m_pNext = std::make_unique<CatPosList>(m_pParent);
  return tail->m_pNext.get();
}

void CatPosList::SetDataFiles(std::unique_ptr<CNameList> files) { m_pDataFiles = std::move(files); }

// Answers 0 with an empty key when the link has no definition item, 1 with the block name, 2 with
// an empty key for a positive status, or a negative error. An empty key makes FindBlock pick the
// first entry.
int CatPosList::GetBlockName(std::string& key, CdbDbLink* link) {
  if (!link) {
    return ExecError(1220, AnsiText("データリンクなし").c_str(), "GetBlockName");
  }
  if (link->OpenNextData(m_pDataFiles.get()) != 0) return -1221;
  key.clear();
  if (!link->HasDefItem()) return 0;
  const int r = link->GetDefItemName(key);
  if (r == 0) return 1;
  if (r < 0) return r;
  key.clear();
  return 2;
}

// Both axes must be placed relative to parent: -1214 reports the X axis and -1215 the Y axis.
int CatPosList::GetRelativePos(CDblPoint* rel, CdbDefBase* parent) {
  if (m_RelX.GetRefObj() != parent) {
    ObjectError("", kKindBlockRef, 1214, 0, "GetRelativePos");
    return -1214;
  }
  if (m_RelY.GetRefObj() != parent) {
    ObjectError("", kKindBlockRef, 1215, 0, "GetRelativePos");
    return -1215;
  }
  rel->SetXY(m_RelX.GetOffset(), m_RelY.GetOffset());
  return 0;
}

// Index 0 holds the vertical character and index 1 the horizontal one, in the same order as
// GetAlign.
void CatPosList::GetOwnAlign(char out[2]) const {
  out[0] = m_RelY.GetOwnChar();
  out[1] = m_RelX.GetOwnChar();
}

void CatPosList::GetRefAlign(char out[2]) const {
  out[0] = m_RelY.GetRefChar();
  out[1] = m_RelX.GetRefChar();
}

// --- block entries ------------------------------------------------------------------------

CatBlkList::CatBlkList(const char* name, double units, CatPosList* position)
    : m_strName(name ? name : ""), m_dUnits(units), m_pPosition(position) {}

CatBlkList::~CatBlkList() {
  std::unique_ptr<CatBlkList> n = std::move(m_pNext);
  while (n) n = std::move(n->m_pNext);
  // The block belongs to the keeper of shared objects (see SetDefPtr).
}

void CatBlkList::Append(std::unique_ptr<CatBlkList> entry) {
  CatBlkList* tail = this;
  while (tail->m_pNext) tail = tail->m_pNext.get();
  tail->m_pNext = std::move(entry);
}

// Resolves entries in order and stops at the first failure; later entries then stay unresolved.
int CatBlkList::SetDefPtr(CatDefTemp* registry, CdbDefBase* owner, CdbDbLink* link) {
  for (CatBlkList* e = this; e; e = e->m_pNext.get()) {
    CdbDefBase* obj = registry ? registry->SearchDefPtr(kKindBlock, e->m_strName.c_str()) : nullptr;
    if (!obj) return PointerSetError(e->m_strName.c_str(), "Block Name", e->m_strName.c_str());
    auto* block = dynamic_cast<CdbBlock*>(obj);
    if (!block) {
      // Wrong kind: released unless kept, and the reference fails with -1210.
      ReleaseShared(obj);
      return -1210;
    }
    // Every reference that names a block holds the same block, and a block
    // may hold references that name it (or blocks that name it) again: no
    // reference owns it. The keeper of shared objects deletes each block
    // once, at the run's clean-up.
    g_SharedDefObjs.Keep(block);
    e->m_pBlock = block;
    // Every resolving entry sets the parent again, so a shared block's parent is the owner of the
    // last entry that resolved it.
    block->SetParent(owner);
    if (g_PrgMode.m_cDqvMode) {
      if (auto* box = AsBox(owner)) {
        CDblPoint size;
        box->GetBaseSize(&size);
        block->SetSizeVal(size.x, 1);
        block->SetSizeVal(size.y, 0);
      }
    }
    // CdbBlock::SetDefPtr marks itself resolved before it resolves its own references. A
    // self-naming block met again on the way down therefore returns the result stored so far (0),
    // not recursion.
    if (block->SetDefPtr(registry, link) != 0) return -1210;
  }
  return 0;
}

CdbBlock* CatBlkList::SearchBlock(const std::string& key, double* units, CatPosList** position) {
  if (CdbBlock* block = FindBlock(key, units, position)) return block;
  // With application selection mode on, a missing name is not logged; the caller only gets
  // nullptr.
  if (!g_PrgMode.m_cApSelect) {
    ExecError(1212, "Block Name Search", LogText(key).c_str());
  }
  return nullptr;
}

// An empty key means the chain's first block, with units 1.0 and no position. Otherwise the first
// entry with an equal name wins, so duplicate names shadow later ones.
CdbBlock* CatBlkList::FindBlock(const std::string& key, double* units, CatPosList** position) {
  if (key.empty()) {
    *units = 1.0;
    if (position) *position = nullptr;
    return m_pBlock;
  }
  for (CatBlkList* e = this; e; e = e->m_pNext.get()) {
    if (e->m_strName == key) {
      *units = e->m_dUnits;
      if (position) *position = e->m_pPosition;
      return e->m_pBlock;
    }
  }
  return nullptr;
}

// --- block reference ---------------------------------------------------------------------

CdbBlockRef::CdbBlockRef() : CdbDefBase(kKindBlockRef) {}

CdbBlockRef::~CdbBlockRef() {
  std::unique_ptr<CdbBlockRef> n = std::move(m_pNextRef);
  while (n) n = std::move(n->m_pNextRef);
  // The link came from the registry and is deleted here unless g_SharedDefObjs keeps it.
  ReleaseShared(m_pLink);
}

CatPosList* CdbBlockRef::CurrentPosition() {
  // The first position is created lazily as m_pPos; NEXTPOS later extends this same chain.
  if (!m_pCurPos) {
    m_pPos = std::make_unique<CatPosList>(GetParentUnchecked());
    m_pCurPos = m_pPos.get();
  }
  return m_pCurPos;
}

int CdbBlockRef::SetAttr(CDefParser* parser) {
  switch (parser->Code()) {
    case ATR_DBFILE:
    case ATR_XPOS:
    case ATR_YPOS:
    case ATR_ARRAY:
    case ATR_ANGLE:
      CurrentPosition()->SetAttr(parser);
      return 0;
    case ATR_DBLINKREF:
      m_strLinkName = Token(parser, 0);
      if (parser->Value()) m_strLinkName = parser->Value();
      return 0;
    case ATR_BLOCK: {
      const std::string name = Token(parser, 0);
      const std::string units = Token(parser, 1);
      // The entry records the position current at this line, possibly null before any position
      // attribute. For example, "BLOCK=A,2" gives name A and units CalcExpr("2").
      auto entry = std::make_unique<CatBlkList>(name.c_str(), CalcExpr(units), m_pCurPos);
      if (!m_pBlocks) m_pBlocks = std::move(entry);
      else m_pBlocks->Append(std::move(entry));
      return 0;
    }
    case CMD_NEXTARRAY:
      // NEXTARRAY positions go to a separate chain, m_pPos2. SetDataFileList, GetXYref and
      // GetActivePos only walk m_pPos.
      if (!m_pPos2) {
        m_pPos2 = std::make_unique<CatPosList>(GetParentUnchecked());
        m_pCurPos = m_pPos2.get();
      } else {
        m_pCurPos = m_pPos2->AddNext();
      }
      return 0;
    case CMD_NEXTPOS:
      // A further position follows a first one of this reference.
      if (!m_pPos) {
        // NEXTPOS before any position is reported as a definition error, and the line is otherwise
        // ignored.
        parser->DefError();
        return 0;
      }
      m_pCurPos = m_pPos->AddNext();
      return 0;
    default:
      return CdbDefBase::SetAttr(parser);
  }
}

CdbDefBase* CdbBlockRef::GetNestedTarget() {
  // The head keeps the chain's tail, so n references cost n steps, not n^2/2.
  CdbBlockRef* tail = m_pChainTail ? m_pChainTail : this;
  while (tail->m_pNextRef) tail = tail->m_pNextRef.get();
  // The new reference gets the head's parent, the block, just like the head created in
  // CdbBlock::CreateNested.
  tail->m_pNextRef = std::make_unique<CdbBlockRef>();
  tail->m_pNextRef->SetParent(GetParentUnchecked());
  m_pChainTail = tail->m_pNextRef.get();
  return m_pChainTail;
}

int CdbBlockRef::SetDefPtr(CatDefTemp* registry, CdbDefBase* owner) {
  for (CdbBlockRef* ref = this; ref; ref = ref->m_pNextRef.get()) {
    // Each reference of the chain resolves its own links and blocks, and the first nonzero result
    // is returned.
    if (const int r = ref->SetOwnDefPtr(registry, owner)) return r;
  }
  return 0;
}

int CdbBlockRef::SetOwnDefPtr(CatDefTemp* registry, CdbDefBase* owner) {
  if (!m_pPos) return PointerSetError("Block Reference", "Location Information", "NULL");
  if (!m_pBlocks) return PointerSetError("Block Reference", "Block Information", "NULL");
  // The link is looked up once; a later call keeps the one found.
  if (!m_strLinkName.empty() && !m_pLink) {
    CdbDefBase* obj = registry ? registry->SearchDefPtr(kKindDbLink, m_strLinkName.c_str()) : nullptr;
    m_pLink = dynamic_cast<CdbDbLink*>(obj);
    if (!m_pLink) {
      ReleaseShared(obj);
      return -1220;
    }
  }
  if (int r = m_pBlocks->SetDefPtr(registry, owner, m_pLink)) return r;
  return 0;
}

void CdbBlockRef::SetDataFileList(CNameList* files) {
  if (!files) return;
  for (CatPosList* p = m_pPos.get(); p; p = p->GetNext()) {
    // A position with its own list keeps it; others get a separate copy of files.
    if (p->GetDataFiles()) continue;
    auto copy = std::make_unique<CNameList>();
    files->CopyTo(copy.get());
    p->SetDataFiles(std::move(copy));
  }
}

int CdbBlockRef::GetOutFileName(std::string& out) {
  out.clear();
  if (!m_pLink) return -1220;
  // Answers 0 with an empty name when the link has no output item or the record names nothing, and
  // 1 with a page-file name.
  if (!m_pLink->HasOutItem()) return 0;
  if (m_pLink->OpenNextData(m_pPos ? m_pPos->GetDataFiles() : nullptr) != 0) return -1221;
  int r;
  // A record whose name is refused has been reported and passed by the
  // link; the next record names the page instead of the run ending here.
  while ((r = m_pLink->GetOutFileName(out)) == kDbErrOutName) {
  }
  if (r != 0) return r;
  if (out.empty()) return 0;
  // The raw name is kept for RefuseOutName's message.
  m_strOutName = out;
  out = PageFileOfName(std::move(out));
  // Only when mkdir bit 1 or 2 is set and the name does not start with "iu". For example, "abcdef"
  // becomes "abcd\ef", and the cut moves forward past UTF-8 continuation bytes.
  if ((g_PrgMode.m_cMkDirMode & 3) && out.compare(0, 2, "iu") != 0) {
    // Four bytes of the name become a folder; the cut never splits a
    // character of the name.
    std::size_t cut = 4;
    while (cut < out.size() && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) ++cut;
    if (cut < out.size()) out.insert(cut, "\\");
    // From then on the mode holds the value 2, whichever bit was set.
    g_PrgMode.m_cMkDirMode = 2;
  }
  return 1;
}

int CdbBlockRef::RefuseOutName() {
  if (!m_pLink) return 0;
  static const std::string what = AnsiText("出力ファイルが開けません");
  return m_pLink->RefuseRecord(what, m_strOutName);
}

int CdbBlockRef::NextRecordLeft() {
  if (!m_pLink) return 0;
  // The records past MAXREC are none the run lays out.
  if (m_pLink->GetRecNo() >= m_pLink->GetMaxRec()) return 0;
  CNameList* files = m_pPos ? m_pPos->GetDataFiles() : nullptr;
  for (;;) {
    // A positive open status counts as no record left; only a negative one is passed on.
    if (const int r = m_pLink->OpenNextData(files); r != 0) return r < 0 ? r : 0;
    if (m_pLink->HasRecord()) return m_pLink->NextRecordNumber();
    if (!files || !files->GetNextName(0)) return 0;
    // The spent file is closed so that the next OpenNextData moves on to the next name.
    m_pLink->CloseData();
  }
}

namespace {

// Item mode: no data file named (DBFILE, DATAFILE), the level of a data
// file that cannot be opened; no line of the data left for the host's call.
constexpr int kLevelNoDataFile = 1221;
constexpr int kLevelNoLineLeft = 1226;

// The data file the link read last: the name before the cursor.
std::string CurrentDataFile(CNameList* files) {
  CNameList* node = files->GetHead();
  // The cursor counts from 1: cursor 3 names the third file, and any cursor of 1 or less names the
  // head.
  for (int i = 1; node && i < CNameList::GetCursor(); ++i) node = node->GetNext();
  return node ? node->GetName() : std::string();
}

}  // namespace

int CdbBlockRef::CheckHostRecord() {
  // Without a link the layout reports it; a record in memory is the call's.
  if (!m_pLink || m_pLink->IsInMemory()) return 0;
  CNameList* files = m_pPos ? m_pPos->GetDataFiles() : nullptr;
  if (!files || !files->GetHead()->HasName()) {
    static const std::string text =
        AnsiText("［項目モードエラー］データファイルがありません(DBFILE / DATAFILE)");
    return ErrMsg(kLevelNoDataFile, text.c_str());
  }
  // The file open at a record, else the next file of the list: a file at
  // its end (or closed there by an earlier call) with none after it has
  // no line left.
  for (;;) {
    // The open file still has a record; the host's call may read it.
    if (m_pLink->HasRecord()) return 0;
    if (!files->GetNextName(0)) {
      static const std::string text = AnsiText("［項目モードエラー］データファイルに呼び出しの行がありません:");
      return ErrMsg(kLevelNoLineLeft, (text + CurrentDataFile(files)).c_str());
    }
    m_pLink->CloseData();
    if (const int r = m_pLink->OpenNextData(files); r != 0) return r;
  }
}

int CdbBlockRef::GetXYref(CdbBox* base, double* offset, char* refChar, int axis) {
  CatPosList* p = m_pPos.get();
  while (p && !p->IsActive()) p = p->GetNext();
  // -1 when no position is active; GetMaxLimit then leaves that axis free.
  if (!p) return -1;
  CdbDefBase* target = nullptr;
  char rc = 0;
  double off = 0.0;
  p->Rel(axis).GetRef(&target, &rc, &off);
  // The reference sits directly on base: its own offset and reference character are the answer.
  if (target == base) {
    *offset = off;
    *refChar = rc;
    return 0;
  }
  CdbDefBase* tp = target ? target->GetParentUnchecked() : nullptr;
  // Otherwise the target must be a block held by a block reference nested in this one (1204,
  // 1205). That reference's position against base is found first, then shifted by the target's
  // alignment and size.
  if (!tp || !tp->IsBlockRef()) return ObjectError(1204, 1, "GetXYref");
  if (tp->GetParentUnchecked() != this) return ObjectError(1205, 2, "GetXYref");
  double pos = 0.0;
  char trc = 0;
  if (int r = static_cast<CdbBlockRef*>(tp)->GetXYref(base, &pos, &trc, axis)) return r;
  auto* tbox = AsBox(target);
  if (tbox) {
    char align[2];
    tbox->GetAlign(align);
    CDblPoint size;
    tbox->GetBaseSize(&size);
    ChgAlignPos(rc, axis == 0 ? align[1] : align[0], axis == 0 ? size.x : size.y, &pos);
  }
  *offset = pos + off;
  *refChar = rc;
  return 0;
}

// Works out the point that the first active position refers to. Any non-page target resets both
// coordinates to its absolute position. The offset is then added by reference character: for
// example, 'C' with absolute x 20, width 100 and offset 5 gives 75.
void CdbBlockRef::GetActivePos(double pos[2]) {
  CatPosList* p = m_pPos.get();
  while (p && !p->IsActive()) p = p->GetNext();
  if (!p) return;
  for (int axis = 0; axis < 2; ++axis) {
    CdbDefBase* target = nullptr;
    char rc = 0;
    double off = 0.0;
    p->Rel(axis).GetRef(&target, &rc, &off);
    auto* box = AsBox(target);
    CDblPoint size;
    if (box) {
      if (!box->IsPage()) {
        CDblPoint abs;
        box->GetAbsPos(&abs);
        pos[0] = abs.x;
        pos[1] = abs.y;
      }
      box->GetBaseSize(&size);
    }
    if (axis == 0) {
      if (rc == 'L') pos[0] += off;
      else if (rc == 'C') pos[0] = pos[0] + size.x / 2 + off;
      else if (rc == 'R') pos[0] = pos[0] + size.x + off;
    } else {
      // An unknown vertical character ends the call with y left unchanged; an unknown horizontal
      // character only skips the X step.
      if (rc == 'B') pos[1] += off;
      else if (rc == 'M') pos[1] += size.y / 2 + off;
      else if (rc == 'T') pos[1] += size.y + off;
      else return;
    }
  }
}

int CdbBlockRef::SetItemInfo(iteminfo* items, int n, int flag) {
  // Only the first entry's block receives the host's items; -90 when no block is resolved.
  CdbBlock* block = m_pBlocks ? m_pBlocks->GetBlock() : nullptr;
  if (!block) return -90;
  return block->SetItemInfo(items, n, flag);
}
