// A child process of the handle tests. Options, in any order:
//   --open PATH      open PATH (created when missing) for reading and writing, shared, and keep it open
//   --swap EVENT PATH  once EVENT is set, close the first file and open PATH instead, then set EVENT-done
//   --pipe           hold an anonymous pipe with a synchronous read pending on its read end
//   --log PATH       write "open <handle> <path>" per file opened (hexadecimal handle value), in order
//   --ready EVENT    set EVENT once everything is open
// It idles until killed (at most 120 s).
#include <windows.h>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::wstring GLog;

void Log(HANDLE AFile, const std::wstring& APath) {
    if (GLog.empty()) return;
    FILE* f = _wfopen(GLog.c_str(), L"a");
    if (!f) return;
    std::fwprintf(f, L"open %llx %ls\n", static_cast<unsigned long long>(reinterpret_cast<ULONG_PTR>(AFile)),
                  APath.c_str());
    std::fclose(f);
}

HANDLE OpenShared(const std::wstring& APath) {
    HANDLE f = ::CreateFileW(APath.c_str(), GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f != INVALID_HANDLE_VALUE) Log(f, APath);
    return f;
}

DWORD WINAPI ReadForever(LPVOID APipe) {
    char byte;
    DWORD read = 0;
    ::ReadFile(static_cast<HANDLE>(APipe), &byte, 1, &read, nullptr);
    return 0;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> opens;
    std::wstring swapEvent, swapPath, ready;
    bool pipe = false;
    for (int i = 1; i < argc; ++i) {
        const std::wstring a = argv[i];
        const bool more = i + 1 < argc;
        if (a == L"--open" && more)
            opens.push_back(argv[++i]);
        else if (a == L"--swap" && i + 2 < argc) {
            swapEvent = argv[++i];
            swapPath = argv[++i];
        } else if (a == L"--pipe")
            pipe = true;
        else if (a == L"--log" && more)
            GLog = argv[++i];
        else if (a == L"--ready" && more)
            ready = argv[++i];
    }
    std::vector<HANDLE> files;
    for (const auto& path : opens)
        files.push_back(OpenShared(path));
    HANDLE readEnd = nullptr, writeEnd = nullptr;
    if (pipe && ::CreatePipe(&readEnd, &writeEnd, nullptr, 0))
        ::CloseHandle(::CreateThread(nullptr, 0, ReadForever, readEnd, 0, nullptr));
    if (!ready.empty()) {
        HANDLE e = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, ready.c_str());
        if (e) {
            ::SetEvent(e);
            ::CloseHandle(e);
        }
    }
    if (!swapEvent.empty() && !files.empty()) {
        HANDLE e = ::OpenEventW(SYNCHRONIZE, FALSE, swapEvent.c_str());
        if (e && ::WaitForSingleObject(e, 120000) == WAIT_OBJECT_0) {
            ::CloseHandle(files[0]);
            files[0] = OpenShared(swapPath);
            HANDLE done = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, (swapEvent + L"-done").c_str());
            if (done) {
                ::SetEvent(done);
                ::CloseHandle(done);
            }
        }
    }
    ::Sleep(120000);
    return 0;
}
