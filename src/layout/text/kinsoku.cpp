#include "layout/text/kinsoku.h"

#include "control/error_log.h"
#include "pagefile/buf_file_vusk.h"
#include "platform/codepage.h"
#include "platform/file.h"
#include "util/char_util.h"
#include "util/string_util.h"

CKinsoku* g_pKinsoku = nullptr;

namespace {

// The settings file is read through a small buffer; lines are not limited
// by it.
constexpr int kReadBufSize = 1024;

constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool InRange(char32_t cp, char32_t first, char32_t last) { return cp >= first && cp <= last; }

// The small kana that Japanese composition keeps from the start of a line;
// they take part although the rest of their script does not.
bool IsSmallKana(char32_t cp) {
  switch (cp) {
    case U'ぁ': case U'ぃ': case U'ぅ': case U'ぇ': case U'ぉ': case U'っ': case U'ゃ':
    case U'ゅ': case U'ょ': case U'ゎ': case U'ゕ': case U'ゖ':
    case U'ァ': case U'ィ': case U'ゥ': case U'ェ': case U'ォ': case U'ッ': case U'ャ':
    case U'ュ': case U'ョ': case U'ヮ': case U'ヵ': case U'ヶ':
      return true;
    default:
      return false;
  }
}

}  // namespace

void CKinsoku::SetFile(std::string_view name) {
  if (name == m_strFile) return;
  m_strFile.assign(name);
  m_nState = 0;
  m_pHead.reset();
  m_pEnd.reset();
}

int CKinsoku::ReadFile() {
  if (m_nState & (kStateRead | kStateUnusable)) return 0;
  if (m_strFile.empty()) return -1;
  // Names from the definition are UTF-8; files are opened and reported by
  // their name in the ANSI code page.
  std::string ansiName;
  if (!platform::Utf8ToAnsi(m_strFile, ansiName)) ansiName = m_strFile;
  CBufFileVusk file(kReadBufSize);
  if (!file.OpenRead(ansiName.c_str())) return Unreadable(ansiName);
  std::string line;
  std::string key;
  std::string value;
  try {
    for (bool first = true; file.ReadLineWithin(line, CBufFileVusk::kSettingsLineBound) == 0;
         first = false) {
      // Editors may save the file with a UTF-8 byte-order mark; it belongs
      // to no key.
      if (first && line.compare(0, kBom.size(), kBom) == 0) line.erase(0, kBom.size());
      if (SplitKeyVal(line, key, value, ':') != 0) continue;
      if (key == "H")
        AddChars(m_pHead, value);
      else if (key == "T")
        AddChars(m_pEnd, value);
    }
  } catch (const platform::FileException&) {
    file.Close();
    return Unreadable(ansiName);
  }
  file.Close();
  m_nState |= kStateRead;
  return 0;
}

int CKinsoku::Unreadable(const std::string& ansiName) {
  m_pHead.reset();
  m_pEnd.reset();
  m_nState |= kStateUnusable;
  static const std::string subject = AnsiText("禁則設定");
  return OpenError(kLevelNotice50, subject.c_str(), ansiName.c_str());
}

void CKinsoku::AddChars(std::unique_ptr<CharSet>& list, std::string_view value) {
  if (!list) list = std::make_unique<CharSet>();
  for (size_t i = 0; i < value.size();) {
    const size_t n = MbCharLen(value, i);
    list->emplace(value.substr(i, n));
    i += n;
  }
}

