// The page number (NONBURUREF): formats the page's number into the value of
// an ordinary item and lays that item out in the page box. A chain of
// entries chosen by the page's parity gives odd and even pages their own
// format or position.
#pragma once

#include <string>

#include "definition/def_base.h"

class CdbNonburuRef : public CdbDefBase {
 public:
  enum : int32_t { kEveryPage = 0, kOddPages = 1, kEvenPages = 2 };

  CdbNonburuRef() : CdbDefBase(kKindNonburuRef) {}
  ~CdbNonburuRef() override;

  // REFNAME, FORMAT (one integer conversion, else a definition error),
  // ONPAGE (ODD, EVEN), ITEMREF (ignored), NEXT (the following lines go to
  // the next entry); NAME through the base.
  int SetAttr(CDefParser* parser) override;
  // A new entry at the end of the chain.
  CdbDefBase* GetNestedTarget() override;

  using CdbDefBase::SetDefPtr;
  // Takes the item template named by REFNAME and resolves it; the item's
  // parent becomes page. -1 when the template is missing or does not
  // resolve. The next entry resolves the same way.
  int SetDefPtr(CatDefTemp* registry, CdbDefBase* page);

  // Writes pageNo through this entry, or through the next one when this
  // entry does not serve the page's parity (-1 when there is none): the
  // item's output result.
  int Output(int pageNo);

  CdbNonburuRef* GetNext() const { return m_pNext; }
  CdbDefBase* GetItem() const { return m_pItem; }
  int32_t GetOnPage() const { return m_nOnPage; }
  const std::string& GetFormat() const { return m_pszFormat; }

 private:
  int32_t m_nOnPage = kEveryPage;
  std::string m_pszFormat;
  std::string m_pszRefName;
  CdbDefBase* m_pItem = nullptr;    // owned unless the registry shares it
  CdbNonburuRef* m_pNext = nullptr;  // owned
  CdbNonburuRef* m_pChainTail = nullptr;  // the head keeps the tail
};
