/*
 * Exercises the window layer: binding objects to handles under prefixed class names, and catching
 * exceptions thrown in a window procedure. It also covers tool versus owned forms and their
 * closing, lookup of open forms by kind and subject key, and modal dialogs. The remaining tests
 * cover DPI rescaling, docking with a splitter, docked widths kept through a small parent,
 * centring, and tooltips over toolkit and system controls. Each test builds its forms on the
 * test's thread and reads results back with plain Win32 calls.
 */
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <stdexcept>
#include "tests/ui/UiTestUtil.h"
#include "ui/controls/Button.h"
#include "ui/window/Form.h"
#include "ui/lists/ListView.h"
#include "ui/controls/Panel.h"
#include "ui/controls/Splitter.h"
#include "ui/controls/StdControls.h"
#include "ui/tasks/Timer.h"

using namespace vantora;
using namespace vantora::test;

namespace {

class TThrowingForm : public TForm {
public:
    TThrowingForm() : TForm({.ShortName = L"Thrower", .Caption = L"Thrower"}) {}

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override {
        // Throws from inside the window procedure to check that the exception is caught before it
        // leaves the callback.
        if (AMsg == WM_APP) throw std::runtime_error("boom");
        return TForm::WndProc(AMsg, AWParam, ALParam);
    }
};

// Returns the window's class name, cut to 127 characters.
std::wstring ClassOf(HWND AWnd) {
    wchar_t buf[128] = {};
    GetClassNameW(AWnd, buf, 128);
    return buf;
}

} // namespace

TEST(Window, BindsObjectsUnderTheirClassNamesAndReportsExceptions) {
    THookCapture hook;
    TThrowingForm form;
    TPanel panel(&form, {.Width = 100, .Height = 50, .Name = L"pnl"});
    TButton button(&panel, {.Caption = L"OK"});
    ASSERT_TRUE(form.Handle());
    // Class names are the toolkit prefix followed by ShortName, or the control type for a child.
    EXPECT_EQ(ClassOf(form.Handle()), L"Qalix.QRN.UI.Thrower");
    EXPECT_EQ(ClassOf(panel.Handle()), L"Qalix.QRN.UI.Panel");
    EXPECT_EQ(TWinControl::FromHandle(form.Handle()), &form);
    EXPECT_EQ(TWinControl::FromHandle(panel.Handle()), &panel);
    EXPECT_EQ(TWinControl::FromHandle(button.Handle()), &button);
    // Form() walks up through the panel to the owning form.
    EXPECT_EQ(button.Form(), &form);
    EXPECT_EQ(GetParent(button.Handle()), panel.Handle());

    // The exception stays inside the window procedure; the window lives on.
    SendMessageW(form.Handle(), WM_APP, 0, 0);
    // The hook line names the window class, the message name and the exception text.
    ASSERT_EQ(hook.Lines().size(), 1u);
    EXPECT_EQ(hook.Lines()[0], L"Qalix.QRN.UI.Thrower WM_APP: boom");
    EXPECT_TRUE(IsWindow(form.Handle()));
    // The window still answers: 7 is the length of the caption "Thrower".
    EXPECT_EQ(SendMessageW(form.Handle(), WM_GETTEXTLENGTH, 0, 0), 7);
}

