#pragma once
// The toolkit's message box: a modal host dialog built from the message-box template (the
// program's "SOUI" node when it gives one with a "minSize", else the toolkit's own). It fills
// "msgtitle" with the caption and "msgtext" with the text, shows page 1, 2 or 3 of "btnSwitch"
// for the buttons of the type and names them from the template's "buttonText"; texts are
// translated in the template's context. The answer is the id of the button chosen (IDOK...),
// IDCANCEL for the close button, Escape or WM_CLOSE (IDOK when the box has only OK).
#include "SHostDialog.h"

namespace SOUI {

class SMessageBoxImpl : public SHostDialog
{
public:
    SMessageBoxImpl();
    INT_PTR MessageBox(HWND hOwner, LPCWSTR pszText, LPCWSTR pszCaption, UINT uType, int nScale = 100);

    // The template: taken only when the node is named "SOUI" and has a "minSize" attribute.
    static BOOL SetMsgTemplate(pugi::xml_node xmlNode);
    static void SetDefaultTemplate(pugi::xml_node xmlNode);
    static void ResetTemplate();

    BOOL ProcessEvent(EventArgs* pEvt) override;

protected:
    void OnBeforeShowModal() override;
    BOOL OnHostKey(UINT vk) override;

    SStringW m_strText, m_strCaption;
    UINT m_uType;
    int m_nScale;
    std::vector<int> m_buttons;
};

// Shows a message box and returns the chosen button's id.
INT_PTR SMessageBox(HWND hOwner, LPCWSTR pszText, LPCWSTR pszCaption, UINT uType, int nScale = 100);

} // namespace SOUI
