#include "util/one_val_list.h"

#include "pagefile/buf_file_vusk.h"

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
  CBufFileVusk file(4096);
  if (!file.OpenRead(fileName)) return -1;
  file.SkipByteOrderMark();
  C1ValList* tail = this;
  std::string line;
  while (file.ReadLine(line) == 0) {
    std::size_t i = 0;
    while (i < line.size()) {
      std::size_t len = Utf8Length(static_cast<unsigned char>(line[i]));
      if (len > line.size() - i) len = line.size() - i;
      tail->AddVal(std::string_view(line).substr(i, len));
      // Keep appending at the tail: walking from the head each time would
      // make long files quadratic.
      while (tail->GetNext()) tail = tail->GetNext();
      i += len;
    }
  }
  file.Close();
  return 0;
}

void C1ValList::CopyPayload(CatOneWayList* dst) const {
  CatOneWayList::CopyPayload(dst);
  if (auto* d = dynamic_cast<C1ValList*>(dst)) d->m_Val = m_Val;
}
