/*
 * Implements the main host window. Its message map gives the UI handler the first turn, then DPI
 * changes, then the host window's own map, child reflection and finally the restart message.
 * OnInitDialog loads the icon, sets the title, registers the dialog with theApp, applies
 * g_dpiScale and initialises the handler. The icon is released on re-initialisation, after the
 * window is destroyed, and in the destructor. Caption buttons become WM_SYSCOMMAND messages and
 * every other event goes to the handler.
 */
#include "MainDlg.h"

#include "App.h"
#include "DiagLog.h"
#include "MessageMap.h"

#include <string>
#include <vector>

namespace {

// The full path of the program's executable, however long.
std::wstring ModulePath()
{
    // Starts at MAX_PATH and doubles (260, 520, ...) until the name fits, since a result equal to
    // the buffer size means it was cut short. Once the buffer reaches 32768 characters an empty
    // text is returned.
    std::vector<wchar_t> buf(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
        if (n == 0) return std::wstring();
        if (n < buf.size()) return std::wstring(buf.data(), n);
        if (buf.size() >= 32768) return std::wstring();
        buf.resize(buf.size() * 2);
    }
}

} // namespace

CMainDlg::CMainDlg(LPCWSTR pszLayout)
    : SOUI::SHostWnd(pszLayout), m_bHandled(FALSE), m_bInitDone(FALSE), m_hIcon(nullptr)
{
}

CMainDlg::~CMainDlg()
{
    ReleaseIcon();
}

void CMainDlg::AfterWindowDestroyed(HWND hWnd)
{
    SOUI::SHostWnd::AfterWindowDestroyed(hWnd);
    ReleaseIcon();
}

void CMainDlg::ReleaseIcon()
{
    if (!m_hIcon) return;
    // A window that outlives this call must not keep a destroyed icon.
    if (m_hWnd && ::IsWindow(m_hWnd)) ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, 0);
    ::DestroyIcon(m_hIcon);
    m_hIcon = nullptr;
}

BOOL CMainDlg::HandleWindowMessage(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lResult,
                                   DWORD dwMsgMapID)
{
    // Restores m_bHandled when this call ends, so a message sent from inside a handler leaves the
    // flag of the outer message unchanged.
    CFlagKeeper keep(m_bHandled);
    if (dwMsgMapID != 0) return FALSE;

    if (uMsg == WM_CREATE) {
        // WM_CREATE does not return here; the host's map below builds the window content.
        lResult = OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)); // goes on to the host
    } else if (uMsg == WM_INITDIALOG) {
        // WM_INITDIALOG ends here, so neither the UI handler nor the DPI handler's own
        // WM_INITDIALOG branch sees it; the scale comes from SetScale in OnInitDialog instead.
        m_bHandled = TRUE;
        lResult = OnInitDialog(reinterpret_cast<HWND>(wParam), lParam);
        return TRUE;
    }

    {
        BOOL& handlerFlag = m_uiHandler.HandledFlag();
        CFlagKeeper keepHandler(handlerFlag);
        if (m_uiHandler.HandleWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID)) return TRUE;
    }

    // Only WM_DPICHANGED is passed on. The DPI handler never reports a message handled, so the
    // host map still sees it.
    if (uMsg == WM_DPICHANGED) SOUI::SDpiHandler<CMainDlg>::HandleWindowMessage(hWnd, uMsg, wParam, lParam, lResult, 0);

    if (SOUI::SHostWnd::HandleWindowMessage(hWnd, uMsg, wParam, lParam, lResult, dwMsgMapID)) {
        // Once the host has handled the size change, the root is fitted to the client size from
        // lParam; a minimised window keeps its layout.
        if (uMsg == WM_SIZE && wParam != SIZE_MINIMIZED) FitRootToClient(LOWORD(lParam), HIWORD(lParam));
        return TRUE;
    }

    if (ReflectChildNotification(uMsg, wParam, lParam, lResult)) return TRUE;

    if (uMsg == UM_RESTART) {
        lResult = OnRestart();
        return TRUE;
    }
    return FALSE;
}

BOOL CMainDlg::ProcessEvent(SOUI::EventArgs* pEvt)
{
    if (pEvt && pEvt->GetObjectId() == SOUI::EVT_CMD && pEvt->nameFrom) {
        const std::wstring name = pEvt->nameFrom;
        if (name == L"btn_close" || name == L"btn_min" || name == L"btn_max" || name == L"btn_restore") {
            // Cleared before the handler runs. A handler that sets bubbleUp again makes this
            // return FALSE, so the event travels on.
            pEvt->bubbleUp = false;
            if (name == L"btn_close")
                OnClose();
            else if (name == L"btn_min")
                OnMinimize();
            else if (name == L"btn_max")
                OnMaximize();
            else
                OnRestore();
            return !pEvt->bubbleUp;
        }
    }
    return m_uiHandler.ProcessEvent(pEvt);
}

