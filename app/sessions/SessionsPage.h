#pragma once
// The Sessions page of the main window: the terminal-services sessions with their user, client and display
// data and the session commands, and below them the session journal of every session change the system
// reports, with "Clear" and "Save...". Sessions are read on demand: on Refresh, when the page is shown,
// after a session command and around every journal entry.
#include <memory>
#include <string>
#include <vector>
#include "app/main/MainPage.h"
#include "app/main/MainWindow.h"
#include "core/sessions/SessionRecord.h"
#include "platform/sessions/TerminalServices.h"
#include "ui/commands/Action.h"
#include "ui/commands/Menu.h"
#include "ui/controls/Button.h"
#include "ui/controls/Panel.h"
#include "ui/controls/TabBar.h"
#include "ui/lists/TreeList.h"

namespace vantora {

class TSessionsPage : public TMainPage {
public:
    explicit TSessionsPage(Twnd_kq_Main& AMain);
    ~TSessionsPage() override;

    void Shown() override;
    void Hidden() override;
    TTreeList* ShownList() override { return &SesList; }

    // The terminal services the page reads and acts through (tests put their own in).
    void SetSource(std::unique_ptr<ITerminalServices> ASource) { FSource = std::move(ASource); }
    // The session kinds the journal records for the program's own session.
    void SetSessionKinds(std::wstring AKinds) { FSesType = std::move(AKinds); }

    void RefreshSessions();
    // A session change the system reported (the message's two parameters).
    void SessionEvent(std::uint32_t AEvent, std::uint32_t ASessionID);
    const std::vector<TSessionRecord>& Sessions() const noexcept { return FSessions; }
    const std::vector<TSesJournalRecord>& Journal() const noexcept { return FJournal; }
    const TSessionRecord* FocusedSession() const;

    void SendMessageToSession();
    void DisconnectSession();
    void LogoffSession();
    void ClearJournal();
    void SaveJournal();

    // Docked from the bottom up: the journal, then the buttons right under the list.
    TTreeList SesList;
    TTabPanel SesJouPanel;
    TTreeList SesJouList;
    TPanel pSesButtons;
    TButton bSendMsg, bSesDiscon, bSesLogoff;
    TActionList FActions;
    TAction *acSesMsg, *acSesDiscon, *acSesLogoff;
    TPopupMenu pmSes, pmJou;

protected:
    void Refreshed() override { RefreshSessions(); }

private:
    void CreateLists();
    void CreateCommands();
    void FocusChanged();
    void ShowCommands(bool AShown);
    // Disconnect and log off: the question, the call, the error box, then the list again.
    void SessionAction(const wchar_t* AVerb, const wchar_t* APastParticiple,
                       bool (ITerminalServices::*AAction)(std::uint32_t));

    std::unique_ptr<ITerminalServices> FSource;
    std::vector<TSessionRecord> FSessions;
    std::vector<TSesJournalRecord> FJournal;
    std::wstring FSesType;
    std::wstring FCurrentUser;
};

} // namespace vantora
