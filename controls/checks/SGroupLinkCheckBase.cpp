/*
 * Sets the shared defaults and reads the two attributes of the group-link check boxes. Every other
 * attribute goes on to the check button's parsing.
 */
#include "checks/SGroupLinkCheckBase.h"

#include "SAttrParse.h"

#include <cwchar>

namespace SOUI {

SGroupLinkCheckBase::SGroupLinkCheckBase() : m_szBox{14, 14}, m_nLinkBorderSize(3)
{
    // The base's border size is replaced here, before any layout attribute is read.
    m_nBorderSize = 2;
}

HRESULT SGroupLinkCheckBase::ApplyAttribute(const SStringW& strName, const SStringW& strValue, BOOL bLoading)
{
    if (strName.CompareNoCase(L"boxSize") == 0)
    {
        // Scanned as "%d,%d": a number that is missing or unreadable keeps its value.
        int cx = m_szBox.cx, cy = m_szBox.cy;
        swscanf(strValue.c_str(), L"%d,%d", &cx, &cy);
        m_szBox.cx = cx;
        m_szBox.cy = cy;
    }
    else if (strName.CompareNoCase(L"linkBorderSize") == 0)
        m_nLinkBorderSize = SAttrParse::Int(strValue);
    else
        return SCheckButton::ApplyAttribute(strName, strValue, bLoading);
    // Reached only for the two names handled above.
    return CompleteAttribute(strName, strValue, bLoading, S_FALSE);
}

} // namespace SOUI
