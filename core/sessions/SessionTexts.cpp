/*
 * Turns session and journal records into the texts of the Sessions page and the session journal,
 * and writes the journal as semicolon-separated text. Column texts are picked by column index
 * against the header's enums, so each switch and each column table must follow the enum order. The
 * journal writer escapes each field, ends each line with CR LF and encodes the whole text as UTF-8
 * behind a byte-order mark.
 */
#include "core/sessions/SessionTexts.h"
#include "core/text/CaseFold.h"
#include "core/text/Utf8.h"
#include <vector>

namespace vantora {

// The entries are indexed by TSessionColumn, so their order must follow that enum.
const std::array<TListColumnDef, sscCount> kSessionColumns = {{
    {L"ID", TTextAlign::taRightJustify, 50, 10, true},
    {L"WindowStation", TTextAlign::taLeftJustify, 130, 10, true},
    {L"Username", TTextAlign::taLeftJustify, 130, 10, true},
    {L"Clientname", TTextAlign::taLeftJustify, 130, 10, true},
    {L"Status", TTextAlign::taLeftJustify, 90, 10, true},
    {L"Client OS", TTextAlign::taLeftJustify, 170, 10, true},
    {L"Client Display", TTextAlign::taLeftJustify, 120, 10, true},
    {L"Client Address", TTextAlign::taLeftJustify, 110, 10, true},
}};

// Indexed by TJournalColumn: Event comes last here, as in the enum, although the record declares
// its fields in another order.
const std::array<TListColumnDef, jcCount> kJournalColumns = {{
    {L"Timestamp", TTextAlign::taLeftJustify, 130, 10, true},
    {L"Session", TTextAlign::taRightJustify, 60, 10, true},
    {L"Type", TTextAlign::taLeftJustify, 80, 10, true},
    {L"Name", TTextAlign::taLeftJustify, 150, 10, true},
    {L"IP Address", TTextAlign::taLeftJustify, 100, 10, true},
    {L"OS", TTextAlign::taLeftJustify, 150, 10, true},
    {L"Display", TTextAlign::taLeftJustify, 110, 10, true},
    {L"Event", TTextAlign::taLeftJustify, 150, 10, true},
}};

namespace {

// Indexed by the TSessionState value, which runs 0..9 like these ten names.
constexpr std::wstring_view kStateNames[] = {L"Active",       L"Connected", L"ConnectQuery", L"Shadow",
                                             L"Disconnected", L"Idle",      L"Listen",       L"Reset",
                                             L"Down",         L"Init"};
// Indexed by the event code minus one, since the codes start at 1.
constexpr std::wstring_view kEventNames[] = {
    L"Console connect", L"Console disconnect", L"Remote connect", L"Remote disconnect",     L"Session logon",
    L"Session logoff",  L"Session lock",       L"Session unlock", L"Session remote control"};

// A field with none of ';', a quote, CR or LF is kept as it is. Otherwise it is wrapped in quotes
// with each inner quote doubled, so a"b becomes "a""b".
std::wstring JournalField(std::wstring_view AText) {
    if (AText.find_first_of(L";\"\r\n") == std::wstring_view::npos) return std::wstring(AText);
    std::wstring field = L"\"";
    for (wchar_t c : AText) {
        if (c == L'"') field += L'"';
        field += c;
    }
    return field + L'"';
}

// Joins the fields with ';' and ends the line with CR LF; an empty field list still yields a bare
// line break.
void AppendJournalLine(std::wstring& AText, const std::vector<std::wstring>& AFields) {
    for (std::size_t i = 0; i < AFields.size(); ++i) {
        if (i) AText += L';';
        AText += JournalField(AFields[i]);
    }
    AText += L"\r\n";
}

} // namespace

std::wstring_view SessionStateName(std::int32_t AState) {
    // The bounds check keeps negative or unknown states from indexing past the table.
    return AState >= 0 && AState <= 9 ? kStateNames[AState] : std::wstring_view();
}

std::wstring_view SessionEventName(std::uint32_t AEvent) {
    return AEvent >= 1 && AEvent <= 9 ? kEventNames[AEvent - 1] : std::wstring_view();
}

// The tests run in ascending order, so each range test only sees builds not caught earlier. For
// example, 7000 passes every test before 7600 and gives "Windows Server 2008". 2600 is an exact
// match, while 2601 falls to "Windows Server 2003". A negative build gives "Non-Windows (...)".
std::wstring ClientOSName(std::int32_t B) {
    if (B == 0) return {};
    if (B < 500) return L"Non-Windows (" + std::to_wstring(B) + L")";
    if (B == 528) return L"Windows NT 3.1";
    if (B == 807) return L"Windows NT 3.5";
    if (B == 1357) return L"Windows NT 3.51";
    if (B == 1381) return L"Windows NT 4";
    if (B < 2505) return L"Windows 2000";
    if (B == 2600) return L"Windows XP";
    if (B < 5048) return L"Windows Server 2003";
    if (B == 6000) return L"Windows Vista";
    if (B == 6001) return L"Windows Vista SP 1 / Windows Server 2008";
    if (B == 6002) return L"Windows Vista SP 2";
    if (B < 7600) return L"Windows Server 2008";
    if (B == 7600) return L"Windows 7";
    if (B == 7601) return L"Windows 7 SP 1";
    if (B == 8400) return L"Windows Home Server 2011";
    if (B < 10000) return L"Windows 8 / Windows Server 2012";
    if (B < 14393) return L"Windows 10";
    return L"Windows 10 / Windows Server 2016";
}

std::wstring ClientDisplayText(std::int32_t AWidth, std::int32_t AHeight, std::int32_t ADepth) {
    // Width and height are printed unchecked: 1920, 1080 and 32 give "1920 x 1080 @ 32-bit".
    if (ADepth <= 0) return {};
    return std::to_wstring(AWidth) + L" x " + std::to_wstring(AHeight) + L" @ " + std::to_wstring(ADepth) +
           L"-bit";
}

std::wstring SessionUserText(std::wstring_view AClientName, std::wstring_view AUsername) {
    if (AClientName.empty()) return std::wstring(AUsername);
    return std::wstring(AClientName) + L"\\" + std::wstring(AUsername);
}

// The order is fixed: the local or terminal kind first, then the second flag's text, then the
// machine kind. With both flags false and no machine kind the result is "Local".
std::wstring SessionKindsText(bool ARemote, bool ACitrix, std::wstring_view AMachineKind) {
    std::wstring text = ARemote ? L"Terminal" : L"Local";
    if (ACitrix) text += L"+Citrix";
    if (!AMachineKind.empty()) text += L"+" + std::wstring(AMachineKind);
    return text;
}

// An empty filter passes every record; only the window station name is searched.
bool PassesSessionFilter(const TSessionRecord& ARecord, std::wstring_view AFilter) {
    return AFilter.empty() || ContainsTextNoCase(ARecord.WinSta, AFilter);
}

// An unknown column index gives an empty text rather than failing.
std::wstring SessionColumnText(const TSessionRecord& R, int AColumn) {
    switch (AColumn) {
    case sscID:
        return std::to_wstring(R.ID);
    case sscWinSta:
        return R.WinSta;
    case sscUsername:
        return R.Username;
    case sscClientName:
        return R.ClientName;
    case sscStatus:
        return std::wstring(SessionStateName(R.State));
    case sscClientOS:
        return ClientOSName(R.ClientBuildNumber);
    case sscDisplay:
        return ClientDisplayText(R.ClientDisplayWidth, R.ClientDisplayHeight, R.ClientDisplayDepth);
    case sscAddress:
        return R.ClientAddress;
    default:
        return {};
    }
}

// Only the timestamp depends on the locale; every other column returns a text already stored in
// the record.
std::wstring JournalColumnText(const TSesJournalRecord& R, int AColumn, const TLocaleFormat& ALocale) {
    switch (AColumn) {
    case jcTimestamp:
        return FormatLocaleDateTime(R.Timestamp, ALocale);
    case jcSession:
        return std::to_wstring(R.Session);
    case jcType:
        return R.SesType;
    case jcName:
        return R.Username;
    case jcAddress:
        return R.IPAddress;
    case jcOS:
        return R.OSName;
    case jcDisplay:
        return R.Display;
    case jcEvent:
        return R.Event;
    default:
        return {};
    }
}

// ASessionID is cast to the record's signed Session field. Without ASession the user, address, OS
// and display stay empty, and an unknown event code leaves Event empty.
TSesJournalRecord MakeJournalRecord(TDateTime ANow, std::uint32_t AEvent, std::uint32_t ASessionID,
                                    std::wstring_view ASesType, const TSessionRecord* ASession) {
    TSesJournalRecord r;
    r.Timestamp = ANow;
    r.Session = static_cast<std::int32_t>(ASessionID);
    r.SesType = ASesType;
    r.Event = SessionEventName(AEvent);
    if (ASession) {
        r.Username = SessionUserText(ASession->ClientName, ASession->Username);
        r.IPAddress = ASession->ClientAddress;
        r.OSName = ClientOSName(ASession->ClientBuildNumber);
        r.Display = ClientDisplayText(ASession->ClientDisplayWidth, ASession->ClientDisplayHeight,
                                      ASession->ClientDisplayDepth);
    }
    return r;
}

std::string JournalFileBytes(const std::vector<std::wstring>& AHeader,
                             const std::vector<std::vector<std::wstring>>& ARows) {
    std::wstring text;
    AppendJournalLine(text, AHeader);
    for (const auto& row : ARows)
        AppendJournalLine(text, row);
    // The three leading bytes are the UTF-8 byte-order mark the header describes.
    return "\xEF\xBB\xBF" + Utf8FromWide(text);
}

} // namespace vantora