TEST(Window, ToolWindowsOwnTheirTaskbarButtonAndFreeThemselvesOnClose) {
    bool destroyed = false;
    auto* tool = new TForm({.ShortName = L"PM", .Caption = L"Tool", .Kind = TFormKind::fkTool});
    tool->SubjectKey = L"4242";
    tool->OnDestroy = [&] { destroyed = true; };
    HWND toolWnd = tool->Handle();
    // A tool form gets its own taskbar button and has no owner. A normal form below is owned and
    // has no button.
    EXPECT_TRUE(GetWindowLongPtrW(toolWnd, GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_EQ(GetWindow(toolWnd, GW_OWNER), nullptr);
    EXPECT_EQ(TForm::FindForm(L"PM", L"4242"), tool);

    TForm normal({.ShortName = L"Normal", .Caption = L"Normal"});
    EXPECT_FALSE(GetWindowLongPtrW(normal.Handle(), GWL_EXSTYLE) & WS_EX_APPWINDOW);
    EXPECT_NE(GetWindow(normal.Handle(), GW_OWNER), nullptr);

    tool->Show();
    normal.Show();
    // After this, tool points at freed memory and is not used again; OnDestroy, the destroyed
    // window and the failed lookup show it was freed.
    tool->Close(); // frees the object
    EXPECT_TRUE(destroyed);
    EXPECT_FALSE(IsWindow(toolWnd));
    EXPECT_EQ(TForm::FindForm(L"PM", L"4242"), nullptr) << "a freed window is not found";

    // A normal form only hides on Close, so its handle stays valid.
    normal.Close(); // hides
    EXPECT_TRUE(IsWindow(normal.Handle()));
    EXPECT_FALSE(IsWindowVisible(normal.Handle()));

    bool asked = false;
    // Setting can to false vetoes Close, so the shown form stays visible.
    normal.OnCloseQuery = [&](bool& can) {
        asked = true;
        can = false;
    };
    normal.Show();
    normal.Close();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(IsWindowVisible(normal.Handle()));
}

// Windows opened once per subject are found by their kind and the subject's key: a process id, a service
// name, a file's path (the last two without regard to case), or none for a window of which there is one.
TEST(Window, FindsTheOpenWindowOfASubject) {
    TForm process({.ShortName = L"Details", .Caption = L"Process"});
    TForm service({.ShortName = L"Details", .Caption = L"Service"});
    TForm file({.ShortName = L"Details", .Caption = L"File"});
    TForm monitor({.ShortName = L"Monitor", .Caption = L"Monitor"});
    TForm single({.ShortName = L"About", .Caption = L"About"});
    // Equal keys under different ShortNames are distinct subjects.
    process.SubjectKey = monitor.SubjectKey = L"4242";
    service.SubjectKey = L"Spooler";
    file.SubjectKey = L"C:\\Windows\\notepad.exe";
    const struct {
        const wchar_t* ShortName;
        const wchar_t* Key;
        TForm* Found;
    } cases[] = {
        {L"Details", L"4242", &process},    {L"Monitor", L"4242", &monitor},
        {L"Details", L"spooler", &service}, {L"Details", L"c:\\windows\\NOTEPAD.EXE", &file},
        {L"About", L"", &single},           {L"Details", L"424", nullptr},
        {L"Details", L"", nullptr},         {L"About", L"4242", nullptr},
        {L"Other", L"4242", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TForm::FindForm(c.ShortName, c.Key), c.Found)
            << std::string(c.ShortName, c.ShortName + wcslen(c.ShortName)) << " "
            << std::string(c.Key, c.Key + wcslen(c.Key));
}

TEST(Window, ModalDialogEndsWithDefaultCancelOrClose) {
    TForm opener({.ShortName = L"Opener", .Caption = L"Opener"});
    opener.Show();
    TForm dlg({.ShortName = L"Dlg",
               .Caption = L"Dialog",
               .Width = 300,
               .Height = 150,
               .Kind = TFormKind::fkDialog});
    TEdit edit(&dlg, {.X = 10, .Y = 10, .Width = 200, .Height = 22});
    TButton ok(&dlg, {.Caption = L"OK", .X = 10, .Y = 60});
    TButton cancel(&dlg, {.Caption = L"Cancel", .X = 100, .Y = 60});
    ok.ModalResult = mrOk;
    cancel.ModalResult = mrCancel;
    // Enter goes to the default button and Escape to the cancel button; each ends the dialog with
    // that button's ModalResult.
    dlg.DefaultButton = &ok;
    dlg.CancelButton = &cancel;
    bool okClicked = false;
    ok.OnClick = [&] { okClicked = true; };

    struct Case {
        const wchar_t* What;
        std::function<void()> End;
        int Expected;
    };
    const Case cases[] = {
        {L"Enter in the edit",
         [&] {
             edit.SetFocus();
             PostMessageW(edit.Handle(), WM_KEYDOWN, VK_RETURN, 1);
         },
         mrOk},
        {L"Escape", [&] { PostMessageW(edit.Handle(), WM_KEYDOWN, VK_ESCAPE, 1); }, mrCancel},
        {L"close button", [&] { PostMessageW(dlg.Handle(), WM_CLOSE, 0, 0); }, mrCancel},
        {L"button with a result", [&] { PostMessageW(ok.Handle(), BM_CLICK, 0, 0); }, mrOk},
    };
    for (const auto& c : cases) {
        okClicked = false;
        bool openerDisabled = false;
        // ShowModal blocks, so a 50 ms one-shot timer does the ending from inside the modal loop
        // and records whether the opener was disabled at that moment.
        TTimer later(50, true);
        later.OnTimer = [&] {
            openerDisabled = !IsWindowEnabled(opener.Handle());
            c.End();
        };
        later.SetEnabled(true);
        EXPECT_EQ(dlg.ShowModal(), c.Expected) << c.What;
        EXPECT_TRUE(openerDisabled) << c.What;
        // The opener is disabled only while the dialog is modal, and enabled again after.
        EXPECT_TRUE(IsWindowEnabled(opener.Handle())) << c.What;
        EXPECT_FALSE(IsWindowVisible(dlg.Handle())) << c.What;
        // Enter and BM_CLICK both go through the OK button, so its OnClick runs; Escape and close
        // do not.
        EXPECT_EQ(okClicked, c.Expected == mrOk) << c.What;
    }
}

TEST(Window, DpiChangeRescalesFontsAndControls) {
    TForm form({.ShortName = L"Dpi", .Caption = L"Dpi", .Width = 400, .Height = 300});
    ASSERT_EQ(form.FormDpi(), 96) << "the test display runs at 96 DPI";
    TPanel top(&form, {.Height = 40, .Align = TAlign::alTop});
    TButton button(&form, {.Caption = L"B", .X = 10, .Y = 50, .Width = 80, .Height = 24});
    TListView list(&form, {.X = 100, .Y = 50, .Width = 200, .Height = 100});
    list.AddColumn(L"Process", 100);
    list.AddColumn(L"PID", 40);
    list.SetColumnVisible(1, false);
    LOGFONTW before{}, after{};
    GetObjectW(form.Font(), sizeof before, &before);
    int oldDpi = 0, newDpi = 0;
    form.OnDpiChanged = [&](int o, int n) {
        oldDpi = o;
        newDpi = n;
    };
    RECT suggested{100, 100, 700, 550};
    // The factor is 144/96 = 1.5, and the form takes the suggested rectangle as its new bounds.
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    GetObjectW(form.Font(), sizeof after, &after);
    EXPECT_EQ(oldDpi, 96);
    EXPECT_EQ(newDpi, 144);
    EXPECT_EQ(form.FormDpi(), 144);
    EXPECT_EQ(after.lfHeight, MulDiv(before.lfHeight, 144, 96));
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(button.Handle(), WM_GETFONT, 0, 0)), form.Font());
    // Every size scales by 1.5, for example the panel height 40 → 60.
    EXPECT_EQ(top.Height(), 60);
    // Button {10,50} sized 80×24 becomes {15,75} sized 120×36, so its right and bottom are 135 and
    // 111.
    EXPECT_EQ(button.BoundsRect(), (TRectI{15, 75, 135, 111}));
    EXPECT_EQ(form.BoundsRect(), (TRectI{100, 100, 700, 550}));
    EXPECT_EQ(top.Width(), form.ClientRect().Width());
    EXPECT_EQ(form.Scale(10), 15);
    EXPECT_EQ(list.ColumnsLayout().Columns[0].Width, 150);
    list.SetColumnVisible(1, true);
    // The hidden PID column keeps its width in 96-DPI terms: 40 × 1.5 = 60 when shown again.
    EXPECT_EQ(list.ColumnsLayout().Columns[1].Width, 60) << "a hidden column comes back at the new DPI";
}

TEST(Window, DockingLayoutAndSplitter) {
    TForm form({.ShortName = L"Dock", .Caption = L"Dock", .Width = 500, .Height = 400});
    // Docked controls take their space in creation order. The header takes 0–50 and the splitter
    // 50–55, then the status bar the bottom 20 pixels, the side panel 100 pixels at the left, and
    // the client the rest.
    TPanel header(&form, {.Height = 50, .Align = TAlign::alTop, .Name = L"header"});
    TSplitter split(&form, {.Height = 5, .Align = TAlign::alTop});
    TPanel status(&form, {.Height = 20, .Align = TAlign::alBottom});
    TPanel side(&form, {.Width = 100, .Align = TAlign::alLeft});
    TPanel client(&form, {.Align = TAlign::alClient});
    const TRectI c = form.ClientRect();
    EXPECT_EQ(header.BoundsRect(), (TRectI{0, 0, c.Right, 50}));
    EXPECT_EQ(split.BoundsRect(), (TRectI{0, 50, c.Right, 55}));
    EXPECT_EQ(status.BoundsRect(), (TRectI{0, c.Bottom - 20, c.Right, c.Bottom}));
    EXPECT_EQ(side.BoundsRect(), (TRectI{0, 55, 100, c.Bottom - 20}));
    EXPECT_EQ(client.BoundsRect(), (TRectI{100, 55, c.Right, c.Bottom - 20}));

    TWinControl* moved = nullptr;
    split.OnMoved = [&](TWinControl& w) { moved = &w; };
    EXPECT_EQ(split.Neighbour(), &header);
    // The splitter resizes its neighbour, the header, to 50 + 30 = 80; the client then starts at
    // 80 + 5 = 85.
    split.MoveBy(30);
    EXPECT_EQ(moved, &header);
    EXPECT_EQ(header.Height(), 80);
    EXPECT_EQ(client.Top(), 85);
    split.MoveBy(-500); // never below the smallest size
    // The drag is clamped at a height of 30 rather than going to zero or below.
    EXPECT_EQ(header.Height(), 30);

    // A hidden docked control gives its space back; the client then reaches the form's bottom.
    status.SetVisible(false);
    EXPECT_EQ(client.BoundsRect().Bottom, c.Bottom);
    // Resizing the form realigns, and the client follows the new right edge.
    SetWindowPos(form.Handle(), nullptr, 0, 0, 700, 500, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(client.BoundsRect().Right, form.ClientRect().Right);
}

// A panel docked left or right keeps the width the program gave it, whatever its parent had room for in the
// meantime: the panels of a page are laid out while their card is hidden and small.
TEST(Window, DockedPanelsKeepTheirWidthThroughASmallParent) {
    struct TCase {
        const char* Name;
        TAlign Align;
        bool SmallWhileSet; // the parent was hidden and narrower than the width when it was set
    };
    const TCase cases[] = {
        {"left, set after the parent was laid out", TAlign::alLeft, false},
        {"left, set while the parent was small and hidden", TAlign::alLeft, true},
        {"right, set while the parent was small and hidden", TAlign::alRight, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TForm form({.ShortName = L"DockWidth", .Caption = L"Dock", .Width = 700, .Height = 400});
        TPanel host(&form, {.Width = 400, .Height = 300});
        TPanel side(&host, {.Width = 100, .Align = c.Align});
        TPanel rest(&host, {.Align = TAlign::alClient});
        // Hidden and 20 pixels wide when the width is set, so the panel cannot take 150 yet.
        if (c.SmallWhileSet) {
            host.SetVisible(false);
            host.SetBounds(0, 0, 20, 300);
        }
        side.SetWidth(150);
        host.SetVisible(true);
        // On this realign, a left panel takes 0–150 and a right one 350–500, leaving 500 − 150 =
        // 350 for the rest.
        host.SetBounds(0, 0, 500, 300); // the next realign
        EXPECT_EQ(side.BoundsRect(), (TRectI{c.Align == TAlign::alLeft ? 0 : 350, 0,
                                             c.Align == TAlign::alLeft ? 150 : 500, 300}));
        EXPECT_EQ(rest.Width(), 350);
    }

    // Created wider than its parent then was, it gets its width once there is room, at the form's DPI.
    TForm form({.ShortName = L"DockWidth", .Caption = L"Dock", .Width = 700, .Height = 400});
    // The host has no room, so the 420-pixel panel is kept at its requested width until there is
    // space.
    TPanel host(&form, {.Width = 0, .Height = 0});
    TPanel side(&host, {.Width = 420, .Align = TAlign::alRight});
    host.SetBounds(0, 0, 600, 300);
    EXPECT_EQ(side.Width(), 420);
    host.SetBounds(0, 0, 10, 300);
    RECT suggested{0, 0, 1050, 600};
    SendMessageW(form.Handle(), WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    host.SetBounds(0, 0, 900, 300);
    // The width requested at 96 DPI is scaled on the DPI change: 420 × 1.5 = 630, applied once the
    // host is 900 wide.
    EXPECT_EQ(side.Width(), 630);
}

TEST(Window, CentersInWorkAreaOnAnotherFormAndOnMonitors) {
    TForm a({.ShortName = L"CenterA", .Caption = L"A", .Width = 400, .Height = 300});
    TForm b({.ShortName = L"CenterB", .Caption = L"B", .Width = 200, .Height = 100});
    SetWindowPos(a.Handle(), nullptr, 100, 120, 400, 300, SWP_NOZORDER);
    b.CenterTo(&a);
    // Centred on a: left 100 + (400 − 200)/2 = 200 and top 120 + (300 − 100)/2 = 220, so the
    // bounds are {200, 220, 400, 320}.
    EXPECT_EQ(b.BoundsRect(), (TRectI{200, 220, 400, 320}));

    RECT wa;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0);
    // Overflowing from its corner, the form first shrinks to what fits, then centres in the work area.
    SetWindowPos(b.Handle(), nullptr, wa.right - 150, wa.top, 400, 100, SWP_NOZORDER);
    b.CenterTo(nullptr);
    EXPECT_EQ(b.Width(), 150);
    EXPECT_EQ(b.Left(), wa.left + (wa.right - wa.left - 150) / 2);

    // An index with no monitor falls back to the work area, so the position is unchanged.
    b.CenterToMonitor(99); // out of range: the work area
    EXPECT_EQ(b.Left(), wa.left + (wa.right - wa.left - 150) / 2);
    b.CenterToMonitor(0);
    EXPECT_EQ(b.Left(), (GetSystemMetrics(SM_CXSCREEN) - 150) / 2);
    // The desktop is the virtual screen spanning all monitors, so its top and height are used.
    b.CenterToDesktop();
    EXPECT_EQ(b.Top(),
              GetSystemMetrics(SM_YVIRTUALSCREEN) + (GetSystemMetrics(SM_CYVIRTUALSCREEN) - 100) / 2);
}

namespace {

// The form's visible hint window showing ATip, if any.
bool HintShows(HWND AForm, const std::wstring& ATip) {
    struct TFind {
        HWND Form;
        std::wstring Tip;
        bool Found = false;
    } find{AForm, ATip};
    // Walks this thread's top-level windows, looking for a visible tooltip whose current tool text
    // equals ATip.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND AWnd, LPARAM AFind) -> BOOL {
            auto& f = *reinterpret_cast<TFind*>(AFind);
            wchar_t cls[64] = {};
            GetClassNameW(AWnd, cls, 64);
            if (lstrcmpiW(cls, TOOLTIPS_CLASSW) != 0 || !IsWindowVisible(AWnd)) return TRUE;
            wchar_t text[128] = {};
            TTTOOLINFOW ti{sizeof ti};
            ti.lpszText = text;
            // TTM_GETCURRENTTOOLW returns nonzero only when a tool is current; it copies that
            // tool's text into the 128-character buffer.
            if (SendMessageW(AWnd, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&ti)) && f.Tip == text)
                f.Found = true;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&find));
    return find.Found;
}

} // namespace

