/*
 * Finds the bounding box an EPS file gives in its trailer by scanning the last bytes of its
 * PostScript line by line. The scan tracks whether it is inside a trailer that no later document
 * boundary has closed. The last such trailer decides, and its high-resolution box is preferred
 * over the plain one.
 */
#include "pagefile/eps_trailer_box.h"

namespace {

bool StartsWith(std::string_view s, std::string_view word) { return s.substr(0, word.size()) == word; }

}  // namespace

bool IsAtEndBox(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  // Leading blanks and tabs are skipped, and only blanks may follow, so " (atend) x" and an
  // all-blank text are both false.
  return first != std::string_view::npos && text.substr(first, 7) == "(atend)" &&
         text.find_first_not_of(" \t", first + 7) == std::string_view::npos;
}

std::string TrailerBoxText(std::string_view tail, bool (*isBox)(std::string_view)) {
  bool inTrailer = false;
  std::string_view box, hiRes;
  for (std::size_t at = 0; at < tail.size();) {
    // LF, CR LF or a lone CR end a line.
    std::size_t end = tail.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = tail.size();
    const std::string_view line = tail.substr(at, end - at);
    at = end;
    if (at < tail.size() && tail[at] == '\r') ++at;
    if (at < tail.size() && tail[at] == '\n') ++at;
    if (StartsWith(line, "%%Trailer")) {
      inTrailer = true;
      box = hiRes = {};
    } else if (StartsWith(line, "%%EndDocument") || StartsWith(line, "%%BeginDocument")) {
      // A boundary after a trailer shows that the trailer belonged to an embedded document, so its
      // boxes are dropped.
      inTrailer = false;
      box = hiRes = {};
    } else if (inTrailer && StartsWith(line, "%%BoundingBox:")) {
      if (isBox(line.substr(14))) box = line.substr(14);
    } else if (inTrailer && StartsWith(line, "%%HiResBoundingBox:")) {
      if (isBox(line.substr(19))) hiRes = line.substr(19);
    }
  }
  return std::string(hiRes.empty() ? box : hiRes);
}
