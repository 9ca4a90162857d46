/*
 * Keeps a newest-first list of reference-counted translators for one language and resolves texts
 * through them.
 */
#include "STranslatorMgr.h"

namespace SOUI {

STranslatorMgr::~STranslatorMgr()
{
    for (STranslator* t : m_translators) t->Release();
}

BOOL STranslatorMgr::CreateTranslator(STranslator** ppTranslator)
{
    if (!ppTranslator) return FALSE;
    *ppTranslator = new STranslator;
    return TRUE;
}

BOOL STranslatorMgr::InstallTranslator(STranslator* pTranslator)
{
    if (!pTranslator) return FALSE;
    // The first translator installed into a manager with no language sets the language; any
    // translator with another name is refused.
    if (m_strLang.IsEmpty()) m_strLang = pTranslator->name();
    if (pTranslator->name().CompareNoCase(m_strLang) != 0) return FALSE;
    for (STranslator* t : m_translators)
        if (t->guid().CompareNoCase(pTranslator->guid()) == 0) return FALSE;
    pTranslator->AddRef();
    // Inserting at the front lets a later translator override the same message from an earlier one
    // in Tr.
    m_translators.insert(m_translators.begin(), pTranslator); // newest first
    return TRUE;
}

BOOL STranslatorMgr::UninstallTranslator(const SStringW& guid)
{
    for (auto it = m_translators.begin(); it != m_translators.end(); ++it)
        if ((*it)->guid().CompareNoCase(guid) == 0)
        {
            (*it)->Release();
            m_translators.erase(it);
            return TRUE;
        }
    return FALSE;
}

void STranslatorMgr::SetLanguage(const SStringW& strLang)
{
    if (strLang.CompareNoCase(m_strLang) == 0) return;
    // Changing the language releases every translator's reference; the same name in another case
    // keeps them.
    for (STranslator* t : m_translators) t->Release();
    m_translators.clear();
    m_strLang = strLang;
}

SStringW STranslatorMgr::Tr(const SStringW& src, const SStringW& ctx) const
{
    if (src.IsEmpty()) return src;
    SStringW dest;
    for (STranslator* t : m_translators)
        if (!ctx.IsEmpty() && t->Translate(src, ctx, dest)) return dest;
    for (STranslator* t : m_translators)
        if (t->Translate(src, SStringW(), dest)) return dest;
    return src;
}

} // namespace SOUI
