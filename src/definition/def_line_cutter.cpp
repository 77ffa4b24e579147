/*
 * Turns physical lines, read from a file or from a CR LF text in memory, into logical lines. Each
 * physical line is copied into m_Physical, and Cut stores up to three views into it in m_Held.
 * Deliver then hands them out one per call. The read methods read a new physical line only once
 * every held view has been delivered, so each view stays valid until then.
 */
#include "definition/def_line_cutter.h"

#include "pagefile/buf_file_vusk.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimStart(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

// The comment rule on a view: what is left of the line (empty when nothing
// is); *comment tells whether a "//" cut the line.
std::string_view CommentCut(std::string_view in, bool* comment = nullptr) {
  std::string_view rest = TrimStart(in);
  bool quoted = false;
  std::size_t cut = rest.size();
  // The loop stops one byte early, so a lone final '/' cannot start a comment. A "//" inside
  // double quotes is kept: A="x//y" // c gives A="x//y".
  for (std::size_t i = 0; i + 1 < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '"') {
      quoted = !quoted;
    } else if (c == '/' && !quoted && rest[i + 1] == '/') {
      cut = i;
      break;
    }
  }
  if (comment) *comment = cut != rest.size();
  rest = rest.substr(0, cut);
  while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
  return rest;
}

}  // namespace

bool CutDefComment(std::string_view in, std::string& out) {
  out.assign(CommentCut(in));
  // Empty for a blank line or one that begins with "//".
  return !out.empty();
}

void CDefLineCutter::Cut(bool cut) {
  m_nHeld = m_nNext = 0;
  m_bHeldOverlong = false;
  bool comment = false;
  const std::string_view physical = CommentCut(m_Physical, &comment);
  // An overlong line stands only when the comment began within its stored part.
  if (cut && !comment) {
    // Bytes beyond the stored part were not comment: the line cannot be
    // read; the parser refuses it once.
    m_Held[m_nHeld++] = TrimStart(m_Physical);
    m_bHeldOverlong = true;
    return;
  }
  if (physical.empty()) return;
  if (physical.front() != '<') {
    m_Held[m_nHeld++] = physical;
    return;
  }
  std::size_t blank = 0;
  while (blank < physical.size() && !IsBlank(physical[blank])) ++blank;
  // A "<WORD" with nothing after it is a single line.
  if (blank == physical.size()) {
    m_Held[m_nHeld++] = physical;
    return;
  }
  m_Held[m_nHeld++] = physical.substr(0, blank);
  std::string_view rest = CommentCut(physical.substr(blank));
  // "<PAGE A=1 >" gives "<PAGE", "A=1" and ">". A rest that is only ">" is taken by the else
  // branch and held as ">".
  if (rest.size() > 1 && rest.back() == '>') {
    rest.remove_suffix(1);
    const std::string_view inner = CommentCut(rest);
    if (!inner.empty()) m_Held[m_nHeld++] = inner;
    m_Held[m_nHeld++] = ">";
  } else {
    m_Held[m_nHeld++] = rest;
  }
}

int CDefLineCutter::Deliver(std::string_view& line) {
  line = m_Held[m_nNext++];
  m_bOverlong = m_bHeldOverlong;
  return 0;
}

int CDefLineCutter::ReadDefLine(CBufFileVusk& file, std::string_view& line, int* lineNo) {
  // Blank and comment-only lines hold nothing, so reading goes on, and *lineNo still counts each
  // of them.
  while (m_nNext == m_nHeld) {
    bool cut = false;
    if (file.ReadLineBounded(m_Physical, kMaxPhysicalLine, &cut) != 0) return 2;
    ++*lineNo;
    Cut(cut);
  }
  return Deliver(line);
}

int CDefLineCutter::ReadTextLine(std::string_view text, std::size_t& pos, std::string_view& line,
                                 int* lineNo) {
  while (m_nNext == m_nHeld) {
    if (pos >= text.size()) return 2;
    const std::size_t end = text.find("\r\n", pos);
    const std::string_view physical =
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() : end + 2;
    ++*lineNo;
    // Keeps the same stored limit as a file line, so both sources are refused alike.
    m_Physical.assign(physical.substr(0, kMaxPhysicalLine));
    Cut(physical.size() > kMaxPhysicalLine);
  }
  return Deliver(line);
}

bool CDefLineCutter::DropHeld() {
  bool close = false;
  // Only the views not yet delivered are checked.
  for (int i = m_nNext; i < m_nHeld; ++i) close = close || m_Held[i] == ">";
  m_nHeld = m_nNext = 0;
  return close;
}
