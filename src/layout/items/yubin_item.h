// The postal-code item (ITEMDEF TYPE YUBIN): a text item whose value is a
// postal code in an address set vertically. In place of its composed line
// it writes the postal-code form (yubin_code.h): the prefix mark, the code
// and the code of a following item (YUNEXT) one below the other, each code
// set horizontally and condensed to fit the column.
#pragma once

#include <string>

#include "layout/items/yubin_code.h"
#include "layout/text/std_item.h"

class CYubinItem : public CStdItem {
 public:
  CYubinItem();
  ~CYubinItem() override;

  CdbDefBase* Clone() override;                                      // 32
  CdbDefBase* CopyTo(CdbDefBase* dst) override;                      // 33
  int SetAttr(CDefParser* parser) override;                          // 34
  // The following item among the pattern's entries, then the text item's
  // own references. A following item that is not found fails the resolve.
  int SetDefPtr(CatDefTemp* registry, CatItemList* items) override;  // 35
  // The extent of the form rather than of composed lines: 10, or 20 for a
  // blank code (10 with NULLRESETPOS); -1 without a text style.
  int CheckFit(double* size, int* pos) override;                     // 49
  int IsYubin() override { return 1; }                               // 92

  // Writes the form at the first line's position (x, y) for the item's
  // base point (vertical character first). 0, or a write error.
  int WriteCode(double x, double y, const CLineComposer& composer, const char base[2]);

  const CYubinSetup& GetSetup() const { return m_Setup; }
  const std::string& GetNextName() const { return m_strNextName; }
  CdbDefBase* GetNextItem() const { return m_pNextItem; }

 protected:
  // The form is written once, at the first line; the composer's further
  // lines of a code too long for the column write nothing more.
  int OutputLine(double x, double y, CLineComposer& composer, const std::string& prefix, int from,
                 int to) override;

 private:
  // The following code: the following item's value, "" without one.
  std::string NextValue() const;
  // The character cell of the composer in page terms: width (x) and
  // height (y); the form steps down by the height and centres each code on
  // the width.
  void CellSize(const CLineComposer& composer, double* w, double* h) const;

  std::string m_strNextName;           // YUNEXT
  CdbDefBase* m_pNextItem = nullptr;   // an entry's item of the same pattern, not owned
  CYubinSetup m_Setup;                 // STR/STR_B, SEP, YURATE1-3, YUADJ
};
