#pragma once
// The installed translations. The manager keeps the translators of its current language only:
// setting another language retires every installed translator, and a translator with the guid
// of one already installed is refused. A text is looked up in its context first, then among
// the messages without context; a text found in neither stays as it is.
#include "STranslator.h"

#include <vector>

namespace SOUI {

class STranslatorMgr : public TObjRefImpl<IObjRef>
{
public:
    ~STranslatorMgr() override;
    // A new, empty translator (a reference for the caller).
    BOOL CreateTranslator(STranslator** ppTranslator);
    // Installs the translator (the manager keeps a reference); false for a duplicate guid.
    BOOL InstallTranslator(STranslator* pTranslator);
    BOOL UninstallTranslator(const SStringW& guid);
    void SetLanguage(const SStringW& strLang);
    const SStringW& GetLanguage() const { return m_strLang; }
    size_t GetTranslatorCount() const { return m_translators.size(); }
    // The translation of src in ctx, or src itself.
    SStringW Tr(const SStringW& src, const SStringW& ctx) const;

private:
    SStringW m_strLang;
    std::vector<STranslator*> m_translators;
};

} // namespace SOUI
