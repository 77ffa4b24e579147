#include "support/kinsoku_oracle.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>

#include "definition/def_parser.h"
#include "definition/def_reader.h"
#include "definition/def_registry.h"
#include "geometry/dbl_point.h"
#include "layout/text/line_composer.h"
#include "layout/text/std_item.h"
#include "util/char_util.h"

namespace kinsokuoracle {

namespace {

// Definition text with CR LF line ends, as the reader reads a file.
std::string Crlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 8);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// up to n whole characters of text before (or after) byte at.
std::string CharsBefore(const std::string& text, size_t at, int n) {
  size_t from = at;
  while (n-- > 0 && from > 0) {
    do --from;
    while (from > 0 && (static_cast<unsigned char>(text[from]) & 0xC0) == 0x80);
  }
  return text.substr(from, at - from);
}

std::string CharsAfter(const std::string& text, size_t at, int n) {
  size_t to = at;
  while (n-- > 0 && to < text.size()) to += MbCharLen(text, to);
  return text.substr(at, std::min(to, text.size()) - at);
}

}  // namespace

TextItem::TextItem(const std::string& styleLines, const std::string& itemLines)
    : m_registry(std::make_unique<CatDefTemp>()) {
  CDefParser parser;
  parser.SetFileName("oracle.def");
  ReadDefText(m_registry.get(), &parser,
              Crlf("<STYLEDEF\nNAME=S\n" + styleLines + ">\n<ITEMDEF\nNAME=I\nTYPE=STANDARD\n"
                   "STYLEREF=S\n" + itemLines + ">\n"));
  for (int i = 0; i < m_registry->Count(); ++i) {
    if (auto* item = dynamic_cast<CStdItem*>(m_registry->Entry(i))) {
      if (item->SetDefPtr(m_registry.get(), nullptr) == 0) m_pItem = item;
      break;
    }
  }
}

TextItem::~TextItem() = default;

std::vector<Line> ComposeLines(CStdItem& item, const std::string& value) {
  item.SetValue(value.c_str());
  const std::string text = item.GetValueText();
  CDblPoint box;
  item.GetBaseSize(&box);
  CLineComposer composer(&item);
  composer.Setup(box, 0);
  std::vector<Line> lines;
  int pos = 0;
  // Every line consumes a character at least, every column step is
  // followed by a line: the bound only guards against a broken composer.
  for (size_t guard = 0; guard < 2 * text.size() + 16; ++guard) {
    const int start = pos;
    int end = pos;
    const int r = composer.NextLine(text, "", &pos, &end, 0);
    if (r == CLineComposer::kNextColumn) {
      // The line is composed again at the top of the next column.
      composer.NextLineStep();
      pos = end;
      continue;
    }
    Line line;
    line.from = static_cast<size_t>(start);
    line.to = static_cast<size_t>(std::max(pos, start));
    line.next = static_cast<size_t>(std::max(end, pos));
    line.result = r;
    line.text = text.substr(line.from, line.to - line.from);
    lines.push_back(line);
    if (r != CLineComposer::kLine || end == start) break;
    composer.NextLineStep();
    pos = end;
  }
  return lines;
}

std::string JoinLines(const std::vector<Line>& lines, std::string_view sep) {
  std::string out;
  for (const Line& l : lines) {
    if (&l != &lines.front()) out += sep;
    out += l.text;
  }
  return out;
}

IcuLineBreaks::IcuLineBreaks(const std::string& text, const char* locale) {
  // The UTF-16 index of ICU -> the byte offset of the UTF-8 text.
  std::vector<size_t> byteAt;
  byteAt.reserve(text.size() + 1);
  const auto* s = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t i = 0; i < length;) {
    const size_t at = static_cast<size_t>(i);
    UChar32 c = 0;
    U8_NEXT(s, i, length, c);
    if (c < 0) c = 0xFFFD;  // ICU reads an ill-formed sequence as U+FFFD too
    byteAt.push_back(at);
    if (U16_LENGTH(c) == 2) byteAt.push_back(at);
  }
  byteAt.push_back(text.size());

  const icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), length));
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::BreakIterator> it(
      icu::BreakIterator::createLineInstance(icu::Locale(locale), status));
  if (U_FAILURE(status) || !it) return;
  it->setText(u);
  for (int32_t b = it->next(); b != icu::BreakIterator::DONE; b = it->next()) {
    if (b >= 0 && static_cast<size_t>(b) < byteAt.size()) m_breaks.push_back(byteAt[b]);
  }
  m_ok = true;
}

bool IcuLineBreaks::Allows(size_t byteOffset) const {
  return std::binary_search(m_breaks.begin(), m_breaks.end(), byteOffset);
}

std::vector<std::string> ForbiddenBreaks(const std::string& value, const std::vector<Line>& lines,
                                         const char* locale) {
  std::vector<std::string> forbidden;
  const IcuLineBreaks icu(value, locale);
  if (!icu.Ok()) return {"ICU's line breaker for " + std::string(locale) + " could not be made"};
  for (const Line& l : lines) {
    // A break between two lines: where this line ends, not the text's end.
    // A line ended by a line feed is no choice of the breaker.
    if (l.result != CLineComposer::kLine || l.to == l.from || l.next >= value.size() ||
        l.next != l.to)
      continue;
    if (!icu.Allows(l.to))
      forbidden.push_back(CharsBefore(value, l.to, 3) + "|" + CharsAfter(value, l.to, 3));
  }
  return forbidden;
}

}  // namespace kinsokuoracle