int CMainDlg::OnCreate(LPCREATESTRUCT)
{
    m_bHandled = FALSE; // the host builds the content from the layout
    return 0;
}

BOOL CMainDlg::OnInitDialog(HWND, LPARAM)
{
    const int iconSize = 48;
    ReleaseIcon();
    m_hIcon = static_cast<HICON>(LoadImageW(theApp.m_hInstance, L"VARNHOLD_ICON_LOGO", IMAGE_ICON, iconSize, iconSize, 0));
    if (m_hIcon) ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon));
    ::SetWindowTextW(m_hWnd, L"Varnhold");
    m_bInitDone = TRUE;
    theApp.m_pMainDlg = this;
    SetScale(g_dpiScale.m_nScale);
    m_uiHandler.Init(this, m_hWnd);
    return 0;
}

void CMainDlg::SetScale(int nScale)
{
    if (nScale < 100) return;
    // A host scale of 0 or less counts as 100, so the divisions below never divide by zero.
    const int current = GetHostScale() > 0 ? GetHostScale() : 100;
    RECT r = {};
    ::GetWindowRect(m_hWnd, &r);
    // The size is first taken back to 100 percent and then scaled: an 800-pixel-wide window at
    // scale 125 is 640 at 100 and 960 at 150.
    const int w = nScale * ((r.right - r.left) * 100 / current) / 100;
    const int h = nScale * ((r.bottom - r.top) * 100 / current) / 100;
    SDispatchMessage(SOUI::UM_SETSCALE, nScale, 0);
    // Centres the window on the primary display's full-screen area, whichever monitor it was on
    // before.
    const int x = (GetSystemMetrics(SM_CXFULLSCREEN) - w) / 2;
    const int y = (GetSystemMetrics(SM_CYFULLSCREEN) - h) / 2;
    ::SetWindowPos(m_hWnd, nullptr, x, y, w, h, SWP_NOZORDER);
}

void CMainDlg::FitRootToClient(int cx, int cy)
{
    // A layered window can still report its old client size while WM_SIZE announces the new
    // one, and the host lays its tree out from the reported size; the tree must fill the window.
    const RECT rc = {0, 0, cx, cy};
    const RECT now = GetWindowRect();
    // Moves the root only when its rectangle differs, so a repeated WM_SIZE with the same size
    // causes no new layout.
    if (!EqualRect(&rc, &now)) Move(&rc);
}

void CMainDlg::ApplyDpiScale(WORD nScale, const RECT*)
{
    // The suggested rectangle is ignored; SetScale recentres the window itself.
    g_dpiScale.m_nScale = nScale;
    SetScale(nScale);
}

LRESULT CMainDlg::OnRestart()
{
    if (m_uiHandler.IsUpgradeRunning()) {
        // A restart now would cut the firmware transfer short.
        DIAG_LOGT(SOUI::LOG_LEVEL_DEBUG, "Restart refused while an upgrade runs");
        return 0;
    }
    // The path is read before the handler closes. An empty path means the old instance closes and
    // no new one starts.
    const std::wstring path = ModulePath();
    ShowWindow(SW_HIDE);
    m_uiHandler.OnClose();
    if (path.empty()) return 0;
    // Quoted so that a path with spaces stays one argument. CreateProcessW may write to the
    // command line, so it gets the string's own writable buffer.
    std::wstring cmdLine = L"\"" + path + L"\" Restart";
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi = {};
    if (CreateProcessW(path.c_str(), &cmdLine[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        // Both handles are closed at once; the new process runs on its own.
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    } else {
        DIAG_LOGA(SOUI::LOG_LEVEL_ERROR, "Restarting the program failed: %lu", GetLastError());
    }
    return 0;
}

void CMainDlg::OnClose()
{
    // The close button goes to the handler rather than closing the window here.
    m_uiHandler.OnClose();
}

LRESULT CMainDlg::OnMinimize()
{
    return ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

LRESULT CMainDlg::OnMaximize()
{
    return ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
}

LRESULT CMainDlg::OnRestore()
{
    return ::SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_RESTORE, 0);
}
