#include <gtest/gtest.h>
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
