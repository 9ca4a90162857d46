/*
 * Holds the handle of one named mutex, which Create opens and Release, Close or the destructor
 * close. Exists only probes the name by opening and closing it; ActivateWindow brings another
 * instance's window forward.
 */
#include "SingleInstance.h"

#include <cwchar>

namespace {
const wchar_t kMutexName[] = L"06216CDE-3F69-487F-91DE-6B40905C9990";
}

CSingleInstance::CSingleInstance()
    : m_hMutex(nullptr)
{
    // Zero-filled, then copied with at most MAX_PATH - 1 characters, so the name always ends in a
    // null.
    wmemset(m_szMutexName, 0, MAX_PATH);
    wcsncpy(m_szMutexName, kMutexName, MAX_PATH - 1);
}

CSingleInstance::~CSingleInstance()
{
    Release();
}

BOOL CSingleInstance::Create()
{
    if (m_szMutexName[0] == 0) return FALSE;
    if (m_hMutex) Release(); // never leak an earlier handle
    m_hMutex = CreateMutexW(nullptr, TRUE, m_szMutexName);
    // Read at once: CreateMutexW returns a valid handle and sets ERROR_ALREADY_EXISTS when the
    // name was already taken.
    const DWORD err = GetLastError();
    return m_hMutex != nullptr && err != ERROR_ALREADY_EXISTS;
}

BOOL CSingleInstance::Exists() const
{
    if (m_szMutexName[0] == 0) return FALSE;
    HANDLE h = OpenMutexW(MUTEX_ALL_ACCESS, FALSE, m_szMutexName);
    if (!h) return FALSE;
    CloseHandle(h);
    return TRUE;
}

void CSingleInstance::Release()
{
    Close();
}

BOOL CSingleInstance::Close()
{
    if (!m_hMutex) return FALSE;
    ReleaseMutex(m_hMutex); // fails harmlessly when this process never owned it
    const BOOL closed = CloseHandle(m_hMutex);
    m_hMutex = nullptr;
    return closed;
}

BOOL CSingleInstance::ActivateWindow(LPCWSTR className, LPCWSTR windowName)
{
    HWND hWnd = FindWindowW(className, windowName);
    if (!IsWindow(hWnd)) return FALSE;
    ShowWindow(hWnd, SW_SHOWNORMAL);
    SetForegroundWindow(hWnd);
    return TRUE;
}
