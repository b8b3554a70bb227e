/*
 * Lists the terminal-services sessions above a journal of session events, and sends messages to,
 * disconnects or logs off the focused session. Each node of both lists holds an index into
 * FSessions or FJournal, so every rebuild fills the vector first and then adds one node per index.
 * RefreshSessions reloads the sessions through the name filter and keeps the focus by session ID.
 * SessionEvent is fed by the main window's session-change callback; it appends a journal entry and
 * refreshes the list. The constructor sets that callback and the destructor clears it, so it
 * cannot reach a destroyed page.
 */
#include "app/sessions/SessionsPage.h"
#include "app/sessions/MessageInputDialog.h"
#include "core/processlist/ProcessTextColor.h"
#include "core/sessions/SessionTexts.h"
#include "core/text/CaseFold.h"
#include "platform/base/ErrorText.h"
#include "platform/performance/SystemValues.h"
#include "platform/process/Token.h"
#include "platform/settings/WinSettingsFileSystem.h"
#include "platform/text/LocalTime.h"
#include "platform/text/UserLocale.h"
#include "ui/lists/ListBehaviours.h"
#include "ui/paint/Theme.h"
#include "ui/window/FileDialogs.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

namespace {

// A session label made of the ID in brackets followed directly by the user name: ID 2 with user U
// gives "[2]U".
std::wstring SessionText(const TSessionRecord& ASession) {
    return L"[" + std::to_wstring(ASession.ID) + L"]" + ASession.Username;
}

// The local computer's name, used as the prefix of the journal's default file name.
std::wstring ThisComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    GetComputerNameW(name, &size);
    return name;
}

} // namespace

TSessionsPage::TSessionsPage(Twnd_kq_Main& AMain)
    : TMainPage(AMain, mpSes, {.HasFilter = true, .Refreshable = true}),
      SesList(&Card(), {.Align = TAlign::alClient, .Name = L"SesList"}),
      SesJouPanel(&Card(), {.Caption = L"Journal",
                            .Width = 1000,
                            .Height = 220,
                            .Align = TAlign::alBottom,
                            .Name = L"SesJouPanel"}),
      SesJouList(&SesJouPanel, {.Align = TAlign::alClient, .Name = L"SesJouList"}),
      pSesButtons(&Card(), {.Width = 1000, .Height = 40, .Align = TAlign::alBottom, .Name = L"pSesButtons"}),
      bSendMsg(
          &pSesButtons,
          {.Caption = L"Send message...", .X = 4, .Y = 7, .Width = 110, .Height = 26, .Name = L"bSendMsg"}),
      bSesDiscon(
          &pSesButtons,
          {.Caption = L"Disconnect", .X = 118, .Y = 7, .Width = 90, .Height = 26, .Name = L"bSesDiscon"}),
      bSesLogoff(&pSesButtons,
                 {.Caption = L"Logoff", .X = 212, .Y = 7, .Width = 90, .Height = 26, .Name = L"bSesLogoff"}),
      FActions(&AMain) {
    // The source may be null, and every refresh and command checks FSource before using it.
    FSource = CreateSystemTerminalServices();
    FSesType = OwnSessionKinds();
    FCurrentUser = CurrentUserName();
    CreateLists();
    CreateCommands();
    AMain.AttachList(SesList, {.LayoutCommands = true});
    AMain.AttachList(SesJouList, {.LayoutCommands = true, .ExportName = L"SessionJournal"});
    AMain.OnSessionChange = [this](std::uint32_t AEvent, std::uint32_t AID) { SessionEvent(AEvent, AID); };
    // No session is listed yet, so FocusChanged disables all three commands; Hidden then keeps
    // them invisible until the page is first shown.
    FocusChanged();
    Hidden();
}

TSessionsPage::~TSessionsPage() {
    FMain.OnSessionChange = nullptr;
}

void TSessionsPage::CreateLists() {
    SesList.AddColumns(kSessionColumns);
    SesList.ShowButtons = SesList.ShowTreeLines = false;
    SesList.SetSort(0, 0);
    SesList.OnGetText = [this](int ANode, int AColumn) {
        // After a refresh shrinks the vector, a stale index shows an empty cell instead of reading
        // past the end.
        const std::uint32_t i = SesList.Nodes().Value(ANode);
        return i < FSessions.size() ? SessionColumnText(FSessions[i], AColumn) : std::wstring();
    };
    SesList.OnGetCellStyle = [this](int ANode, int, TCellStyle& AStyle) {
        const std::uint32_t i = SesList.Nodes().Value(ANode);
        // Selected rows keep the list's own selection colours.
        if (i >= FSessions.size() || SesList.Nodes().Selected(ANode)) return;
        const TSessionRecord& r = FSessions[i];
        // The colours of the process list: the program's own user blue, the others grey unless active.
        if (SameTextNoCase(r.Username, FCurrentUser))
            AStyle.Text =
                static_cast<COLORREF>(TTheme::Instance().Dark() ? kUserTextColorDark : kUserTextColorLight);
        else if (r.State != wsActive)
            AStyle.Text = static_cast<COLORREF>(kSystemTextColor);
    };
    SesList.OnFocusChanged = [this](int) { FocusChanged(); };

    SesJouList.AddColumns(kJournalColumns);
    SesJouList.ShowButtons = SesJouList.ShowTreeLines = false;
    SesJouList.SetSort(0, 0);
    SesJouList.OnGetText = [this](int ANode, int AColumn) {
        const std::uint32_t i = SesJouList.Nodes().Value(ANode);
        // Journal times and values are formatted with the user's locale.
        return i < FJournal.size() ? JournalColumnText(FJournal[i], AColumn, UserLocale()) : std::wstring();
    };
}

