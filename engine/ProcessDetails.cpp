/*
 * Gathers the details of one process: its modules, its threads with their handles, its windows
 * with their class and style data, and its environment split into lines. Module and thread lists
 * are updated in place by marking. Every entry is marked absent, entries found again are marked
 * present, new ones are appended, and the absent ones are erased at the end. Records already
 * filled keep their data, and each new entry's files and handles are read only once. Thread
 * handles opened here are kept as numbers in the records and closed when the thread leaves the
 * list, or by ReleaseThreadList.
 */
#include "engine/ProcessDetails.h"
#include "platform/base/NativeHandle.h"
#include "core/text/CaseFold.h"
#include "core/process/KernelModuleList.h"
#include "core/windows/WindowStyleNames.h"
#include "engine/ImageFactsCache.h"
#include "platform/text/LocalTime.h"
#include "platform/base/NativeApi.h"
#include "platform/files/PathRoutines.h"
#include "platform/process/ProcessMemory.h"
#include "platform/process/ProcessQueries.h"
#include "platform/process/SymbolResolver.h"
#include "platform/base/SystemLibrary.h"
#include <tlhelp32.h>
#include <cstdio>
#include <set>

namespace vantora {

namespace {

// The pointer width of this build, which tells ParseKernelModuleList how to read the kernel's
// module table.
constexpr TPointerWidth kWidth = sizeof(void*) == 8 ? pw64 : pw32;

// The file behind a module path: "\??\" dropped, variables expanded, else searched along the system path.
std::wstring ModuleFilePath(std::wstring path) {
    // A prefix test. Variables are expanded only when the path does not exist as given, and the
    // search path is used only when the expanded path is still missing; a path found nowhere is
    // returned in its last form.
    if (path.rfind(L"\\??\\", 0) == 0) path.erase(0, 4);
    if (!FileExists(path)) path = ExpandPathVariables(path, true);
    if (!FileExists(path)) {
        std::wstring found = FindFileOnPath(path, SystemSearchPath());
        if (!found.empty()) path = std::move(found);
    }
    return path;
}

TModuleRecord NewModule(std::wstring name, const std::wstring& rawPath, std::uint64_t base,
                        std::uint32_t size) {
    TModuleRecord m;
    m.Name = std::move(name);
    m.ImageName = ModuleFilePath(rawPath);
    m.BaseAddress = static_cast<NativeUInt>(base);
    m.ImageSize = size;
    // Size stays 0 and VersionInfo stays unset when the file's attributes cannot be read or the
    // path is a folder.
    WIN32_FILE_ATTRIBUTE_DATA data;
    // System modules of a 32-bit process live in the real system folder, which the 32-bit build sees only
    // with redirection off (else their sizes come out empty).
    TRedirectionOff off;
    if (::GetFileAttributesExW(m.ImageName.c_str(), GetFileExInfoStandard, &data) &&
        !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        // Many processes load the same DLLs: their version resources come from the per-file cache.
        const TImageFacts facts = ImageFactsCache().Get(m.ImageName, {true, false, false});
        if (facts.VersionInfo) m.VersionInfo = *facts.VersionInfo;
        // High and low halves joined: high 1 and low 0 make 4294967296 bytes; a value with its top
        // bit set comes out negative and is stored as 0.
        const std::int64_t bytes =
            static_cast<std::int64_t>((std::uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
        m.Size = bytes > 0 ? bytes : 0;
    }
    return m;
}

// Marks the entry with this base seen, creating it with make() when the list has none.
template <typename Make> void Touch(TModuleList& list, std::uint64_t base, Make&& make) {
    // Matched by base address alone; make() runs only for a base the list lacks, so the file reads
    // in NewModule happen once per module.
    for (TModuleRecord& m : list)
        if (m.BaseAddress == base) {
            m._Exists = true;
            return;
        }
    list.push_back(make());
    list.back()._Exists = true;
}

std::vector<std::uint8_t> QueryKernelModules() {
    // Starts at 2048 bytes and grows to the size the call asks for, or doubles when it gives none,
    // for up to 8 tries. An empty result means the function is missing, the call failed, or it
    // never fitted.
    std::vector<std::uint8_t> buffer(2048);
    const auto query = NativeApi().NtQuerySystemInformation;
    for (int attempt = 0; query && attempt < 8; ++attempt) {
        ULONG needed = 0;
        const TNtStatus s =
            query(kSystemModuleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (s == kStatusInfoLengthMismatch || s == kStatusBufferOverflow) {
            buffer.resize(needed > buffer.size() ? needed : buffer.size() * 2);
            continue;
        }
        if (!NtSuccess(s)) break;
        return buffer;
    }
    return {};
}

// Passed to the enumeration callbacks through LPARAM; List is null when only Count is wanted.
struct TWindowWalk {
    DWORD Pid;
    bool OnlyVisible;
    std::vector<TWindowRecord>* List;
    int Count = 0;

    void Add(HWND wnd) {
        DWORD owner = 0;
        ::GetWindowThreadProcessId(wnd, &owner);
        if (owner != Pid || (OnlyVisible && !::IsWindowVisible(wnd))) return;
        // Reserves 100 more slots at a time, so a process with many windows grows the list in
        // steps of 100.
        if (List->size() == List->capacity()) List->reserve(List->size() + 100);
        List->emplace_back();
        FillWindowRecord(wnd, List->back());
    }
};

BOOL CALLBACK AddChild(HWND wnd, LPARAM p) {
    reinterpret_cast<TWindowWalk*>(p)->Add(wnd);
    return TRUE;
}

// EnumChildWindows walks all descendants, not only direct children, and Add keeps only those owned
// by Pid.
BOOL CALLBACK AddTopLevel(HWND wnd, LPARAM p) {
    auto* walk = reinterpret_cast<TWindowWalk*>(p);
    walk->Add(wnd);
    // Descendants of every top-level window: a process may own children of another's windows.
    ::EnumChildWindows(wnd, AddChild, p);
    return TRUE;
}

// Counts top-level windows only, since EnumWindows does not descend into children.
BOOL CALLBACK CountVisible(HWND wnd, LPARAM p) {
    auto* walk = reinterpret_cast<TWindowWalk*>(p);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(wnd, &owner);
    if (owner == walk->Pid && ::IsWindowVisible(wnd)) ++walk->Count;
    return TRUE;
}

} // namespace

void FillWindowRecord(HWND wnd, TWindowRecord& w) {
    wchar_t cls[257];
    // A class name is at most 256 characters; n is 0 on failure, which leaves ClassName empty.
    const int n = ::GetClassNameW(wnd, cls, 257);
    w.ClassName.assign(cls, n > 0 ? n : 0);
    // A hung window costs at most a second per request and is listed without its text.
    DWORD_PTR length = 0;
    // Lengths from 1 to under 0x100000 are fetched; the buffer holds one extra character for the
    // terminator, and the copied count is clamped to the length asked for.
    if (::SendMessageTimeoutW(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 1000, &length) && length > 0 &&
        length < 0x100000) {
        std::wstring text(length + 1, L'\0');
        DWORD_PTR copied = 0;
        if (::SendMessageTimeoutW(wnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                                  SMTO_ABORTIFHUNG, 1000, &copied))
            w.Text.assign(text.data(), std::min<std::size_t>(copied, length));
    }
    w.Handle = reinterpret_cast<NativeUInt>(wnd);
    DWORD pid = 0;
    // The return value is the thread id and pid receives the owning process.
    w.Thread = ::GetWindowThreadProcessId(wnd, &pid);
    w.Process = pid;
    w.Enabled = ::IsWindowEnabled(wnd);
    w.Visible = ::IsWindowVisible(wnd);
    w.ParentWin = ::GetWindowLongPtrW(wnd, GWLP_HWNDPARENT);
    w.WndProc = ::GetWindowLongPtrW(wnd, GWLP_WNDPROC);
    w.Instance = ::GetWindowLongPtrW(wnd, GWLP_HINSTANCE);
    w.ID = ::GetWindowLongPtrW(wnd, GWLP_ID);
    w.UserData = ::GetWindowLongPtrW(wnd, GWLP_USERDATA);
    w.Style = static_cast<std::int32_t>(::GetWindowLongW(wnd, GWL_STYLE));
    w.ExStyle = static_cast<std::int32_t>(::GetWindowLongW(wnd, GWL_EXSTYLE));
    RECT r{};
    if (::GetWindowRect(wnd, &r)) w.Rect = {r.left, r.top, r.right, r.bottom};
    if (::GetClientRect(wnd, &r)) w.ClientRect = {r.left, r.top, r.right, r.bottom};
    w.Atom = static_cast<std::int32_t>(::GetClassLongW(wnd, GCW_ATOM));
    w.ClassBytes = static_cast<std::int32_t>(::GetClassLongW(wnd, GCL_CBCLSEXTRA));
    w.WinBytes = static_cast<std::int32_t>(::GetClassLongW(wnd, GCL_CBWNDEXTRA));
    w.ClassWndProc = static_cast<NativeInt>(::GetClassLongPtrW(wnd, GCLP_WNDPROC));
    w.ClassInstance = static_cast<NativeInt>(::GetClassLongPtrW(wnd, GCLP_HMODULE));
    w.Background = static_cast<NativeInt>(::GetClassLongPtrW(wnd, GCLP_HBRBACKGROUND));
    w.Cursor = static_cast<NativeInt>(::GetClassLongPtrW(wnd, GCLP_HCURSOR));
    w.Icon = static_cast<NativeInt>(::GetClassLongPtrW(wnd, GCLP_HICON));
    w.ClassStyle = static_cast<std::int32_t>(::GetClassLongW(wnd, GCL_STYLE));
    using TGetAffinity = BOOL(WINAPI*)(HWND, DWORD*);
    // Bound once per process; when it cannot be bound, WindowAffinity keeps its earlier value.
    static const auto affinity = BindSystemFunction<TGetAffinity>(L"user32.dll", "GetWindowDisplayAffinity");
    DWORD a = 0;
    if (affinity && affinity(wnd, &a)) w.WindowAffinity = a;
    w.DPIAwareness = ProcessDpiAwareness(wnd, nullptr);
    w.Styles = WindowStyleNames(w.Style);
    w.ExStyles = WindowExStyleNames(w.ExStyle);
    w.ClassStyles = ClassStyleNames(w.ClassStyle);
}

// The list is cleared first. When no handle is given, one is opened here and closed as owned goes
// out of scope, and a failed open still reaches ReadProcessStartup. Lines are split at "\r\n":
// "A=1\r\nB=2" gives "A=1" and "B=2", and a trailing "\r\n" adds no empty line.
void GetProcessEnvironment(DWORD pid, HANDLE process, std::vector<std::wstring>& list,
                           IProcessOpener& opener) {
    list.clear();
    TKernelHandle owned;
    if (!process) {
        owned = OpenProcessBestAccess(pid, 0, opener);
        process = owned.Get();
    }
    const TProcessStartup s = ReadProcessStartup(process, {false, false, true});
    if (!s.Environment) return;
    for (std::size_t start = 0; start < s.Environment->size();) {
        std::size_t end = s.Environment->find(L"\r\n", start);
        if (end == std::wstring::npos) end = s.Environment->size();
        list.push_back(s.Environment->substr(start, end - start));
        start = end + 2;
    }
}

bool GetProcessModules(DWORD pid, TModuleList& list) {
    // Pid 4 takes the kernel's module table. Marking starts only after the data is in hand, so a
    // failed query returns false with the previous list left as it was.
    if (pid == 4) {
        const std::vector<std::uint8_t> data = QueryKernelModules();
        if (data.empty()) return false;
        for (TModuleRecord& m : list)
            m._Exists = false;
        for (const TKernelModule& k : ParseKernelModuleList(data, kWidth))
            Touch(list, k.ImageBase, [&] { return NewModule(k.Name, k.FullPath, k.ImageBase, k.ImageSize); });
    } else {
        if (pid == 0) return false;
        // Modules of both widths. Another process's modules only: when its list cannot be taken (access,
        // a 64-bit process seen from the 32-bit build) nothing else stands in for it.
        TKernelHandle snap(::CreateToolhelp32Snapshot(TH32CS_SNAPMODULE | TH32CS_SNAPMODULE32, pid));
        if (!snap) return false;
        for (TModuleRecord& m : list)
            m._Exists = false;
        // A snapshot of both widths may report the same base twice; only the first entry counts.
        std::set<std::uint64_t> seen;
        MODULEENTRY32W e{sizeof e};
        for (BOOL ok = ::Module32FirstW(snap.Get(), &e); ok; ok = ::Module32NextW(snap.Get(), &e)) {
            const auto base = reinterpret_cast<std::uintptr_t>(e.modBaseAddr);
            if (!seen.insert(base).second) continue;
            Touch(list, base, [&] { return NewModule(e.szModule, e.szExePath, base, e.modBaseSize); });
        }
    }
    // Sweeps the modules that were not seen again.
    std::erase_if(list, [](const TModuleRecord& m) { return !m._Exists; });
    return true;
}

void ReleaseThreadList(TThreadList& list) {
    // The temporary TKernelHandle takes each stored handle and closes it at once.
    for (TThreadRecord& t : list)
        if (t.Handle) TKernelHandle owned(AsHandle(t.Handle));
    list.clear();
}

void UpdateThreadList(const TSnapshotEntry& entry, TProcessRecord& record, const TThreadListOptions& options,
                      IProcessOpener& opener) {
    // A record seen for the first time gets an empty list, so every thread is added as new.
    if (!record.ThreadList) record.ThreadList = std::make_shared<TThreadList>();
    TThreadList& list = *record.ThreadList;
    for (TThreadRecord& t : list)
        t._Exists = false;
    using TGetDescription = HRESULT(WINAPI*)(HANDLE, PWSTR*);
    static const auto describe = BindSystemFunction<TGetDescription>(L"kernel32.dll", "GetThreadDescription");
    const bool idle = entry.ProcessId() == 0;
    for (std::uint32_t i = 0; i < entry.ThreadCount(); ++i) {
        const TSnapshotThread s = entry.Thread(i);
        // The idle process's threads all have id 0: its threads are keyed by position (the processor).
        const std::uint32_t key = idle ? i : static_cast<std::uint32_t>(s.ThreadId);
        const int index = record.IndexOfThread(key);
        TThreadRecord* t = index >= 0 ? &list[index] : nullptr;
        if (!t) {
            list.emplace_back();
            t = &list.back();
            // A new idle thread's ID is its position in the list after appending.
            t->ID = idle ? static_cast<std::uint32_t>(list.size() - 1) : key;
            // Release hands ownership of the handle to the record; the idle process's threads get
            // none.
            t->Handle =
                idle ? 0 : reinterpret_cast<NativeUInt>(OpenThreadBestAccess(key, 0, opener).Release());
            const HANDLE h = AsHandle(t->Handle);
            // The start address read through the handle wins; the snapshot's is the fallback.
            t->StartAddress = static_cast<NativeUInt>(ThreadStartAddress(h).value_or(s.StartAddress));
            wchar_t buf[64];
            // Formatted in hex. When the address falls in a module, for example base 0x1000, size
            // 0x500 and start 0x1200, it becomes the module's name followed by "+0x200", and a
            // resolved symbol replaces even that.
            std::swprintf(buf, 64, L"0x%llx", static_cast<unsigned long long>(t->StartAddress));
            t->StartAddressString = buf;
            if (record.ModuleList) {
                for (const TModuleRecord& m : *record.ModuleList) {
                    if (t->StartAddress < m.BaseAddress || t->StartAddress >= m.BaseAddress + m.ImageSize)
                        continue;
                    std::swprintf(buf, 64, L"+0x%llx",
                                  static_cast<unsigned long long>(t->StartAddress - m.BaseAddress));
                    t->StartAddressString = m.Name + buf;
                    if (options.EvaluateSymbols) {
                        std::wstring symbol = ResolveSymbol(AsHandle(record.Handle), t->StartAddress,
                                                            m.BaseAddress, m.ImageName);
                        if (!symbol.empty()) t->StartAddressString = std::move(symbol);
                    }
                    break;
                }
            }
            // The description is read only when the thread is new, and the string the call returns
            // is released with LocalFree.
            PWSTR description = nullptr;
            if (h && describe && SUCCEEDED(describe(h, &description)) && description) {
                t->Description = description;
                ::LocalFree(description);
            }
        }
        // The fields from here on are refreshed on every call, for new and known threads alike.
        t->_Exists = true;
        if (options.ThreadText) t->Text = options.ThreadText(t->ID);
        t->State = s.ThreadState;
        t->ContextSwitchCount = s.ContextSwitches;
        t->WaitReason = s.WaitReason;
        t->Priority = s.Priority;
        t->BasePriority = s.BasePriority;
        t->KernelTime = s.KernelTime;
        t->UserTime = s.UserTime;
        t->WaitTime = s.WaitTime;
        t->CreateTime = FileTimeToLocalDateTime(static_cast<std::uint64_t>(s.CreateTime), true);
        // CPUTime is fed the sum of kernel and user time from this snapshot.
        t->CPUTime.Update(static_cast<double>(s.KernelTime + s.UserTime));
    }
    // Handles of threads that are gone are closed before the erase, which alone would drop the
    // numbers without closing them.
    for (TThreadRecord& t : list)
        if (!t._Exists && t.Handle) {
            TKernelHandle owned(AsHandle(t.Handle));
            t.Handle = 0;
        }
    std::erase_if(list, [](const TThreadRecord& t) { return !t._Exists; });
}

void GetProcessWindows(DWORD pid, bool onlyVisible, std::vector<TWindowRecord>& list) {
    // The list is cleared first, so it holds only this walk's windows.
    list.clear();
    TWindowWalk walk{pid, onlyVisible, &list};
    ::EnumWindows(AddTopLevel, reinterpret_cast<LPARAM>(&walk));
}

int CountVisibleWindows(DWORD pid) {
    // List is null because CountVisible only increments Count.
    TWindowWalk walk{pid, true, nullptr};
    ::EnumWindows(CountVisible, reinterpret_cast<LPARAM>(&walk));
    return walk.Count;
}

} // namespace vantora
