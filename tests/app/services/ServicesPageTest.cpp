// The Services page of a running main window acting on test services of our own: listed with their columns,
// started, paused, resumed, stopped with a dependant through the dependants question and uninstalled from
// the page's commands, with the questions answered by the test; the details dialog shows the dependency in
// both directions.
#include <gtest/gtest.h>
#include <windows.h>
#include <algorithm>
#include "app/services/ServiceDetailsDialog.h"
#include "app/services/ServiceQueryDialog.h"
#include "app/services/ServicesPage.h"
#include "engine/ServiceControl.h"
#include "tests/app/DialogDriver.h"
#include "tests/app/MainWindowFixture.h"
#include "tests/support/InstalledService.h"
#include "tests/support/Screenshot.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/paint/Theme.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Not the engine tests' prefix: their clean-up removes every service under theirs, and they may run beside.
const std::wstring kPagePrefix = L"VantoraPageSvc";

// The page's record of the service as last rebuilt (a copy), or an empty one.
TServiceRecord PageRecord(const TServicesPage& APage, const std::wstring& AName) {
    const TServiceRecord* r = APage.RecordOf(APage.NodeOfName(AName));
    return r ? *r : TServiceRecord{};
}

bool PageStatusIs(const TServicesPage& APage, const std::wstring& AName, std::uint32_t AStatus) {
    return PumpUntil([&] { return PageRecord(APage, AName).Status == AStatus && !APage.Busy(); });
}

void FocusService(TServicesPage& APage, const std::wstring& AName) {
    ASSERT_TRUE(PumpUntil([&] { return APage.NodeOfName(AName) != kNoNode; }));
    APage.SvcList.SetFocusedNode(APage.NodeOfName(AName));
}

// Answers the next message box of this thread with AButton (IDYES, IDNO) and records its text.
class TAnswerBox {
public:
    explicit TAnswerBox(int AButton)
        : FDriver(L"#32770", [this, AButton](HWND ABox) {
              wchar_t text[1024] = {};
              GetDlgItemTextW(ABox, 0xFFFF, text, 1024);
              FText = text;
              Click(GetDlgItem(ABox, AButton));
          }) {}
    bool Ran() const { return FDriver.Ran(); }
    const std::wstring& Text() const { return FText; }

private:
    std::wstring FText;
    TWhenShown FDriver;
};

std::vector<std::wstring> TreeTexts(TTreeList& ATree) {
    std::vector<std::wstring> texts;
    for (int n : ATree.Nodes().NodesInOrder())
        texts.push_back(ATree.OnGetText(n, 0));
    return texts;
}

} // namespace

