/*
 * Shows the machine journal as a tree of day rows with their event records beneath.
 * StartCollection reads the System and Security logs and the local accounts on the base window's
 * task and builds the records; Fill then rebuilds the tree on the UI thread. Each node holds a
 * 32-bit value that RecordOf and DayOf decode into FRecords or FDays, and the text, style, menu
 * and focus handlers all go through these two.
 */
#include "app/journals/MJWindow.h"
#include <cmath>
#include <cstdio>
#include <unordered_map>
#include "platform/text/LocalTime.h"
#include "platform/text/UserLocale.h"
#include "ui/paint/Theme.h"

namespace vantora {

namespace {

// The high bit marks a day row and the low bits index FDays, so entry 5 has the value 5 while day
// 5 is 0x80000005.
constexpr std::uint32_t kDayNode = 0x80000000u;

std::wstring TimeText(TDateTime ATime, const TLocaleFormat& ALocale) {
    const TDateTimeParts p = DecodeDateTime(ATime);
    wchar_t buf[32];
    // For example, 9:05:03 with ':' as the separator gives "09:05:03".
    std::swprintf(buf, 32, L"%02d%lc%02d%lc%02d", p.Hour, ALocale.TimeSeparator, p.Minute,
                  ALocale.TimeSeparator, p.Second);
    return buf;
}

} // namespace

COLORREF JournalEventColor(TEventKind AKind, bool ADarkStyle) {
    switch (AKind) {
    case ekCrash:
        return RGB(0xFF, 0, 0);
    case ekLogin:
        return RGB(0xFF, 0x72, 0x1F);
    case ekUpdate:
        return RGB(0, 0x80, 0);
    case ekLogoff:
        return ADarkStyle ? RGB(0, 0, 0x80) : RGB(0xC0, 0xC0, 0xC0);
    case ekLoginFail:
        return RGB(0xBC, 0x80, 0x1C);
    default:
        return CLR_INVALID;
    }
}

Twnd_kq_MJ::Twnd_kq_MJ(TForm* ACentreOn, TJournalSources ASources)
    : TToolListWindow({.ShortName = L"MJWindow",
                       .Caption = L"Machine Journal",
                       .Width = 760,
                       .Height = 560,
                       .Kind = TFormKind::fkTool,
                       .ClassName = L"Twnd_kq_MJ"},
                      ACentreOn),
      tbDay(&pBottom, {.X = 300, .Y = 32, .Width = 440, .Height = 24, .Name = L"tbDay"}),
      FSources(std::move(ASources)) {
    // FocusChanged shows it once a row is focused, with that row's day caption.
    tbDay.TabPosition = TTabPosition::tpBottom;
    tbDay.SetVisible(false);
    Tree.AddColumn(L"Timestamp", 230);
    Tree.AddColumn(L"Event", 300);
    Tree.AddColumn(L"Details", 200);
    Tree.OnGetText = [this](int ANode, int AColumn) -> std::wstring {
        if (const TJournalDay* d = DayOf(ANode))
            return AColumn == 0 ? JournalDayCaption(*d, UserLocale()) : L"";
        const TEventRecord* r = RecordOf(ANode);
        if (!r) return {};
        switch (AColumn) {
        case 0:
            return r->Undated ? std::wstring() : TimeText(r->Timestamp, UserLocale());
        case 1:
            return r->Description;
        default:
            return r->Details;
        }
    };
    Tree.OnGetCellStyle = [this](int ANode, int AColumn, TCellStyle& AStyle) {
        const bool selected = Tree.Nodes().Selected(ANode);
        if (DayOf(ANode)) {
            AStyle.Bold = true;
            // Only unselected day rows take the palette's group colour, so the selection highlight
            // stays visible.
            if (!selected) AStyle.Background = TTheme::Instance().Palette().GroupRow;
            return;
        }
        const TEventRecord* r = RecordOf(ANode);
        // Entry rows are styled only in the Event column: startup entries are bold, and other
        // kinds are coloured.
        if (!r || AColumn != 1) return;
        AStyle.Bold = r->Kind == ekStartup;
        if (!selected) AStyle.Text = JournalEventColor(r->Kind, TTheme::Instance().Dark());
    };
    Tree.OnFocusChanged = [this](int) { FocusChanged(); };
    Tree.SortOnHeaderClick = false;
    TMenuItem& collapseDay = pmTree.Add(L"Collapse day", [this] {
        const int node = Tree.FocusedNode();
        // Focus moves to the day row because the collapse hides the focused entry.
        if (RecordOf(node)) {
            const int day = Tree.Nodes().Parent(node);
            Tree.SetExpanded(day, false);
            Tree.SetFocusedNode(day);
        }
    });
    pmTree.Add(L"Full collapse", [this] {
        // Roots are the day rows. Expansion is set on the node store directly, and then one
        // Tree.Changed call refreshes the view.
        for (int n : Tree.Nodes().Children(kNoNode))
            Tree.Nodes().SetExpanded(n, false);
        Tree.Changed();
    });
    pmTree.Add(L"Full expand", [this] {
        for (int n : Tree.Nodes().Children(kNoNode))
            Tree.Nodes().SetExpanded(n, true);
        Tree.Changed();
    });
    // Re-evaluated on each popup, so "Collapse day" is disabled on a day row or when nothing is
    // focused.
    pmTree.OnPopup = [this, &collapseDay] {
        collapseDay.SetEnabled(RecordOf(Tree.FocusedNode()) != nullptr);
    };
    Tree.PopupMenu = &pmTree;
    FBehaviours.Attach(Tree, {.ExportName = L"MachineJournal"});
    RefreshList();
}

const TEventRecord* Twnd_kq_MJ::RecordOf(int ANode) const {
    if (!Tree.Nodes().Valid(ANode)) return nullptr;
    const std::uint32_t v = Tree.Nodes().Value(ANode);
    // Day values and indices past the end of FRecords give nullptr rather than an out-of-range
    // access.
    return !(v & kDayNode) && v < FRecords.size() ? &FRecords[v] : nullptr;
}

const TJournalDay* Twnd_kq_MJ::DayOf(int ANode) const {
    if (!Tree.Nodes().Valid(ANode)) return nullptr;
    const std::uint32_t v = Tree.Nodes().Value(ANode);
    // For example, 0x80000002 passes the bit test and yields FDays[2].
    return (v & kDayNode) && (v & ~kDayNode) < FDays.size() ? &FDays[v & ~kDayNode] : nullptr;
}

void Twnd_kq_MJ::StartCollection() {
    tbDay.SetVisible(false);
    Collect(
        L"MachineJournal",
        [sources = FSources](std::stop_token) {
            std::vector<TLogRecord> system, security;
            std::uint32_t status = 0;
            if (sources.EventLogs) {
                const std::unique_ptr<IEventLogReader> reader = sources.EventLogs();
                // Without an EventLogs factory both lists stay empty.
                reader->ReadLog(L"System", SplitSourceList(kSystemLogSources), system, status);
                reader->ReadLog(L"Security", SplitSourceList(kSecurityLogSources), security, status);
            }
            // Local accounts turn the SIDs of the Security log into names.
            std::unordered_map<std::wstring, std::wstring> names;
            if (sources.Accounts) {
                std::vector<TUserInfo> users;
                sources.Accounts()->Users(users);
                for (const TUserInfo& u : users)
                    names.emplace(u.Sid, u.FullName.empty() ? u.Name : u.FullName);
            }
            TJournalContext context;
            context.Computer = sources.Computer;
            context.VistaOrOlder = sources.VistaOrOlder;
            // Flooring the local time drops the fraction of the day, giving today's midnight.
            context.Today = std::floor(LocalNow());
            context.UserOfSid = [&names](const std::wstring& ASid) {
                const auto it = names.find(ASid);
                return it == names.end() ? std::wstring() : it->second;
            };
            return BuildMachineJournal(system, security, context);
        },
        [this](std::vector<TEventRecord> ARecords) { Fill(std::move(ARecords)); });
}

void Twnd_kq_MJ::Fill(std::vector<TEventRecord> ARecords) {
    FRecords = std::move(ARecords);
    // Each day gives a First index and a Count into FRecords, which the node loop below relies on.
    FDays = GroupJournalDays(FRecords);
    TTreeNodes& nodes = Tree.Nodes();
    Tree.BeginUpdate();
    Tree.BeginRebuild();
    int last = kNoNode;
    for (std::size_t d = 0; d < FDays.size(); ++d) {
        // Day values carry the day bit; child values are the record indices First to
        // First+Count-1.
        const int day = Tree.AddNode(kNoNode, kDayNode | static_cast<std::uint32_t>(d));
        for (std::size_t i = 0; i < FDays[d].Count; ++i)
            last = Tree.AddNode(day, static_cast<std::uint32_t>(FDays[d].First + i));
        nodes.SetExpanded(day, true);
    }
    Tree.EndRebuild();
    Tree.EndUpdate();
    // With no records, no node is focused here.
    if (last != kNoNode) Tree.SetFocusedNode(last, false);
    SetItemCount(FRecords.size());
    // Called directly so that tbDay matches the new content and focus.
    FocusChanged();
}

void Twnd_kq_MJ::FocusChanged() {
    const int node = Tree.FocusedNode();
    const TJournalDay* day = DayOf(node);
    // An entry row takes its parent day's caption.
    if (!day && RecordOf(node)) day = DayOf(Tree.Nodes().Parent(node));
    tbDay.SetVisible(day != nullptr);
    if (day) tbDay.SetCaption(JournalDayCaption(*day, UserLocale()));
}

} // namespace vantora
