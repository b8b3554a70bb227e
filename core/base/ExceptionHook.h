#pragma once
// The one place where exceptions caught at a boundary (a window procedure, a task, a thread entry) are
// reported. The application installs a hook that writes to its debug journal; until then reports are dropped.
#include <functional>
#include <string>
#include <string_view>

namespace vantora {

// Receives one line such as "TTask.Autoruns: std::runtime_error: no such key".
using TExceptionHook = std::function<void(const std::wstring& AText)>;

// Installs the hook (an empty one removes it). Reports come from any thread (a task reports on its own), so
// the hook must be safe to call from any thread.
void SetExceptionHook(TExceptionHook AHook);

// Called inside a catch block: describes the exception in flight, prefixed with APlace, and passes the text
// to the hook. Never throws, also when the hook itself throws.
void ReportCurrentException(std::wstring_view APlace) noexcept;

// Runs AProc and reports anything it throws; returns false when it threw.
template <typename F> bool RunGuarded(std::wstring_view APlace, F&& AProc) noexcept {
    try {
        std::forward<F>(AProc)();
        return true;
    } catch (...) {
        ReportCurrentException(APlace);
        return false;
    }
}

} // namespace vantora
