/*
 * Keyed value lists built from definition lines. AddVal fills CValList nodes front to back. The
 * lookups walk from the node they are called on: SearchVal matches keys with '?' wildcards,
 * ReplaceAll substitutes keys in a text, and SearchInStr finds a key inside a text at character
 * starts. Most of them stop at the first node that has no key or an empty key. CCondList gives
 * each node a condition type, tested against a value by Holds and ChkCond.
 */
#include "control/vallist.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Key and text match byte by byte, '?' on either side standing for any one
// byte; both must end together.
bool WildMatch(std::string_view key, std::string_view text) {
  // Texts of different lengths never match, so '?' stands for exactly one byte and never for none:
  // "A?" matches "AB" but not "A".
  if (key.size() != text.size()) return false;
  for (size_t i = 0; i < key.size(); ++i) {
    if (key[i] != text[i] && key[i] != '?' && text[i] != '?') return false;
  }
  return true;
}

// Bytes of the character at pos: the UTF-8 length its lead byte gives (cut
// at the end of s), one for any other byte.
size_t CharLenAt(std::string_view s, size_t pos) {
  const unsigned char c = static_cast<unsigned char>(s[pos]);
  size_t n = 1;
  // Continuation bytes and the lead bytes 0xC0 and 0xC1 count as one, so the scan always moves on
  // by at least one byte.
  if (c >= 0xC2 && c <= 0xDF) n = 2;
  else if (c >= 0xE0 && c <= 0xEF) n = 3;
  else if (c >= 0xF0 && c <= 0xF7) n = 4;
  else if (c >= 0xF8 && c <= 0xFB) n = 5;
  else if (c >= 0xFC && c <= 0xFD) n = 6;
  // Never past the end of s: a 0xE3 lead two bytes before the end gives 2, so p never passes
  // s.size().
  return std::min(n, s.size() - pos);
}

}  // namespace

void CValList::CopyPayload(CatOneWayList* dst) const {
  auto* d = static_cast<CValList*>(dst);
  d->m_strKey = m_strKey;
  d->m_strValue = m_strValue;
  d->m_bHasKey = m_bHasKey;
}

CValList* CValList::AddVal(std::string_view key, std::string_view value) {
  CValList* node = this;
  // Skips the filled nodes and makes a node where the list runs out, so the first pair fills the
  // head node itself.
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
  // The node counts as filled but with an empty key, which ends every search that reaches it.
  m_bHasKey = true;
}

const std::string* CValList::SearchVal(std::string_view text) const {
  for (const CValList* node = this; node; node = node->GetNext()) {
    // An unfilled or empty-keyed node ends the search, so nodes after it are never reached.
    if (!node->m_bHasKey || node->m_strKey.empty()) return nullptr;
    if (WildMatch(node->m_strKey, text)) return &node->m_strValue;
  }
  return nullptr;
}

int CValList::GetVal(std::string& out, std::string_view key) const {
  // -1 when the head holds nothing, 0 when no key matches, 1 with out set.
  if (!m_bHasKey || m_strKey.empty()) return -1;
  const std::string* v = SearchVal(key);
  if (!v) return 0;
  out = *v;
  return 1;
}

int CValList::ReplaceAll(std::string& s) const {
  std::string work;
  for (const CValList* node = this; node; node = node->GetNext()) {
    // Keys apply in list order, each to the text the earlier keys left; an empty text or key stops
    // the rest, and the result is always 0.
    if (s.empty() || !node->m_bHasKey || node->m_strKey.empty()) return 0;
    const std::string& key = node->m_strKey;
    size_t found = s.find(key);
    if (found == std::string::npos) continue;
    work.clear();
    size_t from = 0;
    while (found != std::string::npos) {
      work.append(s, from, found - from);
      work.append(node->m_strValue);
      // The search goes on in s past the key, so a value is never scanned again for the same key:
      // key "a" with value "aa" turns "ab" into "aab".
      from = found + key.size();
      found = s.find(key, from);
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
    // Keys are tried only where a UTF-8 character starts, so a key never matches inside a
    // multibyte character, and a match that would run past the end of str fails.
    for (size_t p = 0; p < str.size(); p += CharLenAt(str, p)) {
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
  // Null when the node AddVal filled is not a CCondList; its type then stays unset.
  auto* node = dynamic_cast<CCondList*>(AddVal(key, value));
  if (node) node->m_nType = type;
  return node;
}

const std::string* CCondList::SearchSubst(std::string_view key) const {
  // Only a list whose head node is of the substitution type answers.
  if (m_nType != kCondSubst) return nullptr;
  return SearchVal(key);
}

bool CCondList::Holds(std::string_view value) const {
  const std::string v(value);
  switch (m_nType) {
    case kCondEmpty: return v.empty();
    case kCondNotEmpty: return !v.empty();
    // atoi reads text that is not a number as 0, so such a value counts as even.
    case kCondOdd: return std::atoi(v.c_str()) % 2 != 0;
    case kCondEven: return std::atoi(v.c_str()) % 2 == 0;
    default: break;
  }
  // The comparisons test the value against the node's key, both read by atof: value "12" against
  // key "10" holds for kCondGt. Any code inside this range that is not named below answers a >= b.
  if (m_nType < kCondEq || m_nType > kCondGe) return false;
  const double a = std::atof(v.c_str());
  const double b = std::atof(GetKey().c_str());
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
  // Unlike the searches, every node is tested, empty keys included; the first whose condition
  // holds gives its value.
  for (const CCondList* node = this; node; node = node->GetNext()) {
    if (node->Holds(value)) {
      out = node->GetValue();
      return 1;
    }
  }
  return 0;
}
