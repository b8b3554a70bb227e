/*
 * Implements the layout-keeping window. DoShow restores the window's layout and those of its
 * registered frames, and SaveAll writes all of them in one storage batch, from DoDestroy and after
 * ShowModal. The window procedure tracks moves and resizes, saves the window's own key when one
 * ends and restores only its placement on a display change. It also follows the monitor the window
 * is on and turns dropped files and size changes into handler calls.
 */
#include "ui/layout/LMForm.h"
#include <shellapi.h>
#include "ui/window/Application.h"
#include "ui/layout/LMFrame.h"
#include "ui/window/MessageBoxes.h"
#include "ui/window/Screen.h"

namespace vantora {

TLMForm::TLMForm(const TFormArgs& AArgs)
    : TForm(AArgs), TLayoutHost(*this, kFormLayoutOptions), FUID(GetTickCount64()) {
    // Only a window other than the main one takes over the main window's storage and read-only
    // state.
    if (auto* main = dynamic_cast<TLMForm*>(TApplication::Instance().MainForm()); main && main != this) {
        FLM.SetStorage(main->FLM.Storage());
        FLM.SetReadOnly(main->LayoutReadOnly());
    }
    CenterTo(nullptr);
}

// Frames are told the window is gone, so their destructors do not touch the destroyed FFrames.
TLMForm::~TLMForm() {
    // Frames that outlive the window no longer report to it.
    for (auto* f : FFrames)
        f->FForm = nullptr;
}

void TLMForm::SetAcceptFiles(bool AValue) {
    FAF = AValue;
    if (FHandle) DragAcceptFiles(FHandle, AValue);
}

void TLMForm::DoShow() {
    FRestored = true;
    if (FLC) FLM.Restore();
    for (auto* f : FFrames)
        f->FormShown();
    TForm::DoShow();
    // The monitor is read after the window is shown; CheckMonitor fires nothing until this value
    // is set.
    FMonNum = MonitorIndexOf(FHandle);
}

void TLMForm::SaveAll() {
    std::optional<TSettingsSaveError> error;
    {
        // The window and its frames share one storage: written once for all of them.
        TStorageBatch batch(FLM.Storage().get());
        // A window never shown writes nothing, so its stored layout is not overwritten by its
        // initial placement.
        if (FLC && FHandle && FRestored) error = FLM.Save();
        for (auto* f : FFrames)
            if (auto frameError = f->FormClosing(); frameError && !error) error = std::move(frameError);
        // The first failure wins: a frame's or the batch's error is kept only when nothing failed
        // earlier.
        if (auto batchError = batch.End(); batchError && !error) error = std::move(batchError);
    }
    ReportSaveError(error);
}

void TLMForm::ReportSaveError(const std::optional<TSettingsSaveError>& AError) {
    if (!AError) return;
    if (OnSaveError)
        OnSaveError(*AError);
    else
        SettingsSaveErrorBox(AError->FileName, AError->Message);
}

void TLMForm::DoDestroy() {
    FClosing = true;
    SaveAll();
    TForm::DoDestroy();
}

int TLMForm::ShowModal() {
    const int result = TForm::ShowModal();
    // Dialogs usually live on their opener's stack and end before their window is destroyed with its
    // handlers: their layout is saved as the modal loop ends.
    SaveAll();
    return result;
}

void TLMForm::RestorePlacementOnly() {
    auto* reg = FindLayoutRegistration(FLM, *this);
    if (!reg) return;
    const auto options = reg->Options();
    // Example: position, size, state and style become position, size and style for this restore,
    // and the full options are put back afterwards.
    reg->SetOptions(options & ~static_cast<TLayoutManagerControlOptions>(loState));
    reg->Restore();
    reg->SetOptions(options);
}

void TLMForm::DpiChanged(int AOldDpi, int ANewDpi) {
    // During a drag the window is left where the drag puts it.
    if (FLC && !FMoving) RestorePlacementOnly();
    TForm::DpiChanged(AOldDpi, ANewDpi);
}

void TLMForm::CheckMonitor() {
    const int now = MonitorIndexOf(FHandle);
    // A move from monitor 0 to 1 fires OnMonitorChanged(0, 1); the first reading after -1 only
    // records the number.
    if (now != FMonNum && FMonNum >= 0) {
        const int old = FMonNum;
        FMonNum = now;
        if (OnMonitorChanged) OnMonitorChanged(old, now);
    } else if (FMonNum < 0) {
        FMonNum = now;
    }
}

LRESULT TLMForm::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    switch (AMsg) {
    case WM_DISPLAYCHANGE: {
        if (FLC && !FDPIChanging && !FMoving) RestorePlacementOnly();
        // LOWORD and HIWORD of ALParam are the new width and height, and AWParam is the bits per
        // pixel.
        if (OnDisplayChange) OnDisplayChange(LOWORD(ALParam), HIWORD(ALParam), static_cast<int>(AWParam));
        break;
    }
    case WM_ENTERSIZEMOVE:
        FMoving = true;
        break;
    case WM_EXITSIZEMOVE:
        FMoving = false;
        // Only the window's own key is saved here, not its frames'.
        if (FLC) ReportSaveError(FLM.Save(TLayoutManagerControl::Key(*this)));
        break;
    case WM_MOVING:
    case WM_SIZING:
    case WM_MOVE:
        if (IsWindowVisible(FHandle)) CheckMonitor();
        break;
    case WM_SIZE: {
        // The base handles WM_SIZE first, and the handlers run after it.
        const LRESULT r = TForm::WndProc(AMsg, AWParam, ALParam);
        auto* handler = AWParam == SIZE_MAXIMIZED   ? &OnMaximize
                        : AWParam == SIZE_MINIMIZED ? &OnMinimize
                        : AWParam == SIZE_RESTORED  ? &OnRestore
                                                    : nullptr;
        if (IsWindowVisible(FHandle) && handler && *handler) (*handler)(AWParam, ALParam);
        return r;
    }
    case WM_DROPFILES: {
        auto drop = reinterpret_cast<HDROP>(AWParam);
        std::vector<std::wstring> files;
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            // Each name at its full length: long paths are not cut short.
            std::wstring name(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
            name.resize(DragQueryFileW(drop, i, name.data(), static_cast<UINT>(name.size())));
            files.push_back(std::move(name));
        }
        // The drop handle is released before the handler runs; the handler gets the names already
        // copied into the vector.
        DragFinish(drop);
        if (OnDropFiles) OnDropFiles(files);
        return 0;
    }
    }
    return TForm::WndProc(AMsg, AWParam, ALParam);
}

} // namespace vantora
