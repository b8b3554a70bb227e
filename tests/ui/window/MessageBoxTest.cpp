/*
 * Checks the message box helpers. Each kind maps to a default title and MB_ flags, and a box is
 * owned by the active window, falling back to the application window. AnswerBox returns a thread
 * that is joined once the box call returns. It fills a TSeenBox with whether a box of that title
 * appeared, its owner and its text, and answers it with the given button.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
#include "tests/ui/UiTestUtil.h"
#include "ui/window/Form.h"
#include "ui/window/MessageBoxes.h"

using namespace vantora;
using namespace vantora::test;

TEST(MessageBoxes, KindsHaveTheirDefaultTitlesAndIcons) {
    struct Case {
        TMessageKind Kind;
        const wchar_t* Title;
        UINT Flags;
    };
    // One row per kind: the expected title and the exact button and icon flags.
    const Case cases[] = {
        {TMessageKind::mkConfirmation, L"Confirmation", MB_YESNO | MB_ICONQUESTION},
        {TMessageKind::mkWarning, L"Warning", MB_OK | MB_ICONWARNING},
        {TMessageKind::mkError, L"Error", MB_OK | MB_ICONERROR},
        {TMessageKind::mkInformation, L"Information", MB_OK | MB_ICONINFORMATION},
    };
    for (const auto& c : cases) {
        EXPECT_STREQ(MessageBoxStyle(c.Kind).DefaultTitle, c.Title);
        EXPECT_EQ(MessageBoxStyle(c.Kind).Flags, c.Flags);
    }
}

TEST(MessageBoxes, OwnedByTheActiveWindowElseTheApplicationWindow) {
    TForm form({.ShortName = L"BoxOwner", .Caption = L"Owner"});
    form.Show();
    // Makes the form the active window, so the next box must take it as owner.
    SetActiveWindow(form.Handle());
    TSeenBox seen;
    auto answer = AnswerBox(L"Confirmation", IDYES, seen);
    // IDYES from the answering thread makes ConfirmBox return true; IDNO below makes it false.
    EXPECT_TRUE(ConfirmBox(L"Do you really want to Restart?"));
    answer.join();
    ASSERT_TRUE(seen.Found);
    EXPECT_EQ(seen.Owner, form.Handle());
    EXPECT_EQ(seen.Text, L"Do you really want to Restart?");

    TSeenBox no;
    answer = AnswerBox(L"Confirmation", IDNO, no);
    EXPECT_FALSE(ConfirmBox(L"Again?"));
    answer.join();
    EXPECT_TRUE(no.Found);

    form.Hide();
    // With the form hidden and nothing active, the owner falls back to the application's window.
    SetActiveWindow(nullptr);
    TSeenBox warn;
    answer = AnswerBox(L"Sleep", IDOK, warn);
    WarningBox(L"Sleep not supported on this system.", L"Sleep");
    answer.join();
    ASSERT_TRUE(warn.Found);
    EXPECT_EQ(warn.Owner, TApplication::Instance().Handle()) << "no active window and no main window";
}
