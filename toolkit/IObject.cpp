/*
 * Gives IObject's default attribute handling: InitFromXml refuses an empty node, otherwise feeds
 * each attribute to ApplyAttribute with the loading flag set, then calls OnInitFinished.
 */
#include "IObject.h"

namespace SOUI {

BOOL IObject::InitFromXml(pugi::xml_node xmlNode)
{
    if (!xmlNode) return FALSE;
    // ApplyAttribute's result is ignored, so an unknown attribute does not stop loading.
    for (pugi::xml_attribute attr = xmlNode.first_attribute(); attr; attr = attr.next_attribute())
        ApplyAttribute(SStringW(attr.name()), SStringW(attr.value()), TRUE);
    OnInitFinished(xmlNode);
    return TRUE;
}

HRESULT IObject::ApplyAttribute(const SStringW&, const SStringW&, BOOL) { return E_NOTIMPL; }

BOOL IObject::GetAttribute(const SStringW&, SStringW&) const { return FALSE; }

void IObject::OnInitFinished(pugi::xml_node) {}

} // namespace SOUI
