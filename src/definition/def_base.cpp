/*
 * Shared behaviour of definition objects: the name, copying into another object, and the default
 * output, parent and error reports.
 */
#include "definition/def_base.h"

#include "control/error_log.h"

void CdbDefBase::SetName(const char* name)
{
    m_bHasName = name != nullptr;
    m_strName = name ? name : "";
}

CdbDefBase* CdbDefBase::CopyTo(CdbDefBase* dst)
{
    if (!dst) return dst;
    // An unset name or a null parent leaves dst's own in place; the kind is always copied.
    if (m_bHasName) dst->SetName(m_strName.c_str());
    if (m_pParent) dst->m_pParent = m_pParent;
    dst->m_nKind = m_nKind;
    return dst;
}

int CdbDefBase::OutputItem()
{
    ErrMsg(1200, "Execution Object Does Not Exist");
    return 0;
}

CdbDefBase* CdbDefBase::GetParent()
{
    if (IsPage() || IsBlockRef()) return m_pParent;
    ErrMsg(1201, "No Parent Object");
    return nullptr;
}

int CdbDefBase::ObjectError(int level, int errNo, const char* funcName)
{
    return ::ObjectError(GetNamePtr(), m_nKind, level, errNo, funcName);
}
