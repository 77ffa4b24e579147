// Whether a heading item prints in the current record. A heading prints
// when its value differs from the value it last printed, or when its upper
// heading prints in the same record. The decision is taken at every fit,
// but the value only counts as printed when the heading is written: a fit
// that is retried (after a reduction, in another pattern or on the next
// page) decides as the first one did, and a heading that was never written
// still prints.
#pragma once

#include <string>
#include <string_view>

class CMidasiState {
 public:
  // The fit's decision for value; kept until the next one.
  bool Decide(std::string_view value, bool upperPrinted) {
    m_bPrinted = upperPrinted || value != m_strPrinted;
    return m_bPrinted;
  }
  // The heading was written with value.
  void Written(std::string_view value) { m_strPrinted.assign(value); }

  bool IsPrinted() const { return m_bPrinted; }
  bool SameAsPrinted(std::string_view value) const { return value == m_strPrinted; }
  const std::string& PrintedValue() const { return m_strPrinted; }

 private:
  std::string m_strPrinted;  // the value last written
  bool m_bPrinted = false;   // the decision of the current record
};
