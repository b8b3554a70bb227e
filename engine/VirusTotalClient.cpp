/*
 * Supplies the file reputation client with a WinHTTP transport and with hooks that name each query
 * thread in the process monitor.
 */
#include "engine/VirusTotalClient.h"

#include <windows.h>

#include "engine/SysProcMon.h"
#include "platform/reputation/WinHttpTransport.h"

namespace vantora {

std::shared_ptr<IHttpTransport> SystemHttpTransport() {
    return std::make_shared<TWinHttpTransport>();
}

THttpTransportFactory SystemHttpTransportFactory() {
    return &SystemHttpTransport;
}

TVTQueryHooks VTQueryThreadDescriptions(TSysProcMonThread& AMonitor, std::wstring AFilename) {
    TVTQueryHooks hooks;
    // The thread ID is read when the hook runs, so the text belongs to whichever query thread
    // calls it; each hook holds its own copy of the file name.
    hooks.Describe = [&AMonitor, AFilename](const std::wstring& AText) {
        AMonitor.SetThreadDesc(::GetCurrentThreadId(), AText, AFilename);
    };
    hooks.Forget = [&AMonitor, AFilename] { AMonitor.RemoveThreadDesc(::GetCurrentThreadId(), AFilename); };
    return hooks;
}

} // namespace vantora
