#include "app/windowtools/MLVWindow.h"
#include <algorithm>
#include "app/windowtools/MonitorFacts.h"
#include "app/windowtools/WindowTools.h"
#include "platform/base/UniqueHandle.h"
#include "ui/paint/PaintBuffer.h"
#include "ui/paint/Theme.h"
#include "ui/window/ClientSize.h"
#include "ui/window/Screen.h"

namespace vantora {

namespace {

Twnd_kq_MLV* GLayoutView = nullptr;

constexpr COLORREF kPrimaryLight = RGB(251, 239, 208);
constexpr COLORREF kNumberGrey = RGB(0x80, 0x80, 0x80);

// The lines of a label one per row, centred and shortened with an ellipsis where wider than the band,
// from the band's top down, or (AAtBottom) ending at its bottom edge. The rows that do not fit are left out
// from the last one up.
void DrawPanelLines(HDC ADC, const std::wstring& AText, RECT ABand, bool AAtBottom) {
    std::vector<std::wstring> lines;
    for (std::size_t from = 0;;) {
        const std::size_t end = AText.find(L"\r\n", from);
        lines.push_back(AText.substr(from, end == std::wstring::npos ? std::wstring::npos : end - from));
        if (end == std::wstring::npos) break;
        from = end + 2;
    }
    TEXTMETRICW tm{};
    GetTextMetricsW(ADC, &tm);
    const int rowHeight = std::max<int>(1, tm.tmHeight);
    const auto rows =
        std::min<std::size_t>(lines.size(), std::max(0L, (ABand.bottom - ABand.top) / rowHeight));
    int y = AAtBottom ? ABand.bottom - static_cast<int>(rows) * rowHeight : ABand.top;
    for (std::size_t i = 0; i < rows; ++i, y += rowHeight) {
        RECT row{ABand.left, y, ABand.right, y + rowHeight};
        // An ellipsis at the end: Wine's path ellipsis left a registry key wider than the panel.
        DrawTextW(ADC, lines[i].c_str(), static_cast<int>(lines[i].size()), &row,
                  DT_CENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    }
}

} // namespace

TMonitorPanel::TMonitorPanel(TWinControl* AParent, const TMonitorFacts& AFacts)
    : TPanel(AParent, {.Name = L"pMonitor" + std::to_wstring(AFacts.Number)}) {
    Border = true;
    SetFacts(AFacts);
}

void TMonitorPanel::SetFacts(const TMonitorFacts& AFacts) {
    FFacts = AFacts;
    SetHint(MonitorPanelTopText(FFacts) + L"\r\n" + MonitorPanelBottomText(FFacts));
    if (Handle()) InvalidateRect(Handle(), nullptr, TRUE);
}

void TMonitorPanel::Paint(HDC ADC, const RECT&) {
    const TThemePalette& palette = TTheme::Instance().Palette();
    RECT client{0, 0, Width(), Height()};
    FillSolid(ADC, client,
              FFacts.Primary ? (palette.Dark ? palette.GroupRow : kPrimaryLight) : palette.Panel);
    FrameRect(ADC, &client, TTheme::Instance().Brush(palette.Border));
    SetBkMode(ADC, TRANSPARENT);

    LOGFONTW lf{};
    GetObjectW(Form() ? Form()->Font() : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), sizeof(lf),
               &lf);
    // The labels in a small font: a panel is a seventh of its monitor, 146 x 110 pixels for 1024 x 768.
    lf.lfHeight = -MulDiv(7, Dpi(), 72);
    const TFont small(CreateFontIndirectW(&lf));
    lf.lfHeight = -MulDiv(20, Dpi(), 72);
    lf.lfWeight = FW_BOLD;
    const TFont large(CreateFontIndirectW(&lf));

    const HGDIOBJ old = SelectObject(ADC, large.Get());
    SetTextColor(ADC, kNumberGrey);
    const std::wstring number = std::to_wstring(FFacts.Number + 1);
    DrawTextW(ADC, number.c_str(), -1, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);

    SIZE numberSize{};
    GetTextExtentPoint32W(ADC, number.c_str(), static_cast<int>(number.size()), &numberSize);

    SelectObject(ADC, small.Get());
    SetTextColor(ADC, palette.PanelText);
    RECT text = client;
    InflateRect(&text, -Scale(3), -Scale(3));
    // The labels keep to the bands above and below the number: on a small panel (146 x 110 for 1024 x 768)
    // a wrapped registry key ran over it. Each line stays one row, cut with an ellipsis; the hint holds all.
    const int middle = client.bottom / 2;
    DrawPanelLines(ADC, MonitorPanelTopText(FFacts),
                   {text.left, text.top, text.right, middle - numberSize.cy / 2}, false);
    DrawPanelLines(ADC, MonitorPanelBottomText(FFacts),
                   {text.left, middle + numberSize.cy / 2, text.right, text.bottom}, true);
    SelectObject(ADC, old);
}

Twnd_kq_MLV::Twnd_kq_MLV(TForm*)
    : TLMForm({.ShortName = L"MLVWindow",
               .Caption = L"Monitor Layout View",
               .Width = 640,
               .Height = 400,
               .Kind = TFormKind::fkTool,
               .ClassName = L"Twnd_kq_MLV"}),
      ScrollBox(this, {.Align = TAlign::alClient, .Name = L"ScrollBox"}) {
    CloseAction = TCloseAction::caFree;
    GLayoutView = this;
    OnDisplayChange = [this](int, int, int) { RebuildLayout(); };
    FEdids.OnRead = [this] { ApplyEdids(); };
    SetLayoutControl(true);
}

Twnd_kq_MLV::~Twnd_kq_MLV() {
    Destroy();
    if (GLayoutView == this) GLayoutView = nullptr;
}

void Twnd_kq_MLV::DoShow() {
    TLMForm::DoShow();
    RebuildLayout();
}

void Twnd_kq_MLV::DoDestroy() {
    FEdids.OnRead = nullptr;
    if (GLayoutView == this) GLayoutView = nullptr;
    TLMForm::DoDestroy();
}

void Twnd_kq_MLV::DpiChanged(int AOldDpi, int ANewDpi) {
    TLMForm::DpiChanged(AOldDpi, ANewDpi);
    RebuildLayout();
}

void Twnd_kq_MLV::RebuildLayout() {
    const HCURSOR old = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    FPanels.clear();
    std::vector<TMonitorFacts> monitors = ReadMonitorFacts();
    FEdids.Apply(monitors);
    const std::vector<TWindowRect> places =
        MonitorLayoutPanels(monitors, MonitorLayoutDivisor(WindowDpi(Handle())));
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        auto panel = std::make_unique<TMonitorPanel>(&ScrollBox, monitors[i]);
        const TWindowRect& r = places[i];
        panel->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
        FPanels.push_back(std::move(panel));
    }
    SetCursor(old);
    FEdids.Read();
}

void Twnd_kq_MLV::ApplyEdids() {
    std::vector<TMonitorFacts> monitors;
    for (const auto& panel : FPanels)
        monitors.push_back(panel->Facts());
    FEdids.Apply(monitors);
    for (std::size_t i = 0; i < FPanels.size(); ++i)
        FPanels[i]->SetFacts(monitors[i]);
}

Twnd_kq_MLV* ShowMonitorLayout(TForm* AOwner) {
    if (!GLayoutView || GLayoutView->Closing()) new Twnd_kq_MLV(AOwner);
    GLayoutView->Show();
    return GLayoutView;
}

} // namespace vantora
