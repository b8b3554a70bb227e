#pragma once
// Starts the handle test child (tests/platform/handlechild) and ends it when the test is over. Header-only:
// tests_platform, tests_engine and tests_app use it.
#include "tests/platform/ProcChild.h"
#include <windows.h>
#include <memory>
#include <string>

namespace vantora::test {

inline std::wstring HandleChildPath() {
    const std::wstring here = TestExeFolder() + L"\\vantora_handlechild.exe";
    if (::GetFileAttributesW(here.c_str()) != INVALID_FILE_ATTRIBUTES) return here;
    return TestExeFolder() + L"\\..\\platform\\vantora_handlechild.exe";
}

class THandleChild {
public:
    // AArgs: the child's options (see HandleChild.cpp) without --ready and --swap, which are added (the
    // latter when ASwapTo is given: Swap() then makes the child replace its first file with ASwapTo).
    explicit THandleChild(const std::wstring& AArgs, const std::wstring& ASwapTo = {}) {
        static int counter = 0;
        const std::wstring base = L"Local\\vantora-handlechild-" + std::to_wstring(::GetCurrentProcessId()) +
                                  L"-" + std::to_wstring(++counter);
        FSwapEvent = base + L"-swap";
        TKernelHandle ready(::CreateEventW(nullptr, TRUE, FALSE, (base + L"-ready").c_str()));
        FSwap.Reset(::CreateEventW(nullptr, TRUE, FALSE, FSwapEvent.c_str()));
        FSwapDone.Reset(::CreateEventW(nullptr, TRUE, FALSE, (FSwapEvent + L"-done").c_str()));
        std::wstring args = AArgs + L" --ready " + base + L"-ready";
        if (!ASwapTo.empty()) args += L" --swap " + FSwapEvent + L" \"" + ASwapTo + L"\"";
        FChild = std::make_unique<TProcChild>(args, HandleChildPath());
        const HANDLE both[] = {ready.Get(), FChild->Handle()};
        if (FChild->Handle()) ::WaitForMultipleObjects(2, both, FALSE, kStateWaitMs);
    }
    DWORD Pid() const { return FChild->Pid(); }
    HANDLE Handle() const { return FChild->Handle(); }
    // Lets the child swap its first file and waits until it did.
    bool Swap() {
        ::SetEvent(FSwap.Get());
        return ::WaitForSingleObject(FSwapDone.Get(), kStateWaitMs) == WAIT_OBJECT_0;
    }

private:
    std::wstring FSwapEvent;
    TKernelHandle FSwap, FSwapDone;
    std::unique_ptr<TProcChild> FChild;
};

} // namespace vantora::test
