// Reduction of a text that does not fit: the steps of the reduction order
// (KAIHI), the steps without an order, the flattened-text rule of the Dqv
// layout mode, and the line limit of deformation that adds lines.
#include "control/prg_mode.h"
#include "layout/text/cdb_txt_style.h"
#include "measure/pitch_char.h"

namespace {

// Comparisons of the reduction allow this much.
constexpr double kTolerance = 0.01;

// A pair whose step is not above 0 offers no step: counting on it would
// answer "step applied" forever.
bool HasStep(const std::optional<CTxtStyleFields::StepPair>& pair) {
  return pair && pair->step > 0.0;
}

}  // namespace

bool CdbTxtStyle::StepHenkei() {
  if (!HasStep(m_pHenkeiStep)) return false;
  ++m_nHenkeiSteps;
  return m_nHenkeiSteps < kMaxSteps &&
         m_dHenkeiRate - m_nHenkeiSteps * m_pHenkeiStep->step + kTolerance > m_pHenkeiStep->limit;
}

bool CdbTxtStyle::StepSize() {
  if (!HasStep(m_pSizeStep)) return false;
  ++m_nSizeSteps;
  return m_nSizeSteps < kMaxSteps &&
         m_dSizeJ - m_nSizeSteps * m_pSizeStep->step + kTolerance > m_pSizeStep->limit;
}

bool CdbTxtStyle::StepPitch(int* counter, const std::optional<StepPair>& pair) {
  if (!HasStep(pair)) return false;
  ++*counter;
  // The limit is the largest total reduction.
  return *counter < kMaxSteps && pair->limit >= *counter * pair->step + kTolerance;
}

int CdbTxtStyle::UseUp(int i) {
  m_aReduceOrder[static_cast<size_t>(i)] |= kUsedUp;
  return i + 1 < kOrderLen && m_aReduceOrder[static_cast<size_t>(i) + 1] != 0 ? 0 : -1;
}

int CdbTxtStyle::ReduceByOrder() {
  // A step that would pass its entry's limit is not taken: the text is
  // never set beyond a limit, and the next entry is tried from the last
  // step within it.
  auto takeBack = [](int* counter) {
    if (*counter > 0) --*counter;
  };
  for (int i = 0; i < kOrderLen; ++i) {
    const uint8_t entry = m_aReduceOrder[static_cast<size_t>(i)];
    if (entry == 0) return -1;
    if (entry & kUsedUp) continue;
    switch (entry) {
      case kStepY:
        if (m_cYakuh == 0) SetYakuhMode(1);
        m_cYakuhByReduce = 1;
        // The step is applied: the text is tried with it also when it is
        // the last of the order; the next call finds none left.
        UseUp(i);
        return 0;
      case kStepCP:
        if (StepPitch(&m_nPitchSteps, m_pPitchStep)) return 0;
        if (HasStep(m_pPitchStep)) takeBack(&m_nPitchSteps);
        return UseUp(i);
      case kStepLP:
        if (StepPitch(&m_nLineSteps, m_pLineStep)) return 0;
        if (HasStep(m_pLineStep)) takeBack(&m_nLineSteps);
        return UseUp(i);
      case kStepCH:
        if (m_pHenkeiStep) {
          if (StepHenkei()) return 0;
          if (HasStep(m_pHenkeiStep)) takeBack(&m_nHenkeiSteps);
          // A size step still to come tries the deformation again from the
          // start at the smaller size.
          for (int j = i + 1; j < kOrderLen; ++j) {
            if (m_aReduceOrder[static_cast<size_t>(j)] == kStepCS) {
              m_nHenkeiSteps = 0;
              break;
            }
          }
        }
        return UseUp(i);
      case kStepCS:
        if (m_pSizeStep && StepSize()) {
          for (int j = 0; j < i; ++j) {
            uint8_t& earlier = m_aReduceOrder[static_cast<size_t>(j)];
            if ((earlier & ~kUsedUp) == kStepCH) {
              earlier = kStepCH;
              m_nHenkeiSteps = 0;
              break;
            }
          }
          return 0;
        }
        if (HasStep(m_pSizeStep)) takeBack(&m_nSizeSteps);
        return UseUp(i);
      default:
        return UseUp(i);
    }
  }
  return -1;
}

int CdbTxtStyle::ReduceFlattened() {
  // The rule narrows the characters step by step until they are square; it
  // needs the step of a CH pair, and without one there is none.
  if (!HasStep(m_pHenkeiStep)) return -1;
  if (m_nHenkeiSteps == 0 && m_nDqvSteps == 0) m_aSaved = {m_dSizeJ, m_dSizeE, m_dSizeN};
  if (m_nHenkeiSteps != 0) return 0;
  ++m_nDqvSteps;
  const double d = m_nDqvSteps * m_pHenkeiStep->step + m_dHenkeiRate;
  if (d >= 1.0) {
    m_cHenkei = 'C';
    m_dSizeJ = m_aSaved[0] * m_dHenkeiRate;
    m_dSizeE = m_aSaved[1] * m_dHenkeiRate;
    m_dSizeN = m_aSaved[2] * m_dHenkeiRate;
    m_dHenkeiRate = 1.0;
    m_nDqvSteps = 0;
  } else {
    m_dSizeJ = m_aSaved[0] * m_dHenkeiRate / d;
    m_dSizeE = m_aSaved[1] * m_dHenkeiRate / d;
    m_dSizeN = m_aSaved[2] * m_dHenkeiRate / d;
  }
  return 0;
}

int CdbTxtStyle::ReduceWithoutOrder() {
  if (g_PrgMode.m_cDqvMode) {
    if (m_cDir != 'T' && m_cHenkei == 'H') return ReduceFlattened();
    if (m_cDir == 'T' && m_cHenkei == 'C') return -1;
  }
  // Deformation steps at each size, then one size step, and again.
  if (m_pHenkeiStep) {
    if (StepHenkei()) return 0;
    m_nHenkeiSteps = 0;
  }
  if (m_pSizeStep && StepSize()) return 0;
  return -1;
}

int CdbTxtStyle::ReduceSize() {
  return m_aReduceOrder[0] != 0 ? ReduceByOrder() : ReduceWithoutOrder();
}

int CdbTxtStyle::ReduceToFit(double ems, double avail) {
  if (avail >= UnitFactor() * m_dSizeJ * ems) return 0;
  int r = 0;
  while ((r = ReduceSize()) == 0) {
    if (avail >= GetCurSize() * GetCurRate() * ems) return 0;
  }
  return r < 0 ? -1 : 0;
}

void CdbTxtStyle::ResetReductions() {
  m_nSizeSteps = m_nHenkeiSteps = m_nPitchSteps = m_nLineSteps = 0;
  m_cYakuhByReduce = 0;
  for (uint8_t& entry : m_aReduceOrder) entry &= static_cast<uint8_t>(~kUsedUp);
}

int CdbTxtStyle::IsMaxLine(int i) {
  if ((m_nHenkeiFlags & 1) && m_pHenkeiStep) {
    // Deformation that adds lines: one more line is allowed once the next
    // deformation step would pass its limit, and the deformation starts
    // again for that many lines.
    if (m_nAllowedLines > i + 1) return 0;
    if (m_pHenkeiStep->limit >
            m_dHenkeiRate - (m_nHenkeiSteps + 1) * m_pHenkeiStep->step + kTolerance &&
        m_nAllowedLines < m_cMaxLines) {
      ++m_nAllowedLines;
      m_nHenkeiSteps = 0;
    }
    return 1;
  }
  return m_cMaxLines == 0 || m_cMaxLines > i + 1 ? 0 : 1;
}
