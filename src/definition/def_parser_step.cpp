// Routing of classified lines: the object stack, the step, WHILE recording
// and replay, and the pass filter of FIRSTLOOP / NOTFIRST / LOOP.
#include <cstdlib>

#include "definition/def_base.h"
#include "definition/def_codes.h"
#include "definition/def_parser.h"
#include "control/error_log.h"
#include "util/path_parts.h"
#include "control/prg_mode.h"
#include "definition/while_list.h"
#include "platform/codepage.h"

namespace {

// Kinds of open blocks as the parser records them (block kind minus 1), and
// two of its own: the block of a followed INCLUDE and that of a WHILE refused
// inside another. Their closing lines pop nothing and are not recorded.
enum : unsigned char {
  kOrdinary = 0,
  kSub = 1,
  kWhile = 2,
  kFirstLoop = 3,
  kNotFirst = 4,
  kLoop = 5,
  kInclude = 100,
  kNestedWhile = 101,
};

// The integer that a text's leading sign and digits give; 0 when none.
int LeadingInt(const char* s) { return static_cast<int>(std::strtol(s, nullptr, 10)); }

}  // namespace

int CDefParser::DefError() {
  m_bLineReported = true;
  // Past the bound of a run's definition errors nothing is formed.
  if (g_ErrLog.DefineErrorsFull()) return ::DefineError("", 0, 0, "");
  // The log is in the ANSI code page; the definition's lines are UTF-8.
  return ::DefineError(PlaceFileName().c_str(), PlaceLineNo(), m_nCode, LogText(m_Line).c_str());
}

const std::string& CDefParser::PlaceFileName() const {
  return m_pReplayLine ? m_pReplayLine->FileName() : m_FileName;
}

int CDefParser::PlaceLineNo() const { return m_pReplayLine ? m_pReplayLine->LineNo() : m_nLineNo; }

int CDefParser::PushObj(CdbDefBase* obj) {
  if (!obj) return 0;
  if (m_Stack.size() >= kMaxDepth) {
    // Keep a place holder, so that the refused object's lines reach no other
    // object and its ">" removes only the place holder.
    if (!m_bLineReported) DefError();
    m_Stack.push_back(nullptr);
    return -1207;
  }
  m_Stack.push_back(obj);
  return 0;
}

int CDefParser::PopObj() {
  if (m_Stack.empty()) return 0;
  m_Stack.pop_back();
  return 1;
}

CdbDefBase* CDefParser::SetTopObj(CdbDefBase* obj) {
  if (!m_Stack.empty()) m_Stack.back() = obj;
  return obj;
}

void CDefParser::SetNestedTop() {
  if (!m_Stack.empty() && m_Stack.back()) m_Stack.back() = m_Stack.back()->GetNestedTarget();
}

CdbDefBase* CDefParser::TopObj() const { return m_Stack.empty() ? nullptr : m_Stack.back(); }

void CDefParser::NoteIncludeLine() { m_nIncludeBlock = m_bOpenedBlock ? Depth() : 0; }

void CDefParser::MarkIncludeBlock() {
  if (m_nIncludeBlock > 0 && m_nIncludeBlock <= Depth()) {
    m_Kinds[static_cast<std::size_t>(m_nIncludeBlock - 1)] = kInclude;
  }
  m_nIncludeBlock = 0;
}

void CDefParser::CloseIncludeBlock() {
  if (!m_Kinds.empty() && m_Kinds.back() == kInclude) m_Kinds.pop_back();
}

void CDefParser::SetHomeMacro(const char* name, const std::string& path) {
  // The folder above: cut after the last separator before the final byte
  // (a double-byte character of the ANSI code page is stepped over whole).
  if (path.empty()) return;
  const std::size_t cut = LastPathSeparator(std::string_view(path).substr(0, path.size() - 1));
  if (cut == std::string_view::npos) return;
  // The folder is the host's (ANSI code page); the definition lines it is
  // put into are UTF-8, and their paths go to the ANSI code page from
  // there. A folder that is not CP932 goes in as it stands.
  std::string folder;
  if (!platform::AnsiToUtf8(path.substr(0, cut + 1), folder)) folder = path.substr(0, cut + 1);
  Macros().Add(name, folder);
  Macros().Sort();
}

void CDefParser::StartWhile() {
  m_Value = m_Line;
  SplitValue(',');
  m_nWhileCount = LeadingInt(Tok(0));
  m_nStep = m_nTok >= 2 ? LeadingInt(Tok(1)) : 0;
  if (m_nStep == 0) m_nStep = 1;
  m_nIteration = 1;
  m_nTok = 0;
}

void CDefParser::Record() {
  auto* node = new CWhileList(m_Line, m_FileName, m_nLineNo);
  if (!m_pRecorded) {
    m_pRecorded = node;
  } else {
    m_pRecTail->AddList(node);  // the tail is kept: appending stays O(1)
  }
  m_pRecTail = node;
  ++m_nRecordedCount;
}

void CDefParser::DropLastRecorded() {
  if (m_nIteration != 1 || !m_pRecTail) return;
  CWhileList* last = m_pRecTail;
  if (last == m_pRecorded) {
    m_pRecorded = m_pRecTail = nullptr;
  } else {
    m_pRecTail = static_cast<CWhileList*>(last->GetPrev());
    m_pRecTail->CutAfter();
  }
  delete last;
  --m_nRecordedCount;
}