int CKinsoku::AdjustBreak(int mode, std::string_view text, size_t pos, size_t lineStart,
                          const CLineMarkup* markup) {
  if (m_nState & kStateUnusable) return 0;
  if (!(m_nState & kStateRead)) {
    if (ReadFile() != 0 || (m_nState & kStateUnusable)) {
      m_nState |= kStateUnusable;
      return 0;
    }
    m_nState |= kStateRead;
  }
  mode &= 0xFF;
  if (pos > text.size()) return 0;

  // The next character at or after byte i, across markup.
  auto charFrom = [&](size_t i) {
    if (!markup) return i;
    for (size_t n = 0; i < text.size() && (n = markup->MarkupAt(i)) > 0;) i += n;
    return i;
  };
  if (mode & kModeLineHead) {
    const size_t head = charFrom(pos);
    const int n = FindChar(m_pHead.get(), text, head);
    if (n > 0) {
      pos = head + static_cast<size_t>(n);
      if (mode & kModeSecondHead) {
        const size_t second = charFrom(pos);
        if (const int m = FindChar(m_pHead.get(), text, second); m > 0) pos = second + static_cast<size_t>(m);
      }
      return static_cast<int>(pos);
    }
  }
  if (!(mode & kModeLineEnd)) return 0;
  if (pos <= lineStart) return 0;

  // The starts of the last two whole characters before the break, stepping
  // from the line start (never through the whole text before it), and
  // where the markup that opens each begins, right before it (the
  // character itself when none stands there).
  constexpr size_t kNone = std::string_view::npos;
  size_t last = kNone;
  size_t before = kNone;
  size_t lastFrom = kNone;
  size_t beforeFrom = kNone;
  size_t markStart = kNone;
  for (size_t i = lineStart; i < pos;) {
    if (const size_t m = markup ? markup->MarkupAt(i) : 0; m > 0) {
      // Markup that opens the next character goes with it; a closing mark
      // stays with the characters before.
      if (!markup->Opens(i))
        markStart = kNone;
      else if (markStart == kNone)
        markStart = i;
      i += m;
      continue;
    }
    const size_t n = MbCharLen(text, i);
    if (i + n > pos) break;
    before = last;
    beforeFrom = lastFrom;
    last = i;
    lastFrom = markStart == kNone ? i : markStart;
    markStart = kNone;
    i += n;
  }
  if (last == kNone || FindChar(m_pEnd.get(), text, last) == 0) return static_cast<int>(pos);
  size_t adjusted = lastFrom;
  if (before != kNone && FindChar(m_pEnd.get(), text, before) > 0) adjusted = beforeFrom;
  // A line of nothing but forbidden line ends keeps its break.
  return adjusted > lineStart ? static_cast<int>(adjusted) : 0;
}

int CKinsoku::FindChar(const CharSet* list, std::string_view text, size_t pos) {
  if (!list || list->empty()) return 0;
  const size_t len = MbCharLen(text, pos);
  if (len == 0) return 0;
  const std::string_view ch = text.substr(pos, len);
  if (IsNeverForbidden(ch)) return 0;
  return list->find(ch) != list->end() ? static_cast<int>(len) : 0;
}

bool CKinsoku::IsNeverForbidden(std::string_view ch) {
  if (ch.empty()) return true;
  const auto c = static_cast<unsigned char>(ch[0]);
  if (GetMbLen(ch[0]) == 0)
    return InRange(c, '0', '9') || InRange(c, 'A', 'Z') || InRange(c, 'a', 'z');
  char32_t cp = 0;
  size_t len = 0;
  if (!DecodeUtf8Char(ch, cp, len) || len != ch.size()) return false;
  if (IsSmallKana(cp)) return false;
  return InRange(cp, U'\u3041', U'\u3096') ||    // hiragana
         InRange(cp, U'\u30A1', U'\u30FA') ||    // katakana
         InRange(cp, U'\u3400', U'\u4DBF') ||    // CJK ideographs, extension A
         InRange(cp, U'\u4E00', U'\u9FFF') ||    // CJK ideographs
         InRange(cp, U'\uF900', U'\uFAFF') ||    // CJK compatibility ideographs
         InRange(cp, U'\U00020000', U'\U0003FFFF') ||  // CJK ideographs, planes 2 and 3
         InRange(cp, U'\uE000', U'\uF8FF') ||    // private use (external characters)
         InRange(cp, U'\U000F0000', U'\U0010FFFF') ||  // supplementary private use
         InRange(cp, U'\uFF21', U'\uFF3A') ||    // full-width Latin capitals
         InRange(cp, U'\uFF41', U'\uFF5A');      // full-width Latin small letters
}
