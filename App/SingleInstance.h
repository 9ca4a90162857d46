#pragma once
// Keeps the program to one running instance per logon through a named mutex.
#include <windows.h>

class CSingleInstance
{
public:
    CSingleInstance();
    ~CSingleInstance();
    CSingleInstance(const CSingleInstance&) = delete;
    CSingleInstance& operator=(const CSingleInstance&) = delete;

    // Creates the mutex with initial ownership. TRUE only when this call made a new mutex; the
    // handle is kept also when the mutex existed before (it is then not owned).
    BOOL Create();
    // TRUE while any process holds the mutex open; takes no ownership.
    BOOL Exists() const;
    // Releases and closes the held handle; harmless when none is held.
    void Release();
    // As Release, returning the result of CloseHandle (FALSE when nothing was held).
    BOOL Close();
    // Finds a window by class and title, shows it normal and brings it to the front.
    static BOOL ActivateWindow(LPCWSTR className, LPCWSTR windowName);

    HANDLE m_hMutex;
    wchar_t m_szMutexName[MAX_PATH];
};
