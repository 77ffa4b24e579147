#include "definition/def_line_cutter.h"

#include "util/string_util.h"
#include "pagefile/buf_file_vusk.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

bool CutDefComment(std::string_view in, std::string& out) { return CutComment(in, out) == 0; }

void CDefLineCutter::Cut(const std::string& physical) {
  if (physical.front() != '<') {
    m_Held.push_back(physical);
    return;
  }
  std::size_t blank = 0;
  while (blank < physical.size() && !IsBlank(physical[blank])) ++blank;
  if (blank == physical.size()) {
    m_Held.push_back(physical);
    return;
  }
  m_Held.push_back(physical.substr(0, blank));
  std::string rest;
  CutDefComment(std::string_view(physical).substr(blank), rest);
  if (rest.size() > 1 && rest.back() == '>') {
    rest.pop_back();
    std::string inner;
    if (CutDefComment(rest, inner)) m_Held.push_back(inner);
    m_Held.push_back(">");
  } else {
    m_Held.push_back(rest);
  }
}

int CDefLineCutter::ReadDefLine(CBufFileVusk& file, std::string& line, int* lineNo) {
  std::string physical, cut;
  while (m_Held.empty()) {
    if (file.ReadLine(physical) != 0) return 2;
    ++*lineNo;
    if (CutDefComment(physical, cut)) Cut(cut);
  }
  line = std::move(m_Held.front());
  m_Held.pop_front();
  return 0;
}

int CDefLineCutter::ReadTextLine(std::string_view text, std::size_t& pos, std::string& line,
                                 int* lineNo) {
  std::string cut;
  while (m_Held.empty()) {
    if (pos >= text.size()) return 2;
    const std::size_t end = text.find("\r\n", pos);
    const std::string_view physical =
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 2;
    ++*lineNo;
    if (CutDefComment(physical, cut)) Cut(cut);
  }
  line = std::move(m_Held.front());
  m_Held.pop_front();
  return 0;
}

bool CDefLineCutter::DropHeld() {
  bool close = false;
  for (const auto& h : m_Held) close = close || h == ">";
  m_Held.clear();
  return close;
}
