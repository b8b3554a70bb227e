// A small process the platform and engine tests start and then look for in the process snapshot: it has its
// own version resource, sets the event named after "--ready" once it runs, and idles until the event named
// after "--wait" is set (or 120 s pass), so the test decides when it ends.
#include <windows.h>
#include <cwchar>

int wmain(int argc, wchar_t** argv) {
    DWORD limit = 120000;
    HANDLE event = nullptr;
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::wcscmp(argv[i], L"--ready") == 0) {
            if (HANDLE ready = ::OpenEventW(EVENT_MODIFY_STATE, FALSE, argv[i + 1])) {
                ::SetEvent(ready);
                ::CloseHandle(ready);
            }
        } else if (std::wcscmp(argv[i], L"--wait") == 0)
            event = ::OpenEventW(SYNCHRONIZE, FALSE, argv[i + 1]);
        else if (std::wcscmp(argv[i], L"--limit") == 0)
            limit = static_cast<DWORD>(std::wcstoul(argv[i + 1], nullptr, 10));
    }
    if (event) {
        ::WaitForSingleObject(event, limit);
        ::CloseHandle(event);
    } else {
        ::Sleep(limit);
    }
    return 0;
}
