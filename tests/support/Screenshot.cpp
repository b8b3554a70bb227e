/*
 * Captures a window, or the whole screen, into a PNG file in the folder named by
 * VANTORA_SCREENSHOT_DIR. When that variable is unset, nothing is captured. The pixels are read
 * from a top-down 32-bit DIB and reordered to RGB. EncodePng then writes them as an unfiltered,
 * zlib-compressed image in the three chunks a minimal PNG needs.
 */
#include "tests/support/Screenshot.h"
#include <zlib.h>
#include <cstdio>
#include "platform/base/UniqueHandle.h"

namespace vantora::test {

namespace {

// Writes the most significant byte first, e.g. 13 becomes 00 00 00 0D.
void PutBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(v >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
    PutBE32(out, static_cast<std::uint32_t>(data.size()));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    // The length covers only the data, while the CRC covers the type and the data.
    const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    PutBE32(out, static_cast<std::uint32_t>(crc));
}

// The folder as Wine sees it: a unix path is reachable under the Z: drive.
std::wstring ScreenshotFolder() {
    wchar_t buf[MAX_PATH];
    DWORD n = GetEnvironmentVariableW(L"VANTORA_SCREENSHOT_DIR", buf, MAX_PATH);
    // A result of zero means the variable is unset; a result of MAX_PATH or more is the size the
    // value would need, so it does not fit.
    if (n == 0 || n >= MAX_PATH) return {};
    std::wstring dir(buf, n);
    // A unix path such as /tmp/shots becomes Z:\tmp\shots.
    if (!dir.empty() && dir[0] == L'/') {
        dir = L"Z:" + dir;
        for (auto& c : dir)
            if (c == L'/') c = L'\\';
    }
    // A failure because the folder already exists is ignored.
    CreateDirectoryW(dir.c_str(), nullptr);
    return dir;
}

} // namespace

std::vector<std::uint8_t> EncodePng(int AWidth, int AHeight, const std::vector<std::uint8_t>& ARgb) {
    std::vector<std::uint8_t> raw;
    // Each row gets one filter byte in front of its pixels: a 2x2 image needs 2 * (2 * 3 + 1) = 14
    // bytes.
    raw.reserve(static_cast<size_t>(AHeight) * (static_cast<size_t>(AWidth) * 3 + 1));
    for (int y = 0; y < AHeight; ++y) {
        raw.push_back(0); // filter: none
        auto row = ARgb.begin() + static_cast<ptrdiff_t>(y) * AWidth * 3;
        raw.insert(raw.end(), row, row + AWidth * 3);
    }
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(packedSize);
    // Returns an empty vector if compression fails; SaveScreenshot then writes no file.
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) != Z_OK)
        return {};
    packed.resize(packedSize);
    std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> ihdr;
    PutBE32(ihdr, static_cast<std::uint32_t>(AWidth));
    PutBE32(ihdr, static_cast<std::uint32_t>(AHeight));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter, no interlace
    PutChunk(png, "IHDR", ihdr);
    PutChunk(png, "IDAT", packed);
    PutChunk(png, "IEND", {});
    return png;
}

std::wstring SaveScreenshot(HWND AWnd, const std::wstring& AName) {
    const std::wstring dir = ScreenshotFolder();
    // An empty result means no screenshot was taken.
    if (dir.empty()) return {};
    RECT r{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (AWnd) {
        // Brings the window to the top and repaints it, so the copied screen area shows the window
        // and not what was covering it.
        SetWindowPos(AWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
        RedrawWindow(AWnd, nullptr, nullptr,
                     RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        GetWindowRect(AWnd, &r);
    }
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (w <= 0 || h <= 0) return {};
    TWindowDC screen(nullptr);
    TMemoryDC mem(CreateCompatibleDC(screen.Get()));
    BITMAPINFO bi{};
    // A negative height makes the DIB top-down, so its rows already come in the order PNG expects.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    void* bits = nullptr;
    TBitmap bmp(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!mem || !bmp || !bits) return {};
    {
        // The guard's scope ends before the bits are read, so the bitmap is no longer selected
        // into the memory DC.
        TSelectGuard sel(mem.Get(), bmp.Get());
        BitBlt(mem.Get(), 0, 0, w, h, screen.Get(), r.left, r.top, SRCCOPY | CAPTUREBLT);
    }
    // Finishes pending GDI drawing so the DIB's bits hold the copied image.
    GdiFlush();
    std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * h * 3);
    const auto* px = static_cast<const std::uint8_t*>(bits);
    // The DIB stores pixels as blue, green, red and one unused byte; they are reordered into RGB
    // triples.
    for (size_t i = 0; i < static_cast<size_t>(w) * h; ++i) {
        rgb[i * 3] = px[i * 4 + 2];
        rgb[i * 3 + 1] = px[i * 4 + 1];
        rgb[i * 3 + 2] = px[i * 4];
    }
    const std::vector<std::uint8_t> png = EncodePng(w, h, rgb);
    const std::wstring path = dir + L"\\" + AName + L".png";
    TKernelHandle file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    // Returns an empty path unless every byte of the image was written.
    if (png.empty() || !file ||
        !WriteFile(file.Get(), png.data(), static_cast<DWORD>(png.size()), &written, nullptr) ||
        written != png.size())
        return {};
    return path;
}

} // namespace vantora::test
