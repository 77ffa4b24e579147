// A page-file line formed from many short parts (tag keys, letters,
// numbers) in a fixed buffer and appended to its string in one piece: one
// append for the line instead of one for each part.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

#include "pagefile/line_end_scan.h"
#include "pagefile/out_file_vusk.h"
#include "pagefile/page_num.h"

class LineForm {
 public:
  explicit LineForm(std::string& out) : m_out(out) {}
  LineForm(const LineForm&) = delete;
  LineForm& operator=(const LineForm&) = delete;

  void Put(char c) {
    if (m_p == End()) Spill();
    *m_p++ = c;
  }
  // A literal: its bytes are copied without a call.
  template <std::size_t N>
  void Put(const char (&s)[N]) {
    constexpr std::size_t n = N - 1;
    static_assert(n <= kSize);
    if (n > Room()) Spill();
    std::memcpy(m_p, s, n);
    m_p += n;
  }
  void Put(std::string_view s) {
    if (s.size() > Room()) {
      Spill();
      if (s.size() > kSize) {
        m_out.append(s);
        return;
      }
    }
    std::memcpy(m_p, s.data(), s.size());
    m_p += s.size();
  }
  // As pagenum::AppendNum4.
  void PutNum4(double v) {
    if (Room() < pagenum::kNumRoom) Spill();
    if (char* end = pagenum::TryWriteNum4(m_p, v)) {
      m_p = end;
      return;
    }
    pagenum::AppendNum4(Spilled(), v);
  }
  // Text of a record as COutFileVusk::AppendSafeText writes it: CR LF, a
  // lone CR, a lone LF and Ctrl-Z each become one blank.
  void PutSafe(std::string_view s) {
    // Names and values hold no line end but by mistake: the rare one that
    // does goes through the writer's own rule.
    if (line_end_scan::LineRunEnd(s.data(), s.data() + s.size()) == s.data() + s.size()) {
      Put(s);
      return;
    }
    COutFileVusk::AppendSafeText(Spilled(), s);
  }
  // The string with all that was formed so far appended: for a part
  // written there directly.
  std::string& Spilled() {
    Spill();
    return m_out;
  }
  // Appends what is formed; the form may go on afterwards.
  void Spill() {
    m_out.append(m_buf, static_cast<std::size_t>(m_p - m_buf));
    m_p = m_buf;
  }

 private:
  static constexpr std::size_t kSize = 256;
  char* End() { return m_buf + kSize; }
  std::size_t Room() const { return static_cast<std::size_t>(m_buf + kSize - m_p); }

  std::string& m_out;
  char m_buf[kSize];
  char* m_p = m_buf;
};
