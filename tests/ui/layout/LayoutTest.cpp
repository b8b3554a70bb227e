/*
 * Exercises the layout manager on a whole form. Placement and state are kept per screen
 * configuration, and the end of a move is saved at once. A display change restores the placement,
 * and read-only mode writes nothing. A save blocked by another open handle is reported and
 * completed by the next save. Column layouts and their defaults are kept for lists. TScreenConfig
 * swaps the display key mid-test, so one form class reads different sections. TLayoutForm
 * registers its controls in its constructor, so each new instance restores when shown and saves
 * when destroyed. Stored and FileBytes read the file independently of the form's storage.
 */
#include <gtest/gtest.h>
#include <memory>
#include "core/settings/ELayoutManager.h"
#include "platform/base/ErrorText.h"
#include "platform/settings/SettingsStorage.h"
#include "platform/settings/WinSettingsFileSystem.h"
#include "platform/text/SystemAnsiCodePage.h"
#include "tests/platform/SettingsTestFolder.h"
#include "tests/ui/UiTestUtil.h"
#include "ui/controls/Button.h"
#include "ui/controls/CardPanel.h"
#include "ui/layout/LMForm.h"
#include "ui/layout/LMFrame.h"
#include "ui/layout/LayoutManagerVSTLayout.h"
#include "ui/lists/ListView.h"
#include "ui/window/Screen.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// The two keys differ in all three values, giving distinct section suffixes "#1920x1080x96" and
// "#1280x1024x120".
constexpr TDisplayKey kWide{1920, 1080, 96};
constexpr TDisplayKey kSquare{1280, 1024, 120};

// Simulates the screen configuration the sections are keyed by.
class TScreenConfig {
public:
    explicit TScreenConfig(TDisplayKey AKey) : FKey(AKey) {
        // The lambda reads FKey through this, so Set changes what later calls see without
        // registering again. Each test declares this object before its forms, so the source is
        // reset only after they are destroyed.
        SetDisplayKeySource([this](HWND) { return FKey; });
    }
    ~TScreenConfig() { SetDisplayKeySource({}); }
    void Set(TDisplayKey AKey) { FKey = AKey; }

private:
    TDisplayKey FKey;
};

// A window with a list and a card panel, as the program's windows are built.
class TLayoutForm : public TLMForm {
public:
    explicit TLayoutForm(std::shared_ptr<ILayoutManagerStorage> AStorage,
                         const std::wstring& AClass = L"Twnd_kq_Test")
        : TLMForm({.ShortName = L"LayoutTest",
                   .Caption = L"Layout",
                   .Width = 400,
                   .Height = 300,
                   .ClassName = AClass}),
          FPages(this, {.Height = 40, .Align = TAlign::alTop, .Name = L"pc"}),
          FGrid(this, {.Caption = L"Grid", .Y = 40, .Width = 80, .Name = L"cbGrid"}),
          FList(this, {.Align = TAlign::alClient, .Name = L"ProcTree"}), FActions(this) {
        FPages.AddCard(L"tsProc");
        FPages.AddCard(L"tsSvc");
        FPages.AddCard(L"tsSes");
        const wchar_t* cols[] = {L"Process", L"PID", L"CPU", L"Memory", L"Description"};
        // Widths come out as 60, 70, 80, 90 and 100; column 4's 100 is the default value checked
        // as ColWidth004.
        for (int i = 0; i < 5; ++i)
            FList.AddColumn(cols[i], 60 + 10 * i);
        FTreeView = &FActions.Add(L"Tree view");
        FTreeView->SetName(L"acTreeView");
        // Counts column events, so a test can confirm that a restore raises none.
        FList.OnColumnResize = [this] { ++FColumnEvents; };
        FList.OnColumnDragged = [this] { ++FColumnEvents; };
        // Storage is set before the registrations because the first list registration already
        // writes the design-time default to the file.
        LayoutManager().SetStorage(std::move(AStorage));
        SetLayoutControl(true);
        RegisterList(FList);
        RegisterControl(FPages, {L"ActiveCard"});
        RegisterControl(FGrid, {L"Checked"});
        RegisterComponent(*FTreeView, {L"Checked"});
    }
    TCardPanel FPages;
    TCheckBox FGrid;
    TListView FList;
    TActionList FActions;
    TAction* FTreeView;
    int FColumnEvents = 0;
};

using TFormPtr = std::unique_ptr<TLayoutForm, TWindowDestroyer>;

std::wstring Stored(const std::wstring& AFile, const std::wstring& ASection, const std::wstring& AName) {
    return CreateSettingsStorage(AFile)->ReadString(ASection, AName, L"<none>");
}

