// DOS EPS files written by the tests: the 30-byte binary header, the
// PostScript section and a preview after it, as EPS tools write them.
#pragma once

#include <cstdint>
#include <string>

namespace testeps {

// The header gives the section at offset with length (0: the PostScript's
// own length), and the preview after the PostScript.
inline std::string DosEps(const std::string& postScript, const std::string& preview, std::uint32_t offset = 30,
                          std::uint32_t length = 0) {
  if (length == 0) length = static_cast<std::uint32_t>(postScript.size());
  std::string out = "\xC5\xD0\xD3\xC6";
  auto le32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
  };
  le32(offset);
  le32(length);
  le32(0);
  le32(0);
  le32(30 + static_cast<std::uint32_t>(postScript.size()));
  le32(static_cast<std::uint32_t>(preview.size()));
  out += "\xFF\xFF";
  return out + postScript + preview;
}

}  // namespace testeps
