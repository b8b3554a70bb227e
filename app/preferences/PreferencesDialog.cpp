/*
 * Builds and runs the modal Preferences dialog. A row of tab buttons selects one of the five cards
 * added by WithPageCards; the constructor places each card's fields, and CreateChecks makes the
 * check boxes from the PreferenceChecks table. LoadValues fills the controls from the main layout
 * store and, for the refresh interval and the checks kept there, from the optional app store. OK
 * runs CheckValues (shortcuts free and distinct), then DeleteSettings, then SaveValues, and only
 * then closes with mrOk; any failure leaves the dialog open. ShowPreferencesDialog returns whether
 * the dialog closed with OK.
 */
#include "app/preferences/PreferencesDialog.h"
#include <commctrl.h>
#include <algorithm>
#include "core/preferences/SettingsRemoval.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LayoutManager.h"
#include "platform/base/ErrorText.h"
#include "ui/window/ClientSize.h"
#include "ui/window/FileDialogs.h"
#include "ui/window/MessageBoxes.h"

namespace vantora {

namespace {

constexpr int kPrefsRow = 22;        // one check box line
constexpr int kPrefsLeft = 12;       // the pages' left margin
constexpr int kPrefsFieldLeft = 170; // where the edits of labelled fields begin
// The id under which a shortcut is registered for a moment to test it; HotKeyAvailable releases it
// at once.
constexpr int kProbeHotKeyId = 0xBFF0;
constexpr int kSamplingChecksTop = 132; // below the file name's edit

// Used both as the filter edit's hint and as its cue banner, the grey text it shows while empty.
const wchar_t kPrefsFilterHint[] = L"Enter process names separated by comma e.g. App.exe, Prog.exe";

// Free for us: none, one the program holds already, or one the system lets us register now.
bool HotKeyAvailable(HWND AProbe, TShortCut AKey, const TShortCut (&AOwn)[2]) {
    // A zero key needs no registration. A key the program holds already would fail to register
    // here although it is the program's own, so both count as free.
    if (!ShortCutKey(AKey) || AKey == AOwn[0] || AKey == AOwn[1]) return true;
    // Registration succeeds only when no hot key holds the combination. The probe is released at
    // once, so the test itself blocks nothing.
    if (!RegisterHotKey(AProbe, kProbeHotKeyId, ShortCutHotKeyModifiers(AKey), ShortCutKey(AKey)))
        return false;
    UnregisterHotKey(AProbe, kProbeHotKeyId);
    return true;
}

// The panel with one card per page, in page order.
TCardPanel& WithPageCards(TCardPanel& APanel) {
    // The cards are added in the order of the page constants, so Card(ppGeneral) and the others
    // index them. The panel is returned so that the constructor can make the cards inside the
    // initializer that first needs one.
    for (const wchar_t* name : {L"tsGeneral", L"tsVisual", L"tsHotkeys", L"tsVirusTotal", L"tsSampling"})
        APanel.AddCard(name);
    return APanel;
}

} // namespace

// The cards are added through WithPageCards in lInterval's initializer, just before its
// Card(ppGeneral) call; the other initializers take their cards from pc. Lower fields leave room
// for rows of check boxes: on General, 48 + 10 * 22 + 4 = 272 puts the PE viewer label below ten
// 22-pixel rows that start at 48.
Tdlg_kq_Prefs::Tdlg_kq_Prefs(TForm* AOwner, TPrefsStores AStores)
    : TLMForm({.ShortName = L"PrefsDialog",
               .Caption = L"Preferences",
               .Kind = TFormKind::fkDialog,
               .ClassName = L"Tdlg_kq_Prefs"}),
      pTabs(this, {.Height = 28, .Align = TAlign::alTop, .Name = L"pTabs"}),
      pc(this, {.Align = TAlign::alClient, .Name = L"pc"}),
      pBottom(this, {.Height = 44, .Align = TAlign::alBottom, .Name = L"pBottom"}),
      bOK(&pBottom, {.Caption = L"OK", .X = 336, .Y = 10, .Width = 80, .Height = 25, .Name = L"bOK"}),
      bCancel(&pBottom,
              {.Caption = L"Cancel", .X = 424, .Y = 10, .Width = 80, .Height = 25, .Name = L"bCancel"}),
      lInterval(&WithPageCards(pc).Card(ppGeneral),
                {.Caption = L"Refresh interval [ms]:", .X = kPrefsLeft, .Y = 14, .Width = 150, .Height = 17}),
      seInterval(&pc.Card(ppGeneral),
                 {.X = kPrefsFieldLeft, .Y = 11, .Width = 90, .Height = 23, .Name = L"seInterval"},
                 kMinRefreshInterval, kMaxRefreshInterval),
      lPEViewer(&pc.Card(ppGeneral), {.Caption = L"PE Viewer:",
                                      .X = kPrefsLeft,
                                      .Y = 48 + 10 * kPrefsRow + 4,
                                      .Width = 150,
                                      .Height = 17}),
      ePEViewer(
          &pc.Card(ppGeneral),
          {.X = kPrefsLeft, .Y = 48 + 10 * kPrefsRow + 22, .Width = 400, .Height = 23, .Name = L"ePEViewer"}),
      bPEViewer(&pc.Card(ppGeneral), {.Caption = L"Browse",
                                      .X = 420,
                                      .Y = 48 + 10 * kPrefsRow + 21,
                                      .Width = 80,
                                      .Height = 25,
                                      .Name = L"bPEViewer"}),
      cbPersistent(&pc.Card(ppGeneral),
                   {.Caption = L"Make settings and layout persistent (save data to file)",
                    .X = kPrefsLeft,
                    .Y = 48 + 10 * kPrefsRow + 60,
                    .Width = 490,
                    .Height = 19,
                    .Name = L"cbPersistent"}),
      lSnapshots(&pc.Card(ppVisual), {.Caption = L"Snapshot folder:",
                                      .X = kPrefsLeft,
                                      .Y = 14 + 3 * kPrefsRow + 12,
                                      .Width = 150,
                                      .Height = 17}),
      eSnapshots(
          &pc.Card(ppVisual),
          {.X = kPrefsLeft, .Y = 14 + 3 * kPrefsRow + 30, .Width = 490, .Height = 23, .Name = L"eSnapshots"}),
      lWinExp(
          &pc.Card(ppHotkeys),
          {.Caption = L"Window Explorer shortcut:", .X = kPrefsLeft, .Y = 16, .Width = 160, .Height = 17}),
      lProcMon(
          &pc.Card(ppHotkeys),
          {.Caption = L"Process Monitor shortcut:", .X = kPrefsLeft, .Y = 48, .Width = 160, .Height = 17}),
      hkWinExp(&pc.Card(ppHotkeys), {.X = 180, .Y = 13, .Width = 200, .Height = 23, .Name = L"hkWinExp"},
               scCtrl | scAlt | scShift),
      hkProcMon(&pc.Card(ppHotkeys), {.X = 180, .Y = 45, .Width = 200, .Height = 23, .Name = L"hkProcMon"},
                scCtrl | scAlt | scShift),
      lApiKey(&pc.Card(ppVirusTotal), {.Caption = L"VirusTotal API key:",
                                       .X = kPrefsLeft,
                                       .Y = 14 + kPrefsRow + 8,
                                       .Width = 150,
                                       .Height = 17}),
      eApiKey(&pc.Card(ppVirusTotal),
              {.X = kPrefsLeft, .Y = 14 + kPrefsRow + 28, .Width = 490, .Height = 23, .Name = L"eApiKey"},
              ES_PASSWORD),
      lPeriod(&pc.Card(ppSampling),
              {.Caption = L"Period [s]:", .X = kPrefsLeft, .Y = 14, .Width = 150, .Height = 17}),
      lMethod(&pc.Card(ppSampling),
              {.Caption = L"Method:", .X = kPrefsLeft, .Y = 46, .Width = 150, .Height = 17}),
      lFilename(&pc.Card(ppSampling),
                {.Caption = L"Filename:", .X = kPrefsLeft, .Y = 78, .Width = 150, .Height = 17}),
      lFilter(&pc.Card(ppSampling), {.Caption = L"Process name filter:",
                                     .X = kPrefsLeft,
                                     .Y = kSamplingChecksTop + kPrefsRow + 8,
                                     .Width = 150,
                                     .Height = 17}),
      sePeriod(&pc.Card(ppSampling),
               {.X = kPrefsFieldLeft, .Y = 11, .Width = 90, .Height = 23, .Name = L"sePeriod"},
               kMinSamplePeriod, kMaxSamplePeriod),
      cbMethod(&pc.Card(ppSampling),
               {.X = kPrefsFieldLeft, .Y = 43, .Width = 150, .Height = 23, .Name = L"cbMethod"}),
      eFilename(&pc.Card(ppSampling),
                {.X = kPrefsLeft, .Y = 96, .Width = 400, .Height = 23, .Name = L"eFilename"}),
      bFilename(&pc.Card(ppSampling),
                {.Caption = L"Browse", .X = 420, .Y = 95, .Width = 80, .Height = 25, .Name = L"bFilename"}),
      eFilter(&pc.Card(ppSampling), {.X = kPrefsLeft,
                                     .Y = kSamplingChecksTop + kPrefsRow + 26,
                                     .Width = 490,
                                     .Height = 23,
                                     .Name = L"eFilter"}),
      FStores(std::move(AStores)) {
    // The owner form is the dialog's owner and pop-up parent.
    if (AOwner && AOwner->Handle() && FHandle)
        SetWindowLongPtrW(FHandle, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(AOwner->Handle()));
    // The client area is sized first. CreateChecks needs the cards made by the initializers, and
    // MakeFonts later needs the boxes that CreateChecks makes.
    SetClientSize(*this, 516, 440);
    CreateTabs();
    CreateChecks();
    seInterval.SetHint(L"(500 - 10000)ms");
    cbMethod.AddItem(L"Current values");
    cbMethod.AddItem(L"Average values");
    eFilter.SetHint(kPrefsFilterHint);
    // A cue banner is sent only to an edit that has a window.
    if (eSnapshots.Handle())
        SendMessageW(eSnapshots.Handle(), EM_SETCUEBANNER, TRUE,
                     reinterpret_cast<LPARAM>(L"Pictures folder"));
    if (eFilter.Handle())
        SendMessageW(eFilter.Handle(), EM_SETCUEBANNER, TRUE, reinterpret_cast<LPARAM>(kPrefsFilterHint));
    // OK sets no modal result itself, because it first checks, deletes and saves. Cancel closes
    // with mrCancel, and nothing is saved or deleted.
    bOK.OnClick = [this] { OKClick(); };
    bCancel.ModalResult = mrCancel;
    DefaultButton = &bOK;
    CancelButton = &bCancel;
    bOK.SetDefault(true);
    DialogKeys = true;
    cbPersistent.OnClick = [this] { PersistentClick(); };
    // The edit's text is replaced only when the file dialog returns a name, so a cancelled browse
    // keeps the old path.
    bPEViewer.OnClick = [this] {
        if (auto file =
                AskOpenFileName(Handle(), {.FileName = ePEViewer.Text(), .Filter = L"Executables|*.*"}))
            ePEViewer.SetText(*file);
    };
    bFilename.OnClick = [this] {
        if (auto file = AskSaveFileName(
                Handle(),
                {.FileName = eFilename.Text(), .Filter = L"CSV|*.csv|All files|*.*", .DefaultExt = L"csv"}))
            eFilename.SetText(*file);
    };
    // LoadValues needs FChecks filled. Selecting the page last marks the first tab as selected and
    // shows its card.
    Realign();
    MakeFonts();
    LoadValues();
    SelectPage(ppGeneral);
    CenterTo(AOwner);
}

void Tdlg_kq_Prefs::CreateTabs() {
    for (int i = 0; i < ppCount; ++i) {
        // Tabs are named obTab1 onward, and clicking tab i selects page i.
        auto tab =
            std::make_unique<TOmniBar>(&pTabs, TControlArgs{.Caption = kPrefsPageCaptions[i],
                                                            .Width = 90,
                                                            .Align = TAlign::alLeft,
                                                            .Name = L"obTab" + std::to_wstring(i + 1)});
        tab->MakeTab(1, i, [this, i] { SelectPage(i); });
        tab->SetTheme();
        FTabs.push_back(std::move(tab));
    }
}

void Tdlg_kq_Prefs::CreateChecks() {
    // Each page's check boxes in the table's order: on "General" below the interval, elsewhere from the top.
    int next[ppCount] = {48, 14, 14, 14, kSamplingChecksTop};
    // Each check goes on its page's card at that page's next free row, and that row then moves
    // down 22 pixels. On Sampling the rows start at 132, below the file name edit at 96 + 23 =
    // 119; the filter label at 132 + 22 + 8 = 162 sits one row below that start.
    for (const TPrefsCheck& check : PreferenceChecks()) {
        int& y = next[check.Page];
        auto box = std::make_unique<TCheckBox>(&pc.Card(check.Page), TControlArgs{.Caption = check.Caption,
                                                                                  .X = kPrefsLeft,
                                                                                  .Y = y,
                                                                                  .Width = 490,
                                                                                  .Height = 19,
                                                                                  .Name = check.Key});
        y += kPrefsRow;
        // Each table entry is kept with its box, for LoadValues, SaveValues and CheckOf.
        FChecks.emplace_back(&check, std::move(box));
    }
}

// Searches linearly by key and returns nullptr when no check has that key; MakeFonts skips a null
// result.
TCheckBox* Tdlg_kq_Prefs::CheckOf(std::wstring_view AKey) const {
    for (const auto& [check, box] : FChecks)
        if (AKey == check->Key) return box.get();
    return nullptr;
}

void Tdlg_kq_Prefs::SelectPage(int APage) {
    // An out-of-range page is ignored, so no tab or card changes.
    if (APage < 0 || APage >= ppCount) return;
    FTabs[static_cast<std::size_t>(APage)]->SetSelected(true);
    pc.SetActiveCard(APage);
}

// Makes a bold copy of the dialog's current font and sets it on the persistence check and the
// DarkMode check. Without a font, or with a box missing or without a window, that box keeps its
// font. DpiChanged calls this again after the base class has handled the new DPI.
void Tdlg_kq_Prefs::MakeFonts() {
    LOGFONTW lf{};
    if (Font() && GetObjectW(Font(), sizeof lf, &lf)) {
        lf.lfWeight = FW_BOLD;
        FBold.Reset(CreateFontIndirectW(&lf));
    }
    const TCheckBox* bold[] = {&cbPersistent, CheckOf(L"DarkMode")};
    for (const TCheckBox* box : bold)
        if (FBold && box && box->Handle())
            SendMessageW(box->Handle(), WM_SETFONT, reinterpret_cast<WPARAM>(FBold.Get()), TRUE);
}

void Tdlg_kq_Prefs::DpiChanged(int AOldDpi, int ANewDpi) {
    TLMForm::DpiChanged(AOldDpi, ANewDpi);
    MakeFonts();
}

void Tdlg_kq_Prefs::LoadValues() {
    const TLayoutManagerValues& main = FStores.Main->StoredValues();
    const TLayoutManagerValues* app = FStores.App;
    // Without an app store, values kept there show their defaults.
    auto appInt = [app](std::wstring_view AKey, std::int64_t ADefault) {
        return app ? SettingInt(*app, AKey, ADefault) : ADefault;
    };
    seInterval.SetValue(appInt(L"RefreshInterval", kDefaultRefreshInterval));
    // Checks kept in the app store read from it, or show their table default when there is none;
    // the other checks read from the main store with the same default.
    for (const auto& [check, box] : FChecks) {
        const bool appStore = check->Store == TPrefsStore::psApp;
        box->SetChecked(appStore ? (app ? SettingBool(*app, check->Key, check->Default) : check->Default)
                                 : SettingBool(main, check->Key, check->Default));
    }
    ePEViewer.SetText(SettingText(main, L"PEViewer"));
    eSnapshots.SetText(SettingText(main, L"SnapshotFolder"));
    // Persistence shows as checked whenever the main store is not read-only.
    cbPersistent.SetChecked(!FStores.Main->ReadOnly());
    hkWinExp.SetShortCut(static_cast<TShortCut>(SettingInt(main, L"WinExpHotKey", 0)));
    hkProcMon.SetShortCut(static_cast<TShortCut>(SettingInt(main, L"ProcMonHotKey", 0)));
    eApiKey.SetText(SettingText(main, L"VTApiKey"));
    sePeriod.SetValue(SettingInt(main, L"SamplePeriod", 0));
    // A missing method gives index 1, "Average values".
    cbMethod.SetItemIndex(static_cast<int>(SettingInt(main, L"SampleMethod", 1)));
    eFilename.SetText(SettingText(main, L"SampleFilename"));
    eFilter.SetText(SettingText(main, L"SampleProcFilter"));
}

// own holds the stored shortcuts, not the edited ones, so a key the program registered already
// passes while a newly chosen key is probed. The first busy key switches to the Hotkeys page,
// warns and takes the focus. After both keys are probed, one nonzero key used for both commands
// also fails.
bool Tdlg_kq_Prefs::CheckValues() {
    const TLayoutManagerValues& main = FStores.Main->StoredValues();
    const TShortCut own[2] = {static_cast<TShortCut>(SettingInt(main, L"WinExpHotKey", 0)),
                              static_cast<TShortCut>(SettingInt(main, L"ProcMonHotKey", 0))};
    for (THotKeyEdit* edit : {&hkWinExp, &hkProcMon}) {
        const TShortCut key = edit->ShortCut();
        if (HotKeyAvailable(Handle(), key, own)) continue;
        SelectPage(ppHotkeys);
        WarningBox(L"The shortcut " + ShortCutToText(key) +
                   L" is already used by another program.\r\nChoose another shortcut.");
        ::SetFocus(edit->Handle());
        return false;
    }
    if (hkWinExp.ShortCut() && hkWinExp.ShortCut() == hkProcMon.ShortCut()) {
        SelectPage(ppHotkeys);
        WarningBox(L"The shortcut " + ShortCutToText(hkWinExp.ShortCut()) +
                   L" cannot be used for both commands.\r\nChoose another shortcut.");
        return false;
    }
    return true;
}

bool Tdlg_kq_Prefs::DeleteSettings() {
    // There is nothing to delete unless deletion was confirmed and persistence is still off when
    // OK is pressed.
    if (!FDeleteSettings || cbPersistent.Checked()) return true;
    const TSettingsRemoval plan =
        PlanSettingsRemoval(FStores.SettingsFile, FStores.ExePath, FStores.AppDataFolder);
    if (plan.File.empty()) return true;
    if (!DeleteFileW(plan.File.c_str())) {
        const DWORD error = GetLastError();
        // A file that is already gone counts as deleted. Any other error stops OK, and the dialog
        // stays open with nothing saved.
        if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
            ErrorBox(L"Settings file " + plan.File + L" cannot be deleted.\r\n" + ErrorText(error));
            return false;
        }
    }
    // Non-recursive: a folder that still holds anything (a log, another program's files) stays.
    for (const std::wstring& folder : plan.Folders)
        if (!RemoveDirectoryW(folder.c_str())) break;
    return true;
}

