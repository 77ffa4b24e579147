// One recorded line of a WHILE body, with the file and line it came from so
// that errors in replayed passes still name the line's own place.
#pragma once

#include <string>

#include "util/cat_list_vusk.h"

class CWhileList : public CatListVusk {
 public:
  CWhileList(std::string text, std::string fileName, int lineNo)
      : m_Text(std::move(text)), m_FileName(std::move(fileName)), m_nLineNo(lineNo) {}

  CWhileList* GetNext() const { return static_cast<CWhileList*>(m_pNext); }
  const std::string& Text() const { return m_Text; }
  const std::string& FileName() const { return m_FileName; }
  int LineNo() const { return m_nLineNo; }

 private:
  std::string m_Text;
  std::string m_FileName;
  int m_nLineNo;
};
