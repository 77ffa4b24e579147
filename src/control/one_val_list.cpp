#include "control/one_val_list.h"

#include <fstream>
#include <iterator>

void C1ValList::AddVal(const char* text) {
  if (text) AddVal(std::string_view(text));
}

void C1ValList::AddVal(std::string_view text) {
  if (text.empty()) return;
  CatOneWayList* node = this;
  for (;;) {
    auto* val = dynamic_cast<C1ValList*>(node);
    if (val && val->m_Val.empty()) {
      val->m_Val.assign(text);
      return;
    }
    if (!node->GetNextNode()) {
      // The tail decides the class of the appended node; a node that cannot
      // hold a value gets one of ours behind it.
      CatOneWayList* added = node->NewNext();
      if (!dynamic_cast<C1ValList*>(added)) added->AddTail(new C1ValList);
    }
    node = node->GetNextNode();
  }
}

int C1ValList::SearchVal(std::string_view text) const {
  for (const C1ValList* node = this; node; node = node->GetNext()) {
    if (node->HasVal() && node->m_Val == text) return 1;
  }
  return 0;
}

int C1ValList::SearchHead(std::string_view text) const {
  for (const C1ValList* node = this; node; node = node->GetNext()) {
    if (node->HasVal() && text.starts_with(node->m_Val)) return static_cast<int>(node->m_Val.size());
  }
  return 0;
}

namespace {

// Bytes of the UTF-8 character whose lead byte is c; bytes that lead no
// sequence count as one character each.
std::size_t Utf8Length(unsigned char c) {
  if (c >= 0xF0 && c <= 0xF7) return 4;
  if (c >= 0xE0) return c <= 0xEF ? 3 : 1;
  if (c >= 0xC0) return 2;
  return 1;
}

}  // namespace

int C1ValList::ReadChars(const char* fileName) {
  if (!fileName) return -1;
  std::ifstream in(fileName, std::ios::binary);
  if (!in) return -1;
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Line ends (LF, CR) and the end-of-file mark only separate lines; they
  // are not characters of the set.
  C1ValList* tail = this;
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\r' || c == 0x1A) {
      ++i;
      continue;
    }
    std::size_t len = Utf8Length(c);
    if (len > text.size() - i) len = text.size() - i;
    tail->AddVal(std::string_view(text).substr(i, len));
    // Keep appending at the tail: walking from the head each time would make
    // long files quadratic.
    while (tail->GetNext()) tail = tail->GetNext();
    i += len;
  }
  return 0;
}

void C1ValList::CopyPayload(CatOneWayList* dst) const {
  CatOneWayList::CopyPayload(dst);
  if (auto* d = dynamic_cast<C1ValList*>(dst)) d->m_Val = m_Val;
}
