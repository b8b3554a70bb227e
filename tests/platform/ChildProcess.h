#pragma once
// Starts the test child (tests/platform/childproc) with a known command line and environment, and ends it
// when the test says so. Header-only: tests_platform and tests_engine both use it.
#include "ChildProcInfo.h"
#include "platform/base/UniqueHandle.h"
#include "tests/support/Eventually.h"
#include <windows.h>
#include <string>

namespace vantora::test {

class TChildProcess {
public:
    // The environment the child gets: this one marker, and a per-drive entry that readers must leave out.
    static constexpr const wchar_t* kMarker = L"VANTORA_CHILD_MARK=snapshot test \u00e9";

    TChildProcess() {
        static int counter = 0;
        FEventName = L"Local\\vantora-child-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                     std::to_wstring(++counter);
        FEvent.Reset(::CreateEventW(nullptr, TRUE, FALSE, FEventName.c_str()));
        TKernelHandle ready(::CreateEventW(nullptr, TRUE, FALSE, (FEventName + L"-ready").c_str()));
        FCommandLine = L"\"" + std::wstring(VANTORA_CHILDPROC_PATH) + L"\" --ready " + FEventName +
                       L"-ready --wait " + FEventName + L" --tag \"a b\"";
        std::wstring env = L"=Z:=Z:\\tmp";
        env.push_back(L'\0');
        env += kMarker;
        env.push_back(L'\0');
        env += L"SystemRoot=C:\\windows";
        env.push_back(L'\0');
        env.push_back(L'\0');
        // Detached: under Wine a console child brings a console host along, another child of ours.
        STARTUPINFOW si{sizeof si};
        PROCESS_INFORMATION pi{};
        std::wstring cmd = FCommandLine;
        if (::CreateProcessW(VANTORA_CHILDPROC_PATH, cmd.data(), nullptr, nullptr, FALSE,
                             CREATE_UNICODE_ENVIRONMENT | DETACHED_PROCESS, env.data(), nullptr, &si, &pi)) {
            FProcess.Reset(pi.hProcess);
            ::CloseHandle(pi.hThread);
            FPid = pi.dwProcessId;
            // Running, with its start-up done: the tests read its memory and expect it complete.
            const HANDLE both[] = {ready.Get(), pi.hProcess};
            ::WaitForMultipleObjects(2, both, FALSE, kStateWaitMs);
        }
    }
    ~TChildProcess() { Finish(); }
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    bool Started() const { return FPid != 0; }
    DWORD Pid() const { return FPid; }
    HANDLE Handle() const { return FProcess.Get(); }
    const std::wstring& CommandLine() const { return FCommandLine; }
    static std::wstring ImagePath() { return VANTORA_CHILDPROC_PATH; }
    static std::wstring Sha1() { return VANTORA_CHILDPROC_SHA1; }

    // Lets the child end and waits for it (ends it when it does not, and waits for that too: a snapshot
    // taken afterwards must not list it).
    void Finish() {
        if (!FProcess) return;
        ::SetEvent(FEvent.Get());
        if (::WaitForSingleObject(FProcess.Get(), kStateWaitMs) != WAIT_OBJECT_0) {
            ::TerminateProcess(FProcess.Get(), 1);
            ::WaitForSingleObject(FProcess.Get(), kStateWaitMs);
        }
        FProcess.Reset();
    }

private:
    std::wstring FEventName, FCommandLine;
    TKernelHandle FEvent, FProcess;
    DWORD FPid = 0;
};

} // namespace vantora::test
