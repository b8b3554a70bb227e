#pragma once
// What the Preferences dialog edits: its pages, the check boxes with the key each one writes and the value
// set that key lives in, and the bounds of the numeric options.
#include <cstdint>
#include <span>

namespace vantora {

enum TPrefsPage { ppGeneral, ppVisual, ppHotkeys, ppVirusTotal, ppSampling, ppCount };

inline constexpr const wchar_t* kPrefsPageCaptions[ppCount] = {L"General", L"Visual", L"Hotkeys",
                                                               L"VirusTotal", L"Sampling"};

// A: the application value set; M: the main window's.
enum class TPrefsStore { psApp, psMain };

struct TPrefsCheck {
    TPrefsPage Page;
    const wchar_t* Caption;
    const wchar_t* Key;
    TPrefsStore Store;
    bool Default;
};

// The check boxes of every page, in the order they show on their page.
std::span<const TPrefsCheck> PreferenceChecks();

// The sample period in seconds: 0 turns sampling off; a day at most, so that the milliseconds the monitor
// is given stay far inside 32 bits.
inline constexpr std::int64_t kMinSamplePeriod = 0;
inline constexpr std::int64_t kMaxSamplePeriod = 86400;

} // namespace vantora
