/*
 * Keeps a chain of rules: the first rule is owned here, and the tail pointer lets Open and Append
 * hang new rules at the end. Output hands the whole chain to its head rule.
 */
#include "layout/rules/keisen_chain.h"

#include "layout/rules/cdb_keisen.h"

CKeisenChain::CKeisenChain() = default;

CKeisenChain::~CKeisenChain() = default;

CdbKeisen* CKeisenChain::Open(int mode, CdbDefBase* owner) {
  CdbKeisen* rule;
  if (!m_pHead) {
    m_pHead = std::make_unique<CdbKeisen>(mode, owner);
    rule = m_pHead.get();
  } else {
    rule = m_pTail->AppendNew(mode);
    rule->SetParent(owner);
  }
  m_pTail = rule;
  return rule;
}

void CKeisenChain::Append(CdbKeisen* rule) {
  if (!rule) return;
  if (!m_pHead) {
    m_pHead.reset(rule);
  } else {
    m_pTail->AppendRule(rule);
  }
  m_pTail = rule;
}

int CKeisenChain::Output(CdbKeisen::Layer layer) {
  return m_pHead ? m_pHead->OutputLayer(layer) : 0;
}
