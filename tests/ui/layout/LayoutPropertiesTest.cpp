/*
 * Checks how the layout manager writes registered properties to the settings file and how it names
 * its sections. TPropsForm holds a card panel, a button and TTestComponent, a non-window component
 * whose four properties cover the float, string, string-list and component-reference kinds. Forms
 * are saved, destroyed and re-created over one file to read the values back. TFixedScreen pins the
 * display key to 1024x768x96, so every resolution section ends in that suffix. The second test
 * compares each registration's plain and per-resolution section names, then follows a frame
 * through its form's restore and save.
 */
#include <gtest/gtest.h>
#include <memory>
#include "platform/settings/SettingsStorage.h"
#include "tests/platform/SettingsTestFolder.h"
#include "ui/controls/Button.h"
#include "ui/controls/CardPanel.h"
#include "ui/layout/LMForm.h"
#include "ui/layout/LMFrame.h"
#include "ui/window/Screen.h"

using namespace vantora;
using namespace vantora::test;

namespace {

// A component that is not a window, with one property of each stored kind.
class TTestComponent : public IPersistent {
public:
    explicit TTestComponent(IPersistent* AOwner) : FOwner(AOwner) {}
    std::wstring PersistentName() const override { return L"Comp"; }
    std::wstring PersistentClassName() const override { return L"TTestComponent"; }
    IPersistent* PersistentOwner() const override { return FOwner; }
    // Each property pairs a getter lambda with a setter lambda over one field. The component
    // setter returns false when the object it is given is not a TCardPanel; the last loop of the
    // first test relies on this.
    void DeclareProperties(TPropertyList& AList) override {
        AList.Float(
            L"Ratio", [this] { return FRatio; }, [this](double v) { FRatio = v; });
        AList.String(
            L"Text", [this] { return FText; }, [this](const std::wstring& v) { FText = v; });
        AList.Strings(
            L"Items", [this] { return FItems; }, [this](const std::vector<std::wstring>& v) { FItems = v; });
        AList.Component(
            L"Pages", [this] { return FPages; },
            [this](IPersistent* p) {
                auto* cards = dynamic_cast<TCardPanel*>(p);
                if (!cards) return false;
                FPages = cards;
                return true;
            });
    }
    // Returned as the owner; the form is passed in here, so the component's section is nested as
    // "<form section>\Comp".
    IPersistent* FOwner;
    double FRatio = 0.5;
    std::wstring FText;
    std::vector<std::wstring> FItems;
    TCardPanel* FPages = nullptr;
};

class TPropsForm : public TLMForm {
public:
    TPropsForm(std::shared_ptr<ILayoutManagerStorage> AStorage, const std::wstring& AClass)
        : TLMForm({.ShortName = L"Props", .Caption = L"Props", .ClassName = AClass}),
          FPages(this, {.Align = TAlign::alClient, .Name = L"pc"}),
          FButton(this, {.Caption = L"x", .Name = L"bOK"}), FComp(this) {
        FPages.AddCard(L"a");
        FPages.AddCard(L"b");
        FPages.AddCard(L"c");
        // Registrations are made by the tests after construction, not here.
        LayoutManager().SetStorage(std::move(AStorage));
    }
    TCardPanel FPages;
    TButton FButton;
    TTestComponent FComp;
};

using TPropsPtr = std::unique_ptr<TPropsForm, TWindowDestroyer>;

struct TFixedScreen {
    TFixedScreen() {
        // Every window gets the same key whatever monitor it is on. The destructor passes an empty
        // source to undo this.
        SetDisplayKeySource([](HWND) { return TDisplayKey{1024, 768, 96}; });
    }
    ~TFixedScreen() { SetDisplayKeySource({}); }
};

} // namespace

