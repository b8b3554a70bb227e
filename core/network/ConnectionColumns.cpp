/*
 * Supplies the connection list's column layout and cell texts, the filter that decides which
 * connections pass, the test of whether two records are one connection, and the text copied for a
 * remote endpoint.
 */
#include "core/network/ConnectionColumns.h"
#include "core/text/CaseFold.h"

namespace vantora {

namespace {

constexpr auto L = TTextAlign::taLeftJustify;
constexpr auto R = TTextAlign::taRightJustify;

std::wstring PortText(std::uint32_t APort) {
    return APort ? std::to_wstring(APort) : std::wstring();
}

bool IsTcp(const TNetConRecord& ARecord) {
    return ARecord.Protocol == L"TCP";
}

const std::wstring& ShownAddress(const std::wstring& AHost, const std::wstring& AText) {
    // Prefers the resolved host name; the returned reference points into the record's own fields,
    // so it lives as long as the record.
    return AHost.empty() ? AText : AHost;
}

} // namespace

const std::array<TListColumnDef, ncCount> kConnectionColumns = {{
    {L"Process", L, 200, 10, true},
    {L"Local address", L, 150, 10, true},
    {L"Local port", R, 70, 10, true},
    {L"Remote address", L, 200, 10, true},
    {L"Remote port", R, 80, 10, true},
    {L"Protocol", L, 60, 10, true},
    {L"Status", L, 90, 10, true},
    {L"VirusTotal", L, 80, 10, false},
}};

std::wstring ConnectionColumnText(const TNetConRecord& ARecord, int AColumn) {
    switch (AColumn) {
    case ncProcess:
        return ARecord.ProcessName + L" (" + std::to_wstring(ARecord.PID) + L")";
    case ncLocalAddress:
        return ShownAddress(ARecord.LocalHostname, ARecord.LocalAddressString);
    case ncLocalPort:
        return PortText(ARecord.LocalPort);
    case ncRemoteAddress:
        // Remote address and status stay empty for any protocol other than TCP, while the remote
        // port still shows whenever it is not 0.
        return IsTcp(ARecord) ? ShownAddress(ARecord.RemoteHostname, ARecord.RemoteAddressString)
                              : std::wstring();
    case ncRemotePort:
        return PortText(ARecord.RemotePort);
    case ncProtocol:
        // IPv6 records get "6" appended: "TCP" becomes "TCP6".
        return ARecord.Typ == AddressFamilyIPv6 ? ARecord.Protocol + L"6" : ARecord.Protocol;
    case ncStatus:
        return IsTcp(ARecord) ? std::wstring(TcpStateName(ARecord.State)) : std::wstring();
    // The VirusTotal column, and any other index, gets an empty text here.
    default:
        return {};
    }
}

bool ConnectionPassesFilter(const TNetConRecord& ARecord, std::wstring_view AFilter) {
    // An empty filter passes everything; otherwise the filter must appear, without regard to case,
    // in the process name or in the Description that VersionOf gives for the record.
    return AFilter.empty() || ContainsTextNoCase(ARecord.ProcessName, AFilter) ||
           ContainsTextNoCase(VersionOf(ARecord).Description, AFilter);
}

bool SameConnection(const TNetConRecord& A, const TNetConRecord& B) {
    // Host names and state are ignored; addresses compare without case, so "FE80::1" matches
    // "fe80::1".
    return A.PID == B.PID && A.LocalPort == B.LocalPort && A.RemotePort == B.RemotePort &&
           A.Protocol == B.Protocol && SameTextNoCase(A.LocalAddressString, B.LocalAddressString) &&
           SameTextNoCase(A.RemoteAddressString, B.RemoteAddressString);
}

std::wstring EndpointText(std::wstring_view AAddress, std::uint32_t APort) {
    return std::wstring(AAddress) + L":" + std::to_wstring(APort);
}

std::wstring RemoteAddressCopyText(const TNetConRecord& ARecord) {
    const std::wstring& address = ShownAddress(ARecord.RemoteHostname, ARecord.RemoteAddressString);
    // Port 0 leaves the address alone; otherwise the port is appended after a colon, as in
    // "host:443".
    return ARecord.RemotePort ? EndpointText(address, ARecord.RemotePort) : address;
}

} // namespace vantora
