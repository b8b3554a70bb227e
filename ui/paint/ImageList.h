#pragma once
// Image lists: our own, 32-bit with alpha, destroyed with their object; and the shell's system lists of
// file icons, shared by the whole process and never destroyed.
#include <windows.h>
#include <commctrl.h>
#include <string>

namespace vantora {

class TImageList {
public:
    // An own list of ASize x ASize images with alpha (design pixels, not scaled).
    explicit TImageList(int ASize);
    // The shell's small or large system icon list.
    static TImageList SystemList(bool ALarge);
    ~TImageList();
    TImageList(TImageList&& AOther) noexcept;
    TImageList& operator=(TImageList&&) = delete;
    TImageList(const TImageList&) = delete;

    HIMAGELIST Handle() const noexcept { return FHandle; }
    bool Shared() const noexcept { return FShared; }
    int Count() const;
    // Appends an icon (copied) or a 32-bit bitmap with alpha; returns its index or -1.
    int AddIcon(HICON AIcon);
    int AddBitmap(HBITMAP ABitmap);
    bool Draw(HDC ADC, int AIndex, int AX, int AY, bool ASelected = false) const;

    // The index of a file's icon in the system lists (SHGetFileInfo); -1 when unknown.
    static int SystemIconIndex(const std::wstring& APath);
    // Under Wine the shell keeps every file icon it hands out in a 256 x 256 list too, which nothing of
    // ours shows: 256 KB per icon, and about 1 MB of the idle program's private memory. This makes that
    // list's images small-icon sized, keeping its count so that the lists' indices stay in step. Call it
    // before any other thread asks for icons: the shell's lock cannot be held across the change. True when
    // the list was changed.
    static bool ShrinkJumboSystemList();

private:
    TImageList(HIMAGELIST AHandle, bool AShared) : FHandle(AHandle), FShared(AShared) {}
    HIMAGELIST FHandle = nullptr;
    bool FShared = false;
};

} // namespace vantora