TEST(LayoutProperties, EachKindIsKeptAndReferencesAreFoundByName) {
    TFixedScreen screen;
    TSettingsTestFolder folder;
    const std::wstring file = folder.File(L"QRN64.ini");
    auto storage = CreateSettingsStorage(file);
    // Created first and kept alive across the inner scopes, so the stored reference to its card
    // panel can be saved and then resolved on restore.
    TPropsPtr other(new TPropsForm(storage, L"Twnd_kq_Other"));
    {
        TPropsPtr form(new TPropsForm(storage, L"Twnd_kq_Props"));
        form->RegisterControl(form->FPages, {L"ActiveCard"});
        // "Items" is named twice. The checks below still expect one Count of 2 and two items after
        // the restore.
        form->RegisterComponent(form->FComp, {L"Ratio", L"Text", L"Items", L"Pages", L"Items"});
        form->FPages.SetActiveCard(2);
        form->FComp.FRatio = 0.25;
        // Characters outside ASCII, to check that text survives the round trip through the file.
        form->FComp.FText = L"Gr\u00FC\u00DFe";
        form->FComp.FItems = {L"svchost.exe", L"lsass.exe"};
        form->FComp.FPages = &other->FPages;
        form->LayoutManager().Save();
    }
    auto check = CreateSettingsStorage(file);
    // The section is made of the form class, the display key, then the component name.
    const std::wstring section = L"Twnd_kq_Props#1024x768x96\\Comp";
    EXPECT_EQ(check->ReadString(L"Twnd_kq_Props#1024x768x96\\pc", L"ActiveCard", L""), L"2");
    EXPECT_EQ(check->ReadString(section, L"Ratio", L""), L"0.25");
    // A reference to a component owned by another form is stored as "<form class>.<name>".
    EXPECT_EQ(check->ReadString(section, L"Pages", L""), L"Twnd_kq_Other.pc") << "owned by another form";
    // A string list gets its own subsection holding Count and one key per index from 0, so "1" is
    // the second item.
    EXPECT_EQ(check->ReadString(section + L"\\Items", L"Count", L""), L"2");
    EXPECT_EQ(check->ReadString(section + L"\\Items", L"1", L""), L"lsass.exe");

    // Registration has to come before Restore. This list omits the duplicate "Items".
    auto restoreInto = [&](TPropsForm& f) {
        f.RegisterControl(f.FPages, {L"ActiveCard"});
        f.RegisterComponent(f.FComp, {L"Ratio", L"Text", L"Items", L"Pages"});
        f.LayoutManager().Restore();
    };
    {
        TPropsPtr form(new TPropsForm(storage, L"Twnd_kq_Props"));
        restoreInto(*form);
        EXPECT_EQ(form->FPages.ActiveCard(), 2);
        EXPECT_EQ(form->FComp.FRatio, 0.25);
        EXPECT_EQ(form->FComp.FText, L"Gr\u00FC\u00DFe");
        EXPECT_EQ(form->FComp.FItems, (std::vector<std::wstring>{L"svchost.exe", L"lsass.exe"}));
        EXPECT_EQ(form->FComp.FPages, &other->FPages);
        // Restoring again replaces the items rather than appending them a second time.
        form->LayoutManager().Restore();
        EXPECT_EQ(form->FComp.FItems.size(), 2u);
        // A list emptied and saved stays empty; a reference to a component of its own form has no prefix.
        form->FComp.FItems.clear();
        // Points at the form's own card panel, which is stored below as the bare name "pc".
        form->FComp.FPages = &form->FPages;
        form->LayoutManager().Save();
    }
    EXPECT_EQ(CreateSettingsStorage(file)->ReadString(section, L"Pages", L""), L"pc");
    {
        TPropsPtr form(new TPropsForm(storage, L"Twnd_kq_Props"));
        restoreInto(*form);
        EXPECT_TRUE(form->FComp.FItems.empty());
        EXPECT_EQ(form->FComp.FPages, &form->FPages);
    }
    // A stored reference to a component of another class, or to none that exists, is not assigned.
    for (const wchar_t* name : {L"bOK", L"nothing", L"Twnd_kq_Gone.pc"}) {
        CreateSettingsStorage(file)->WriteString(section, L"Pages", name);
        TPropsPtr form(new TPropsForm(storage, L"Twnd_kq_Props"));
        restoreInto(*form);
        EXPECT_EQ(form->FComp.FPages, nullptr) << name;
    }
}

