#pragma once
// One window as the engine's window listing describes it.
#include "core/process/DpiAwareness.h"
#include "core/base/NativeUInt.h"
#include <cstdint>
#include <string>
#include <vector>

namespace vantora {

struct TWindowRect {
    std::int32_t Left = 0, Top = 0, Right = 0, Bottom = 0;

    bool operator==(const TWindowRect&) const = default;
};

// The window's and its class's long values. Those the system hands out pointer-sized (procedures, instances,
// handles, user data) keep the full width: a 32-bit field would show a cut address in QRN64.
struct TWindowRecord {
    std::wstring ClassName;
    std::wstring Text;
    NativeUInt Handle = 0;
    std::uint32_t Process = 0;
    std::uint32_t Thread = 0;
    NativeInt ParentWin = 0;
    NativeInt WndProc = 0;
    NativeInt Instance = 0;
    NativeInt ID = 0;
    NativeInt UserData = 0;
    std::int32_t Style = 0;
    std::int32_t ExStyle = 0;
    TWindowRect Rect;
    TWindowRect ClientRect;
    std::int32_t Atom = 0;
    std::int32_t ClassBytes = 0;
    std::int32_t WinBytes = 0;
    NativeInt ClassWndProc = 0;
    NativeInt ClassInstance = 0;
    NativeInt Background = 0;
    NativeInt Cursor = 0;
    NativeInt Icon = 0;
    std::int32_t ClassStyle = 0;
    std::vector<std::wstring> Styles;      // names of the set style flags, such as "WS_BORDER"
    std::vector<std::wstring> ExStyles;    // such as "WS_EX_TOPMOST"
    std::vector<std::wstring> ClassStyles; // such as "CS_HREDRAW"
    bool Visible = false;
    bool Enabled = false;
    std::uint32_t WindowAffinity = 0; // display affinity
    TDpiAwareness DPIAwareness = dpiUnavailable;
    bool _Flag = false; // free for the consumer
};

} // namespace vantora
