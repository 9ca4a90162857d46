#pragma once
// The edit controls' context-menu template (an "editmenu" node), loaded from the toolkit's
// system resources; the program may replace it.
#include <pugixml.hpp>

namespace SOUI {

class SRicheditMenuDef
{
public:
    static SRicheditMenuDef& getSingleton()
    {
        static SRicheditMenuDef s_def;
        return s_def;
    }
    pugi::xml_document& GetXmlDoc() { return m_doc; }
    pugi::xml_node GetMenuNode() const { return m_doc.child(L"editmenu"); }

private:
    pugi::xml_document m_doc;
};

} // namespace SOUI
