// Value-dependent styles of a text item (SPECSTYLE): each entry holds a
// list of special texts, read from its value file (FNAME), and the style
// that a run of one of them takes (an inline STYLEDEF, or STYLEREF). One
// SPECSTYLE command makes one entry; the entries of an item form a chain
// in definition order.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "definition/def_base.h"

class C1ValList;
class CValList;
class CdbTxtStyle;

class CSpecificStyle : public CdbDefBase {
 public:
  CSpecificStyle();
  ~CSpecificStyle() override;

  // FNAME, TYPE, STYLEREF, BASELINE, CSZRATE and a nested STYLEDEF (which
  // makes the inline style and puts it on the parser's stack); other lines
  // are ignored. 0.
  int SetAttr(CDefParser* parser) override;

  // Copies of this entry and of every entry after it into dst and new
  // entries after it; the matched flags stay behind.
  void CopyChainTo(CSpecificStyle* dst) const;

  // Reads the value file into the list (once): one text per line, or with
  // TYPE 1 key,value lines. The name is taken from the definition folder.
  // A file that cannot be opened is reported (the list stays empty): the
  // result of that report, else 0.
  int ReadValueFile();
  // Resolves STYLEREF of an entry without an inline style. 0, or the
  // pointer-setting error's result.
  int ResolveStyle(CatDefTemp* registry);

  // From this entry on, the first entry with a list whose text begins with
  // one of its values is marked matched and that value's length returned;
  // entries with a list and no match are unmarked. 0 when none matches.
  int Select(std::string_view text);
  // The length of a special text of any entry (from this one on) that
  // begins text, 0 when none does; no entry is marked.
  int RunAt(std::string_view text) const;
  // The entry marked matched at the last selection, from this one on.
  CSpecificStyle* GetMatched();
  // Nothing to do with the value itself: the entry is chosen by Select.
  void ApplyValue(const char* /*value*/) {}

  // Appends entry at the end of the chain from this one; returns it.
  CSpecificStyle* Append(std::unique_ptr<CSpecificStyle> entry);

  CSpecificStyle* GetNext() const { return m_pNext.get(); }
  int GetType() const { return m_nType; }
  const std::string& GetStyleRef() const { return m_strStyleRef; }
  // The inline style, else the style STYLEREF resolved to, else null.
  CdbTxtStyle* GetStyle() const;
  double GetSizeRate() const { return m_dSizeRate; }
  int IsMatched() const { return m_cMatched; }
  char GetBaseLine() const { return m_cBaseLine; }
  const std::string& GetFileName() const { return m_strFileName; }
  bool HasList() const { return m_pValues || m_pPairs; }
  // The values (TYPE other than 1) or key/value pairs (TYPE 1), or null.
  const C1ValList* GetValues() const { return m_pValues.get(); }
  const CValList* GetPairs() const { return m_pPairs.get(); }

 private:
  int m_nType = 0;
  std::string m_strStyleRef;
  std::unique_ptr<CdbTxtStyle> m_pStyle;     // inline STYLEDEF
  std::unique_ptr<CdbTxtStyle> m_pRefStyle;  // found for STYLEREF
  std::unique_ptr<C1ValList> m_pValues;
  std::unique_ptr<CValList> m_pPairs;
  bool m_bRead = false;
  double m_dSizeRate = 0.0;
  unsigned char m_cMatched = 0;
  char m_cBaseLine = 0;
  std::string m_strFileName;
  std::unique_ptr<CSpecificStyle> m_pNext;
};

// Reads the lines of a file as values, one per line (blank and comment
// lines skipped, blanks at both ends dropped), appended to list. 0, or -1
// when the file cannot be opened.
int ReadValueLines(const char* fileName, C1ValList& list);