std::string FileBytes(const std::wstring& AFile) {
    TKernelHandle f(
        CreateFileW(AFile.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    // A file that is missing or cannot be opened gives an empty string.
    std::string s(f ? GetFileSize(f.Get(), nullptr) : 0, '\0');
    DWORD read = 0;
    if (f && !s.empty()) ReadFile(f.Get(), s.data(), static_cast<DWORD>(s.size()), &read, nullptr);
    return s;
}

// Changes widths, hides PID, reorders the columns and sets sort and grid options, so that every
// kind of column setting differs from the design layout.
TColumnsLayout Changed(TColumnsLayout l) {
    l.Columns[0].Width = 150;
    l.Columns[3].Width = 33;
    l.Columns[1].Visible = false;
    // Display order: Memory, Process, PID, Description, CPU.
    const int positions[] = {1, 2, 4, 0, 3};
    for (int i = 0; i < 5; ++i)
        l.Columns[static_cast<size_t>(i)].Position = positions[i];
    l.SortColumn = 2;
    l.SortDirection = 1;
    l.HorzGridLines = l.VertGridLines = true;
    l.LineStyle = 1;
    return l;
}

} // namespace

TEST(FormLayout, PlacementAndStateSurviveARestartPerScreenConfiguration) {
    TSettingsTestFolder folder;
    const std::wstring file = folder.File(L"QRN64.ini");
    auto storage = CreateSettingsStorage(file);
    TScreenConfig screen(kWide);
    const std::wstring wide = L"Twnd_kq_Test#1920x1080x96", square = L"Twnd_kq_Test#1280x1024x120";
    {
        TFormPtr form(new TLayoutForm(storage));
        form->Show();
        // Moved after Show. Bounds are stored as Pos "50,60" and Size "500,300", and read back as
        // left, top, right, bottom {50, 60, 550, 360}.
        SetWindowPos(form->Handle(), nullptr, 50, 60, 500, 300, SWP_NOZORDER);
    } // destroyed: saved
    EXPECT_EQ(Stored(file, wide, L"Pos"), L"50,60");
    EXPECT_EQ(Stored(file, wide, L"Size"), L"500,300");
    EXPECT_EQ(Stored(file, wide, L"State"), L"0");
    // The plain section keeps the last display key and monitor, but no placement.
    EXPECT_EQ(Stored(file, L"Twnd_kq_Test", L"Resolution"), L"1920x1080x96");
    EXPECT_EQ(Stored(file, L"Twnd_kq_Test", L"Monitor"), L"0");
    EXPECT_EQ(Stored(file, L"Twnd_kq_Test", L"Pos"), L"<none>") << "the plain section holds no placement";
    {
        TFormPtr form(new TLayoutForm(storage));
        form->Show();
        EXPECT_EQ(form->BoundsRect(), (TRectI{50, 60, 550, 360}));
        form->SetWindowState(TWindowState::wsMaximized);
        EXPECT_TRUE(IsZoomed(form->Handle()));
    }
    // Closed maximized: the state is kept, the normal placement is not.
    EXPECT_EQ(Stored(file, wide, L"State"), L"2");
    // The Pos key written by the earlier save is gone after a maximized save; State "2" stands for
    // maximized.
    EXPECT_EQ(Stored(file, wide, L"Pos"), L"<none>");

    screen.Set(kSquare);
    TRectI initial;
    {
        // kSquare has no section yet, so the bounds before Show must stay unchanged after it.
        TFormPtr form(new TLayoutForm(storage));
        initial = form->BoundsRect();
        form->Show();
        EXPECT_EQ(form->BoundsRect(), initial)
            << "a configuration seen for the first time keeps the initial placement";
        EXPECT_FALSE(IsZoomed(form->Handle()));
        SetWindowPos(form->Handle(), nullptr, 10, 20, 420, 250, SWP_NOZORDER);
    }
    EXPECT_EQ(Stored(file, square, L"Pos"), L"10,20");

    screen.Set(kWide);
    {
        // Back on kWide, the stored State "2" maximizes the new window again.
        TFormPtr form(new TLayoutForm(storage));
        form->Show();
        EXPECT_TRUE(IsZoomed(form->Handle()));
    }
    screen.Set(kSquare);
    {
        TFormPtr form(new TLayoutForm(storage));
        form->Show();
        EXPECT_FALSE(IsZoomed(form->Handle()));
        // Restored from the kSquare section: 10,20 with a size of 420x250 gives {10, 20, 430,
        // 270}.
        EXPECT_EQ(form->BoundsRect(), (TRectI{10, 20, 430, 270}));
    }
}

TEST(FormLayout, MovesSaveAtOnceDisplayChangesRestoreThePlacementAndReadOnlyWritesNothing) {
    TSettingsTestFolder folder;
    const std::wstring file = folder.File(L"QRN64.ini");
    auto storage = CreateSettingsStorage(file);
    TScreenConfig screen(kSquare);
    {
        TFormPtr form(new TLayoutForm(storage));
        form->Show();
        // Saved for kSquare, as 30,40 with a size of 450x280, when this window is destroyed.
        SetWindowPos(form->Handle(), nullptr, 30, 40, 450, 280, SWP_NOZORDER);
    }
    screen.Set(kWide);
    TFormPtr form(new TLayoutForm(storage));
    form->Show();
    // The end of a move is saved at once, not only when the window closes.
    SendMessageW(form->Handle(), WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(form->Handle(), nullptr, 70, 80, 400, 300, SWP_NOZORDER);
    SendMessageW(form->Handle(), WM_EXITSIZEMOVE, 0, 0);
    EXPECT_EQ(Stored(file, L"Twnd_kq_Test#1920x1080x96", L"Pos"), L"70,80");

    // The display changes to the other configuration: its placement comes back, the state stays.
    int w = 0, h = 0, bpp = 0;
    form->OnDisplayChange = [&](int aw, int ah, int ab) {
        w = aw;
        h = ah;
        bpp = ab;
    };
    // Set to normal first, so the restored placement can be seen in BoundsRect.
    form->SetWindowState(TWindowState::wsNormal);
    screen.Set(kSquare);
    // wParam carries 32 bits per pixel and lParam the width and height; the handler passes all
    // three on. The kSquare placement 30,40 450x280 becomes {30, 40, 480, 320}.
    SendMessageW(form->Handle(), WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 1024));
    EXPECT_EQ(form->BoundsRect(), (TRectI{30, 40, 480, 320}));
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(h, 1024);
    EXPECT_EQ(bpp, 32);

    // Read-only layouts: nothing of the window reaches the file, neither moves nor columns.
    form->SetLayoutReadOnly(true);
    // The bytes are compared exactly after the form is destroyed, so any write, including the save
    // on destroy, would show.
    const std::string before = FileBytes(file);
    SendMessageW(form->Handle(), WM_ENTERSIZEMOVE, 0, 0);
    SetWindowPos(form->Handle(), nullptr, 5, 5, 300, 200, SWP_NOZORDER);
    SendMessageW(form->Handle(), WM_EXITSIZEMOVE, 0, 0);
    form->FList.SetColumnsLayout(Changed(form->FList.ColumnsLayout()));
    form->SaveLayout(form->FList);
    form.reset();
    EXPECT_EQ(FileBytes(file), before);
}

TEST(FormLayout, ASaveWhileAnotherProgramHoldsTheFileIsReportedAndTheNextSaveWritesIt) {
    // The Windows file access with its bounded wait counted instead of slept through.
    struct TNoSleepFileSystem : TWinSettingsFileSystem {
        int FWaits = 0;
        // Counts the waits instead of sleeping, so the bounded retry finishes at once.
        void Wait(std::chrono::milliseconds) override { ++FWaits; }
    };
    TSettingsTestFolder folder;
    const std::wstring file = folder.File(L"QRN64.ini");
    const auto files = std::make_shared<TNoSleepFileSystem>();
    auto storage = std::make_shared<TLayoutManagerINIStorage>(files, std::make_shared<TSystemAnsiCodePage>());
    storage->SetFileName(file);
    TScreenConfig screen(kWide);
    TFormPtr form(new TLayoutForm(storage));
    form->Show();
    // Writes the file once, so it exists for the OPEN_EXISTING holder below.
    SendMessageW(form->Handle(), WM_EXITSIZEMOVE, 0, 0);
    ASSERT_NE(Stored(file, L"Twnd_kq_Test#1920x1080x96", L"Pos"), L"<none>");
    std::vector<TSettingsSaveError> errors;
    form->OnSaveError = [&](const TSettingsSaveError& e) { errors.push_back(e); };

    {
        // Share mode 0 denies every other open, so the save fails with a sharing violation.
        TKernelHandle holder(CreateFileW(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(holder);
        SendMessageW(form->Handle(), WM_ENTERSIZEMOVE, 0, 0);
        SetWindowPos(form->Handle(), nullptr, 70, 80, 400, 300, SWP_NOZORDER);
        SendMessageW(form->Handle(), WM_EXITSIZEMOVE, 0, 0);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].FileName, file);
        EXPECT_EQ(errors[0].Result, TFileResult::frBusy);
        EXPECT_EQ(errors[0].Message, ErrorText(ERROR_SHARING_VIOLATION));
        EXPECT_FALSE(errors[0].Message.empty());
        EXPECT_EQ(files->FWaits, 29); // the bounded wait, once
    }
    // After the holder is closed, the file still lacks the new position until another save runs.
    EXPECT_EQ(Stored(file, L"Twnd_kq_Test#1920x1080x96", L"Pos").find(L"70,80"), std::wstring::npos);

    // Released: a save of another registration writes what the failed save left pending.
    form->FGrid.SetChecked(true);
    // nullopt means the save succeeded. It writes both this registration and the placement left
    // pending by the failed save.
    EXPECT_EQ(form->SaveLayout(form->FGrid), std::nullopt);
    EXPECT_EQ(Stored(file, L"Twnd_kq_Test#1920x1080x96", L"Pos"), L"70,80");
    EXPECT_EQ(Stored(file, L"Twnd_kq_Test#1920x1080x96\\cbGrid", L"Checked"), L"1");
    EXPECT_EQ(errors.size(), 1u);
    // The folder holds only the settings file.
    EXPECT_EQ(folder.Count(), 1u); // no temporary left behind
}

TEST(ListLayout, ColumnsOrderVisibilityAndSortSurviveARestartAndDefaultsReturn) {
    TSettingsTestFolder folder;
    const std::wstring file = folder.File(L"QRN64.ini");
    auto storage = CreateSettingsStorage(file);
    TScreenConfig screen(kWide);
    TColumnsLayout design, changed;
    {
        TFormPtr form(new TLayoutForm(storage));
        // The design layout is read before Show. The constructor's first registration has already
        // stored it in the display-independent Layout\Default section.
        design = form->FList.ColumnsLayout();
        // The first registration stored the design-time layout as the default.
        EXPECT_EQ(Stored(file, L"Twnd_kq_Test\\ProcTree\\Layout\\Default", L"ColWidth004"), L"100");
        form->Show();
        changed = Changed(design);
        form->FList.SetColumnsLayout(changed);
        form->SaveLayout(form->FList);
        // ColPos003 is Memory's display position 0; ColVis001 being "0" means PID is hidden.
        EXPECT_EQ(Stored(file, L"Twnd_kq_Test#1920x1080x96\\ProcTree\\Layout", L"ColPos003"), L"0");
        EXPECT_EQ(Stored(file, L"Twnd_kq_Test#1920x1080x96\\ProcTree\\Layout", L"ColVis001"), L"0");
        EXPECT_EQ(Stored(file, L"Twnd_kq_Test#1920x1080x96\\ProcTree\\Layout", L"SortDirection"), L"1");
    }
    {
        TFormPtr form(new TLayoutForm(storage));
        form->Show();
        EXPECT_EQ(form->FList.ColumnsLayout(), changed);
        EXPECT_EQ(form->FColumnEvents, 0) << "a restore never raises the column events (no save loop)";
        EXPECT_FALSE(form->FList.ColumnVisible(1));

        TLayoutManagerVSTLayout* layout = form->ListLayout(form->FList);
        ASSERT_NE(layout, nullptr);
        // Brings back the design layout, stored as the default at the first registration.
        layout->RestoreDefault();
        EXPECT_EQ(form->FList.ColumnsLayout(), design);

        // "Save as default layout" replaces the default.
        TColumnsLayout mine = design;
        mine.Columns[4].Width = 222;
        form->FList.SetColumnsLayout(mine);
        layout->SaveDefault(true);
        form->FList.SetColumnsLayout(changed);
        layout->RestoreDefault();
        EXPECT_EQ(form->FList.ColumnsLayout(), mine);
    }
    // A configuration without a layout of its own starts from the default.
    screen.Set(kSquare);
    TFormPtr form(new TLayoutForm(storage));
    form->Show();
    // kSquare has no column layout of its own, so the default saved above applies, with column 4
    // at 222.
    EXPECT_EQ(form->FList.ColumnsLayout().Columns[4].Width, 222);
}

TEST(ListLayout, OnlyListsTakeAColumnLayout) {
    TSettingsTestFolder folder;
    TFormPtr form(new TLayoutForm(CreateSettingsStorage(folder.File(L"x.ini"))));
    try {
        // A card panel is not a tree list, so RegisterList throws ELayoutManager with the exact
        // message checked below.
        form->RegisterList(form->FPages);
        FAIL() << "a card panel has no columns";
    } catch (const ELayoutManager& e) {
        EXPECT_STREQ(e.what(), "TLayoutManagerVSTLayout: Control is not TVirtualStringTree");
    }
}
