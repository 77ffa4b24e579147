// Inline labels of the Dqv main mode: "￥" with a label of the fixed table
// and an argument in parentheses. The style labels change the size, the
// fonts and the condensing of what follows them to the end of the value;
// in output their tags are written before it, and at the end of the item
// the style's own values are stated again, as the writer knows them.
#include "layout/text/cdb_txt_style.h"
#include "layout/text/line_composer.h"
#include "measure/pitch_char.h"
#include "util/char_util.h"
#include "util/number_util.h"
#include "util/string_util.h"

namespace {

// The letter of a label's tag and its state bit.
struct LabelTag {
  char letter;
  int bit;
};

LabelTag TagOfLabel(int n) {
  switch (n) {
    case 2: return {'M', 0x2};
    case 3: return {'F', 0x1};
    case 4: return {'E', 0x10};
    default: return {'C', 0x4};
  }
}

}  // namespace

void CLineComposer::ApplyLabel(int n, std::string_view text) {
  std::string arg;
  size_t labelLen = 0;
  if (SearchStyleLabel(text, arg, labelLen) != n) return;
  arg = ChgZenHan(arg, 256);
  switch (n) {
    case 2: {
      double v = StrToDbl(arg.c_str());
      if (!arg.empty() && (arg.back() == 'P' || arg.back() == 'p')) v *= 25.4 / 72;
      if (!arg.empty() && (arg.back() == 'Q' || arg.back() == 'q')) v *= 0.25;
      if (v > 0) m_dSize = v;
      AdjustCondense();
      break;
    }
    case 3:
      m_strFont = arg;
      SetPitchFont(m_strFont.c_str(), m_strFontE.c_str(), m_pStyle->GetFontN().c_str());
      break;
    case 4:
      m_strFontE = arg;
      SetPitchFont(m_strFont.c_str(), m_strFontE.c_str(), m_pStyle->GetFontN().c_str());
      break;
    case 5:
    case 6: {
      const int p = StrToInt(arg.c_str());
      // A rate of zero or less (p of 100 or more) would give characters of
      // no width: such an argument changes nothing. A negative p widens.
      if (p == 0) {
        m_cCondense = 0;
        m_dCondRate = 1.0;
      } else if (p < 100) {
        m_cCondense = n == 5 ? 'C' : 'H';
        m_dCondRate = 1.0 - p / 100.0;
      }
      AdjustCondense();
      break;
    }
    default: return;  // recognised, no effect
  }
  if (m_nMode != 1) return;
  // The tag goes out before the text that follows the label (with those of
  // labels right before it).
  if (m_nPendingTags != 1) m_strTagOn.clear();
  const LabelTag tag = TagOfLabel(n);
  AppendTagTo(m_strTagOn, tag.letter);
  m_nPendingTags = 1;
  m_nLabelState |= tag.bit;
}

std::string CLineComposer::LabelRestoreTags() const {
  const CdbTxtStyle& s = *m_pStyle;
  TagState style{s.GetFontJ(), s.GetFontE(),  s.GetCurSize(),
                 s.GetHenkeiKind(), s.GetCurRate(), m_cDir};
  ScriptSizesFor(style);
  std::string out;
  for (const int n : {3, 4, 2, 5}) {
    const LabelTag tag = TagOfLabel(n);
    if (m_nLabelState & tag.bit) AppendStateTag(out, tag.letter, style);
  }
  return out;
}
