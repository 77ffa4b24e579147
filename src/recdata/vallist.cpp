#include "recdata/vallist.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "util/char_util.h"
#include "control/error_log.h"
#include "util/number_util.h"
#include "util/string_util.h"
#include "pagefile/buf_file_vusk.h"
#include "platform/codepage.h"

bool WildMatch(std::string_view key, std::string_view text) {
  if (key.size() != text.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    if (key[i] != text[i] && key[i] != '?' && text[i] != '?') return false;
  }
  return true;
}

void CValList::CopyPayload(CatOneWayList* dst) const {
  auto* d = static_cast<CValList*>(dst);
  d->m_strKey = m_strKey;
  d->m_strValue = m_strValue;
  d->m_bHasKey = m_bHasKey;
}

CValList* CValList::AddVal(std::string_view key, std::string_view value) {
  CValList* node = this;
  while (node->m_bHasKey) {
    if (!node->m_pNext) node->m_pNext = node->NewNode();
    node = static_cast<CValList*>(node->m_pNext);
  }
  node->m_strKey.assign(key);
  node->m_strValue.assign(value);
  node->m_bHasKey = true;
  return node;
}

void CValList::SetEmpty() {
  m_strKey.clear();
  m_strValue.clear();
  m_bHasKey = true;
}

const std::string* CValList::SearchVal(std::string_view text) const {
  for (const CValList* node = this; node; node = node->GetNext()) {
    if (!node->m_bHasKey || node->m_strKey.empty()) return nullptr;
    if (WildMatch(node->m_strKey, text)) return &node->m_strValue;
  }
  return nullptr;
}

int CValList::GetVal(std::string& out, std::string_view key) const {
  if (!m_bHasKey || m_strKey.empty()) return -1;
  const std::string* v = SearchVal(key);
  if (!v) return 0;
  out = *v;
  return 1;
}

int CValList::ReplaceAll(std::string& s) const {
  std::string work;
  for (const CValList* node = this; node; node = node->GetNext()) {
    if (s.empty() || !node->m_bHasKey || node->m_strKey.empty()) return 0;
    const std::string& key = node->m_strKey;
    const std::string& value = node->m_strValue;
    size_t count = 0;
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + key.size())) ++count;
    if (count == 0) continue;
    // Rows whose value holds their own key make the text grow with every
    // row that follows (40 rows "a" -> "aa" ask for 2^40 bytes): the size is
    // known before the text is built, and a text past the limit keeps the
    // rows applied so far and is reported.
    const size_t newSize = s.size() - count * key.size() + count * value.size();
    if (value.size() > key.size() &&
        (count > kMaxReplacedLength / (value.size() - key.size()) || newSize > kMaxReplacedLength)) {
      ErrMsgF(99, "ReplaceAll: text longer than %zu bytes, rows from \"%s\" on not applied",
              kMaxReplacedLength, LogText(key).c_str());
      return 0;
    }
    work.clear();
    work.reserve(newSize);
    size_t from = 0;
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, from)) {
      work.append(s, from, at - from);
      work.append(value);
      from = at + key.size();
    }
    work.append(s, from, std::string::npos);
    s.swap(work);
  }
  return 0;
}

const std::string* CValList::SearchInStr(std::string_view str) const {
  for (const CValList* node = this; node; node = node->GetNext()) {
    if (!node->m_bHasKey || node->m_strKey.empty()) return nullptr;
    const std::string& key = node->m_strKey;
    for (size_t p = 0; p < str.size(); p += MbCharLen(str, p)) {
      if (str.compare(p, key.size(), key) == 0) return &node->m_strValue;
    }
  }
  return nullptr;
}

void CCondList::CopyPayload(CatOneWayList* dst) const {
  static_cast<CCondList*>(dst)->m_nType = m_nType;
  CValList::CopyPayload(dst);
}

CCondList* CCondList::AddCond(std::string_view key, std::string_view value, int type) {
  auto* node = dynamic_cast<CCondList*>(AddVal(key, value));
  if (node) node->m_nType = type;
  return node;
}

const std::string* CCondList::SearchSubst(std::string_view key) const {
  if (m_nType != kCondSubst) return nullptr;
  return SearchVal(key);
}

// Numbers are read with the engine's own readers: a record value such as
// "1.5" means the same whatever locale the host process runs in.
bool CCondList::Holds(std::string_view value) const {
  switch (m_nType) {
    case kCondEmpty: return value.empty();
    case kCondNotEmpty: return !value.empty();
    case kCondOdd: return StrToInt(value) % 2 != 0;
    case kCondEven: return StrToInt(value) % 2 == 0;
    default: break;
  }
  if (m_nType < kCondEq || m_nType > kCondGe) return false;
  const double a = StrToDbl(value);
  const double b = StrToDbl(GetKey());
  switch (m_nType) {
    case kCondEq: return a == b;
    case kCondNe: return a != b;
    case kCondLt: return a < b;
    case kCondLe: return a <= b;
    case kCondGt: return a > b;
    default: return a >= b;
  }
}

int CCondList::ChkCond(std::string_view value, std::string& out) const {
  for (const CCondList* node = this; node; node = node->GetNext()) {
    if (node->Holds(value)) {
      out = node->GetValue();
      return 1;
    }
  }
  return 0;
}

namespace {

// The lines of a table file as UTF-8: a file that is well-formed UTF-8 is
// read as it stands, any other as CP932 (as tables saved by Windows tools
// are), so that its keys match the UTF-8 texts of the records and its
// values reach the page in UTF-8.
void TableLinesAsUtf8(std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (!IsUtf8Text(line)) {
      for (std::string& l : lines) {
        std::string utf8;
        l = platform::AnsiToUtf8(l, utf8) ? std::move(utf8) : platform::AnsiToUtf8Lenient(l);
      }
      return;
    }
}

}  // namespace

int CValList::ReadTbl(const char* fileName, char sep) {
  if (!fileName) return -1;
  CBufFileVusk file(4096);
  if (!file.OpenRead(fileName)) return -1;
  file.SkipByteOrderMark();
  std::vector<std::string> lines;
  std::string line;
  try {
    while (file.ReadLine(line) == 0) lines.push_back(line);
  } catch (const platform::FileException&) {
    // A read error ends the table where it stands.
  }
  file.Close();
  TableLinesAsUtf8(lines);
  // Appending goes on from the last pair, so a long table reads in linear
  // time.
  CValList* last = this;
  std::string key;
  std::string value;
  int lineNo = 0;
  for (std::string& l : lines) {
    ++lineNo;
    if (CutComment(l) != 0) continue;
    if (SplitKeyVal(l, key, value, sep) != 0) {
      // No usable separator: the first word is the key, the value empty.
      const size_t end = l.find_first_of(std::string{' ', '\t', sep});
      key = l.substr(0, end);
      value.clear();
    }
    if (key.empty()) {
      // A row without a key would end every lookup that reaches it: the
      // rows after it are kept, this one is not.
      ErrMsgF(kLevelWarning, "ReadTbl: %s line %d: no key before \"%c\", line skipped", fileName,
              lineNo, sep);
      continue;
    }
    last = last->AddVal(key, value);
  }
  return 0;
}
