#pragma once
// One page of the main window, behind the one interface the frame knows. A page is created on its card
// once the frame has its header, monitors and settings; the frame then tells it when it is shown and hidden,
// hands it the filter box's text on Refresh, ticks it for the monitors it asks for, and tells it of DPI and
// theme changes. Its commands show only while it is the page shown, and its shown list is the one the
// shared list commands (header menu, copy, export) act on.
//
// A page without work of its own yet is a plain TMainPage with its traits: the frame still keeps its filter
// text and offers "Refresh" on it.
#include <string>

namespace vantora {

class Twnd_kq_Main;
class TPanel;
class TTreeList;
class TSysProcMonThread;
class TSvcListMonThread;
class TNetConMonThread;
class TPerfMonThread;

// What a page's list shows until its first rows arrive.
inline constexpr wchar_t kRefreshingText[] = L"Refreshing...please wait";

// The monitor ticks a page asks for, as bits.
enum TPageTicks : unsigned {
    ptNone = 0,
    ptProcesses = 1u << 0,
    ptServices = 1u << 1,
    ptConnections = 1u << 2,
    ptCounters = 1u << 3,
};

struct TPageTraits {
    // The name filter box shows on the page, and the page keeps a filter text of its own.
    bool HasFilter = false;
    // "Refresh" (the button and F5) acts on the page.
    bool Refreshable = false;
    unsigned Ticks = ptNone;
};

class TMainPage {
public:
    TMainPage(Twnd_kq_Main& AMain, int AIndex, TPageTraits ATraits);
    virtual ~TMainPage() = default;
    TMainPage(const TMainPage&) = delete;
    TMainPage& operator=(const TMainPage&) = delete;

    int Index() const noexcept { return FIndex; }
    const TPageTraits& Traits() const noexcept { return FTraits; }
    TPanel& Card() const;

    // The page's name filter: the trimmed text of the filter box as last refreshed, and whether it changed
    // (without regard to case) since the page last used it.
    const std::wstring& FilterText() const noexcept { return FFilter; }
    bool FilterChanged() const noexcept { return FFilterChanged; }
    void FilterUsed() noexcept { FFilterChanged = false; }

    // The frame's Refresh with the filter box's text: the page keeps the text, then does its own refresh.
    void Refresh(const std::wstring& AFilterBoxText);

    // The page became the one shown (also once the window's layout is restored at start-up), or another
    // page did. A page shows and hides its commands here.
    virtual void Shown() {}
    virtual void Hidden() {}
    // Once, in the start-up section, after the monitors' events are connected: first loads of background
    // data.
    virtual void StartupLoad() {}
    // After each pass of the monitors the page asked for, on the UI thread.
    virtual void ProcessTick(TSysProcMonThread&) {}
    virtual void ServiceTick(TSvcListMonThread&) {}
    virtual void ConnectionTick(TNetConMonThread&) {}
    virtual void CounterTick(TPerfMonThread&) {}
    // Devices came or went (disks among them).
    virtual void DevicesChanged() {}
    virtual void DpiChanged(int /*AOldDpi*/, int /*ANewDpi*/) {}
    virtual void ThemeChanged() {}
    // The Preferences were confirmed: options the page reads once are read again.
    virtual void PreferencesChanged() {}
    // The list the page shows now; the header menu, copy and export act on it. nullptr: none.
    virtual TTreeList* ShownList() { return nullptr; }

protected:
    // Refresh's own part, after the filter text was stored.
    virtual void Refreshed() {}

    Twnd_kq_Main& FMain;

private:
    const int FIndex;
    const TPageTraits FTraits;
    std::wstring FFilter;
    bool FFilterChanged = false;
};

} // namespace vantora
