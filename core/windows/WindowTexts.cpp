/*
 * Formats window, handle, colour and state values as display strings, and decides the window
 * tree's filter and the action menu's captions. Each function reads only its arguments and keeps
 * no state. The numeric texts are built with swprintf into fixed stack buffers and returned as
 * std::wstring.
 */
#include "core/windows/WindowTexts.h"
#include "core/text/CaseFold.h"
#include <cmath>
#include <cstdio>

namespace vantora {

bool WindowFilteredOut(const TWindowRecord& AWindow, std::wstring_view AFilter, TWindowFilterMode AMode) {
    if (AFilter.empty()) return false;
    // The mode selects which field is searched; any mode other than wfClassname searches the
    // window text.
    return !ContainsTextNoCase(AMode == wfClassname ? AWindow.ClassName : AWindow.Text, AFilter);
}

std::wstring WindowActionCaption(TWindowAction AAction, const TWindowRecord& AWindow) {
    switch (AAction) {
    case waShow:
        return AWindow.Visible ? L"Hide" : L"Show";
    case waEnable:
        return AWindow.Enabled ? L"Disable" : L"Enable";
    case waMax:
        return L"Maximize";
    case waMin:
        return L"Minimize";
    case waRestore:
        return L"Restore";
    case waOnTop:
        // Bit 8 is WS_EX_TOPMOST, as the extended-style names list it.
        return AWindow.ExStyle & 8 ? L"Normal" : L"Stay On Top";
    case waClose:
        return L"Close";
    case waCaption:
        return L"Hide/Show Caption";
    // waCount, and any other value, gives an empty caption.
    default:
        return {};
    }
}

std::wstring WindowActionQuestion(std::wstring_view ACaption, NativeUInt AHandle,
                                  std::wstring_view AClassName) {
    std::wstring text = L"Do you really want to ";
    text.append(ACaption).append(L" window [");
    // Going through NativeInt prints the handle as a signed number, and no blank is written
    // between "]" and the class name.
    text += std::to_wstring(static_cast<long long>(static_cast<NativeInt>(AHandle)));
    text.append(L"]").append(AClassName).append(L"?");
    return text;
}

std::int32_t ToggledCaptionStyle(std::int32_t AStyle) {
    constexpr std::int32_t kCaption = 0x00C00000;
    // The mask holds the WS_BORDER and WS_DLGFRAME bits. Style 0x00800000 has one of them, so both
    // are cleared and 0 results, while style 0 gives 0x00C00000.
    return AStyle & kCaption ? AStyle & ~kCaption : AStyle | kCaption;
}

std::wstring HexText(NativeUInt AValue) {
    wchar_t buf[24];
    std::swprintf(buf, 24, L"0x%llx", static_cast<unsigned long long>(AValue));
    return buf;
}

std::wstring HexDecText(NativeInt AValue) {
    wchar_t buf[64];
    // The hex part shows the bit pattern at NativeUInt width, so -1 prints as all f digits
    // followed by (-1).
    std::swprintf(buf, 64, L"0x%llx (%lld)", static_cast<unsigned long long>(static_cast<NativeUInt>(AValue)),
                  static_cast<long long>(AValue));
    return buf;
}

std::wstring DecHexText(std::uint32_t AValue) {
    wchar_t buf[32];
    std::swprintf(buf, 32, L"%u (0x%x)", AValue, AValue);
    return buf;
}

std::wstring RectText(const TWindowRect& ARect) {
    wchar_t buf[64];
    std::swprintf(buf, 64, L"(%d,%d,%d,%d)", ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
    return buf;
}

std::wstring DisplayAffinityText(std::uint32_t AAffinity) {
    if (AAffinity == 0) return L"WDA_NONE";
    if (AAffinity == 1) return L"WDA_MONITOR";
    return {};
}

std::wstring ElevationText(int AElevationType) {
    switch (AElevationType) {
    case 1:
        return L"N/A";
    case 2:
        return L"Full";
    case 3:
        return L"Limited";
    default:
        return {};
    }
}

std::wstring WindowBoxLine(NativeUInt AHandle, std::wstring_view AClassName, std::wstring_view AText) {
    wchar_t buf[64];
    // The handle as the 32-bit value the system guarantees handles fit in.
    const auto handle = static_cast<std::uint32_t>(AHandle);
    // %8.8x pads to eight digits, and (%d) reads the same 32 bits as signed: handle 0x000A0B2C
    // gives "0x000a0b2c (658220): ".
    std::swprintf(buf, 64, L"0x%8.8x (%d): ", handle, static_cast<std::int32_t>(handle));
    std::wstring line = buf;
    line.append(AClassName).append(L" - \"").append(AText).append(L"\"");
    return line;
}

std::wstring ColorConstantText(TColorRef AColor) {
    struct TColorName {
        TColorRef Color;
        const wchar_t* Name;
    };
    static constexpr TColorName kNames[] = {
        {0x000000, L"clBlack"}, {0x000080, L"clMaroon"},     {0x008000, L"clGreen"},
        {0x008080, L"clOlive"}, {0x800000, L"clNavy"},       {0x800080, L"clPurple"},
        {0x808000, L"clTeal"},  {0x808080, L"clGray"},       {0xC0C0C0, L"clSilver"},
        {0x0000FF, L"clRed"},   {0x00FF00, L"clLime"},       {0x00FFFF, L"clYellow"},
        {0xFF0000, L"clBlue"},  {0xFF00FF, L"clFuchsia"},    {0xFFFF00, L"clAqua"},
        {0xFFFFFF, L"clWhite"}, {0xC0DCC0, L"clMoneyGreen"}, {0xF0CAA6, L"clSkyBlue"},
        {0xF0FBFF, L"clCream"}, {0xA4A0A0, L"clMedGray"}};
    // A linear search over the table; a value that is not in it, such as 0x00123456, prints as
    // $00123456.
    for (const TColorName& n : kNames)
        if (n.Color == AColor) return n.Name;
    wchar_t buf[16];
    std::swprintf(buf, 16, L"$%08X", static_cast<unsigned>(AColor));
    return buf;
}

std::wstring HtmlColorText(TColorRef AColor) {
    wchar_t buf[16];
    // TColorRef keeps red in the low byte, so clRed 0x0000FF prints as #ff0000.
    std::swprintf(buf, 16, L"#%2.2x%2.2x%2.2x", ColorRed(AColor), ColorGreen(AColor), ColorBlue(AColor));
    return buf;
}

std::wstring RgbText(TColorRef AColor) {
    wchar_t buf[40];
    std::swprintf(buf, 40, L"R:%d  G:%d  B:%d", ColorRed(AColor), ColorGreen(AColor), ColorBlue(AColor));
    return buf;
}

int ColorBrightness(TColorRef AColor) {
    const double r = ColorRed(AColor), g = ColorGreen(AColor), b = ColorBlue(AColor);
    // The weights add up to 1, so white gives 255 and black gives 0. Pure green 255 gives
    // sqrt(0.691) * 255, about 211.97, which rounds to 212.
    return static_cast<int>(std::nearbyint(std::sqrt(0.241 * r * r + 0.691 * g * g + 0.068 * b * b)));
}

} // namespace vantora