void Tdlg_kq_Prefs::SaveValues() {
    TLayoutManagerValues& main = FStores.Main->StoredValues();
    // The refresh interval is saved only when there is an app store.
    if (FStores.App) FStores.App->SetValueByName(L"RefreshInterval", seInterval.Value());
    for (const auto& [check, box] : FChecks) {
        // Each check goes to the store its table entry names; app-store checks are dropped when
        // there is no app store.
        TLayoutManagerValues* store = check->Store == TPrefsStore::psApp ? FStores.App : &main;
        if (store) store->SetValueByName(check->Key, box->Checked());
    }
    main.SetValueByName(L"PEViewer", ePEViewer.Text());
    main.SetValueByName(L"SnapshotFolder", eSnapshots.Text());
    main.SetValueByName(L"WinExpHotKey", std::int64_t{hkWinExp.ShortCut()});
    main.SetValueByName(L"procMonHotKey", std::int64_t{hkProcMon.ShortCut()});
    // An empty edit stores an empty key, which is what removes it from the file.
    main.SetValueByName(L"VTApiKey", eApiKey.Text());
    main.SetValueByName(L"SamplePeriod", sePeriod.Value());
    // No selection (index -1) is saved as 0.
    main.SetValueByName(L"SampleMethod", std::int64_t{std::max(0, cbMethod.ItemIndex())});
    main.SetValueByName(L"SampleFilename", eFilename.Text());
    main.SetValueByName(L"SampleProcFilter", eFilter.Text());
    // Unchecked persistence makes the main store read-only, the state LoadValues reads back into
    // the check box.
    FStores.Main->SetReadOnly(!cbPersistent.Checked());
    // This dialog's own layout, saved as it closes, follows the new state too.
    SetLayoutReadOnly(FStores.Main->ReadOnly());
}

// Unchecking asks whether to delete the files; checking the box again, or answering no, clears the
// request.
void Tdlg_kq_Prefs::PersistentClick() {
    // Nothing is deleted yet: only "OK" does it, so that "Cancel" leaves the files as they were.
    FDeleteSettings =
        !cbPersistent.Checked() && ConfirmBox(L"Do you want to delete settings from disk, too?");
}

void Tdlg_kq_Prefs::OKClick() {
    // Checking comes before deletion, and deletion before saving. An invalid shortcut therefore
    // deletes nothing, a failed deletion saves nothing, and in both cases the dialog stays open.
    if (!CheckValues() || !DeleteSettings()) return;
    SaveValues();
    SetModalResult(mrOk);
}

bool ShowPreferencesDialog(TForm* AOwner, const TPrefsStores& AStores) {
    // Without a main store, no dialog is shown and the result is false.
    if (!AStores.Main) return false;
    Tdlg_kq_Prefs dlg(AOwner, AStores);
    return dlg.ShowModal() == mrOk;
}

} // namespace vantora
