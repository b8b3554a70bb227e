/*
 * Turns a service record into what the Services list shows: the fixed column table, each cell's
 * text, the order of two records by a column, the type and name filters and the row's text colour.
 * ServiceColumnText and CompareServiceColumn share the column enum. The comparer reads record
 * fields directly for most columns and falls back to comparing cell texts for the rest. CPU and
 * start time come separately through THostFacts and count only while the record has a nonzero PID.
 */
#include "core/services/ServiceColumns.h"
#include "core/text/CaseFold.h"
#include "core/text/FilterText.h"
#include "core/text/Format.h"

namespace vantora {

// One entry per TServiceColumn in enum order, and scCount sizes the array, so a new column needs
// an entry at the same position.
const std::array<TListColumnDef, scCount> kServiceColumns = {{
    {L"PID", TTextAlign::taRightJustify, 60, 10, true},
    {L"Display Name", TTextAlign::taLeftJustify, 300, 100, true},
    {L"Type", TTextAlign::taLeftJustify, 110, 10, true},
    {L"Status", TTextAlign::taLeftJustify, 80, 10, true},
    {L"Startup type", TTextAlign::taLeftJustify, 130, 10, true},
    {L"Log on as", TTextAlign::taLeftJustify, 110, 10, true},
    {L"Group", TTextAlign::taLeftJustify, 110, 10, true},
    {L"Name", TTextAlign::taLeftJustify, 130, 10, true},
    {L"VirusTotal", TTextAlign::taCenter, 75, 10, false},
    {L"CPU", TTextAlign::taRightJustify, 50, 10, true},
    {L"Command Line", TTextAlign::taLeftJustify, 400, 10, false},
    {L"Description", TTextAlign::taLeftJustify, 250, 10, false},
    {L"Company", TTextAlign::taLeftJustify, 150, 10, false},
    {L"Version", TTextAlign::taLeftJustify, 100, 10, false},
    {L"Error Control", TTextAlign::taLeftJustify, 80, 10, false},
    {L"Installed", TTextAlign::taLeftJustify, 130, 10, true},
    {L"Started", TTextAlign::taLeftJustify, 130, 10, false},
}};

namespace {

// Indexed by status minus one: status 1 reads "Stopped" and status 4 reads "Started".
constexpr std::wstring_view kStatusTexts[] = {L"Stopped", L"Start/Pending",    L"Stop/Pending",
                                              L"Started", L"Continue/Pending", L"Pause/Pending",
                                              L"Paused"};
// Indexed by the start type itself, 0 to 4.
constexpr std::wstring_view kStartupTexts[] = {L"Boot", L"System", L"Automatic", L"Manual", L"Disabled"};
constexpr std::wstring_view kErrorControlNames[] = {L"Ignore", L"Normal", L"Severe", L"Critical"};

// A zero time means unknown and shows as an empty cell instead of a formatted zero date.
std::wstring DateTimeOrEmpty(TDateTime AValue, const TLocaleFormat& ALocale) {
    return AValue == 0 ? std::wstring() : FormatLocaleDateTime(AValue, ALocale);
}

} // namespace

std::wstring_view ServiceStatusText(std::uint32_t AStatus) {
    // Status 0, or anything above 7, gives an empty view; status 5 reads kStatusTexts[4],
    // "Continue/Pending".
    return AStatus >= 1 && AStatus <= 7 ? kStatusTexts[AStatus - 1] : std::wstring_view();
}

std::wstring_view ServiceStatusName(std::uint32_t AStatus) {
    return AStatus == ssRunning ? std::wstring_view(L"Running") : ServiceStatusText(AStatus);
}

std::wstring ServiceStartupText(std::int32_t AStartUp, bool ADelayed, bool ATriggerStart) {
    // An unknown start type leaves the base text empty, but the qualifiers are still added: type 7
    // with a delayed start gives " (Delayed Start)".
    std::wstring text(AStartUp >= 0 && AStartUp <= 4 ? kStartupTexts[AStartUp] : std::wstring_view());
    std::wstring qualifiers;
    if (ADelayed) qualifiers = L"Delayed Start";
    // Start type 2 with a delayed start and a trigger start gives "Automatic (Delayed
    // Start,Trigger Start)".
    if (ATriggerStart) qualifiers += qualifiers.empty() ? L"Trigger Start" : L",Trigger Start";
    if (!qualifiers.empty()) text += L" (" + qualifiers + L")";
    return text;
}

std::wstring ServiceLogOnAs(std::wstring_view AObjectName) {
    // Either slash counts as a delimiter, so "NT AUTHORITY\LocalService" gives "LocalService"; a
    // name without one is kept whole.
    const std::size_t slash = AObjectName.find_last_of(L"\\/");
    std::wstring account(slash == std::wstring_view::npos ? AObjectName : AObjectName.substr(slash + 1));
    // Account names are ASCII in practice ("LocalSystem", "NT AUTHORITY\\LocalService"); other letters stay.
    if (!account.empty() && account[0] >= L'a' && account[0] <= L'z')
        account[0] = static_cast<wchar_t>(account[0] - L'a' + L'A');
    return account;
}

std::wstring ServiceErrorControlName(std::int32_t AErrCtrl) {
    // 3 gives "Critical"; 7 gives "7" and -1 gives "-1".
    return AErrCtrl >= 0 && AErrCtrl <= 3 ? std::wstring(kErrorControlNames[AErrCtrl])
                                          : std::to_wstring(AErrCtrl);
}

std::wstring ServiceColumnText(const TServiceRecord& R, int AColumn, const THostFacts* AHost,
                               const TLocaleFormat& ALocale) {
    // A record without a Name is blank in every column, whatever else it holds.
    if (R.Name.empty()) return {};
    switch (AColumn) {
    case scPID:
        // PID 0 means there is no process, so the cell stays empty instead of showing 0.
        return R.PID ? std::to_wstring(R.PID) : std::wstring();
    case scDisplayName:
        return R.DisplayName;
    case scType:
        return std::wstring(ServiceTypeName(R.Typ));
    case scStatus:
        return std::wstring(ServiceStatusText(R.Status));
    case scStartup:
        return ServiceStartupText(R.StartUp, R.Delayed, R.TriggerStart);
    case scLogOnAs:
        return ServiceLogOnAs(R.ObjectName);
    case scGroup:
        return R.Group;
    case scName:
        return R.Name;
    case scCPU:
        // CPU shows only when the service has a process, its host facts are known and usage is
        // above 0.01 percent; a usage of 0.005 gives an empty cell.
        return R.PID && AHost && AHost->CPUUsage > 0.01 ? FormatFixed2(AHost->CPUUsage, ALocale)
                                                        : std::wstring();
    case scCommandLine:
        return R.CmdLine;
    case scDescription:
        return R.VersionInfo.Description;
    case scCompany:
        return R.VersionInfo.CompanyName;
    case scVersion:
        return R.VersionInfo.FileVersion;
    case scErrorControl:
        return ServiceErrorControlName(R.ErrCtrl);
    case scInstalled:
        return DateTimeOrEmpty(R.Installed, ALocale);
    case scStarted:
        return R.PID && AHost ? DateTimeOrEmpty(AHost->Started, ALocale) : std::wstring();
    // Also reached for out-of-range column numbers, which give empty text.
    default: // scVirusTotal is painted
        return {};
    }
}

namespace {

// A three-way result built from operator< alone, so it serves for integers, doubles and times
// alike.
template <typename T> int SvcOrder(T A, T B) {
    return A < B ? -1 : (B < A ? 1 : 0);
}

} // namespace

int CompareServiceColumn(const TServiceRecord& A, const TServiceRecord& B, int AColumn,
                         const THostFacts* AHostA, const THostFacts* AHostB) {
    // Without a process or without host facts, CPU and start time count as 0, so such services
    // sort together with idle ones.
    auto cpu = [](const TServiceRecord& R, const THostFacts* H) { return R.PID && H ? H->CPUUsage : 0.0; };
    auto started = [](const TServiceRecord& R, const THostFacts* H) { return R.PID && H ? H->Started : 0.0; };
    switch (AColumn) {
    case scPID:
        return SvcOrder(A.PID, B.PID);
    case scDisplayName:
        return CompareTextNoCase(A.DisplayName, B.DisplayName);
    case scStatus:
        // Status is compared by its display text, not by its number.
        return CompareTextNoCase(ServiceStatusText(A.Status), ServiceStatusText(B.Status));
    case scGroup:
        return CompareTextNoCase(A.Group, B.Group);
    case scName:
        return CompareTextNoCase(A.Name, B.Name);
    case scCPU:
        return SvcOrder(cpu(A, AHostA), cpu(B, AHostB));
    case scCommandLine:
        return CompareTextNoCase(A.CmdLine, B.CmdLine);
    case scDescription:
        return CompareTextNoCase(A.VersionInfo.Description, B.VersionInfo.Description);
    case scCompany:
        return CompareTextNoCase(A.VersionInfo.CompanyName, B.VersionInfo.CompanyName);
    case scInstalled:
        return SvcOrder(A.Installed, B.Installed);
    case scStarted:
        return SvcOrder(started(A, AHostA), started(B, AHostB));
    default:
        // Type, startup, log-on, version and error-control columns compare cell texts made with
        // the default invariant locale. Both sides of scVirusTotal give empty text, so they
        // compare equal.
        return CompareTextNoCase(ServiceColumnText(A, AColumn, AHostA),
                                 ServiceColumnText(B, AColumn, AHostB));
    }
}

// Item 0 and any out-of-range index give the same set.
TServiceTypes ServiceFilterTypes(int AItemIndex) {
    switch (AItemIndex) {
    case 1:
        return TServiceTypes(30);
    case 2:
        return TServiceTypes::All();
    default:
        return TServiceTypes(864);
    }
}

bool PassesServiceFilter(const TServiceRecord& ARecord, TServiceTypes ATypes, std::wstring_view AFilter) {
    // With a name filter the type set is ignored, so a matching driver shows even when "Services"
    // is chosen.
    if (AFilter.empty()) return ATypes.Contains(ARecord.Typ);
    return ContainsTextNoCase(ARecord.DisplayName, AFilter) || ContainsTextNoCase(ARecord.Name, AFilter) ||
           ContainsTextNoCase(ARecord.VersionInfo.Description, AFilter);
}

TServiceColorRule ServiceColorRule(const TServiceRecord& ARecord) {
    // Disabled is tested first, so a disabled service that is running is still grey.
    if (ARecord.StartUp == 4) return scrDisabled;
    if (ARecord.Status == ssRunning) return scrRunning;
    return scrNormal;
}

TColorRef ServiceRowTextColor(const TServiceRecord& ARecord, bool ASelected, bool ADark, TColorRef ANormal,
                              TColorRef ASelection) {
    // Selection overrides every rule, so a selected row always uses ASelection.
    if (ASelected) return ASelection;
    switch (ServiceColorRule(ARecord)) {
    case scrDisabled:
        return kServiceDisabledColor;
    case scrRunning:
        return ADark ? kServiceRunningDark : kServiceRunningLight;
    default:
        return ANormal;
    }
}

} // namespace vantora
