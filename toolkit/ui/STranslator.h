#pragma once
// A translation: a language document ("language" node with name and guid, "context" nodes of
// "message" nodes, each a "source" and its "translation"), parsed with pugixml.
#include "IObjRef.h"
#include "SString.h"

#include <pugixml.hpp>

#include <map>
#include <utility>

namespace SOUI {

class STranslator : public TObjRefImpl<IObjRef>
{
public:
    // Reads the "language" node; false when it is missing.
    BOOL Load(pugi::xml_node xmlLang);
    const SStringW& name() const { return m_strName; }
    const SStringW& guid() const { return m_strGuid; }
    // The translation in the context; false when the text is not there.
    BOOL Translate(const SStringW& src, const SStringW& ctx, SStringW& dest) const;

private:
    SStringW m_strName, m_strGuid;
    std::map<std::pair<SStringW, SStringW>, SStringW> m_messages; // (context, source) -> translation
};

} // namespace SOUI