TEST(ServicesPage, ListsControlsAndUninstallsTestServices) {
    RemoveServicesOf(kPagePrefix);
    TInstalledService base(kPagePrefix, L"Base");
    TInstalledService dependant(kPagePrefix, L"Dep", base.Name());
    // Its dependency list merely contains the base's name: it must keep running when the base stops.
    TInstalledService lookalike(kPagePrefix, L"BaseX");
    TInstalledService lookalikeDependant(kPagePrefix, L"DepX", lookalike.Name());
    ASSERT_TRUE(base.Installed() && dependant.Installed() && lookalike.Installed() &&
                lookalikeDependant.Installed());

    TMainWindowFixture fx({}, L"vantora_svcpage_test");
    std::unique_ptr<Twnd_kq_Main, TWindowDestroyer> wnd(new Twnd_kq_Main(fx.Args));
    TServicesPage& page = *wnd->FindPage<TServicesPage>();
    EXPECT_EQ(page.SvcList.ColumnCount(), scCount);
    EXPECT_FALSE(page.SvcList.ColumnVisible(scVirusTotal));
    EXPECT_FALSE(page.SvcList.ColumnVisible(scCommandLine));
    wnd->Start();
    wnd->SelectPage(mpSvc);
    EXPECT_TRUE(page.cbSvcFilter.Visible());

    // Listed with its columns; the tab counts the services of the type filter.
    FocusService(page, base.Name());
    const int node = page.NodeOfName(base.Name());
    auto cell = [&](int AColumn) { return page.SvcList.OnGetText(node, AColumn); };
    EXPECT_EQ(cell(scDisplayName), L"Vantora test Base");
    EXPECT_EQ(cell(scType), L"Own Process");
    EXPECT_EQ(cell(scStatus), L"Stopped");
    EXPECT_EQ(cell(scStartup), L"Manual");
    EXPECT_EQ(cell(scName), base.Name());
    EXPECT_EQ(cell(scPID), L"");
    EXPECT_EQ(cell(scDescription), L"Vantora test service");
    EXPECT_EQ(cell(scCommandLine), L"\"" + TestServiceExe() + L"\" -service");
    EXPECT_NE(cell(scInstalled), L"");
    EXPECT_EQ(wnd->FTabs[mpSvc]->Caption(),
              L"Services (" + std::to_wstring(wnd->ServiceMonitor()->GetRecordCount(ServiceFilterTypes(0))) +
                  L")");
    EXPECT_EQ(page.acSvcCtrl->Caption(), L"Start");
    EXPECT_TRUE(page.acSvcDel->Enabled());
    EXPECT_FALSE(page.acSvcPC->Enabled());

    // Start, with the confirmation answered "Yes".
    {
        TAnswerBox yes(IDYES);
        page.acSvcCtrl->Execute();
        ASSERT_TRUE(yes.Ran());
        EXPECT_EQ(yes.Text(), L"Do you really want to Start service Vantora test Base?");
    }
    ASSERT_TRUE(PageStatusIs(page, base.Name(), ssRunning));
    EXPECT_NE(PageRecord(page, base.Name()).PID, 0u);
    EXPECT_EQ(page.acSvcCtrl->Caption(), L"Stop");
    EXPECT_FALSE(page.acSvcDel->Enabled());
    PumpUntilIdle();
    SaveScreenshot(wnd->Handle(), L"services_page");

    // "No" leaves it running; pause and resume.
    {
        TAnswerBox no(IDNO);
        page.acSvcPC->Execute();
        EXPECT_TRUE(no.Ran());
    }
    EXPECT_FALSE(page.Busy());
    {
        TAnswerBox yes(IDYES);
        page.acSvcPC->Execute();
        EXPECT_TRUE(yes.Ran());
    }
    ASSERT_TRUE(PageStatusIs(page, base.Name(), ssPaused));
    EXPECT_EQ(page.acSvcPC->Caption(), L"Resume");
    {
        TAnswerBox yes(IDYES);
        page.acSvcPC->Execute();
    }
    ASSERT_TRUE(PageStatusIs(page, base.Name(), ssRunning));

    // Stop with the running dependant: the question lists it (and not the lookalike's dependant).
    for (const auto* s : {&dependant, &lookalike, &lookalikeDependant})
        ASSERT_TRUE(SvcStart(s->Name(), true));
    ASSERT_TRUE(PageStatusIs(page, dependant.Name(), ssRunning));
    std::vector<std::wstring> listed;
    std::wstring question;
    {
        TWhenShown answer(L"Qalix.QRN.UI.SvcQryDialog", [&](HWND AWnd) {
            auto* dlg = TWhenShown::Dialog<Tdlg_kq_SvcQry>(AWnd);
            listed = TreeTexts(dlg->List);
            question = dlg->lTitle.Caption();
            SaveScreenshot(AWnd, L"services_dependants_dialog");
            Click(dlg->bYes.Handle());
        });
        FocusService(page, base.Name());
        page.acSvcCtrl->Execute();
        EXPECT_TRUE(answer.Ran());
    }
    EXPECT_EQ(listed, std::vector<std::wstring>{L"Vantora test Dep"});
    EXPECT_EQ(question,
              L"Do you really want to Stop service\r\n\r\nVantora test Base\r\n\r\nand other services that "
              L"depend on it?");
    ASSERT_TRUE(PageStatusIs(page, base.Name(), ssStopped));
    EXPECT_EQ(PageRecord(page, dependant.Name()).Status, ssStopped);
    EXPECT_EQ(PageRecord(page, lookalike.Name()).Status, ssRunning);
    EXPECT_EQ(PageRecord(page, lookalikeDependant.Name()).Status, ssRunning);

    // The details dialog shows the dependency in both directions.
    std::vector<std::wstring> dependsOn, dependants;
    std::wstring serviceName, status;
    auto details = [&](const std::wstring& AName, const wchar_t* AShot) {
        TWhenShown read(L"Qalix.QRN.UI.SvcDetDialog", [&, AShot](HWND AWnd) {
            auto* dlg = TWhenShown::Dialog<Tdlg_kq_Svc>(AWnd);
            dependsOn = TreeTexts(dlg->Dep1Tree);
            dependants = TreeTexts(dlg->Dep2Tree);
            serviceName = dlg->FieldText(L"eSvcName");
            status = dlg->FieldText(L"eStat");
            // Under Wine no file is signed: the line is the company, unverified, and no link.
            PumpUntil([&] { return dlg->lProcCompany.Checked(); });
            EXPECT_EQ(dlg->lProcCompany.Caption(), L"(UNVERIFIED) Vantora Test Makers");
            EXPECT_FALSE(dlg->lProcCompany.Line().Link);
            PumpUntilIdle();
            SaveScreenshot(AWnd, AShot);
            Click(dlg->bClose.Handle());
        });
        FocusService(page, AName);
        page.acSvcProps->Execute();
        EXPECT_TRUE(read.Ran());
    };
    details(dependant.Name(), L"services_details_dialog");
    EXPECT_EQ(dependsOn, std::vector<std::wstring>{L"Vantora test Base"});
    EXPECT_TRUE(dependants.empty());
    EXPECT_EQ(serviceName, dependant.Name());
    EXPECT_EQ(status, L"Stopped");
    details(base.Name(), L"services_details_dependencies");
    EXPECT_TRUE(dependsOn.empty());
    EXPECT_EQ(dependants, std::vector<std::wstring>{L"Vantora test Dep"});

    // Uninstall, answered "Yes": gone from the list once the manager lets go of it.
    {
        TAnswerBox yes(IDYES);
        FocusService(page, dependant.Name());
        page.acSvcDel->Execute();
        EXPECT_EQ(yes.Text(), L"Do you really want to uninstall service " + dependant.Name() + L"?");
    }
    EXPECT_TRUE(PumpUntil([&] { return page.NodeOfName(dependant.Name()) == kNoNode; }));

    // The type filter: drivers only, then a name filter finds the service whatever the type.
    page.cbSvcFilter.SetItemIndex(1);
    page.cbSvcFilter.OnChange();
    EXPECT_TRUE(PumpUntil([&] { return page.NodeOfName(base.Name()) == kNoNode; }));
    wnd->eFilter.SetText(L"vantora test base");
    wnd->acRefresh->Execute();
    EXPECT_TRUE(PumpUntil([&] { return page.NodeOfName(base.Name()) != kNoNode; }));

    wnd->SwitchStyle(true);
    PumpUntilIdle();
    SaveScreenshot(wnd->Handle(), L"services_page_dark");
    // Both dialogs in the dark style, shown without their modal loops.
    {
        Tdlg_kq_SvcQry query(wnd.get(),
                             L"Do you really want to Stop service\r\n\r\nVantora test Base\r\n\r\nand "
                             L"other services that depend on it?",
                             {L"Vantora test Dep"});
        query.Show();
        PumpUntilIdle();
        SaveScreenshot(query.Handle(), L"services_dependants_dialog_dark");
        Tdlg_kq_Svc details(
            wnd.get(), PageRecord(page, base.Name()), wnd->ServiceMonitor(),
            {.SmallImages = &wnd->ilSmall, .LargeImages = &wnd->ilLarge, .Sync = wnd->Synchronizer()});
        details.RefreshData();
        details.Show();
        PumpUntil([&] { return details.lProcCompany.Checked(); });
        PumpUntilIdle();
        SaveScreenshot(details.Handle(), L"services_details_dialog_dark");
    }
    wnd->SwitchStyle(false);
    wnd.reset();
    DrainQuit();
}
