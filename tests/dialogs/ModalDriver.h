#pragma once
// Drives a modal dialog from inside its own message loop: a thread timer runs a list of steps,
// each again on every tick until it answers true. Input reaches the dialog as posted mouse and
// key messages, which the dialog's loop takes from the queue and dispatches like the user's.
// A step that never finishes (or a dialog that never ends after the last step) is abandoned after
// a generous bound with EndDialog(ABANDONED), so a broken dialog fails the test instead of
// hanging it.
#include "SHostDialog.h"

#include <functional>
#include <string>
#include <vector>

class CModalDriver
{
public:
    enum { ABANDONED = -99 };
    typedef std::function<bool()> Step;

    explicit CModalDriver(SOUI::SHostDialog& dlg, DWORD boundMs = 30000);
    ~CModalDriver();

    CModalDriver& Then(const std::string& what, Step step);
    // A step that only acts (posts input) and is done at once.
    CModalDriver& Do(const std::string& what, std::function<void()> action);

    // DoModal with the steps running; the dialog's result.
    INT_PTR Run(HWND hParent);
    // The step that did not finish, or "" when all did and the dialog ended by itself.
    const std::string& Stuck() const { return m_stuck; }

    // Posted input, in the dialog's client coordinates.
    static void PostClick(HWND hWnd, POINT pt);
    static void PostDoubleClick(HWND hWnd, POINT pt);
    static void PostChars(HWND hWnd, const wchar_t* text);
    static void PostKey(HWND hWnd, UINT vk);
    // The centre of a window of the tree, in its host's client coordinates.
    static POINT CenterOf(const SOUI::SWindow* pWnd);

private:
    static VOID CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    void Tick();

    struct Entry
    {
        std::string what;
        Step step;
    };
    SOUI::SHostDialog& m_dlg;
    DWORD m_boundMs;
    std::vector<Entry> m_steps;
    size_t m_next;
    ULONGLONG m_stepStart;
    bool m_bInTick;
    std::string m_stuck;
    static CModalDriver* s_pCurrent;
};
