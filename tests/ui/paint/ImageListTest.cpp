#include <gtest/gtest.h>
#include <commoncontrols.h>
#include <shellapi.h>
#include "platform/base/UniqueHandle.h"
#include "ui/paint/ImageList.h"

using namespace vantora;

TEST(ImageList, SystemListsAreSharedAndOwnListsKeepAlpha) {
    HIMAGELIST shared;
    {
        TImageList small = TImageList::SystemList(false);
        shared = small.Handle();
        ASSERT_NE(shared, nullptr);
        EXPECT_TRUE(small.Shared());
        EXPECT_EQ(TImageList::SystemList(false).Handle(), shared) << "one list for the whole process";
    }
    // Our object is gone; the shell's list is not.
    EXPECT_GT(ImageList_GetImageCount(shared), 0);
    wchar_t windir[MAX_PATH];
    GetWindowsDirectoryW(windir, MAX_PATH);
    EXPECT_GE(TImageList::SystemIconIndex(std::wstring(windir) + L"\\regedit.exe"), 0);

    TImageList own(16);
    EXPECT_FALSE(own.Shared());
    // A 32-bit image whose pixels are half transparent: the list keeps the alpha channel.
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 16, -16, 1, 32, BI_RGB};
    void* bits = nullptr;
    TBitmap bmp(CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(bmp);
    for (int i = 0; i < 256; ++i)
        static_cast<DWORD*>(bits)[i] = 0x80400000; // premultiplied red at alpha 0x80
    EXPECT_EQ(own.AddBitmap(bmp.Get()), 0);
    EXPECT_EQ(own.AddIcon(LoadIconW(nullptr, IDI_APPLICATION)), 1);
    EXPECT_EQ(own.Count(), 2);
    IMAGEINFO info{};
    ASSERT_TRUE(ImageList_GetImageInfo(own.Handle(), 0, &info));
    BITMAP bm{};
    GetObjectW(info.hbmImage, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 32);
}

namespace image_list_jumbo_test {

HIMAGELIST ShellList(int AWhich) {
    HIMAGELIST list = nullptr;
    return SUCCEEDED(SHGetImageList(AWhich, __uuidof(IImageList), reinterpret_cast<void**>(&list))) ? list
                                                                                                    : nullptr;
}

} // namespace image_list_jumbo_test

TEST(ImageList, ShrunkJumboListKeepsTheShellsIndicesInStep) {
    using namespace image_list_jumbo_test;
    // The shell takes a new icon's index from its 256 x 256 list: after the shrink that list must still count
    // as many images as the small one, or every new file would get a wrong icon.
    TImageList::SystemIconIndex(L"C:\\windows\\system32\\regedit.exe"); // the cache holds some icons first
    ASSERT_TRUE(TImageList::ShrinkJumboSystemList());
    const HIMAGELIST small = ShellList(SHIL_SMALL), jumbo = ShellList(SHIL_JUMBO);
    ASSERT_TRUE(small && jumbo);
    int cx = 0, cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(jumbo, &cx, &cy));
    EXPECT_EQ(cx, GetSystemMetrics(SM_CXSMICON));
    EXPECT_EQ(cy, GetSystemMetrics(SM_CYSMICON));
    EXPECT_EQ(ImageList_GetImageCount(jumbo), ImageList_GetImageCount(small));

    // A path whose icon the cache does not hold yet (under Wine the system's programs show the generic
    // icon; a folder and a drive have icons of their own) is appended to every list at the same index.
    wchar_t windir[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryW(windir, MAX_PATH), 0u);
    bool appended = false;
    for (const std::wstring& path : {std::wstring(windir), std::wstring(L"C:\\")}) {
        const int before = ImageList_GetImageCount(small);
        const int index = TImageList::SystemIconIndex(path);
        if (ImageList_GetImageCount(small) == before) continue; // already cached
        appended = true;
        EXPECT_EQ(index, before) << path;
        EXPECT_EQ(ImageList_GetImageCount(jumbo), before + 1) << path;
        break;
    }
    EXPECT_TRUE(appended) << "no path with an icon of its own found";
    // Asked again, the shrink leaves the count alone.
    const int count = ImageList_GetImageCount(small);
    EXPECT_TRUE(TImageList::ShrinkJumboSystemList());
    EXPECT_EQ(ImageList_GetImageCount(jumbo), count);
}
