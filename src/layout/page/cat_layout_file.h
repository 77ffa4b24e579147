// Layout files (LAYOUT): ready-made drawings placed into the page being
// written, at a point plus an offset: forms, frames and fixed artwork under
// the laid-out records, or over them when marked LAST. An entry is either
// another page file, copied line by line, or an EPS file, converted into
// page-file lines or only referenced.
//
// The LAYOUT commands of one owner (a page or a block) form a chain: the
// owner holds the first entry, each entry owns the rest of the chain, its
// strings and its reader.
#pragma once

#include <memory>
#include <string>

#include "definition/def_base.h"
#include "geometry/dbl_point.h"
#include "util/cat_one_way_list.h"

class COutFileVusk;

class CatLayoutFile : public CatOneWayList, public CdbDefBase {
 public:
  // Type flags: TYPE gives the number, LAST sets kOnTop.
  enum : int {
    kEpsReference = 0x0001,  // an EPS entry writes only a reference to its file
    kOnTop = 0x8000,         // placed over the page (LAST)
  };

  CatLayoutFile();
  ~CatLayoutFile() override;

  // The entry a LAYOUT command of owner opens: the first command makes the
  // chain that head then holds, a later one a new entry at its end.
  static CatLayoutFile* Open(std::unique_ptr<CatLayoutFile>& head, CdbDefBase* owner);

  // FNAME, FILETYPE, TYPE, OFFSET, LAST and NEXT (a further entry that
  // takes the following lines); lines after NEXT go to the newest entry.
  // Other lines are ignored.
  int SetAttr(CDefParser* parser) override;   // 34
  // A further LAYOUT command of the same owner: a new entry at the end of
  // the chain, which takes the following lines.
  CdbDefBase* GetNestedTarget() override;     // 36

  // Places the entries of one layer, in chain order: with underneath not 0
  // those without LAST, else those with LAST. Each entry lies at pos plus
  // its own offset. fromPage is set by the page: its entries keep the
  // coordinate offset their reader took on first use (none with odd/even
  // page offsets); a block's entries take the page writer's offset again
  // for each placement. Always 0: a file that cannot be placed is logged
  // and the others are placed.
  int Output(const CDblPoint& pos, int underneath, int fromPage);

  CatLayoutFile* GetNext() const;
  int GetTypeFlags() const { return m_nType; }
  const std::string& GetFileName() const { return m_strFile; }
  const std::string& GetFileType() const { return m_strFileType; }
  const CDblPoint& GetOffset() const { return m_Offset; }

 protected:
  CatOneWayList* NewNode() const override;
  void CopyPayload(CatOneWayList* dst) const override;

 private:
  CatLayoutFile* Tail();
  // This entry's own lines.
  void TakeAttr(CDefParser* parser);
  void Place(const CDblPoint& at, int fromPage);
  void PlacePageFile(const CDblPoint& at, int fromPage);

  int m_nType = 0;
  std::string m_strFile;      // FNAME (definition text, UTF-8)
  std::string m_strFileType;  // FILETYPE: empty for a page file, "EPS"
  std::unique_ptr<COutFileVusk> m_pReader;  // made on first use
  CDblPoint m_Offset;
  // The head keeps the newest entry, so that the lines of a long chain
  // reach it without a walk.
  CatLayoutFile* m_pTail = nullptr;
  // Lines of a block opened inside an entry reach this and no other object.
  std::unique_ptr<CdbDefBase> m_pIgnored;
};
