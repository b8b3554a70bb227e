/*
 * Captures the whole virtual desktop into a GDI bitmap, encodes it as a JPEG through WIC into a
 * temporary file, and renames that file over the target. Small holders release the COM interfaces,
 * the COM apartment and the screen DC on every return. SnapshotFileName and PicturesFolder decide
 * where the picture goes.
 */
#include "platform/tools/ScreenSnapshot.h"
#include <objbase.h>
#include <shlobj.h>
#include <wincodec.h>
#include <cwchar>
#include "platform/base/UniqueHandle.h"

namespace vantora {

namespace {

// A minimal owner for a WIC interface. operator& hands out its slot to a creating call, and the
// destructor releases whatever the slot then holds.
template <typename T> struct TSnapshotComPtr {
    T* P = nullptr;
    ~TSnapshotComPtr() {
        if (P) P->Release();
    }
    T* operator->() const { return P; }
    T** operator&() { return &P; }
};

struct TSnapshotComScope {
    // Uninitialises only when this call succeeded. S_FALSE counts as success and is balanced too,
    // while a thread already in another apartment gets RPC_E_CHANGED_MODE and is left alone.
    HRESULT Result = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ~TSnapshotComScope() {
        if (SUCCEEDED(Result)) CoUninitialize();
    }
};

struct TSnapshotScreenDC {
    HDC DC = GetWindowDC(GetDesktopWindow());
    ~TSnapshotScreenDC() {
        if (DC) ReleaseDC(GetDesktopWindow(), DC);
    }
};

HRESULT SnapshotLastError() {
    return HRESULT_FROM_WIN32(GetLastError());
}

// The desktop copied into a bitmap, layered windows included.
TBitmap CaptureVirtualDesktop() {
    // The virtual screen spans all monitors. x and y are negative when a monitor sits to the left
    // of or above the primary one.
    const int x = GetSystemMetrics(SM_XVIRTUALSCREEN), y = GetSystemMetrics(SM_YVIRTUALSCREEN);
    const int w = GetSystemMetrics(SM_CXVIRTUALSCREEN), h = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    TSnapshotScreenDC screen;
    if (!screen.DC || w <= 0 || h <= 0) return {};
    TBitmap bitmap(CreateCompatibleBitmap(screen.DC, w, h));
    TMemoryDC memory(CreateCompatibleDC(screen.DC));
    if (!bitmap || !memory) return {};
    // The old object is selected back before the bitmap is returned, so the bitmap is no longer
    // selected into the memory DC when that DC is destroyed.
    HGDIOBJ old = SelectObject(memory.Get(), bitmap.Get());
    // CAPTUREBLT includes layered windows in the copy.
    const BOOL copied = BitBlt(memory.Get(), 0, 0, w, h, screen.DC, x, y, SRCCOPY | CAPTUREBLT);
    SelectObject(memory.Get(), old);
    return copied ? std::move(bitmap) : TBitmap();
}

HRESULT EncodeJpeg(HBITMAP ABitmap, const std::wstring& AFile) {
    TSnapshotComPtr<IWICImagingFactory> factory;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_IWICImagingFactory, reinterpret_cast<void**>(&factory));
    if (FAILED(hr)) return hr;
    TSnapshotComPtr<IWICBitmap> source;
    if (FAILED(hr = factory->CreateBitmapFromHBITMAP(ABitmap, nullptr, WICBitmapIgnoreAlpha, &source)))
        return hr;
    TSnapshotComPtr<IWICStream> stream;
    if (FAILED(hr = factory->CreateStream(&stream))) return hr;
    if (FAILED(hr = stream->InitializeFromFilename(AFile.c_str(), GENERIC_WRITE))) return hr;
    TSnapshotComPtr<IWICBitmapEncoder> encoder;
    if (FAILED(hr = factory->CreateEncoder(GUID_ContainerFormatJpeg, nullptr, &encoder))) return hr;
    if (FAILED(hr = encoder->Initialize(stream.P, WICBitmapEncoderNoCache))) return hr;
    TSnapshotComPtr<IWICBitmapFrameEncode> frame;
    if (FAILED(hr = encoder->CreateNewFrame(&frame, nullptr))) return hr;
    if (FAILED(hr = frame->Initialize(nullptr))) return hr;
    UINT w = 0, h = 0;
    if (FAILED(hr = source->GetSize(&w, &h))) return hr;
    if (FAILED(hr = frame->SetSize(w, h))) return hr;
    // Asks for 24-bit BGR. SetPixelFormat may replace this with the closest format the JPEG
    // encoder supports.
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    if (FAILED(hr = frame->SetPixelFormat(&format))) return hr;
    if (FAILED(hr = frame->WriteSource(source.P, nullptr))) return hr;
    // The frame is committed before the encoder. Only the two commits together finish the file.
    if (FAILED(hr = frame->Commit())) return hr;
    return encoder->Commit();
}

bool SnapshotFileExists(const std::wstring& APath) {
    return GetFileAttributesW(APath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

HRESULT SaveScreenSnapshot(const std::wstring& AFile) {
    TSnapshotComScope com;
    TBitmap bitmap = CaptureVirtualDesktop();
    if (!bitmap) return SnapshotLastError();
    const std::wstring temp = AFile + L".tmp";
    HRESULT hr = EncodeJpeg(bitmap.Get(), temp);
    // Only a fully encoded temporary file replaces the target. Any failure in encoding or renaming
    // deletes the temporary file.
    if (SUCCEEDED(hr) && !MoveFileExW(temp.c_str(), AFile.c_str(), MOVEFILE_REPLACE_EXISTING))
        hr = SnapshotLastError();
    if (FAILED(hr)) DeleteFileW(temp.c_str());
    return hr;
}

std::wstring SnapshotFileName(const std::wstring& AFolder, const SYSTEMTIME& ALocal) {
    wchar_t stamp[32];
    std::swprintf(stamp, 32, L"QRN_%04u%02u%02u%02u%02u%02u", ALocal.wYear, ALocal.wMonth, ALocal.wDay,
                  ALocal.wHour, ALocal.wMinute, ALocal.wSecond);
    const std::wstring base = AFolder + L"\\" + stamp;
    std::wstring name = base + L".jpg";
    // For example, when base.jpg and base_2.jpg exist, the loop tries _2 and then _3 and returns
    // base_3.jpg. If every name up to _999 is taken, the loop stops at base_999.jpg and returns it
    // even though that file exists.
    for (int n = 2; SnapshotFileExists(name) && n < 1000; ++n)
        name = base + L"_" + std::to_wstring(n) + L".jpg";
    return name;
}

std::wstring PicturesFolder() {
    wchar_t path[MAX_PATH] = {};
    // CSIDL_FLAG_CREATE has the shell create the folder when it is missing. The buffer holds
    // MAX_PATH characters.
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_MYPICTURES | CSIDL_FLAG_CREATE, nullptr, 0, path))) return {};
    return path;
}

} // namespace vantora
