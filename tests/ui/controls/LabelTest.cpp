// A label sets its text only when it changes, without reading the window's text back.
#include <gtest/gtest.h>
#include <memory>
#include "tests/ui/UiTestUtil.h"
#include "ui/controls/StdControls.h"
#include "ui/window/Form.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// Text messages sent to one window on this thread while it lives.
class TLabelTextMessages {
public:
    // The fields are static because the hook callback is a plain function with no object pointer,
    // so only one instance may be active at a time.
    explicit TLabelTextMessages(HWND AWnd) {
        Window = AWnd;
        Count = 0;
        // A WH_CALLWNDPROC hook on this thread sees each message sent to the thread's windows
        // before the window procedure gets it.
        FHook = SetWindowsHookExW(WH_CALLWNDPROC, Hook, nullptr, GetCurrentThreadId());
    }
    ~TLabelTextMessages() { UnhookWindowsHookEx(FHook); }
    static inline HWND Window = nullptr;
    static inline int Count = 0;

private:
    static LRESULT CALLBACK Hook(int ACode, WPARAM AWParam, LPARAM ALParam) {
        const auto* m = reinterpret_cast<const CWPSTRUCT*>(ALParam);
        if (ACode == HC_ACTION && m->hwnd == Window &&
            (m->message == WM_GETTEXT || m->message == WM_GETTEXTLENGTH || m->message == WM_SETTEXT))
            ++Count;
        // The first argument is not used by CallNextHookEx; the message goes on to any other hooks
        // and to the window.
        return CallNextHookEx(nullptr, ACode, AWParam, ALParam);
    }
    HHOOK FHook;
};

} // namespace

TEST(Label, SetsItsTextOnlyWhenItChangesAndNeverReadsItBack) {
    std::unique_ptr<TForm, TWindowDestroyer> form(
        new TForm({.ShortName = L"LabelTest", .Caption = L"Label", .Width = 300, .Height = 100}));
    TLabel label(form.get(), {.Caption = L"first", .Width = 200, .Height = 20, .Name = L"lText"});
    TLabelTextMessages messages(label.Handle());
    const struct {
        const wchar_t* Text;
        int Messages;
    } steps[] = {{L"first", 0}, {L"second", 1}, {L"second", 0}, {L"", 1}, {L"", 0}, {L"first", 1}};
    for (const auto& s : steps) {
        TLabelTextMessages::Count = 0;
        label.SetCaption(s.Text);
        // Only the messages caused by SetCaption are counted here; printing the pointer shows
        // which step failed.
        EXPECT_EQ(TLabelTextMessages::Count, s.Messages) << static_cast<const void*>(s.Text);
        TLabelTextMessages::Count = 0;
        EXPECT_EQ(label.Caption(), s.Text);
    }
}
