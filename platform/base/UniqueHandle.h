#pragma once
// RAII ownership of the handles Windows hands out. One template, one traits type per kind of handle, so every
// handle of the program is closed exactly once by the object that owns it.
#include <windows.h>
#include <utility>

namespace vantora {

template <typename Traits> class TUniqueHandle {
public:
    using handle_type = typename Traits::handle_type;

    TUniqueHandle() noexcept = default;
    explicit TUniqueHandle(handle_type h) noexcept : FHandle(h) {}
    TUniqueHandle(TUniqueHandle&& o) noexcept : FHandle(o.Release()) {}
    TUniqueHandle& operator=(TUniqueHandle&& o) noexcept {
        if (this != &o) Reset(o.Release());
        return *this;
    }
    TUniqueHandle(const TUniqueHandle&) = delete;
    TUniqueHandle& operator=(const TUniqueHandle&) = delete;
    ~TUniqueHandle() { Reset(); }

    handle_type Get() const noexcept { return FHandle; }
    bool Valid() const noexcept { return Traits::IsValid(FHandle); }
    explicit operator bool() const noexcept { return Valid(); }

    handle_type Release() noexcept { return std::exchange(FHandle, Traits::Invalid()); }
    void Reset(handle_type h = Traits::Invalid()) noexcept {
        if (Traits::IsValid(FHandle)) Traits::Close(FHandle);
        FHandle = h;
    }
    // For APIs that return the handle through an out parameter; the old one is closed first.
    handle_type* Put() noexcept {
        Reset();
        return &FHandle;
    }

private:
    handle_type FHandle = Traits::Invalid();
};

// Kernel objects: processes, threads, events, mutexes, tokens, mappings. Both NULL and
// INVALID_HANDLE_VALUE mean "no handle" (CreateFile returns the latter, most others the former).
struct TKernelHandleTraits {
    using handle_type = HANDLE;
    static handle_type Invalid() noexcept { return nullptr; }
    static bool IsValid(handle_type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void Close(handle_type h) noexcept { ::CloseHandle(h); }
};
using TKernelHandle = TUniqueHandle<TKernelHandleTraits>;

// Views of file mappings from MapViewOfFile.
struct TMappedViewTraits {
    using handle_type = const void*;
    static handle_type Invalid() noexcept { return nullptr; }
    static bool IsValid(handle_type h) noexcept { return h != nullptr; }
    static void Close(handle_type h) noexcept { ::UnmapViewOfFile(h); }
};
using TMappedView = TUniqueHandle<TMappedViewTraits>;

struct TRegKeyTraits {
    using handle_type = HKEY;
    static handle_type Invalid() noexcept { return nullptr; }
    static bool IsValid(handle_type h) noexcept { return h != nullptr; }
    static void Close(handle_type h) noexcept { ::RegCloseKey(h); }
};
using TRegKey = TUniqueHandle<TRegKeyTraits>;

struct TServiceHandleTraits {
    using handle_type = SC_HANDLE;
    static handle_type Invalid() noexcept { return nullptr; }
    static bool IsValid(handle_type h) noexcept { return h != nullptr; }
    static void Close(handle_type h) noexcept { ::CloseServiceHandle(h); }
};
using TServiceHandle = TUniqueHandle<TServiceHandleTraits>;

struct TModuleTraits {
    using handle_type = HMODULE;
    static handle_type Invalid() noexcept { return nullptr; }
    static bool IsValid(handle_type h) noexcept { return h != nullptr; }
    static void Close(handle_type h) noexcept { ::FreeLibrary(h); }
};
using TLibrary = TUniqueHandle<TModuleTraits>;

struct TFindHandleTraits {
    using handle_type = HANDLE;
    static handle_type Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static bool IsValid(handle_type h) noexcept { return h != INVALID_HANDLE_VALUE && h != nullptr; }
    static void Close(handle_type h) noexcept { ::FindClose(h); }
};
using TFindHandle = TUniqueHandle<TFindHandleTraits>;

// GDI objects: pens, brushes, fonts, bitmaps, regions.
template <typename H> struct TGdiObjectTraits {
    using handle_type = H;
    static handle_type Invalid() noexcept { return nullptr; }
    static bool IsValid(handle_type h) noexcept { return h != nullptr; }
    static void Close(handle_type h) noexcept { ::DeleteObject(h); }
};
template <typename H> using TGdiObject = TUniqueHandle<TGdiObjectTraits<H>>;
using TFont = TGdiObject<HFONT>;
using TBrush = TGdiObject<HBRUSH>;
using TPen = TGdiObject<HPEN>;
using TBitmap = TGdiObject<HBITMAP>;
using TRegion = TGdiObject<HRGN>;

// Memory DCs from CreateCompatibleDC.
struct TMemoryDCTraits {
    using handle_type = HDC;
    static handle_type Invalid() noexcept { return nullptr; }
    static bool IsValid(handle_type h) noexcept { return h != nullptr; }
    static void Close(handle_type h) noexcept { ::DeleteDC(h); }
};
using TMemoryDC = TUniqueHandle<TMemoryDCTraits>;

struct TIconTraits {
    using handle_type = HICON;
    static handle_type Invalid() noexcept { return nullptr; }
    static bool IsValid(handle_type h) noexcept { return h != nullptr; }
    static void Close(handle_type h) noexcept { ::DestroyIcon(h); }
};
using TIcon = TUniqueHandle<TIconTraits>;

// A DC borrowed from a window with GetDC; released to that window.
class TWindowDC {
public:
    explicit TWindowDC(HWND wnd) noexcept : FWnd(wnd), FDC(::GetDC(wnd)) {}
    ~TWindowDC() {
        if (FDC) ::ReleaseDC(FWnd, FDC);
    }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    HDC Get() const noexcept { return FDC; }
    explicit operator bool() const noexcept { return FDC != nullptr; }

private:
    HWND FWnd;
    HDC FDC;
};

// Selects an object into a DC for the lifetime of the guard.
class TSelectGuard {
public:
    TSelectGuard(HDC dc, HGDIOBJ obj) noexcept : FDC(dc), FOld(::SelectObject(dc, obj)) {}
    ~TSelectGuard() {
        if (FOld && FOld != HGDI_ERROR) ::SelectObject(FDC, FOld);
    }
    TSelectGuard(const TSelectGuard&) = delete;
    TSelectGuard& operator=(const TSelectGuard&) = delete;

private:
    HDC FDC;
    HGDIOBJ FOld;
};

} // namespace vantora