void TSessionsPage::CreateCommands() {
    // Each command is registered once and shared by its button and the session list's popup menu.
    auto add = [&](const wchar_t* ACaption, const wchar_t* AName, std::function<void()> AOnExecute) {
        TAction& a = FActions.Add(ACaption, std::move(AOnExecute));
        a.SetName(AName);
        return &a;
    };
    acSesMsg = add(L"Send message...", L"acSesMsg", [this] { SendMessageToSession(); });
    acSesDiscon = add(L"Disconnect", L"acSesDiscon", [this] { DisconnectSession(); });
    acSesLogoff = add(L"Logoff", L"acSesLogoff", [this] { LogoffSession(); });
    FMain.AddActionList(&FActions);
    bSendMsg.SetAction(acSesMsg);
    bSesDiscon.SetAction(acSesDiscon);
    bSesLogoff.SetAction(acSesLogoff);
    pmSes.Add(*acSesMsg);
    pmSes.Add(*acSesDiscon);
    pmSes.Add(*acSesLogoff);
    SesList.PopupMenu = &pmSes;
    pmJou.Add(L"Clear", [this] { ClearJournal(); });
    pmJou.Add(L"Save...", [this] { SaveJournal(); });
    SesJouList.PopupMenu = &pmJou;
}

void TSessionsPage::ShowCommands(bool AShown) {
    // Only visibility changes here; FocusChanged decides whether the commands can run.
    for (TAction* a : {acSesMsg, acSesDiscon, acSesLogoff})
        a->SetVisible(AShown);
}

void TSessionsPage::Shown() {
    // The sessions are reloaded every time the page is shown.
    ShowCommands(true);
    RefreshSessions();
}

void TSessionsPage::Hidden() {
    ShowCommands(false);
}

const TSessionRecord* TSessionsPage::FocusedSession() const {
    const int node = SesList.FocusedNode();
    // Returns nullptr when there is no focus, the node is invalid or its index is stale.
    if (!SesList.Nodes().Valid(node)) return nullptr;
    const std::uint32_t i = SesList.Nodes().Value(node);
    return i < FSessions.size() ? &FSessions[i] : nullptr;
}

void TSessionsPage::RefreshSessions() {
    // Nodes are recreated, so the focus is carried over by session ID. If session 3 was focused
    // and still passes the filter, its new node is focused, selected and scrolled into view;
    // otherwise nothing is focused.
    std::optional<std::uint32_t> focusedID;
    if (const TSessionRecord* s = FocusedSession()) focusedID = s->ID;
    FSessions.clear();
    // A failed query leaves the list empty, and sessions that fail the name filter never get an
    // index.
    if (auto sessions = FSource ? FSource->Sessions() : std::nullopt)
        for (TSessionRecord& s : *sessions)
            if (PassesSessionFilter(s, FilterText())) FSessions.push_back(std::move(s));
    FilterUsed();
    TTreeNodes& nodes = SesList.Nodes();
    SesList.BeginUpdate();
    SesList.BeginRebuild();
    int target = kNoNode;
    for (std::uint32_t i = 0; i < FSessions.size(); ++i) {
        const int node = SesList.AddNode(kNoNode, i);
        if (focusedID && FSessions[i].ID == *focusedID) target = node;
    }
    SesList.EndRebuild();
    nodes.ClearSelection();
    nodes.SetFocused(target);
    if (target != kNoNode) {
        nodes.SetSelected(target, true);
        nodes.ScrollIntoView(nodes.RowOf(target), true);
    }
    SesList.EndUpdate();
    // The tab's count includes only the sessions that passed the filter.
    FMain.FTabs[Index()]->SetCaption(L"Sessions (" + std::to_wstring(FSessions.size()) + L")");
    FocusChanged();
}

void TSessionsPage::FocusChanged() {
    const TSessionRecord* s = FocusedSession();
    acSesMsg->SetEnabled(s != nullptr);
    // Disconnect needs an active or connected session, logoff also accepts a disconnected one, and
    // a message only needs a focused row.
    acSesDiscon->SetEnabled(s && (s->State == wsActive || s->State == wsConnected));
    acSesLogoff->SetEnabled(s &&
                            (s->State == wsActive || s->State == wsConnected || s->State == wsDisconnected));
}

