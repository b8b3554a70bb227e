#pragma once
// The base of every window that keeps its layout: it owns a layout manager, restores the layout each time it
// is shown, saves it when it is destroyed (once it was restored) and at the end of every move or resize, and
// restores the placement of the new screen configuration when the display or the DPI changes. A save that
// cannot write the settings file is never silent: the window shows the error box (or hands the failure to
// OnSaveError), and the changes stay pending in the storage for its next save.
#include <memory>
#include <optional>
#include <vector>
#include "ui/window/Form.h"
#include "ui/layout/LayoutHost.h"

namespace vantora {

class TLMFrame;

inline constexpr TLayoutManagerControlOptions kFormLayoutOptions = loPosition | loSize | loState | loStyle;

class TLMForm : public TForm, public TLayoutHost {
public:
    // Without a storage of its own the window shares the main window's (and its LayoutReadOnly). It starts
    // centred in the work area.
    explicit TLMForm(const TFormArgs& AArgs);
    ~TLMForm() override;

    // While true nothing of the window is saved.
    bool LayoutReadOnly() const noexcept { return FLM.ReadOnly(); }
    void SetLayoutReadOnly(bool AValue) { FLM.SetReadOnly(AValue); }
    bool AcceptFiles() const noexcept { return FAF; }
    void SetAcceptFiles(bool AValue);

    bool Restored() const noexcept { return FRestored; }
    bool DPIChanging() const noexcept { return FDPIChanging; }
    bool Moving() const noexcept { return FMoving; }
    // The monitor the window is on (-1 until shown).
    int MonitorNum() const noexcept { return FMonNum; }
    // The tick count at creation.
    ULONGLONG UniqueId() const noexcept { return FUID; }

    std::function<void(int AWidth, int AHeight, int ABitsPerPixel)> OnDisplayChange;
    std::function<void(const std::vector<std::wstring>& AFiles)> OnDropFiles;
    std::function<void(WPARAM, LPARAM)> OnRestore, OnMinimize, OnMaximize;
    std::function<void(int AOld, int ANew)> OnMonitorChanged;
    // A save of the window's layout that could not write the settings file. Unset, the window shows
    // SettingsSaveErrorBox with the file name and the system's message.
    std::function<void(const TSettingsSaveError& AError)> OnSaveError;

    int ShowModal();

protected:
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;
    void DoShow() override;
    void DoDestroy() override;
    void DpiChanged(int AOldDpi, int ANewDpi) override;

private:
    friend class TLMFrame;
    // The window's own registration restored without its state: a new screen configuration brings its size
    // and position, not a change between normal and maximized.
    void RestorePlacementOnly();
    void CheckMonitor();
    void SaveAll();
    void ReportSaveError(const std::optional<TSettingsSaveError>& AError);

    bool FAF = false;
    bool FMoving = false;
    bool FRestored = false;
    int FMonNum = -1;
    ULONGLONG FUID;
    std::vector<TLMFrame*> FFrames;
};

} // namespace vantora
