/*
 * Names a code address as "module!symbol" through dbghelp, whose functions are bound at run time
 * on first use. A map keyed by process handle holds one entry per handle. The handler is
 * initialised the first time a handle is seen, and each module base is loaded once. Whenever
 * binding, initialising, loading or lookup fails, Resolve returns "module + offset" text instead.
 * Forget and the destructor release the handler for every handle whose initialisation succeeded.
 * One mutex covers the map and all library calls.
 */
#include "platform/process/SymbolResolver.h"
#include "platform/base/SystemLibrary.h"
#include <cstdio>
#include <dbghelp.h>
#include <vector>

namespace vantora {

namespace {

struct TDbgHelp {
    decltype(&::SymSetOptions) SetOptions = nullptr;
    decltype(&::SymInitializeW) Initialize = nullptr;
    decltype(&::SymLoadModuleExW) LoadModule = nullptr;
    decltype(&::SymFromAddrW) FromAddr = nullptr;
    decltype(&::SymCleanup) Cleanup = nullptr;
    // If any of the five functions is missing, State never initialises a handle, and Resolve
    // always returns the fallback text.
    bool Complete() const { return SetOptions && Initialize && LoadModule && FromAddr && Cleanup; }
};

const TDbgHelp& DbgHelp() {
    // A function-local static, so the five bindings are made once, on the first call from any
    // thread.
    static const TDbgHelp api = [] {
        TDbgHelp a;
        a.SetOptions = BindSystemFunction<decltype(a.SetOptions)>(L"dbghelp.dll", "SymSetOptions");
        a.Initialize = BindSystemFunction<decltype(a.Initialize)>(L"dbghelp.dll", "SymInitializeW");
        a.LoadModule = BindSystemFunction<decltype(a.LoadModule)>(L"dbghelp.dll", "SymLoadModuleExW");
        a.FromAddr = BindSystemFunction<decltype(a.FromAddr)>(L"dbghelp.dll", "SymFromAddrW");
        a.Cleanup = BindSystemFunction<decltype(a.Cleanup)>(L"dbghelp.dll", "SymCleanup");
        return a;
    }();
    return api;
}

// The program's folder and the system folder: symbol files next to the binaries, nothing remote.
std::wstring LocalSymbolPath() {
    std::wstring path;
    wchar_t buf[MAX_PATH];
    DWORD n = ::GetModuleFileNameW(nullptr, buf, MAX_PATH);
    // A return of MAX_PATH means the path was cut short, so only a shorter result is used. The
    // folder is everything before the last backslash.
    if (n > 0 && n < MAX_PATH) {
        std::wstring exe(buf, n);
        path = exe.substr(0, exe.find_last_of(L'\\'));
    }
    n = ::GetSystemDirectoryW(buf, MAX_PATH);
    // The separator is added only after a first entry, giving "C:\App;C:\Windows\system32", or the
    // system folder alone.
    if (n > 0 && n < MAX_PATH) path.append(path.empty() ? L"" : L";").append(buf, n);
    return path;
}

std::wstring FileNameOf(const std::wstring& path) {
    const auto p = path.find_last_of(L"\\/");
    // Both separators count. A path with neither is returned whole.
    return p == std::wstring::npos ? path : path.substr(p + 1);
}

} // namespace

TSymbolResolver::~TSymbolResolver() {
    const TDbgHelp& api = DbgHelp();
    for (auto& [process, state] : FProcesses)
        if (state.Initialised && api.Cleanup) api.Cleanup(process);
}

TSymbolResolver::TProcessState* TSymbolResolver::State(HANDLE process) {
    // Initialising is tried only when an entry is created. A failed attempt stays recorded as not
    // initialised, so every later call for that handle returns nullptr until Forget removes the
    // entry.
    auto [it, fresh] = FProcesses.try_emplace(process);
    if (fresh) {
        const TDbgHelp& api = DbgHelp();
        if (api.Complete()) {
            api.SetOptions(SYMOPT_UNDNAME | SYMOPT_DEFERRED_LOADS | SYMOPT_FAIL_CRITICAL_ERRORS |
                           SYMOPT_NO_PROMPTS);
            it->second.Initialised = api.Initialize(process, LocalSymbolPath().c_str(), FALSE) != FALSE;
        }
    }
    return it->second.Initialised ? &it->second : nullptr;
}

std::wstring TSymbolResolver::Resolve(HANDLE process, std::uint64_t address, std::uint64_t moduleBase,
                                      const std::wstring& modulePath) {
    if (modulePath.empty()) return {};
    // The fallback offset is address minus base. For example, 0x7FF61A30 with base 0x7FF60000
    // gives " + 0x1A30".
    if (!process) process = ::GetCurrentProcess();
    const std::wstring module = FileNameOf(modulePath);
    wchar_t buf[64];
    std::swprintf(buf, 64, L" + 0x%llX", static_cast<unsigned long long>(address - moduleBase));
    const std::wstring fallback = module + buf;

    std::lock_guard guard(FLock);
    TProcessState* state = State(process);
    if (!state) return fallback;
    const TDbgHelp& api = DbgHelp();
    if (!state->Modules.count(moduleBase)) {
        // SymLoadModuleExW also returns 0 when the module is already loaded, with last error
        // ERROR_SUCCESS. Only a zero return with another error counts as failure, and then the
        // base is not recorded.
        if (!api.LoadModule(process, nullptr, modulePath.c_str(), nullptr, moduleBase, 0, nullptr, 0) &&
            ::GetLastError() != ERROR_SUCCESS)
            return fallback; // retried on the next call
        state->Modules.insert(moduleBase);
    }
    constexpr std::size_t kNameChars = 1024;
    // The name is stored past the end of SYMBOL_INFOW, so room for 1024 more characters is added.
    // MaxNameLen tells the library how many it may write.
    std::vector<std::uint8_t> storage(sizeof(SYMBOL_INFOW) + kNameChars * sizeof(wchar_t));
    auto* symbol = reinterpret_cast<SYMBOL_INFOW*>(storage.data());
    symbol->SizeOfStruct = sizeof(SYMBOL_INFOW);
    symbol->MaxNameLen = kNameChars;
    DWORD64 displacement = 0;
    if (!api.FromAddr(process, address, &displacement, symbol) || symbol->NameLen == 0) return fallback;
    std::wstring text =
        module + L"!" + std::wstring(symbol->Name, std::min<std::size_t>(symbol->NameLen, kNameChars));
    if (displacement != 0) {
        // The displacement is padded to at least four hex digits, so 0x1A becomes "+ 0x001A".
        std::swprintf(buf, 64, L"+ 0x%04llX", static_cast<unsigned long long>(displacement));
        text += buf;
    }
    return text;
}

void TSymbolResolver::Forget(HANDLE process) {
    std::lock_guard guard(FLock);
    auto it = FProcesses.find(process);
    if (it == FProcesses.end()) return;
    if (it->second.Initialised && DbgHelp().Cleanup) DbgHelp().Cleanup(process);
    // Removing the entry means a later Resolve for the same handle value initialises from scratch.
    FProcesses.erase(it);
}

TSymbolResolver& SymbolResolver() {
    // Constructed on first use and destroyed at program exit, when its destructor runs the cleanup
    // for any handles still held.
    static TSymbolResolver resolver;
    return resolver;
}

} // namespace vantora
