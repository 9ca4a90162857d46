/*
 * Holds one language's messages, keyed by context and source text, and answers look-ups by exact
 * key.
 */
#include "STranslator.h"

namespace SOUI {

BOOL STranslator::Load(pugi::xml_node xmlLang)
{
    if (!xmlLang) return FALSE;
    m_strName = xmlLang.attribute(L"name").as_string();
    m_strGuid = xmlLang.attribute(L"guid").as_string();
    // Loading again replaces the earlier messages; a later duplicate (context, source) pair
    // overwrites the earlier one.
    m_messages.clear();
    for (pugi::xml_node ctx = xmlLang.child(L"context"); ctx; ctx = ctx.next_sibling(L"context"))
    {
        SStringW ctxName = ctx.attribute(L"name").as_string();
        for (pugi::xml_node msg = ctx.child(L"message"); msg; msg = msg.next_sibling(L"message"))
        {
            SStringW src = msg.child(L"source").text().as_string();
            // Tr returns empty text unchanged and never looks it up, so messages with an empty
            // source are skipped.
            if (src.IsEmpty()) continue;
            m_messages[std::make_pair(ctxName, src)] = msg.child(L"translation").text().as_string();
        }
    }
    return TRUE;
}

BOOL STranslator::Translate(const SStringW& src, const SStringW& ctx, SStringW& dest) const
{
    auto it = m_messages.find(std::make_pair(ctx, src));
    if (it == m_messages.end()) return FALSE;
    dest = it->second;
    return TRUE;
}

} // namespace SOUI
