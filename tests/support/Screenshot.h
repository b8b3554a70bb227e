#pragma once
// Screenshots for people to look at: a window (or the screen) saved as a PNG file under the folder named by
// VANTORA_SCREENSHOT_DIR.
#include <windows.h>
#include <cstdint>
#include <string>
#include <vector>

namespace vantora::test {

// Encodes 24-bit RGB rows (top to bottom, 3 bytes per pixel, no padding) as a PNG file image.
std::vector<std::uint8_t> EncodePng(int AWidth, int AHeight, const std::vector<std::uint8_t>& ARgb);

// Captures the window as it shows on the screen (nullptr: the whole screen) and saves it as AName + ".png".
// Returns the file's Windows path, or an empty text when VANTORA_SCREENSHOT_DIR is not set or saving failed.
std::wstring SaveScreenshot(HWND AWnd, const std::wstring& AName);

} // namespace vantora::test
