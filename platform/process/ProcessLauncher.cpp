/*
 * Starts programs by CreateProcessW, optionally under another process as parent through an
 * extended startup attribute list, and goes through the shell for elevation, the properties dialog
 * and showing a file in the file manager. RunProcess turns a file and parameters into an
 * application, command line and directory, which StartProcess resolves and launches;
 * ShowFileInExplorer builds on RunProcess.
 */
#include "platform/process/ProcessLauncher.h"
#include "core/files/ShellLinks.h"
#include "core/process/LaunchCommand.h"
#include "platform/base/UniqueHandle.h"
#include <shellapi.h>
#include <memory>
#include <vector>

namespace vantora {

namespace {

// The full path of a program named without a folder, as the system would find it; unchanged otherwise.
std::wstring ResolveApplication(const std::wstring& AName) {
    // A name with a separator or drive colon is taken as a path and left alone; an empty name
    // stays empty, so CreateProcessW gets null and takes the program from the command line.
    if (AName.empty() || AName.find_first_of(L"\\/:") != std::wstring::npos) return AName;
    wchar_t path[MAX_PATH];
    const DWORD n = ::SearchPathW(nullptr, AName.c_str(), L".exe", MAX_PATH, path, nullptr);
    // SearchPathW returns the needed size when the buffer is too small, so n at or above MAX_PATH
    // means the path did not fit and the name is kept.
    return n > 0 && n < MAX_PATH ? std::wstring(path, n) : AName;
}

// The attribute list that makes AParent the new process's parent.
class TParentAttribute {
public:
    explicit TParentAttribute(HANDLE AParent) : FParent(AParent) {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        // Sized in pointer-sized units so the list is aligned: on 64-bit, 48 bytes give 6
        // elements, and 50 bytes round up to 7.
        FBuffer.resize((size + sizeof(void*) - 1) / sizeof(void*));
        FList = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(FBuffer.data());
        FReady = ::InitializeProcThreadAttributeList(FList, 1, 0, &size);
        if (FReady)
            FReady = ::UpdateProcThreadAttribute(FList, 0, PROC_THREAD_ATTRIBUTE_PARENT_PROCESS, &FParent,
                                                 sizeof FParent, nullptr, nullptr);
    }
    ~TParentAttribute() {
        if (FList) ::DeleteProcThreadAttributeList(FList);
    }
    TParentAttribute(const TParentAttribute&) = delete;
    TParentAttribute& operator=(const TParentAttribute&) = delete;
    bool Ready() const { return FReady; }
    LPPROC_THREAD_ATTRIBUTE_LIST List() const { return FList; }

private:
    // Held as a member because UpdateProcThreadAttribute keeps a pointer to it, so it must outlive
    // the CreateProcessW call.
    HANDLE FParent;
    std::vector<void*> FBuffer;
    LPPROC_THREAD_ATTRIBUTE_LIST FList = nullptr;
    bool FReady = false;
};

} // namespace

bool StartProcess(const TStartRequest& r) {
    STARTUPINFOEXW si{};
    si.StartupInfo.cb = sizeof si;
    if (r.Show >= 0) {
        si.StartupInfo.dwFlags = STARTF_USESHOWWINDOW;
        si.StartupInfo.wShowWindow = static_cast<WORD>(r.Show);
    }
    DWORD flags = CREATE_NEW_PROCESS_GROUP | NORMAL_PRIORITY_CLASS;
    TKernelHandle parent;
    // The parent handle and the attribute list must both stay alive until CreateProcessW returns,
    // so they live in this scope.
    std::unique_ptr<TParentAttribute> attribute;
    if (r.ParentPid != 0) {
        parent.Reset(::OpenProcess(PROCESS_CREATE_PROCESS, FALSE, r.ParentPid));
        if (!parent) return false;
        attribute = std::make_unique<TParentAttribute>(parent.Get());
        if (!attribute->Ready()) return false;
        si.lpAttributeList = attribute->List();
        flags |= EXTENDED_STARTUPINFO_PRESENT;
    }
    const std::wstring application = ResolveApplication(r.Application);
    std::wstring commandLine = r.CommandLine; // CreateProcessW may write into it
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(application.empty() ? nullptr : application.c_str(), commandLine.data(), nullptr,
                          nullptr, FALSE, flags, nullptr, r.Directory.empty() ? nullptr : r.Directory.c_str(),
                          &si.StartupInfo, &pi))
        return false;
    // Taking ownership closes both handles on return, after the optional wait.
    TKernelHandle process(pi.hProcess), thread(pi.hThread);
    if (r.WaitMs > 0) ::WaitForSingleObject(process.Get(), r.WaitMs);
    return true;
}

bool RunProcess(const std::wstring& AFile, const std::wstring& AParams, int AShow, DWORD AWaitMs,
                const std::wstring& ADirectory) {
    const TLaunchCommand c = MakeLaunchCommand(AFile, AParams, ADirectory);
    if (c.Application.empty()) return false;
    return StartProcess({c.Application, c.CommandLine, AShow, AWaitMs, c.Directory, 0});
}

bool RunAsAdmin(HWND AOwner, const std::wstring& AFile, const std::wstring& AParams) {
    SHELLEXECUTEINFOW info{sizeof info};
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC | SEE_MASK_UNICODE;
    info.hwnd = AOwner;
    info.lpVerb = L"runas";
    info.lpFile = AFile.c_str();
    info.lpParameters = AParams.empty() ? nullptr : AParams.c_str();
    info.nShow = SW_SHOWNORMAL;
    return ::ShellExecuteExW(&info) != FALSE;
}

void ShowFileInExplorer(const std::wstring& AFile) {
    const auto params = ExplorerSelectParams(AFile);
    if (!params) return;
    wchar_t windir[MAX_PATH] = {};
    const UINT n = GetWindowsDirectoryW(windir, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) return;
    RunProcess(std::wstring(windir, n) + L"\\explorer.exe", *params, SW_SHOWNORMAL, 0, {});
}

bool ShowFileProperties(HWND AOwner, const std::wstring& AFile) {
    SHELLEXECUTEINFOW info{sizeof info};
    info.fMask = SEE_MASK_INVOKEIDLIST;
    info.hwnd = AOwner;
    info.lpVerb = L"properties";
    info.lpFile = AFile.c_str();
    info.nShow = SW_SHOW;
    return ::ShellExecuteExW(&info) != FALSE;
}

} // namespace vantora
