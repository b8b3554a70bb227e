/*
 * Saves and restores one layout registration: a component's listed properties and, for windows,
 * their placement, in storage sections named after the chain of owners. Save clears the plain and
 * target sections and then writes either form keys ("Size", "Pos", "State", "Style") for forms and
 * TLMFrame frames, or separate control keys for other windows, followed by the properties. Restore
 * reads from the resolution section when the registration is not display independent and that
 * section exists, and otherwise from the plain section, in the same order. For windows that are
 * not forms or frames, the optional layout object is saved and restored right after the control
 * keys. The free functions at the end build registrations and add them to a manager.
 */
#include "ui/layout/LayoutManagerControl.h"
#include <algorithm>
#include "core/text/CaseFold.h"
#include "core/settings/SettingsText.h"
#include "ui/window/Application.h"
#include "ui/window/Form.h"
#include "ui/layout/LMForm.h"
#include "ui/layout/LMFrame.h"
#include "ui/window/Screen.h"

namespace vantora {

namespace {

// Gives "a,b", so (800, 600) becomes "800,600"; RestoreForm parses it back with ParseSettingsPair.
std::wstring FormatPair(int a, int b) {
    return std::to_wstring(a) + L"," + std::to_wstring(b);
}

// std::unique only drops adjacent equal items, so sorting with the same case-insensitive order
// first is what removes every duplicate: {"b", "A", "a"} keeps one of "A"/"a", then "b".
std::vector<std::wstring> SortedUnique(std::vector<std::wstring> AProps) {
    std::sort(AProps.begin(), AProps.end(), TLessNoCase{});
    AProps.erase(
        std::unique(AProps.begin(), AProps.end(),
                    [](const std::wstring& a, const std::wstring& b) { return SameTextNoCase(a, b); }),
        AProps.end());
    return AProps;
}

} // namespace

// ---- layouts

std::wstring TLayoutManagerControlLayout::LayoutSection(bool AResolution) const {
    // With AResolution this uses TargetSection, not ResolutionSection, so a display-independent
    // registration keeps its layout under "<plain>\Layout" as well.
    return (AResolution ? FControl->TargetSection() : FControl->PlainSection()) + L"\\Layout";
}

void TLayoutManagerControlLayout::DeleteData() {
    // Does nothing before SetControl has attached a registration or when the registration has no
    // storage.
    auto storage = FControl ? FControl->Storage() : nullptr;
    if (!storage) return;
    storage->Open(false);
    // Closes the storage when the scope ends, including when a delete throws.
    TStorageCloser close(*storage);
    // Both the plain and the target layout sections go, with the true flag, unlike the false Save
    // passes when it only clears a section before rewriting it.
    storage->DeleteSection(LayoutSection(false), true);
    storage->DeleteSection(LayoutSection(true), true);
}

// ---- registration

TLayoutManagerControl::TLayoutManagerControl(IPersistent& AComponent, const std::vector<std::wstring>& AProps,
                                             TLayoutManagerControlOptions AOptions,
                                             std::unique_ptr<ILayoutManagerControlLayout> ALayout)
    : FComponent(AComponent), FControl(dynamic_cast<TWinControl*>(&AComponent)), FProps(SortedUnique(AProps)),
      FOptions(FControl ? AOptions : 0), FLayout(std::move(ALayout)) {
    // FOptions has already been forced to 0 for components that are not TWinControl, so such a
    // registration only ever saves properties. A layout object that rejects the component throws
    // here, and the unique_ptr member then destroys it.
    if (FLayout) FLayout->SetControl(this);
}

TLayoutManagerControl::~TLayoutManagerControl() = default;

void TLayoutManagerControl::SetOptions(TLayoutManagerControlOptions AOptions) {
    // Ignored for non-window components and while the window handle does not exist yet.
    if (FControl && FControl->Handle()) FOptions = AOptions;
}

IPersistent* TLayoutManagerControl::Owner() const {
    if (IPersistent* o = FComponent.PersistentOwner()) return o;
    auto* lm = dynamic_cast<TWindowLayoutManager*>(LayoutManager());
    IPersistent* o = lm ? lm->Owner() : nullptr;
    // A form registered in its own manager would get its own class name twice, so an owner equal
    // to the component counts as none, and Section then starts from the component's class name.
    return o == &FComponent ? nullptr : o;
}

std::wstring TLayoutManagerControl::ResolutionKey() const {
    TWinControl* w = FControl;
    // A component that is not a window borrows the handle of a window owner; with neither,
    // vantora::ResolutionKey receives nullptr.
    if (!w)
        if (auto* o = dynamic_cast<TWinControl*>(Owner())) w = o;
    return vantora::ResolutionKey(w ? w->Handle() : nullptr);
}

std::wstring TLayoutManagerControl::Section(bool AResolution) const {
    // Owners from the component outwards, up to and including the first form.
    std::vector<IPersistent*> owners;
    for (IPersistent* o = Owner(); o; o = o->PersistentOwner()) {
        owners.push_back(o);
        // Stopping at the first form keeps owners above it out of the name.
        if (dynamic_cast<TForm*>(o)) break;
    }
    // The resolution key follows only the outermost class name.
    const std::wstring key = AResolution ? L"#" + ResolutionKey() : std::wstring();
    if (owners.empty()) return FComponent.PersistentClassName() + key;
    std::wstring s = owners.back()->PersistentClassName() + key;
    // rbegin() + 1 skips the outermost owner, which is already written; owners is non-empty here.
    for (auto it = owners.rbegin() + 1; it != owners.rend(); ++it)
        s += L"\\" + (*it)->PersistentClassName();
    return s + L"\\" + FComponent.PersistentName();
}

std::wstring TLayoutManagerControl::PlainSection() const {
    return Section(false);
}
std::wstring TLayoutManagerControl::ResolutionSection() const {
    return Section(true);
}

std::wstring TLayoutManagerControl::TargetSection() const {
    // The loDisplayIndependent bit alone decides between the plain and the resolution section.
    return (FOptions & loDisplayIndependent) ? PlainSection() : ResolutionSection();
}

bool TLayoutManagerControl::KeepsFormPlacement() const {
    // Only TLMFrame frames count; other frames store the per-control keys.
    return dynamic_cast<TForm*>(FControl) || dynamic_cast<TLMFrame*>(FControl);
}

void TLayoutManagerControl::Save() {
    auto storage = Storage();
    if (!storage) return;
    storage->Open(false);
    TStorageCloser close(*storage);
    const std::wstring plain = PlainSection();
    const std::wstring target = TargetSection();
    // The sections are cleared without the recursive flag, so keys for options or properties no
    // longer chosen do not linger. The target is skipped when it equals plain, so nothing is
    // deleted twice.
    storage->DeleteSection(plain, false);
    if (target != plain) storage->DeleteSection(target, false);
    if (KeepsFormPlacement())
        SaveForm(*storage, target);
    else if (FControl)
        SaveControl(*storage, target);
    // Properties go to the same target section as the placement.
    SaveProperties(*storage, target);
}

void TLayoutManagerControl::Restore() {
    auto storage = Storage();
    if (!storage) return;
    const std::wstring plain = PlainSection();
    std::wstring source = plain;
    // A display-independent registration always reads plain. Otherwise the plain section is the
    // fallback, for example on the first start with a screen configuration that has no section
    // yet.
    if (!(FOptions & loDisplayIndependent)) {
        const std::wstring res = ResolutionSection();
        if (storage->SectionExists(res)) // closes the storage again
            source = res;
    }
    // SectionExists is called before Open because it closes the storage; opening first would leave
    // the reads below on a closed storage.
    storage->Open(true);
    TStorageCloser close(*storage);
    if (KeepsFormPlacement())
        RestoreForm(*storage, source);
    else if (FControl)
        RestoreControl(*storage, source);
    RestoreProperties(*storage, source);
}

void TLayoutManagerControl::DeleteData() {
    auto storage = Storage();
    if (!storage) return;
    storage->Open(false);
    TStorageCloser close(*storage);
    // Only the plain name is passed, with the recursive flag.
    storage->DeleteSection(PlainSection(), true);
}

void TLayoutManagerControl::SaveForm(ILayoutManagerStorage& AStorage, const std::wstring& ATarget) {
    auto* form = dynamic_cast<TForm*>(FControl);
    const TWindowState state = form ? form->WindowState() : TWindowState::wsNormal;
    const TRectI b = FControl->BoundsRect();
    // Size and Pos are written only in the normal state, so the bounds of a maximized window never
    // replace its normal ones. Align is written in every state.
    if ((FOptions & loSize) && state == TWindowState::wsNormal)
        AStorage.WriteString(ATarget, L"Size", FormatPair(b.Width(), b.Height()));
    if (FOptions & loPosition) {
        if (state == TWindowState::wsNormal) AStorage.WriteString(ATarget, L"Pos", FormatPair(b.Left, b.Top));
        AStorage.WriteInteger(ATarget, L"Align", static_cast<int>(FControl->Align()));
    }
    // A minimized state is never written. Because Save cleared the section, "State" is then
    // absent, and Restore keeps the current state.
    if (form && (FOptions & loState) && state != TWindowState::wsMinimized)
        AStorage.WriteInteger(ATarget, L"State", static_cast<int>(state));
    // Stay on top is stored as 3 and anything else as 0; RestoreForm treats only 3 as stay on top.
    if (form && (FOptions & loStyle)) AStorage.WriteInteger(ATarget, L"Style", form->StayOnTop() ? 3 : 0);
    if (auto* lm = dynamic_cast<TLMForm*>(form)) {
        // These keys go to the plain section, so they are shared by all screen configurations;
        // RestoreForm reads "LayoutReadOnly" from plain as well.
        const std::wstring plain = PlainSection();
        AStorage.WriteBoolean(plain, L"LayoutReadOnly", lm->LayoutReadOnly());
        AStorage.WriteInteger(plain, L"Monitor", MonitorIndexOf(form->Handle()));
        AStorage.WriteString(plain, L"Resolution", ResolutionKey());
    }
}

void TLayoutManagerControl::RestoreForm(ILayoutManagerStorage& AStorage, const std::wstring& ASource) {
    auto* form = dynamic_cast<TForm*>(FControl);
    TRectI b = FControl->BoundsRect();
    bool placed = false;
    if (FOptions & loPosition) {
        // Align is set before the bounds, and stored values outside alNone..alClient are ignored.
        const auto align = AStorage.ReadInteger(ASource, L"Align", static_cast<int>(FControl->Align()));
        if (align >= static_cast<int>(TAlign::alNone) && align <= static_cast<int>(TAlign::alClient) &&
            static_cast<TAlign>(align) != FControl->Align())
            FControl->SetAlign(static_cast<TAlign>(align));
        if (AStorage.ValueExists(ASource, L"Pos")) {
            auto [x, y] = ParseSettingsPair(AStorage.ReadString(ASource, L"Pos", L""), b.Left, b.Top);
            // Pos keeps the current size: "100,50" with a current 800x600 gives (100, 50, 900,
            // 650).
            b = {x, y, x + b.Width(), y + b.Height()};
            placed = true;
        }
    }
    if ((FOptions & loSize) && AStorage.ValueExists(ASource, L"Size")) {
        auto [w, h] = ParseSettingsPair(AStorage.ReadString(ASource, L"Size", L""), b.Width(), b.Height());
        // Size is applied from the possibly moved Left/Top, and negative sizes clamp to 0:
        // "-5,300" gives width 0, height 300.
        b.Right = b.Left + std::max(w, 0);
        b.Bottom = b.Top + std::max(h, 0);
        placed = true;
    }
    if (placed) {
        if (form && form->Handle() && (IsZoomed(form->Handle()) || IsIconic(form->Handle()))) {
            // A maximized window keeps its state; the placement is the one it returns to.
            WINDOWPLACEMENT wp{sizeof wp};
            GetWindowPlacement(form->Handle(), &wp);
            wp.rcNormalPosition = {b.Left, b.Top, b.Right, b.Bottom};
            SetWindowPlacement(form->Handle(), &wp);
        } else {
            FControl->SetBounds(b.Left, b.Top, b.Width(), b.Height());
        }
    }
    if (form && (FOptions & loState) && AStorage.ValueExists(ASource, L"State")) {
        const auto st = AStorage.ReadInteger(ASource, L"State", 0);
        // Stored values outside 0..2 are ignored.
        if (st >= 0 && st <= 2) form->SetWindowState(static_cast<TWindowState>(st));
    }
    if (form && (FOptions & loStyle) && AStorage.ValueExists(ASource, L"Style") &&
        TApplication::Instance().MainForm() != form)
        form->SetStayOnTop(AStorage.ReadInteger(ASource, L"Style", 0) == 3);
    if (auto* lm = dynamic_cast<TLMForm*>(form))
        lm->SetLayoutReadOnly(AStorage.ReadBoolean(PlainSection(), L"LayoutReadOnly", lm->LayoutReadOnly()));
}

void TLayoutManagerControl::SaveControl(ILayoutManagerStorage& AStorage, const std::wstring& ATarget) {
    if (FOptions & loSize) {
        AStorage.WriteInteger(ATarget, L"Width", FControl->Width());
        AStorage.WriteInteger(ATarget, L"Height", FControl->Height());
    }
    if (FOptions & loPosition) {
        AStorage.WriteInteger(ATarget, L"Left", FControl->Left());
        AStorage.WriteInteger(ATarget, L"Top", FControl->Top());
    }
    if (FOptions & loState) {
        AStorage.WriteBoolean(ATarget, L"Visible", FControl->Visible());
        AStorage.WriteBoolean(ATarget, L"Enabled", FControl->Enabled());
    }
    // The layout object opens the storage by itself and writes its own "\Layout" subsections.
    if (FLayout) FLayout->Save();
}

void TLayoutManagerControl::RestoreControl(ILayoutManagerStorage& AStorage, const std::wstring& ASource) {
    TWinControl& c = *FControl;
    if (FOptions & loSize) {
        const auto w = AStorage.ReadInteger(ASource, L"Width", c.Width());
        const auto h = AStorage.ReadInteger(ASource, L"Height", c.Height());
        // Width and height are cast from the stored 64-bit integers to int.
        c.SetBounds(c.Left(), c.Top(), static_cast<int>(w), static_cast<int>(h));
    }
    if (FOptions & loPosition) {
        const auto align = AStorage.ReadInteger(ASource, L"Align", static_cast<int>(c.Align()));
        if (align >= static_cast<int>(TAlign::alNone) && align <= static_cast<int>(TAlign::alClient) &&
            static_cast<TAlign>(align) != c.Align())
            c.SetAlign(static_cast<TAlign>(align));
        const auto l = AStorage.ReadInteger(ASource, L"Left", c.Left());
        const auto t = AStorage.ReadInteger(ASource, L"Top", c.Top());
        c.SetBounds(static_cast<int>(l), static_cast<int>(t), c.Width(), c.Height());
    }
    if (FOptions & loState) {
        c.SetVisible(AStorage.ReadBoolean(ASource, L"Visible", c.Visible()));
        c.SetEnabled(AStorage.ReadBoolean(ASource, L"Enabled", c.Enabled()));
    }
    // Runs after visibility, so a list hidden by the restore still gets its columns.
    if (FLayout) FLayout->Restore();
}

void TLayoutManagerControl::SaveProperties(ILayoutManagerStorage& AStorage, const std::wstring& ATarget) {
    if (FProps.empty()) return;
    TPropertyList list;
    // Properties are declared fresh on each call. Names in FProps that are not declared are
    // skipped, and Find matches them case-insensitively.
    FComponent.DeclareProperties(list);
    for (const auto& name : FProps) {
        const TPropertyAccess* p = list.Find(name);
        if (!p) continue;
        switch (p->Kind) {
        case TPropKind::pkInteger:
            // The key is the declared spelling (p->Name), not the spelling in FProps.
            AStorage.WriteInteger(ATarget, p->Name, p->GetInteger());
            break;
        case TPropKind::pkString:
            AStorage.WriteString(ATarget, p->Name, p->GetString());
            break;
        case TPropKind::pkFloat:
            AStorage.WriteFloat(ATarget, p->Name, p->GetFloat());
            break;
        case TPropKind::pkStrings: {
            // The list's own section is rewritten whole, so that an emptied list stays empty.
            const std::wstring sub = ATarget + L"\\" + p->Name;
            AStorage.DeleteSection(sub, false);
            const auto items = p->GetStrings();
            if (items.empty()) break;
            AStorage.WriteInteger(sub, L"Count", static_cast<std::int64_t>(items.size()));
            for (size_t i = 0; i < items.size(); ++i)
                AStorage.WriteString(sub, std::to_wstring(i), items[i]);
            break;
        }
        case TPropKind::pkComponent: {
            IPersistent* ref = p->GetComponent();
            if (!ref) {
                // A null reference removes the key, so a restore leaves the property as it is.
                AStorage.DeleteValue(ATarget, p->Name);
                break;
            }
            std::wstring text = ref->PersistentName();
            IPersistent* refOwner = ref->PersistentOwner();
            // A reference owned elsewhere is qualified by its owner's name, for example
            // "frmMain.actRefresh"; FindReferenced splits it at the first dot.
            if (refOwner && refOwner != Owner()) text = refOwner->PersistentName() + L"." + text;
            AStorage.WriteString(ATarget, p->Name, text);
            break;
        }
        }
    }
}

IPersistent* TLayoutManagerControl::FindReferenced(const std::wstring& AName) const {
    // Only the first dot splits, so everything after it is looked up inside the named form.
    const size_t dot = AName.find(L'.');
    if (dot != std::wstring::npos) {
        TForm* form = TForm::FindFormByName(std::wstring_view(AName).substr(0, dot));
        return form ? form->FindPersistent(std::wstring_view(AName).substr(dot + 1)) : nullptr;
    }
    IPersistent* owner = FComponent.PersistentOwner();
    if (!owner)
        if (auto* lm = dynamic_cast<TWindowLayoutManager*>(LayoutManager())) owner = lm->Owner();
    // Unqualified names are searched in the component's owner, then the manager's owner, then the
    // main form.
    if (!owner) owner = TApplication::Instance().MainForm();
    return owner ? owner->FindPersistent(AName) : nullptr;
}

void TLayoutManagerControl::RestoreProperties(ILayoutManagerStorage& AStorage, const std::wstring& ASource) {
    if (FProps.empty()) return;
    TPropertyList list;
    FComponent.DeclareProperties(list);
    for (const auto& name : FProps) {
        const TPropertyAccess* p = list.Find(name);
        if (!p) continue;
        switch (p->Kind) {
        case TPropKind::pkInteger: {
            // The current value is the default, so a missing key means no change. The setter runs
            // only when the value differs, so unchanged properties see no set calls.
            const auto current = p->GetInteger();
            const auto v = AStorage.ReadInteger(ASource, p->Name, current);
            if (v != current) p->SetInteger(v);
            break;
        }
        case TPropKind::pkString: {
            const auto current = p->GetString();
            const auto v = AStorage.ReadString(ASource, p->Name, current);
            if (v != current) p->SetString(v);
            break;
        }
        case TPropKind::pkFloat: {
            const auto current = p->GetFloat();
            const auto v = AStorage.ReadFloat(ASource, p->Name, current);
            if (v != current) p->SetFloat(v);
            break;
        }
        case TPropKind::pkStrings: {
            // A stored list replaces the current items (appending would repeat them on every restore).
            const std::wstring sub = ASource + L"\\" + p->Name;
            if (!AStorage.ValueExists(sub, L"Count")) break;
            // A negative Count clamps to 0 and empties the list. Count=3 reads keys "0".."2", and
            // any missing item becomes "".
            const auto count = std::max<std::int64_t>(AStorage.ReadInteger(sub, L"Count", 0), 0);
            std::vector<std::wstring> items;
            for (std::int64_t i = 0; i < count; ++i)
                items.push_back(AStorage.ReadString(sub, std::to_wstring(i), L""));
            p->SetStrings(items);
            break;
        }
        case TPropKind::pkComponent: {
            if (!AStorage.ValueExists(ASource, p->Name)) break;
            if (IPersistent* ref = FindReferenced(AStorage.ReadString(ASource, p->Name, L"")))
                p->SetComponent(ref); // refused when of another class
            break;
        }
        }
    }
}

// ---- registering

int AddLayoutComponent(TLayoutManager& AManager, IPersistent& AComponent,
                       const std::vector<std::wstring>& AProps) {
    // No options and no layout object.
    return AManager.Add(std::make_unique<TLayoutManagerControl>(AComponent, AProps));
}

int AddLayoutControl(TLayoutManager& AManager, TWinControl& AControl, const std::vector<std::wstring>& AProps,
                     TLayoutManagerControlOptions AOptions,
                     std::unique_ptr<ILayoutManagerControlLayout> ALayout) {
    // Refused before any registration is built; ALayout is then destroyed with the parameter.
    if (!AControl.Handle()) return -1;
    auto reg = std::make_unique<TLayoutManagerControl>(AControl, AProps, AOptions, std::move(ALayout));
    // The pointer is kept before ownership moves into the manager and is only used when Add
    // accepted it (index >= 0).
    TLayoutManagerControl* raw = reg.get();
    const int index = AManager.Add(std::move(reg));
    // With a read-only manager nothing is stored, not even the first default.
    if (index >= 0 && raw->Layout() && !AManager.ReadOnly()) raw->Layout()->SaveDefault(false);
    return index;
}

TLayoutManagerControl* FindLayoutRegistration(const TLayoutManager& AManager, const IPersistent& AComponent) {
    // The address of the IPersistent is the lookup key, so the same object registered through
    // another reference is found too.
    const int i = AManager.FindComponent(TLayoutManagerControl::Key(AComponent));
    return i < 0 ? nullptr
                 : dynamic_cast<TLayoutManagerControl*>(&AManager.LayoutControls(static_cast<size_t>(i)));
}

} // namespace vantora
