#pragma once
// Starts the process-control test child (tests/platform/procchild) with the options it understands, and
// ends it at the latest when the test is over. Header-only: tests_platform and tests_engine use it.
#include "platform/base/UniqueHandle.h"
#include "tests/support/Eventually.h"
#include <windows.h>
#include <shellapi.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vantora::test {

// The folder of the running test exe.
inline std::wstring TestExeFolder() {
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring p(path, n);
    return p.substr(0, p.find_last_of(L'\\'));
}

inline std::wstring ProcChildPath() {
    const std::wstring here = TestExeFolder() + L"\\vantora_procchild.exe";
    if (::GetFileAttributesW(here.c_str()) != INVALID_FILE_ATTRIBUTES) return here;
    return TestExeFolder() + L"\\..\\platform\\vantora_procchild.exe";
}

class TProcChild {
public:
    explicit TProcChild(const std::wstring& AArgs, const std::wstring& AExe = ProcChildPath())
        : FCommandLine(L"\"" + AExe + L"\" " + AArgs) {
        std::wstring cmd = FCommandLine; // CreateProcessW may write into it
        STARTUPINFOW si{sizeof si};
        PROCESS_INFORMATION pi{};
        if (::CreateProcessW(AExe.c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                             &pi)) {
            FProcess.Reset(pi.hProcess);
            ::CloseHandle(pi.hThread);
            FPid = pi.dwProcessId;
        }
    }
    ~TProcChild() {
        if (FProcess && !Ended(0)) ::TerminateProcess(FProcess.Get(), 1);
    }
    TProcChild(const TProcChild&) = delete;
    TProcChild& operator=(const TProcChild&) = delete;

    DWORD Pid() const { return FPid; }
    HANDLE Handle() const { return FProcess.Get(); }
    const std::wstring& CommandLine() const { return FCommandLine; }
    bool Ended(DWORD AWaitMs = kStateWaitMs) const {
        return FProcess && ::WaitForSingleObject(FProcess.Get(), AWaitMs) == WAIT_OBJECT_0;
    }

private:
    std::wstring FCommandLine;
    TKernelHandle FProcess;
    DWORD FPid = 0;
};

// A folder of its own under the temporary folder, removed with everything in it at the end.
class TTempFolder {
public:
    TTempFolder() {
        wchar_t temp[MAX_PATH];
        ::GetTempPathW(MAX_PATH, temp);
        static int counter = 0;
        FPath = std::wstring(temp) + L"vantora-procmon-" + std::to_wstring(::GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        ::CreateDirectoryW(FPath.c_str(), nullptr);
    }
    ~TTempFolder() {
        std::wstring from = FPath;
        from.push_back(L'\0'); // a list of one path
        SHFILEOPSTRUCTW op{};
        op.wFunc = FO_DELETE;
        op.pFrom = from.c_str();
        op.fFlags = FOF_NO_UI;
        ::SHFileOperationW(&op);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;
    const std::wstring& Path() const { return FPath; }

private:
    std::wstring FPath;
};

// The lines of a child's log file (UTF-8).
inline std::vector<std::string> ReadLogLines(const std::wstring& APath) {
    std::ifstream in{std::filesystem::path(APath)};
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace vantora::test
