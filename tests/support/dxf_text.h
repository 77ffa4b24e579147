// DXF files written by the tests: group-code and value lines from compact
// "code value" pairs, as a CAD program writes them (codes right-aligned,
// CR LF line ends).
#pragma once

#include <string>

namespace testdxf {

// A DXF text from "code value" pairs, one pair a line of pairs.
inline std::string Dxf(const std::string& pairs) {
  std::string out;
  std::size_t start = 0;
  while (start < pairs.size()) {
    std::size_t end = pairs.find('\n', start);
    if (end == std::string::npos) end = pairs.size();
    const std::string pair = pairs.substr(start, end - start);
    const std::size_t blank = pair.find(' ');
    out += "  " + pair.substr(0, blank) + "\r\n" +
           (blank == std::string::npos ? "" : pair.substr(blank + 1)) + "\r\n";
    start = end + 1;
  }
  return out;
}

}  // namespace testdxf