void TSessionsPage::SessionEvent(std::uint32_t AEvent, std::uint32_t ASessionID) {
    const bool ending =
        AEvent == seConsoleDisconnect || AEvent == seRemoteDisconnect || AEvent == seSessionLogoff;
    // A new session is listed before its entry; an ending one keeps its client data for the entry.
    if (!ending) RefreshSessions();
    // A listed session supplies the entry's data. Otherwise the source is queried, and if that
    // fails, GetSessionUser names the user from the ID alone.
    const TSessionRecord* listed = nullptr;
    for (const TSessionRecord& s : FSessions)
        if (s.ID == ASessionID) listed = &s;
    std::optional<TSessionRecord> queried;
    if (!listed && FSource) queried = FSource->Session(ASessionID);
    TSesJournalRecord entry = MakeJournalRecord(LocalNow(), AEvent, ASessionID, FSesType, listed);
    if (!listed) {
        if (queried)
            entry.Username = SessionUserText(queried->ClientName, queried->Username);
        else
            entry.Username = GetSessionUser(static_cast<std::int32_t>(ASessionID));
    }
    FJournal.push_back(std::move(entry));
    // The journal list is rebuilt whole, one node per entry, so node values stay equal to journal
    // indices.
    SesJouList.BeginRebuild();
    for (std::uint32_t i = 0; i < FJournal.size(); ++i)
        SesJouList.AddNode(kNoNode, i);
    SesJouList.EndRebuild();
    SesJouPanel.SetCaption(L"Journal (" + std::to_wstring(FJournal.size()) + L")");
    // An ending session's list is refreshed only after its entry has taken the still-listed data.
    if (ending) RefreshSessions();
}

void TSessionsPage::SendMessageToSession() {
    const TSessionRecord* s = FocusedSession();
    if (!s || !FSource) return;
    // The session is copied before the dialog opens: while it is open, a session event can run
    // RefreshSessions, which clears FSessions and would leave s dangling.
    const TSessionRecord session = *s;
    const auto text = AskMessageText(
        &FMain, L"Message for " + session.Username + L" (" + std::to_wstring(session.ID) + L")", L"Text");
    if (!text) return;
    const std::wstring title =
        L"Message from " + FCurrentUser + L" (" + std::to_wstring(TSystemValues::SessionID()) + L")";
    if (FSource->SendMessage(session.ID, title, *text))
        InfoBox(L"Message has been succesfully sent.");
    else
        ErrorBox(ErrorText(GetLastError()));
}

// Shared body of disconnect and logoff. After the user confirms, AAction is called on FSource with
// the session's ID. The verb and participle fill in the question and the error text.
void TSessionsPage::SessionAction(const wchar_t* AVerb, const wchar_t* APastParticiple,
                                  bool (ITerminalServices::*AAction)(std::uint32_t)) {
    const TSessionRecord* s = FocusedSession();
    if (!s || !FSource) return;
    // The session is copied because the modal confirmation can let a refresh replace FSessions.
    const TSessionRecord session = *s;
    if (!ConfirmBox(std::wstring(L"Do you really want to ") + AVerb + L" session " + SessionText(session) +
                    L"?"))
        return;
    HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    const bool ok = ((*FSource).*AAction)(session.ID);
    // The error is saved before SetCursor runs, so that call cannot overwrite it.
    const DWORD error = GetLastError();
    SetCursor(old);
    if (!ok)
        ErrorBox(L"Session " + SessionText(session) + L" cannot be " + APastParticiple + L".\r\n" +
                 ErrorText(error));
    // The list is refreshed whether the action succeeded or failed.
    RefreshSessions();
}

void TSessionsPage::DisconnectSession() {
    SessionAction(L"disconnect", L"disconnected", &ITerminalServices::Disconnect);
}

void TSessionsPage::LogoffSession() {
    SessionAction(L"logoff", L"logged off", &ITerminalServices::Logoff);
}

void TSessionsPage::ClearJournal() {
    if (!ConfirmBox(L"Do you really want to clear journal messages?")) return;
    // The panel keeps its last count until the next entry.
    FJournal.clear();
    SesJouList.BeginRebuild();
    SesJouList.EndRebuild();
}

void TSessionsPage::SaveJournal() {
    // The default name is the computer's name followed by "_SessionJournal.csv".
    const std::optional<std::wstring> path =
        AskSaveFileName(FMain.Handle(), {.FileName = ThisComputerName() + L"_SessionJournal.csv",
                                         .Filter = L"Text files|*.csv;*.txt",
                                         .DefaultExt = L"csv"});
    if (!path) return;
    // The saved rows are the list's cell texts, taken in the order NodesInOrder gives.
    const TTextTable table = ListTextTable(SesJouList, SesJouList.Nodes().NodesInOrder());
    // Written whole or not at all: a temporary file beside it, then replaced.
    if (TWinSettingsFileSystem().WriteWhole(*path, JournalFileBytes(table.Header, table.Rows)) !=
        TFileResult::frOk) {
        // The error code is read right after the failed write, before the message box can change
        // it.
        const DWORD error = GetLastError();
        ErrorBox(L"File " + *path + L" cannot be written.\r\n" + ErrorText(error));
    }
}

} // namespace vantora