bool CDefParser::LoopFilter() {
  // Outside a WHILE these blocks act as in a WHILE of one pass.
  const int pass = m_nIteration == 0 ? 1 : m_nIteration;
  switch (m_nLoopState) {
    case 1: m_nLoopState = 2; return false;
    case 2: m_nLoopState = 3; return pass == 1;
    case 3: m_nLoopState = 0; return pass > 1;
    case 101: m_nLoopState = 102; return false;
    case 102: m_nLoopState = 103; return pass > 1;
    case 103: m_nLoopState = 0; return pass == 1;
    case 201: m_nLoopState = 202; return false;
    case 202: m_nLoopState = 203; return false;
    case 203: return pass == m_nLoopN + 1;
    default: return true;
  }
}

void CDefParser::EndWhile() {
  m_nWhileCount = 0;
  m_nIteration = 0;
  delete m_pRecorded;
  m_pRecorded = m_pRecTail = m_pCursor = nullptr;
  m_nRecordedCount = 0;
  m_pReplayLine = nullptr;
}

int CDefParser::CloseBlockForLoop(int closedKind) {
  if (closedKind == kWhile) {
    ++m_nIteration;
    if (m_nIteration > m_nWhileCount) {
      EndWhile();
      return 0;
    }
    if (m_nIteration == 2) Record();  // the WHILE's own ">" ends every pass
    if (static_cast<long long>(m_nWhileCount - 1) * m_nRecordedCount > kMaxWhileReplayLines) {
      DefError();
      EndWhile();
      return 0;
    }
    m_pCursor = m_pRecorded;
    m_Kinds.push_back(kWhile);        // the WHILE block is open again
    return 2;
  }
  if (closedKind == kFirstLoop || closedKind == kNotFirst || closedKind == kLoop) m_nLoopState = 0;
  // A DEFINE block is read once: its lines are not recorded, so neither is
  // its ">" (a replayed ">" without its block would end the pass early).
  if (m_nIteration == 1 && !m_bClosedDefine) Record();
  return 0;
}

int CDefParser::Step() {
  m_pReplayLine = nullptr;
  if (m_nIteration >= 2 && m_pCursor) {
    m_pReplayLine = m_pCursor;
    m_Line = m_pCursor->Text();
    m_bLineOverlong = false;  // refused lines are never recorded
    if (m_pCursor->GetNext()) m_pCursor = m_pCursor->GetNext();
  }

  const int result = Classify();
  if (result < 0) {
    DefError();
    return 0;
  }
  // Blocks deeper than the language allows are reported; they are still
  // counted, so every ">" closes the block it belongs to.
  if (m_bOpenedBlock && Depth() > kMaxDepth) DefError();

  switch (m_nCode) {
    case CODE_CLOSE: {
      const int kind = m_nClosedKind;
      if (kind == kInclude || kind == kNestedWhile) return 0;
      const bool skippingLoop = m_nLoopState == 203 && m_nIteration != m_nLoopN + 1;
      if (kind == kOrdinary && !skippingLoop) PopObj();
      if (m_nIteration != 0) return CloseBlockForLoop(kind);
      // Outside a WHILE the pass filter ends with its block.
      if (kind == kFirstLoop || kind == kNotFirst || kind == kLoop) m_nLoopState = 0;
      return 0;
    }
    case CMD_DEFINE:
      return 0;
    case CMD_WHILE:
      if (m_nIteration != 0) {
        // WHILE blocks do not nest: the inner one is reported and its body
        // read as part of the enclosing body, once per pass.
        DefError();
        if (m_bOpenedBlock && !m_Kinds.empty()) m_Kinds.back() = kNestedWhile;
        m_bSkipWhileArg = true;
      }
      return 0;
    case CODE_DEFINE_ENTRY: {
      const char* value = Value();
      if (value && std::string_view(value).size() > CDefineTable::kMaxValueLen) {
        DefError();
        return 0;
      }
      Macros().Add(m_Key, value ? value : "");
      return 0;
    }
    case CODE_WHILE_ARG:
      if (m_bSkipWhileArg) {
        m_bSkipWhileArg = false;
        return 0;
      }
      StartWhile();
      return 0;
    case CMD_DISPLAY_VERSION:
      if (g_PrgMode.m_cDqvMode == 0) g_PrgMode.m_cDqvMode = 1;
      g_PrgMode.m_nNoLimit = 16;
      return 0;
    case CODE_LOOP_COUNT:
      m_nLoopN = LeadingInt(m_Line.c_str());
      [[fallthrough]];
    default:
      break;
  }

  if (m_nIteration != 0) {
    // An INCLUDE that the reader will follow is not recorded: the included
    // lines are recorded in its place.
    const bool includeHere = m_nCode == CMD_INCLUDE && m_Stack.empty();
    if (m_nIteration == 1 && !includeHere) Record();
    if (!LoopFilter()) return 0;
  } else if (m_nLoopState != 0 && !LoopFilter()) {
    return 0;
  }
  if (m_bTooManyTokens) DefError();
  if (m_Stack.empty()) return 1;
  if (m_nCode == CMD_INCLUDE) {
    // INCLUDE is followed only where no object is open. Inside an object it
    // is reported, and its block reaches no object: its FNAME line would
    // otherwise be taken for the object's own FNAME and its ">" would close
    // the object.
    DefError();
    if (m_bOpenedBlock) m_Stack.push_back(nullptr);
    return 0;
  }
  CdbDefBase* top = m_Stack.back();
  if (!top) {
    // The object of this block was refused: its lines reach no object, and a
    // block opened inside it gets a place holder of its own, so that every
    // ">" still closes the block it belongs to.
    if (m_bOpenedBlock && !m_Kinds.empty() && m_Kinds.back() == kOrdinary) m_Stack.push_back(nullptr);
    return 0;
  }
  top->SetAttr(this);
  return 0;
}
