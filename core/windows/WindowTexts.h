#pragma once
// The texts the window explorer and the desktop explorer show for a window, a pixel colour and the lines of
// the hierarchy box, and the name filter of the window tree.
#include "core/base/NativeUInt.h"
#include "core/controls/ColorRef.h"
#include "core/windows/WindowRecord.h"
#include <string>
#include <string_view>

namespace vantora {

// The filter box's modes, in the order of its items.
enum TWindowFilterMode { wfText, wfClassname };

// Whether a window's row is filtered out: never with an empty filter; otherwise when the filter does not
// occur, without regard to case, in the window's text (wfText) or its class name (wfClassname).
bool WindowFilteredOut(const TWindowRecord& AWindow, std::wstring_view AFilter, TWindowFilterMode AMode);

// The window explorer's eight actions, by their tag.
enum TWindowAction { waShow, waEnable, waMax, waMin, waRestore, waOnTop, waClose, waCaption, waCount };
// An action's caption for the window's state: "Hide" while it is visible else "Show", "Disable" while it is
// enabled else "Enable", "Normal" while it is topmost else "Stay On Top"; the others are fixed.
std::wstring WindowActionCaption(TWindowAction AAction, const TWindowRecord& AWindow);
// "Do you really want to %s window [%d]%s?" with the caption, the handle in decimal and the class name.
std::wstring WindowActionQuestion(std::wstring_view ACaption, NativeUInt AHandle,
                                  std::wstring_view AClassName);
// The style after "Hide/Show Caption": both caption bits cleared when either is set, else both set.
std::int32_t ToggledCaptionStyle(std::int32_t AStyle);

// "0x%x" of a handle at its full width.
std::wstring HexText(NativeUInt AValue);
// "0x%x (%d)": the value in hexadecimal and as a signed decimal, at its full width.
std::wstring HexDecText(NativeInt AValue);
// "%d (0x%x)", the decimal first (process and thread ids of the desktop explorer).
std::wstring DecHexText(std::uint32_t AValue);
// "(%d,%d,%d,%d)": left, top, right, bottom.
std::wstring RectText(const TWindowRect& ARect);
// "WDA_NONE" for 0, "WDA_MONITOR" for 1, else empty.
std::wstring DisplayAffinityText(std::uint32_t AAffinity);
// "N/A" for 1, "Full" for 2, "Limited" for 3, else empty.
std::wstring ElevationText(int AElevationType);
// A line of the desktop explorer's hierarchy box: "0x%8.8x (%d): %s - " and the text in double quotes.
std::wstring WindowBoxLine(NativeUInt AHandle, std::wstring_view AClassName, std::wstring_view AText);

// A colour as the UI library's colour constants write it: the constant's name ("clBlack", "clMoneyGreen")
// for the sixteen basic colours and the four extra ones, else "$" and eight upper-case hexadecimal digits
// of 0x00BBGGRR.
std::wstring ColorConstantText(TColorRef AColor);
// "#rrggbb" in lower-case hexadecimal.
std::wstring HtmlColorText(TColorRef AColor);
// "R:%d  G:%d  B:%d" (two blanks between the parts).
std::wstring RgbText(TColorRef AColor);
// The perceived brightness: round(sqrt(0.241 R^2 + 0.691 G^2 + 0.068 B^2)), 0..255.
int ColorBrightness(TColorRef AColor);

} // namespace vantora