TEST(LayoutProperties, SectionsAreNamedAfterOwnersAndTheScreen) {
    TFixedScreen screen;
    TSettingsTestFolder folder;
    auto storage = CreateSettingsStorage(folder.File(L"QRN64.ini"));
    TPropsPtr form(new TPropsForm(storage, L"Twnd_kq_PM"));
    // The frame has its own layout manager. Its name "TfrmTokens", not its instance name
    // "frTokens", appears in the sections of the controls registered with that manager.
    TLMFrame frame(form.get(), L"TfrmTokens", {.Height = 50, .Align = TAlign::alTop, .Name = L"frTokens"});
    TCheckBox inFrame(&frame, {.Caption = L"x", .Name = L"cbGroups"});
    TActionList actions(form.get());
    TAction& action = actions.Add(L"Tree view");
    action.SetName(L"acTreeView");
    // The action has no owner but is registered with the form, so its section still sits under the
    // form.
    TAction loose(L"Loose");
    loose.SetName(L"acLoose");
    // The panel sits inside card 0 of the card panel, yet its section lies directly under the
    // form's section; the chain of parents does not appear in the name.
    TPanel nested(&form->FPages.Card(0), {.Name = L"pnlDeep"});

    form->SetLayoutControl(true);
    form->RegisterControl(nested, {L"Height"});
    form->RegisterComponent(action, {L"Checked"});
    form->RegisterComponent(loose, {L"Checked"});
    // Registered with no properties, only position and display independence.
    form->RegisterControl(frame, {}, loPosition | loDisplayIndependent);
    frame.RegisterControl(inFrame, {L"Checked"});
    struct Case {
        TLayoutManager* Manager;
        IPersistent* Component;
        const wchar_t* Plain;
        const wchar_t* Resolution;
    };
    const Case cases[] = {
        {&form->LayoutManager(), form.get(), L"Twnd_kq_PM", L"Twnd_kq_PM#1024x768x96"},
        {&form->LayoutManager(), &nested, L"Twnd_kq_PM\\pnlDeep", L"Twnd_kq_PM#1024x768x96\\pnlDeep"},
        {&form->LayoutManager(), &action, L"Twnd_kq_PM\\acTreeView", L"Twnd_kq_PM#1024x768x96\\acTreeView"},
        {&form->LayoutManager(), &loose, L"Twnd_kq_PM\\acLoose", L"Twnd_kq_PM#1024x768x96\\acLoose"},
        {&form->LayoutManager(), &frame, L"Twnd_kq_PM\\frTokens", L"Twnd_kq_PM#1024x768x96\\frTokens"},
        {&frame.LayoutManager(), &inFrame, L"Twnd_kq_PM\\TfrmTokens\\cbGroups",
         L"Twnd_kq_PM#1024x768x96\\TfrmTokens\\cbGroups"},
    };
    for (const auto& c : cases) {
        TLayoutManagerControl* reg = FindLayoutRegistration(*c.Manager, *c.Component);
        ASSERT_NE(reg, nullptr) << c.Plain;
        EXPECT_EQ(reg->PlainSection(), c.Plain);
        EXPECT_EQ(reg->ResolutionSection(), c.Resolution);
    }
    // Because of loDisplayIndependent, the frame's target is the plain section without the display
    // key.
    EXPECT_EQ(FindLayoutRegistration(form->LayoutManager(), frame)->TargetSection(), L"Twnd_kq_PM\\frTokens");

    // The frame follows its form: restored when it is shown, saved when it closes.
    inFrame.SetChecked(true);
    // Enabling layout control on the frame lets it be restored with its form when the form is
    // shown and saved when the form is destroyed.
    frame.SetLayoutControl(true);
    form->Show();
    EXPECT_TRUE(frame.Restored());
    inFrame.SetChecked(true);
    form->Destroy();
    // The frame's control is saved into the resolution section under the frame name, as the case
    // table expects.
    EXPECT_EQ(storage->ReadString(L"Twnd_kq_PM#1024x768x96\\TfrmTokens\\cbGroups", L"Checked", L""), L"1");
}
