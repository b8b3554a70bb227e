/*
 * Wraps the COM task scheduler. The constructor creates and connects the service once, and each
 * method then looks up a folder by path, after splitting a full task path into folder and name.
 * Tasks walks all folders from the root depth first and reads each task's state and, from its
 * definition, its registration text, executable action and boot or logon triggers. TBstr owns each
 * BSTR, and Put frees the old string before every out-parameter call, so one TBstr can be reused
 * for several reads. Without a connected service the methods return an empty result or an error
 * HRESULT.
 */
#include "platform/autoruns/TaskScheduler.h"
#include <taskschd.h>
#include <wrl/client.h>
#include <oleauto.h>

namespace vantora {

namespace {

using Microsoft::WRL::ComPtr;

// A BSTR that frees itself.
class TBstr {
public:
    TBstr() = default;
    explicit TBstr(const std::wstring& AText)
        : F(SysAllocStringLen(AText.data(), static_cast<UINT>(AText.size()))) {}
    ~TBstr() { SysFreeString(F); }
    TBstr(const TBstr&) = delete;
    TBstr& operator=(const TBstr&) = delete;
    BSTR Get() const noexcept { return F; }
    BSTR* Put() noexcept {
        SysFreeString(F);
        F = nullptr;
        return &F;
    }
    // A null BSTR stands for an empty string, and SysStringLen keeps any embedded nulls.
    std::wstring Text() const { return F ? std::wstring(F, SysStringLen(F)) : std::wstring(); }

private:
    BSTR F = nullptr;
};

ITaskService* Service(IUnknown* AService) {
    // The constructor stores only an ITaskService pointer in the service field, so this static
    // cast recovers it.
    return static_cast<ITaskService*>(AService);
}

void ReadDefinition(IRegisteredTask& ATask, TTSTask& AOut) {
    ComPtr<ITaskDefinition> def;
    // A task whose definition cannot be read keeps only the fields read from the registered task.
    if (FAILED(ATask.get_Definition(&def)) || !def) return;
    ComPtr<IRegistrationInfo> info;
    if (SUCCEEDED(def->get_RegistrationInfo(&info)) && info) {
        TBstr text;
        if (SUCCEEDED(info->get_Description(text.Put()))) AOut.Description = text.Text();
        if (SUCCEEDED(info->get_Author(text.Put()))) AOut.Author = text.Text();
        if (SUCCEEDED(info->get_Version(text.Put()))) AOut.Version = text.Text();
    }
    ComPtr<IActionCollection> actions;
    LONG count = 0;
    if (SUCCEEDED(def->get_Actions(&actions)) && actions && SUCCEEDED(actions->get_Count(&count)))
        for (LONG i = 1; i <= count; ++i) { // the last executable action wins
            ComPtr<IAction> action;
            TASK_ACTION_TYPE type{};
            if (FAILED(actions->get_Item(i, &action)) || !action || FAILED(action->get_Type(&type)) ||
                type != TASK_ACTION_EXEC)
                continue;
            ComPtr<IExecAction> exec;
            if (FAILED(action.As(&exec))) continue;
            TBstr path, args;
            if (SUCCEEDED(exec->get_Path(path.Put()))) AOut.ImagePath = path.Text();
            // Arguments are reset for an action that has none, so the arguments of an earlier
            // action do not linger.
            AOut.Args = SUCCEEDED(exec->get_Arguments(args.Put())) ? args.Text() : std::wstring();
        }
    ComPtr<ITriggerCollection> triggers;
    count = 0;
    if (SUCCEEDED(def->get_Triggers(&triggers)) && triggers && SUCCEEDED(triggers->get_Count(&count)))
        for (LONG i = 1; i <= count; ++i) {
            ComPtr<ITrigger> trigger;
            TASK_TRIGGER_TYPE2 type{};
            if (FAILED(triggers->get_Item(i, &trigger)) || !trigger || FAILED(trigger->get_Type(&type)))
                continue;
            // Each boot or logon trigger sets its flag, other trigger types are ignored, and no
            // flag is cleared.
            if (type == TASK_TRIGGER_BOOT) AOut.Boot = true;
            if (type == TASK_TRIGGER_LOGON) AOut.Logon = true;
        }
}

void ReadFolder(ITaskFolder& AFolder, std::vector<TTSTask>& AOut, int ADepth) {
    ComPtr<IRegisteredTaskCollection> tasks;
    LONG count = 0;
    // TASK_ENUM_HIDDEN includes hidden tasks in the list.
    if (SUCCEEDED(AFolder.GetTasks(TASK_ENUM_HIDDEN, &tasks)) && tasks && SUCCEEDED(tasks->get_Count(&count)))
        for (LONG i = 1; i <= count; ++i) {
            // These collections take a VARIANT index, here a 4-byte integer counting from 1.
            VARIANT index;
            VariantInit(&index);
            index.vt = VT_I4;
            index.lVal = i;
            ComPtr<IRegisteredTask> task;
            if (FAILED(tasks->get_Item(index, &task)) || !task) continue;
            TTSTask t;
            TBstr text;
            if (SUCCEEDED(task->get_Name(text.Put()))) t.Name = text.Text();
            if (SUCCEEDED(task->get_Path(text.Put()))) t.Path = text.Text();
            VARIANT_BOOL enabled = VARIANT_FALSE;
            if (SUCCEEDED(task->get_Enabled(&enabled))) t.Enabled = enabled != VARIANT_FALSE;
            TASK_STATE state{};
            if (SUCCEEDED(task->get_State(&state))) t.Status = static_cast<int>(state);
            DATE when = 0;
            if (SUCCEEDED(task->get_LastRunTime(&when))) t.LastRun = when;
            if (SUCCEEDED(task->get_NextRunTime(&when))) t.NextRun = when;
            ReadDefinition(*task.Get(), t);
            AOut.push_back(std::move(t));
        }
    ComPtr<ITaskFolderCollection> folders;
    count = 0;
    // A folder deeper than 64 still has its tasks read, but not its sub-folders, which bounds the
    // recursion.
    if (ADepth > 64 || FAILED(AFolder.GetFolders(0, &folders)) || !folders ||
        FAILED(folders->get_Count(&count)))
        return;
    for (LONG i = 1; i <= count; ++i) {
        VARIANT index;
        VariantInit(&index);
        index.vt = VT_I4;
        index.lVal = i;
        ComPtr<ITaskFolder> sub;
        if (SUCCEEDED(folders->get_Item(index, &sub)) && sub) ReadFolder(*sub.Get(), AOut, ADepth + 1);
    }
}

ComPtr<ITaskFolder> Folder(ITaskService* AService, const std::wstring& APath) {
    ComPtr<ITaskFolder> folder;
    const TBstr path(APath);
    // A failed lookup resets the pointer so that callers only test it for null.
    if (FAILED(AService->GetFolder(path.Get(), &folder))) folder.Reset();
    return folder;
}

} // namespace

std::pair<std::wstring, std::wstring> SplitTaskPath(const std::wstring& APath) {
    const auto slash = APath.find_last_of(L'\\');
    if (slash == std::wstring::npos) return {L"\\", APath};
    return {slash == 0 ? std::wstring(L"\\") : APath.substr(0, slash), APath.substr(slash + 1)};
}

TTaskScheduler::TTaskScheduler() {
    ITaskService* service = nullptr;
    // COM must already be initialised on this thread, or creation fails and the object stays
    // unconnected.
    if (FAILED(CoCreateInstance(__uuidof(TaskScheduler), nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(ITaskService), reinterpret_cast<void**>(&service))) ||
        !service)
        return;
    VARIANT empty;
    VariantInit(&empty);
    // Empty VARIANTs connect to the local computer as the current user.
    if (FAILED(service->Connect(empty, empty, empty, empty))) {
        service->Release();
        return;
    }
    // FService is set only after a successful connect, so a non-null service is a connected one
    // and the destructor releases it once.
    FService = service;
}

TTaskScheduler::~TTaskScheduler() {
    if (FService) FService->Release();
}

std::vector<TTSTask> TTaskScheduler::Tasks() {
    std::vector<TTSTask> tasks;
    if (!FService) return tasks;
    if (ComPtr<ITaskFolder> root = Folder(Service(FService), L"\\")) ReadFolder(*root.Get(), tasks, 0);
    return tasks;
}

std::optional<std::wstring> TTaskScheduler::TaskXml(const std::wstring& APath) {
    if (!FService) return std::nullopt;
    const auto [folderPath, name] = SplitTaskPath(APath);
    ComPtr<ITaskFolder> folder = Folder(Service(FService), folderPath);
    ComPtr<IRegisteredTask> task;
    TBstr xml;
    if (!folder || FAILED(folder->GetTask(TBstr(name).Get(), &task)) || !task ||
        FAILED(task->get_Xml(xml.Put())))
        return std::nullopt;
    return xml.Text();
}

HRESULT TTaskScheduler::RegisterTask(const std::wstring& APath, const std::wstring& AXml) {
    if (!FService) return E_NOINTERFACE;
    const auto [folderPath, name] = SplitTaskPath(APath);
    ComPtr<ITaskFolder> folder = Folder(Service(FService), folderPath);
    if (!folder) {
        // A missing folder is created under the root from the full folder path, and the empty
        // VARIANT gives no security descriptor.
        ComPtr<ITaskFolder> root = Folder(Service(FService), L"\\");
        VARIANT sddl;
        VariantInit(&sddl);
        if (!root) return E_FAIL;
        const HRESULT hr = root->CreateFolder(TBstr(folderPath).Get(), sddl, &folder);
        if (FAILED(hr)) return hr;
    }
    VARIANT empty;
    VariantInit(&empty);
    ComPtr<IRegisteredTask> task;
    // TASK_CREATE_OR_UPDATE replaces a task of the same name, and the task runs with an
    // interactive logon token.
    return folder->RegisterTask(TBstr(name).Get(), TBstr(AXml).Get(), TASK_CREATE_OR_UPDATE, empty, empty,
                                TASK_LOGON_INTERACTIVE_TOKEN, empty, &task);
}

HRESULT TTaskScheduler::DeleteTask(const std::wstring& APath) {
    if (!FService) return E_NOINTERFACE;
    const auto [folderPath, name] = SplitTaskPath(APath);
    ComPtr<ITaskFolder> folder = Folder(Service(FService), folderPath);
    // A missing folder becomes a path-not-found HRESULT, which the remover's ErrorOf turns back
    // into ERROR_PATH_NOT_FOUND.
    if (!folder) return HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND);
    // Only the task is deleted, and its folder stays even when it becomes empty.
    return folder->DeleteTask(TBstr(name).Get(), 0);
}

} // namespace vantora
