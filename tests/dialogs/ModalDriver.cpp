/*
 * Runs a list of test steps inside a modal dialog's own message loop. Run stores the driver in a
 * static pointer, starts a 10 ms thread timer and enters DoModal. Each timer tick the loop
 * dispatches reaches Tick, which retries the current step until it returns true. Tick ends the
 * dialog with ABANDONED when a step, or the wait for the dialog to close after the last step,
 * outlasts the bound.
 */
#include "ModalDriver.h"

// A thread timer's callback carries no object pointer, so OnTimer reaches the running driver
// through this static.
CModalDriver* CModalDriver::s_pCurrent = nullptr;

CModalDriver::CModalDriver(SOUI::SHostDialog& dlg, DWORD boundMs)
    : m_dlg(dlg), m_boundMs(boundMs), m_next(0), m_stepStart(0), m_bInTick(false)
{
}

CModalDriver::~CModalDriver()
{
    if (s_pCurrent == this) s_pCurrent = nullptr;
}

CModalDriver& CModalDriver::Then(const std::string& what, Step step)
{
    m_steps.push_back(Entry{what, std::move(step)});
    return *this;
}

CModalDriver& CModalDriver::Do(const std::string& what, std::function<void()> action)
{
    return Then(what, [action] {
        action();
        return true;
    });
}

INT_PTR CModalDriver::Run(HWND hParent)
{
    m_next = 0;
    m_stuck.clear();
    m_stepStart = GetTickCount64();
    s_pCurrent = this;
    const UINT_PTR timer = SetTimer(nullptr, 0, 10, &CModalDriver::OnTimer);
    const INT_PTR result = m_dlg.DoModal(hParent);
    KillTimer(nullptr, timer);
    s_pCurrent = nullptr;
    // The dialog closed by itself with steps left, so the first step that never ran is recorded as
    // stuck.
    if (m_stuck.empty() && m_next < m_steps.size()) m_stuck = "dialog ended before: " + m_steps[m_next].what;
    return result;
}

VOID CALLBACK CModalDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (s_pCurrent) s_pCurrent->Tick();
}

void CModalDriver::Tick()
{
    // A step may pump messages (a nested loop); it is not entered again meanwhile.
    if (m_bInTick || !m_dlg.IsInModalLoop()) return;
    m_bInTick = true;
    const ULONGLONG now = GetTickCount64();
    if (m_next < m_steps.size()) {
        if (m_steps[m_next].step()) {
            ++m_next;
            // The bound restarts for each step: with 30000 ms, each step gets its own 30 s,
            // counted from when the previous step finished.
            m_stepStart = GetTickCount64();
        } else if (now - m_stepStart > m_boundMs) {
            m_stuck = m_steps[m_next].what;
            m_dlg.EndDialog(ABANDONED);
        }
    } else if (now - m_stepStart > m_boundMs) {
        m_stuck = "the dialog did not end after the last step";
        m_dlg.EndDialog(ABANDONED);
    }
    m_bInTick = false;
}

void CModalDriver::PostClick(HWND hWnd, POINT pt)
{
    const LPARAM at = MAKELPARAM(pt.x, pt.y);
    PostMessageW(hWnd, WM_MOUSEMOVE, 0, at);
    PostMessageW(hWnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(hWnd, WM_LBUTTONUP, 0, at);
}

void CModalDriver::PostDoubleClick(HWND hWnd, POINT pt)
{
    const LPARAM at = MAKELPARAM(pt.x, pt.y);
    PostClick(hWnd, pt);
    PostMessageW(hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, at);
    PostMessageW(hWnd, WM_LBUTTONUP, 0, at);
}

void CModalDriver::PostChars(HWND hWnd, const wchar_t* text)
{
    for (const wchar_t* p = text; p && *p; ++p) PostMessageW(hWnd, WM_CHAR, *p, 1);
}

void CModalDriver::PostKey(HWND hWnd, UINT vk)
{
    const UINT scan = MapVirtualKeyW(vk, 0 /*MAPVK_VK_TO_VSC*/);
    PostMessageW(hWnd, WM_KEYDOWN, vk, 1 | (scan << 16));
    // On key-up, bits 30 and 31 of lParam (previous state and transition) are set above the scan
    // code in bits 16 to 23 and a repeat count of 1.
    PostMessageW(hWnd, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000);
}

POINT CModalDriver::CenterOf(const SOUI::SWindow* pWnd)
{
    const RECT rc = pWnd->GetWindowRect();
    return POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2};
}
