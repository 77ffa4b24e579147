#include "definition/def_parser.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "definition/def_codes.h"
#include "definition/def_keywords.h"
#include "util/string_util.h"
#include "definition/while_list.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

CDefParser::CDefParser() = default;

CDefParser::~CDefParser() { delete m_pRecorded; }

const char* CDefParser::Tok(int i) const {
  if (i < 0 || i >= m_nTok) return "";
  return m_Tok[static_cast<std::size_t>(i)].c_str();
}

void CDefParser::SetStringAttr(int code, std::string value) {
  m_nCode = code;
  m_nStrCode = code;
  m_nTok = 0;
  m_Value = std::move(value);
  m_bHasValue = true;
}

CDefineTable& CDefParser::Macros() {
  if (!m_pMacros) m_pMacros = std::make_unique<CDefineTable>();
  return *m_pMacros;
}

int CDefParser::Counter() const {
  // Outside a WHILE there is a single pass: %CNT% is 0 there, also after a
  // WHILE with a step has ended.
  if (m_nIteration == 0) return 0;
  // Pass and step come from the definition: a step near the int range would
  // overflow the product, so it is formed in 64 bits and held in range.
  const long long value = static_cast<long long>(m_nIteration - 1) * m_nStep;
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

void CDefParser::OpenBlock(int kind) {
  m_Kinds.push_back(static_cast<unsigned char>(kind));
  m_bOpenedBlock = true;
}

int CDefParser::Classify() {
  m_bHasValue = false;
  m_Value.clear();
  m_Key.clear();
  m_bClosedDefine = false;
  m_bOpenedBlock = false;
  m_bTooManyTokens = false;
  m_bLineReported = false;

  // A line refused for its length keeps the state the line before it set.
  if (m_nResumeCode != kNoResume) {
    m_nCode = m_nResumeCode;
    m_nResumeCode = kNoResume;
  }
  // Carry the states that last one line (after DEFINE, WHILE, LOOP) or a
  // block (DEFINE entries, raw lines).
  if (m_nCode == CMD_DEFINE) {
    m_nCode = CODE_DEFINE_ENTRY;
  } else if (m_nCode == CMD_WHILE) {
    m_nCode = CODE_WHILE_ARG;
  } else if (m_nCode == CMD_LOOP) {
    m_nCode = CODE_LOOP_COUNT;
  } else if (m_nMode != 2 && m_nCode != CODE_DEFINE_ENTRY) {
    m_nCode = CODE_UNKNOWN;
  }

  std::string_view line = m_Line;
  if (m_bLineOverlong || line.size() > kMaxLineLen) {
    m_nResumeCode = m_nCode;
    m_nCode = CODE_UNKNOWN;
    return m_nCode;
  }

  const bool inDefine = m_nCode == CODE_DEFINE_ENTRY;
  m_nTok = 0;
  m_nStrCode = 0;
  std::string_view text = line;
  if (!text.empty() && text.front() == '<') {
    m_nBlockKind = BLOCK_ORDINARY;
    text.remove_prefix(1);
  } else {
    m_nBlockKind = BLOCK_NONE;
  }

  if (!inDefine || (!text.empty() && text.front() == '>')) {
    if (!text.empty() && text.front() == '>') {
      if (inDefine) {
        Macros().Sort();
        m_bClosedDefine = true;
      }
      m_nCode = CODE_CLOSE;
      m_nMode = 0;
      // A ">" with no block open closes an ordinary block: it pops the
      // object a bare command line opened, and nothing else.
      if (m_Kinds.empty()) {
        m_nClosedKind = BLOCK_ORDINARY - 1;
      } else {
        m_nClosedKind = m_Kinds.back();
        m_Kinds.pop_back();
      }
      return m_nCode;
    }
    if (const DefCommandWord* cmd = FindDefCommand(text)) {
      if (cmd->code == CMD_DISPLAY_VERSION) {
        m_nCode = cmd->code;
        return m_nCode;
      }
      if (cmd->code != CMD_NEXTDEF || m_nBlockKind == BLOCK_ORDINARY) {
        m_nCode = cmd->code;
        if (cmd->blockKind != BLOCK_NONE) m_nBlockKind = cmd->blockKind;
        // AREA ends the raw lines of an ITEM block and is taken as itself.
        if (cmd->code == CMD_AREA) m_nMode = 0;
      }
    }
    if (m_nCode >= 0 && m_nMode != 2 && m_nCode != CODE_DEFINE_ENTRY) {
      if (m_nBlockKind != BLOCK_NONE) OpenBlock(m_nBlockKind - 1);
      if (m_nCode == CMD_FIRSTLOOP) m_nLoopState = 1;
      if (m_nCode == CMD_NOTFIRST) m_nLoopState = 101;
      if (m_nCode == CMD_LOOP) m_nLoopState = 201;
      return m_nCode;
    }
  }
  return ClassifyRawOrAttr(text);
}

namespace {

// The attributes that a definition line may give without a value.
bool IsBareSwitch(const std::string& key) {
  int code = CODE_UNKNOWN;
  return FindDefAttr(key, &code) != nullptr &&
         (code == ATR_KANA || code == ATR_SUJIH || code == ATR_YAKUH);
}

}  // namespace

int CDefParser::ClassifyRawOrAttr(std::string_view text) {
  if (m_nMode == 2) {
    m_Value.assign(text);
    m_bHasValue = true;
    m_nCode = CODE_RAW_LINE;
    return m_nCode;
  }
  if (SplitKeyVal(text, m_Key, m_Value, '=') != 0) {
    // Inside DEFINE the line still defines its keyword (with an empty
    // value); a line without '=' is all keyword.
    if (m_Key.empty() && text.find('=') == std::string_view::npos) m_Key.assign(Trim(text));
    m_Value.clear();
    // A switch of a style written alone (KANA, SUJIH, YAKUH) is switched
    // on, as written with the value 1.
    if (m_nCode == CODE_DEFINE_ENTRY || !IsBareSwitch(m_Key)) return m_nCode;
    m_Value = "1";
  }
  m_bHasValue = true;
  if (m_nCode == CODE_DEFINE_ENTRY) return m_nCode;

  // Counter macros need no DEFINE: the table is always consulted.
  if (!Macros().Substitute(m_Value, Counter())) m_bOverlong = true;
  if (m_Value.size() > kMaxLineLen) m_bOverlong = true;
  if (m_bOverlong) {
    m_bOverlong = false;
    m_bHasValue = false;
    m_nCode = CODE_UNKNOWN;
    return m_nCode;
  }

  int code = CODE_UNKNOWN;
  const DefAttrKeyword* attr = FindDefAttr(m_Key, &code);
  if (!attr) {
    // The report shows -1 whether or not the first letter was known.
    m_nCode = CODE_UNKNOWN;
    m_bHasValue = false;
    return code;
  }
  m_nCode = code;
  bool split = false;
  if (attr->form == DefValueForm::List) {
    split = true;
  } else if (attr->form == DefValueForm::String) {
    m_nStrCode = attr->code;
    if (m_Value.size() >= 2 && m_Value.front() == '"' && m_Value.back() == '"') {
      // In place: the value buffer keeps its room for the lines after.
      m_Value.pop_back();
      m_Value.erase(0, 1);
    } else if (m_Value == "\"") {
      m_Value.clear();
    }
    // A folder is joined to the names it holds by plain concatenation: it
    // takes a separator unless it already ends in one.
    if ((attr->code == ATR_OUTPATH || attr->code == ATR_FILEPATH) &&
        (m_Value.empty() || (m_Value.back() != '\\' && m_Value.back() != '/'))) {
      m_Value.push_back('\\');
    }
  }
  if (attr->code == ATR_ITEM) m_nMode = 2;
  if (split) SplitValue(',');
  return m_nCode;
}

void CDefParser::SplitValue(char sep) {
  std::string_view rest = m_Value;
  int n = 0;
  for (;;) {
    const std::size_t cut = rest.find(sep);
    const std::string_view token = Trim(cut == std::string_view::npos ? rest : rest.substr(0, cut));
    if (n == kMaxTokens) {
      // Tokens beyond the last one that fits are dropped; the step reports it.
      m_bTooManyTokens = true;
      break;
    }
    if (static_cast<std::size_t>(n) == m_Tok.size()) m_Tok.emplace_back();
    m_Tok[static_cast<std::size_t>(n)].assign(token);
    ++n;
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  // A value that yields a single empty token yields none.
  if (n == 1 && m_Tok[0].empty()) n = 0;
  m_nTok = n;
}
