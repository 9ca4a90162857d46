#pragma once
// The base of the program's modal dialogs that follow the display scale. When its window is
// created it takes the program's scale (g_dpiScale): it sizes itself to that percentage of its
// layout size, tells its content the scale, announces it with EventWndScale and centres itself
// over the main window (or the screen). A DPI change that Windows reports for the dialog becomes
// the program's scale and is applied the same way. The controls with ids 1 and 2 end the dialog
// with IDOK and IDCANCEL.
//
//   CDPIZoomDlg dlg(L"LAYOUT:XML_SOMEDLG");
//   INT_PTR result = dlg.DoModal(hParent); // IDOK or IDCANCEL
#include "DpiHandler.h"
#include "SHostDialog.h"

namespace SOUI {

class CDPIZoomDlg : public SHostDialog, public SDpiHandler<CDPIZoomDlg>
{
public:
    static LPCWSTR StaticTypeName() { return L"DPIZoomDlg"; }
    static LPCWSTR StaticBaseTypeName() { return SHostDialog::StaticTypeName(); }
    static int StaticObjectKind() { return OT_WINDOW; }
    LPCWSTR GetTypeName() const override { return StaticTypeName(); }
    int GetObjectKind() const override { return StaticObjectKind(); }
    BOOL IsOfType(LPCWSTR pszType) const override
    {
        return IsSameTypeName(pszType, StaticTypeName()) || SHostDialog::IsOfType(pszType);
    }

    explicit CDPIZoomDlg(LPCWSTR pszLayout);
    ~CDPIZoomDlg() override;

    // Sizes the dialog to nScale percent of its layout size, sends the scale to its window tree,
    // posts EventWndScale and places it centred over the main window where the main window is
    // large enough on an axis, else centred on the screen (20 pixels lower). Below 100: nothing.
    void SetScale(int nScale);
    // A DPI change: the scale becomes the program's scale and the dialog's; pRect is not used.
    void ApplyDpiScale(WORD nScale, const RECT* pRect) override;

    // WM_CREATE: the host's creation step (the layout's content at its layout size), then the
    // program's scale. Always 0, so creation goes on whatever the layout held.
    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    // WM_INITDIALOG: nothing to do; TRUE.
    BOOL OnInitDialog(HWND hWnd, LPARAM lParam);

    BOOL HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                             DWORD dwMsgMapID = 0) override;
    // Command events of the controls with ids 1 and 2 end the dialog with IDOK and IDCANCEL.
    BOOL ProcessEvent(EventArgs* pEvt) override;

    BOOL IsHandled() const { return m_bHandled; }
    void SetHandled(BOOL bHandled) { m_bHandled = bHandled; }

protected:
    // The map after the WM_CREATE and WM_INITDIALOG entries: the DPI handler (WM_DPICHANGED), the
    // host dialog's own map and the notification reflection.
    BOOL HandleScaledHostMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult);

    BOOL m_bHandled;
};

} // namespace SOUI
