#pragma once
// What the Connections list shows of a connection record: its columns' texts, the name filter, the key that
// finds the focused connection again after a rebuild, and the "address:port" texts of the details panel and
// of "Copy remote address".
#include <array>
#include <string>
#include <string_view>
#include "core/controls/ListColumnDef.h"
#include "core/network/NetConRecord.h"

namespace vantora {

enum TConnectionColumn {
    ncProcess,
    ncLocalAddress,
    ncLocalPort,
    ncRemoteAddress,
    ncRemotePort,
    ncProtocol,
    ncStatus,
    ncVirusTotal,
    ncCount
};

extern const std::array<TListColumnDef, ncCount> kConnectionColumns;

// The text of one cell; empty for the VirusTotal column (painted) and for unknown columns.
std::wstring ConnectionColumnText(const TNetConRecord& ARecord, int AColumn);

// The row shows with the filter: an empty filter, or one found without regard to case in the process name
// or in the file description of the process image.
bool ConnectionPassesFilter(const TNetConRecord& ARecord, std::wstring_view AFilter);

// The same connection in two snapshots: process, ports, protocol, and the local and remote address texts
// (without regard to case).
bool SameConnection(const TNetConRecord& A, const TNetConRecord& B);

// "%s:%d".
std::wstring EndpointText(std::wstring_view AAddress, std::uint32_t APort);
// What "Copy remote address" copies: the remote host name (or the address text when there is none), with
// ":" and the port when the port is not 0.
std::wstring RemoteAddressCopyText(const TNetConRecord& ARecord);

} // namespace vantora
