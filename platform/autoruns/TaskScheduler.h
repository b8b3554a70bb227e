#pragma once
// The task scheduler, through its COM service: every task with its executable action and its boot and logon
// triggers, and a task's definition, registration and deletion by its full path ("\Folder\Name"). The
// caller's thread has COM initialised.
#include <windows.h>
#include <unknwn.h>
#include <optional>
#include <string>
#include <vector>
#include "core/autoruns/AutorunRecord.h"

namespace vantora {

// The folder part of a task path ("\" for a task of the root folder) and its name.
std::pair<std::wstring, std::wstring> SplitTaskPath(const std::wstring& APath);

class TTaskScheduler {
public:
    // Connects to the local service; Connected() is false when it cannot be created or reached.
    TTaskScheduler();
    ~TTaskScheduler();
    TTaskScheduler(const TTaskScheduler&) = delete;
    TTaskScheduler& operator=(const TTaskScheduler&) = delete;
    bool Connected() const noexcept { return FService != nullptr; }

    // Every task from the root folder down, hidden ones included.
    std::vector<TTSTask> Tasks();
    // The XML definition of a task, or nothing.
    std::optional<std::wstring> TaskXml(const std::wstring& APath);
    // Registers (or replaces) a task from its XML definition for the interactive user, creating its folder.
    HRESULT RegisterTask(const std::wstring& APath, const std::wstring& AXml);
    // Deletes the task from its own folder.
    HRESULT DeleteTask(const std::wstring& APath);

private:
    IUnknown* FService = nullptr; // the ITaskService
};

} // namespace vantora
