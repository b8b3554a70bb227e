#pragma once
// One layout registration: a window, control or other component with the names of the properties it keeps,
// the options of what a window keeps of its placement, and an optional layout object (a list's columns).
// Sections in the settings file are named after the component's owners and, unless the registration is
// display independent, after the screen configuration ("Twnd_kq_PM#1920x1080x96\ProcTree").
#include <memory>
#include <string>
#include <vector>
#include "core/settings/LayoutManager.h"
#include "ui/layout/Persistent.h"

namespace vantora {

class TWinControl;
class TLayoutManagerControl;

// Stored as these bits.
enum TLayoutManagerControlOption : unsigned {
    loPosition = 1,
    loSize = 2,
    loState = 4,
    loStyle = 8,
    loDisplayIndependent = 16,
};
using TLayoutManagerControlOptions = unsigned;

// What a registration keeps beyond its properties; the list layout is one.
class ILayoutManagerControlLayout {
public:
    virtual ~ILayoutManagerControlLayout() = default;
    virtual TLayoutManagerControl* Control() const = 0;
    // Throws ELayoutManager when the registration's component is of the wrong kind.
    virtual void SetControl(TLayoutManagerControl* AControl) = 0;
    virtual void SaveDefault(bool AForce) = 0;
    virtual void Save() = 0;
    virtual void RestoreDefault() = 0;
    virtual void Restore() = 0;
    virtual void DeleteData() = 0;
};

class TLayoutManagerControlLayout : public ILayoutManagerControlLayout {
public:
    TLayoutManagerControl* Control() const override { return FControl; }
    void SetControl(TLayoutManagerControl* AControl) override { FControl = AControl; }
    // Erases the layout's sections of the plain and the current configuration.
    void DeleteData() override;

protected:
    // "<section>\Layout" of the registration's plain or target section.
    std::wstring LayoutSection(bool AResolution) const;
    TLayoutManagerControl* FControl = nullptr;
};

class TLayoutManagerControl final : public TLayoutManagerRegistration {
public:
    // AProps: the property names to keep (sorted, duplicates ignored). Options stay empty for components that
    // are not windows.
    TLayoutManagerControl(IPersistent& AComponent, const std::vector<std::wstring>& AProps,
                          TLayoutManagerControlOptions AOptions = 0,
                          std::unique_ptr<ILayoutManagerControlLayout> ALayout = nullptr);
    ~TLayoutManagerControl() override;

    // The identity under which the manager finds the registration: the IPersistent address.
    static const void* Key(const IPersistent& AComponent) noexcept { return &AComponent; }
    const void* Component() const override { return &FComponent; }
    IPersistent& Persistent() const noexcept { return FComponent; }
    // The component as a window, or nullptr.
    TWinControl* Control() const noexcept { return FControl; }

    const std::vector<std::wstring>& Properties() const noexcept { return FProps; }
    TLayoutManagerControlOptions Options() const noexcept { return FOptions; }
    // Only while the control's window exists.
    void SetOptions(TLayoutManagerControlOptions AOptions);
    ILayoutManagerControlLayout* Layout() const noexcept { return FLayout.get(); }

    void Save() override;
    void Restore() override;
    // Erases every section whose name begins with the plain section.
    void DeleteData() override;

    // "Twnd_kq_PM", "Twnd_kq_PM\ProcTree", "Twnd_kq_PM\TfrmX\Ctrl".
    std::wstring PlainSection() const;
    // The same with "#" + the resolution key after the form's class name.
    std::wstring ResolutionSection() const;
    // Where the placement is written: the resolution section, or the plain one when display independent.
    std::wstring TargetSection() const;
    // "%dx%dx%d": the virtual desktop's width and height and the DPI of the monitor holding the window.
    std::wstring ResolutionKey() const;

private:
    std::wstring Section(bool AResolution) const;
    // Forms and frames keep "Size", "Pos", "State" and "Style"; other windows "Width", "Left" and the like.
    bool KeepsFormPlacement() const;
    void SaveForm(ILayoutManagerStorage& AStorage, const std::wstring& ATarget);
    void RestoreForm(ILayoutManagerStorage& AStorage, const std::wstring& ASource);
    void SaveControl(ILayoutManagerStorage& AStorage, const std::wstring& ATarget);
    void RestoreControl(ILayoutManagerStorage& AStorage, const std::wstring& ASource);
    void SaveProperties(ILayoutManagerStorage& AStorage, const std::wstring& ATarget);
    void RestoreProperties(ILayoutManagerStorage& AStorage, const std::wstring& ASource);
    IPersistent* FindReferenced(const std::wstring& AName) const;
    // The owner sections are named after: the component's own owner, else the manager's owner.
    IPersistent* Owner() const;

    IPersistent& FComponent;
    TWinControl* FControl;
    std::vector<std::wstring> FProps;
    TLayoutManagerControlOptions FOptions;
    std::unique_ptr<ILayoutManagerControlLayout> FLayout;
};

// The layout manager of a window: sections of components without an owner are named after the window, and
// component references are looked up in it.
class TWindowLayoutManager : public TLayoutManager {
public:
    explicit TWindowLayoutManager(IPersistent* AOwner) : FOwner(AOwner) {}
    IPersistent* Owner() const noexcept { return FOwner; }

private:
    IPersistent* FOwner;
};

// Registers any component with the properties to keep; -1 when it is registered already.
int AddLayoutComponent(TLayoutManager& AManager, IPersistent& AComponent,
                       const std::vector<std::wstring>& AProps);
// Registers a control whose window exists, with options and an optional layout object; unless the manager is
// read-only the layout's SaveDefault(false) runs at once, so the design-time layout becomes the stored
// default the first time. -1 without a window or when registered already.
int AddLayoutControl(TLayoutManager& AManager, TWinControl& AControl, const std::vector<std::wstring>& AProps,
                     TLayoutManagerControlOptions AOptions,
                     std::unique_ptr<ILayoutManagerControlLayout> ALayout = nullptr);
// The registration of a component, or nullptr.
TLayoutManagerControl* FindLayoutRegistration(const TLayoutManager& AManager, const IPersistent& AComponent);

} // namespace vantora
