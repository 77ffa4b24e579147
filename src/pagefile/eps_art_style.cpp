#include "pagefile/eps_art_style.h"

namespace {

bool StartsWith(std::string_view s, std::string_view word) { return s.substr(0, word.size()) == word; }

}  // namespace

bool CEpsArtStyle::EndsHead(std::string_view line) {
  // Any comment may stand in the header, and an empty line says nothing (a
  // file whose line ends were doubled in a transfer has one after every
  // line); a line of PostScript ends it.
  if (line.find_first_not_of(" \t") == std::string_view::npos) return false;
  if (line[0] != '%') return true;
  for (std::string_view section : {"%%EndComments", "%%BeginProlog", "%%EndProlog", "%%BeginSetup", "%%EndSetup",
                                   "%%Page:", "%%BeginDocument"})
    if (StartsWith(line, section)) return true;
  return false;
}

void CEpsArtStyle::TakeLine(std::string_view line) {
  if (m_bEnded) return;
  if (EndsHead(line)) {
    m_bEnded = true;
    return;
  }
  if (StartsWith(line, "%AI5_") || StartsWith(line, "%AI3_")) {
    m_bIllustrator = true;
  } else if (StartsWith(line, "%%Creator:")) {
    // "Adobe Illustrator(R) 8.0", "(Adobe Illustrator(TM) 3.2)", ...
    if (line.find("Illustrator") != std::string_view::npos) m_bIllustrator = true;
  }
}

bool IsIllustratorArt(std::string_view text) {
  CEpsArtStyle style;
  std::size_t at = 0;
  while (at < text.size() && !style.HeadEnded()) {
    std::size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    style.TakeLine(text.substr(at, end - at));
    at = end;
    if (at < text.size() && text[at] == '\r') ++at;
    if (at < text.size() && text[at] == '\n') ++at;
  }
  return style.IsIllustratorArt();
}