TEST(Window, HintsShowOverToolkitAndSystemControlsWithoutSubclassingThem) {
    TForm form({.ShortName = L"HintTest", .Caption = L"Hints", .Width = 400, .Height = 200});
    TPanel panel(&form, {.X = 10, .Y = 10, .Width = 150, .Height = 60, .Name = L"pHint"});
    TLabel label(&form,
                 {.Caption = L"label", .X = 200, .Y = 10, .Width = 150, .Height = 60, .Name = L"lHint"});
    panel.SetHint(L"The panel's hint");
    label.SetHint(L"The label's hint");
    form.Show();
    PumpUntilIdle();
    for (TWinControl* c : std::initializer_list<TWinControl*>{&panel, &label}) {
        // The hint window relies on the control's relayed messages, not on a subclass of its own.
        EXPECT_EQ(GetPropW(c->Handle(), L"CC32SubclassInfo") == nullptr, c == &panel) << c->Name();
        RECT r{};
        GetWindowRect(c->Handle(), &r);
        // The cursor is placed over the control's centre as well, since the messages sent below do
        // not move it.
        SetCursorPos((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        // Three moves at slightly different points; a single move may not start the tooltip's
        // timer.
        for (int i = 0; i < 3; ++i)
            SendMessageW(c->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(20 + i, 20));
        // Allows three seconds for the tooltip's show delay.
        EXPECT_TRUE(PumpUntil([&] { return HintShows(form.Handle(), c->Hint()); }, 3000)) << c->Name();
    }
}
