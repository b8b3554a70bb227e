#pragma once
// The desktop explorer: ten times a second it reads the window under the mouse cursor, that window's
// process, the cursor position and the colour of the pixel under it (with a magnifier of 1x to 10x), and
// it lists the monitors of the desktop. There is at most one; Escape closes it.
#include <string>
#include <vector>
#include <windows.h>
#include "app/windowtools/MonitorEdids.h"
#include "core/process/ProcessRecord.h"
#include "core/reputation/VirusTotalCache.h"
#include "core/windows/WindowRecord.h"
#include "ui/controls/Button.h"
#include "ui/controls/CardPanel.h"
#include "ui/controls/NativeControl.h"
#include "ui/controls/Panel.h"
#include "ui/layout/LMForm.h"
#include "ui/lists/PropertyTree.h"
#include "ui/paint/PaintBuffer.h"
#include "ui/tasks/Timer.h"

namespace vantora {

// Ids of the property rows.
enum TDeskExpRow {
    drClass = 0,
    drText = 1,
    drPosition = 4,
    drMouseMonitor = 5,
    drColorConstant = 6,
    drHtml = 7,
    drColor = 8,
    drHandle = 12,
    drPID = 13,
    drImageName = 14,
    drDescription = 15,
    drCompany = 16,
    drVersion = 17,
    drWidth = 18,
    drHeight = 19,
    drWindowMonitor = 20,
    drDimensions = 21,
    drThread = 22,
    drLocation = 23,
    drProcess = 24,
    drObject = 25,
    drPlatform = 26,
    drDpi = 27,
    drMouse = 28,
    drElevation = 29,
    drBrightness = 30,
    drReputation = 100
};

// The magnifier's paint box: the captured square stretched over it, with an inverted cross in the middle.
class TMagnifierBox : public TPanel {
public:
    using TPanel::TPanel;
    const TDibSection* Buffer = nullptr;

protected:
    void Paint(HDC ADC, const RECT& AUpdate) override;
};

// The magnifier's vertical zoom bar (the system's track bar).
class TZoomBar : public TNativeControl {
public:
    explicit TZoomBar(TWinControl* AParent);
    int Position() const;
    void SetPosition(int APosition);
    // Adds "Position", kept in the window's layout.
    void DeclareProperties(TPropertyList& AList) override;
};

class Twnd_kq_DeskExp : public TLMForm {
public:
    explicit Twnd_kq_DeskExp(TForm* AOwner);
    ~Twnd_kq_DeskExp() override;

    // The next showing is minimized, whatever state the layout restores (opened while the program starts
    // minimized).
    void MinimizeAtShow() noexcept { FMinimizeAtShow = true; }
    // One reading of the cursor, as the timer runs it (failures are swallowed).
    void Tick();
    // The zoom factor, 1 to 10.
    int ZoomFactor() const;
    void SetZoomPosition(int APosition);
    // The captured square's size.
    int CaptureWidth() const noexcept { return dcx; }
    int CaptureHeight() const noexcept { return dcy; }
    HWND LastWindow() const noexcept { return hwin; }
    const std::vector<std::wstring>& HierarchyLines() const noexcept { return FBoxLines; }
    // Rebuilds the monitor tree, and again when the monitors' EDID names and sizes have been read.
    void RefreshMonitors();
    bool ReadingEdids() const noexcept { return FEdids.Reading(); }
    // The caption with the window-explorer hot key's text (none: plain).
    void UpdateCaption();
    void SetTheme();
    void ApplyTheme() override;

    TPropertyTree Tree;
    TPanel ToolPanel, pTabs;
    TButton obTab1, obTab2, obTab3, obTab4;
    TCardPanel pc;
    TPanel WinPanel;
    TTreeList WinBox;
    TMagnifierBox PaintBox;
    TZoomBar Zoom; // 0 to 9: the zoom factor is the position + 1
    TPropertyTree ScreenTree;
    TTimer Timer;

protected:
    void DoShow() override;
    void DoDestroy() override;
    bool PreTranslateMessage(MSG& AMsg) override;
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) override;

private:
    void AfterRestore();
    // The expanded state of each row with children, kept as the value "nd" + its caption.
    void RestoreExpandedStates();
    void StoreExpandedStates();
    void CreateRows();
    void ShowMonitors();
    void FitTreeHeight();
    void ResizeMagnifier();
    void ReadColour(POINT AAt);
    void ReadWindow(HWND AWindow);
    void ReadProcess();
    void FillHierarchy(HWND AWindow);
    void SelectCard(int ACard);

    TDibSection Buffer;
    int dcx = 0, dcy = 0;
    int FZoomPos = -1;
    TWindowRecord wi;
    TProcessRecord FPR;
    TvtFileReport FFR;
    HWND hwin = nullptr;
    std::uint32_t pid = 0;
    std::vector<std::wstring> FBoxLines;
    bool FMinimizeAtShow = false;
    TMonitorEdidReader FEdids;
};

} // namespace vantora
