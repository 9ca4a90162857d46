#include "ChildProcess.h"

ChildEnd RunChildUntilEnd(const std::wstring& exe, const std::wstring& commandLine, const wchar_t* folder,
                          DWORD boundMs)
{
    ChildEnd end;
    std::wstring cmd = commandLine; // CreateProcessW may write into it
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, folder, &si, &pi)) return end;
    end.started = true;
    CloseHandle(pi.hThread);
    end.ended = WaitForSingleObject(pi.hProcess, boundMs) == WAIT_OBJECT_0;
    if (!end.ended) {
        TerminateProcess(pi.hProcess, 99); // the child this test started
        WaitForSingleObject(pi.hProcess, 10000);
    }
    GetExitCodeProcess(pi.hProcess, &end.exitCode);
    CloseHandle(pi.hProcess);
    return end;
}
