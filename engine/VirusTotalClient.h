#pragma once
// The file reputation client wired to the system: its HTTP transport, and the naming of query threads in the
// process monitor's thread texts. Typical use by the main window:
//
//   TVTQueries queries(&sync, &cache, SystemHttpTransportFactory());
//   if (debugMode) queries.SetHooks(VTQueryThreadDescriptions(procMon, threadTextFile));
//   queries.StartQuery(apiKey, cache.CollectUnanswered(hashes));   // on each refresh, with VTAQ on
//   queries.Shutdown();                                            // when the window closes
//
// and by the report window: TVirusTotalAPI api(SystemHttpTransport()); api.SetApiKey(apiKey);
#include <memory>
#include <string>

#include "core/reputation/HttpTransport.h"
#include "core/reputation/VTQueryThread.h"

namespace vantora {

class TSysProcMonThread;

std::shared_ptr<IHttpTransport> SystemHttpTransport();
THttpTransportFactory SystemHttpTransportFactory();

// Describes each query thread as "TVTQueryThread(n)" through the process monitor (AFilename: the thread
// description file, see TSysProcMonThread::SetThreadDesc) and removes the text when the thread ends.
// AMonitor must outlive the TVTQueries the hooks are given to (its Shutdown ends their use).
TVTQueryHooks VTQueryThreadDescriptions(TSysProcMonThread& AMonitor, std::wstring AFilename);

} // namespace vantora
