#include "layout/page/cat_layout_file.h"

#include <cstdlib>

#include "control/error_log.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "pagefile/eps_file_vusk.h"
#include "pagefile/out_file_vusk.h"
#include "util/number_util.h"
#include "util/path_util.h"

namespace {

// The reader of a page-file entry: the size its copies read with.
constexpr int kReaderBufSize = 1024;

const char* TokOrValue(CDefParser* parser, int i) {
  if (parser->TokCount() > i) return parser->Tok(i);
  const char* v = parser->Value();
  return i == 0 && v ? v : "";
}

// Takes the lines of a block opened inside a layout file, and of the blocks
// inside that, so that every ">" closes the block it belongs to.
class CIgnoredBlock : public CdbDefBase {
 public:
  int SetAttr(CDefParser* parser) override {
    if (parser->BlockKind() == BLOCK_ORDINARY) parser->PushObj(this);
    return 0;
  }
};

}  // namespace

CatLayoutFile::CatLayoutFile() : CdbDefBase(kKindLayoutFile) {}

CatLayoutFile::~CatLayoutFile() = default;

CatLayoutFile* CatLayoutFile::Open(std::unique_ptr<CatLayoutFile>& head, CdbDefBase* owner) {
  if (head) return static_cast<CatLayoutFile*>(head->GetNestedTarget());
  head = std::make_unique<CatLayoutFile>();
  head->SetParent(owner);
  return head.get();
}

CatLayoutFile* CatLayoutFile::GetNext() const {
  return static_cast<CatLayoutFile*>(GetNextNode());
}

CatOneWayList* CatLayoutFile::NewNode() const {
  auto* node = new CatLayoutFile;
  node->SetParent(GetParentUnchecked());
  return node;
}

void CatLayoutFile::CopyPayload(CatOneWayList* dst) const {
  auto* to = static_cast<CatLayoutFile*>(dst);
  to->m_nType = m_nType;
  to->m_strFile = m_strFile;
  to->m_strFileType = m_strFileType;
  to->m_Offset = m_Offset;
  // A copy reads with a reader of its own, made on its first use.
}

CatLayoutFile* CatLayoutFile::Tail() {
  CatLayoutFile* tail = m_pTail ? m_pTail : this;
  while (tail->GetNext()) tail = tail->GetNext();
  m_pTail = tail;
  return tail;
}

CdbDefBase* CatLayoutFile::GetNestedTarget() {
  CatLayoutFile* tail = Tail();
  auto* entry = static_cast<CatLayoutFile*>(tail->NewNext());
  m_pTail = entry;
  return entry;
}

int CatLayoutFile::SetAttr(CDefParser* parser) {
  if (parser->BlockKind() == BLOCK_ORDINARY) {
    // A block opened inside a layout file has no meaning here; its lines
    // must not reach the entry (or its owner, at its closing ">").
    if (!m_pIgnored) m_pIgnored = std::make_unique<CIgnoredBlock>();
    parser->PushObj(m_pIgnored.get());
    return 0;
  }
  // After NEXT every line belongs to the newest entry.
  CatLayoutFile* target = Tail();
  if (parser->Code() == CMD_NEXT) {
    GetNestedTarget();
    return 0;
  }
  target->TakeAttr(parser);
  return 0;
}

void CatLayoutFile::TakeAttr(CDefParser* parser) {
  const char* value = parser->Value();
  switch (parser->Code()) {
    case ATR_FNAME:
      m_strFile = value ? value : "";
      break;
    case ATR_FILETYPE:
      m_strFileType = value ? value : "";
      break;
    case ATR_TYPE:
      m_nType = std::atoi(TokOrValue(parser, 0));
      break;
    case ATR_OFFSET:
      m_Offset.SetXY(CalcExpr(TokOrValue(parser, 0)), CalcExpr(TokOrValue(parser, 1)));
      break;
    case ATR_LAST:
      if (std::atoi(TokOrValue(parser, 0)) != 0) m_nType |= kOnTop;
      break;
    default:
      break;
  }
}

int CatLayoutFile::Output(const CDblPoint& pos, int underneath, int fromPage) {
  for (CatLayoutFile* e = this; e; e = e->GetNext()) {
    const bool onTop = (e->m_nType & kOnTop) != 0;
    if (underneath ? onTop : !onTop) continue;
    // Every entry starts from the caller's point: a second form lies where
    // its own offset puts it, whatever the offset of the first.
    e->Place(CDblPoint(pos.x + e->m_Offset.x, pos.y + e->m_Offset.y), fromPage);
  }
  return 0;
}

void CatLayoutFile::Place(const CDblPoint& at, int fromPage) {
  if (m_strFileType.empty()) {
    PlacePageFile(at, fromPage);
    return;
  }
  if (m_strFileType != "EPS") return;
  // The EPS reader reports a file it cannot open itself.
  const std::string path = AnsiPath(m_strFile);
  const CDblPoint noBox;
  CEpsFileVusk eps;
  eps.PlaceEps(&g_OutFile, path.c_str(), &noBox, &at, m_nType & kEpsReference);
}

void CatLayoutFile::PlacePageFile(const CDblPoint& at, int fromPage) {
  if (!m_pReader) {
    m_pReader = std::make_unique<COutFileVusk>(kReaderBufSize);
    // With odd/even page offsets a page's form stays where the page is;
    // otherwise the reader keeps the offset the page writer has now.
    if (!(fromPage && g_OutFile.HasPageOfst())) m_pReader->CopyOffset(g_OutFile);
  }
  const std::string path = AnsiPath(m_strFile);
  if (m_pReader->InsFile(&g_OutFile, &at, path.c_str(), 1, fromPage) < 0) {
    OpenError(100, "Layout File:", path.c_str());
  }
}
