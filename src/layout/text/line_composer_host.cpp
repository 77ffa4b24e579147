// Steps of the line composer that come from outside the text itself: the
// host's query of the room an item has (SetTrgComItem), the two-part split
// of a user item of type 1, and the runs of value-dependent styles.
#include <algorithm>
#include <string>

#include "control/prg_mode.h"
#include "control/trg_com_item.h"
#include "layout/items/user_item.h"
#include "layout/text/cdb_txt_style.h"
#include "layout/text/line_composer.h"
#include "layout/text/specific_style.h"
#include "layout/text/std_item.h"
#include "measure/pitch_char.h"

namespace {

const std::string kIdeographicSpace = "　";

// The three values a target-item record takes: the two lengths and the
// value field.
void FillRecord(TrgComItem* rec, double a, double b, double value) {
  rec->m_dVal[0] = a;
  rec->m_dVal[1] = b;
  rec->m_dWritten = value;
}

}  // namespace

int CLineComposer::HostQuery(std::string_view text, int* pos, int* end) {
  const int flags = m_pItem->GetChgFlags();
  if (flags == 0 || (flags & 0x8)) return -1;
  const char* name = m_pItem->GetNamePtr();
  TrgComItem* rec = FindTrgComItem(name ? name : "");
  if (!rec) return -1;
  const double line = m_pStyle->GetLineVal();
  if (flags & 0x10) {
    FillRecord(rec, m_Llimit, m_dCharAcross, line);
  } else if (flags & 0x20) {
    // The host learns the line's height and the room; the text is composed.
    FillRecord(rec, m_dCharAcross, m_dAcrossLimit, line);
    return -1;
  } else if (flags & 0x2) {
    FillRecord(rec, m_Llimit, m_dAcrossLimit, line);
  } else {
    rec->m_dWritten = -9.0;
  }
  // The item takes the room the record gives as one character.
  m_CurLlen = rec->m_dVal[0];
  m_dAcrossUsed = rec->m_dVal[1];
  m_dCharAcross = m_dAcrossUsed;
  m_dAcrossTotal = m_dAcrossUsed;
  m_dMaxLen = std::max(m_dMaxLen, m_CurLlen);
  m_nCharCnt = 1;
  m_nLastLine = 1;
  *pos = *end = static_cast<int>(text.size());
  return kDone;
}

int CLineComposer::UserSplit(std::string_view text) {
  m_nUserSplit = m_nUserResume = -1;
  auto* user = dynamic_cast<CUserItem_1*>(m_pItem);
  if (!user) return 0;
  CUserItem_1::TwoParts& parts = user->GetTwoParts();
  const size_t at = text.find(kIdeographicSpace);
  size_t resume = at;
  while (resume != std::string_view::npos && text.compare(resume, kIdeographicSpace.size(),
                                                          kIdeographicSpace) == 0)
    resume += kIdeographicSpace.size();
  if (at == std::string_view::npos || at == 0 || resume >= text.size()) {
    parts.state = CUserItem_1::kNotSplittable;
    return 0;
  }
  CdbTxtStyle& style = *m_pStyle;
  double w1 = 0.0;
  double w2 = 0.0;
  for (;;) {
    w1 = GetStrPitch(text, 0, at, m_strFont.c_str(), m_cDir) * m_dCharAdv;
    w2 = GetStrPitch(text, resume, text.size(), m_strFont.c_str(), m_cDir) * m_dCharAdv;
    if (std::max(w1, w2) - m_Llimit <= m_dTolerance) break;
    // Both parts take the size the longer one needs.
    if (style.ReduceSize() != 0) return -1;
    SetPitchMode(style.GetPitchSwitch('S'), style.GetPitchSwitch('Y'), style.GetPitchSwitch('K'));
    SetPitchRate(style.GetCurSize(), style.GetScriptSize(1), style.GetScriptSize(2));
    m_dSize = style.GetCurSize();
    m_dCondRate = style.GetCurRate();
    AdjustCondense();
  }
  parts.state = CUserItem_1::kMeasured;
  parts.splitPos = static_cast<int>(at);
  parts.textLen = static_cast<int>(text.size());
  parts.width1 = w1;
  parts.width2 = w2;
  m_nUserSplit = static_cast<int>(at);
  m_nUserResume = static_cast<int>(resume);
  return 0;
}

size_t CLineComposer::SpecStyleRun(std::string_view text, size_t i) {
  if (!m_bSpecStyle) return 0;
  if (m_nSpecRun != 0 && m_nSpecDone >= m_nSpecRun) m_nSpecRun = m_nSpecDone = 0;
  if (m_nSpecRun == 0) {
    const CSpecificStyle* spec = m_pItem->GetItemRecords()->GetSpecStyle();
    const int n = spec ? spec->RunAt(text.substr(i)) : 0;
    if (n <= 0) return 0;
    m_nSpecRun = static_cast<size_t>(n);
    m_nSpecDone = 0;
  }
  return m_nSpecRun - m_nSpecDone;
}
