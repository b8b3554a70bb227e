#pragma once
// Naming a code address of a process as "module!symbol" through the system's debug-help library.
#include <windows.h>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>

namespace vantora {

// Keeps the symbol handler initialised once per process it serves (initialising it is the expensive part)
// and each module loaded once. The symbol path is local only, the program's folder and the system folder:
// no symbol server is ever contacted, whatever the environment says. The library is not safe for concurrent
// use, so every call holds one lock.
class TSymbolResolver {
public:
    TSymbolResolver() = default;
    ~TSymbolResolver();
    TSymbolResolver(const TSymbolResolver&) = delete;
    TSymbolResolver& operator=(const TSymbolResolver&) = delete;

    // "module.dll!Symbol" or "module.dll!Symbol+ 0x001A"; without a symbol "module.dll + 0x1A30" (the offset
    // from the module base). process nullptr means this program. Empty only when modulePath is empty.
    std::wstring Resolve(HANDLE process, std::uint64_t address, std::uint64_t moduleBase,
                         const std::wstring& modulePath);
    // Releases what the handler keeps for process; call before closing that handle.
    void Forget(HANDLE process);

private:
    struct TProcessState {
        bool Initialised = false;
        std::set<std::uint64_t> Modules;
    };
    TProcessState* State(HANDLE process);

    std::mutex FLock;
    std::map<HANDLE, TProcessState> FProcesses;
};

// The program's one resolver.
TSymbolResolver& SymbolResolver();

inline std::wstring ResolveSymbol(HANDLE process, std::uint64_t address, std::uint64_t moduleBase,
                                  const std::wstring& modulePath) {
    return SymbolResolver().Resolve(process, address, moduleBase, modulePath);
}

} // namespace vantora
