/*
 * Tests how window, extended window and class style bit masks become lists of constant names, and
 * how a raw kernel module list buffer is parsed for 32- and 64-bit pointer widths. Style names
 * come out in a fixed order, and a bit with several names lists each of them. The module list test
 * builds its buffer byte by byte with TByteBuffer, so the entry layout and truncation can be
 * checked exactly.
 */
#include "core/process/KernelModuleList.h"
#include "core/windows/WindowStyleNames.h"
#include "tests/core/ByteBuffer.h"
#include <gtest/gtest.h>

using namespace vantora;
using Names = std::vector<std::wstring>;

TEST(WindowStyleNames, ListsEveryNameOfEverySetBitInOrder) {
    EXPECT_EQ(WindowStyleNames(0), Names{});
    EXPECT_EQ(WindowStyleNames(0x40000), (Names{L"WS_THICKFRAME", L"WS_SIZEBOX", L"WS_THICKFRAME"}));
    EXPECT_EQ(WindowStyleNames(0x20000000), (Names{L"WS_MINIMIZE", L"WS_ICONIC"}));
    EXPECT_EQ(WindowStyleNames(0x10000), (Names{L"WS_MAXIMIZEBOX", L"WS_TABSTOP", L"WS_TABSTOP"}));
    EXPECT_EQ(WindowStyleNames(0x20000), (Names{L"WS_GROUP", L"WS_MINIMIZEBOX", L"WS_GROUP"}));
    // An overlapped window with caption and system menu, shown; the sign bit is the pop-up flag.
    EXPECT_EQ(WindowStyleNames(0x10C80000),
              (Names{L"WS_BORDER", L"WS_DLGFRAME", L"WS_SYSMENU", L"WS_VISIBLE"}));
    // The sign bit has to be passed as a cast negative value, and it yields WS_POPUP alone.
    EXPECT_EQ(WindowStyleNames(static_cast<std::int32_t>(0x80000000)), Names{L"WS_POPUP"});
}

TEST(WindowStyleNames, ExtendedStylesAlwaysNameOneOfEachPair) {
    EXPECT_EQ(WindowExStyleNames(0), Names{});
    // For extended styles a negative value gives no names at all, even with other bits set.
    EXPECT_EQ(WindowExStyleNames(static_cast<std::int32_t>(0x80000008)), Names{}); // negative: nothing
    // Unset paired bits still give their default names: left, left-to-right reading and right
    // scroll bar.
    EXPECT_EQ(WindowExStyleNames(0x8),
              (Names{L"WS_EX_TOPMOST", L"WS_EX_LEFT", L"WS_EX_LTRREADING", L"WS_EX_RIGHTSCROLLBAR"}));
    EXPECT_EQ(WindowExStyleNames(0x7000 | 0x40000 | 0x10),
              (Names{L"WS_EX_ACCEPTFILES", L"WS_EX_RIGHT", L"WS_EX_RTLREADING", L"WS_EX_LEFTSCROLLBAR",
                     L"WS_EX_APPWINDOW"}));
    EXPECT_EQ(ClassStyleNames(0x1003 | 0x20000),
              (Names{L"CS_BYTEALIGNCLIENT", L"CS_VREDRAW", L"CS_HREDRAW", L"CS_DROPSHADOW"}));
    EXPECT_EQ(ClassStyleNames(0), Names{});
}

TEST(KernelModuleList, ReadsEntriesOfBothWidthsWithinTheData) {
    for (TPointerWidth w : {pw32, pw64}) {
        // Each entry holds three pointer-width fields, then 16 bytes whose last two give the name
        // offset, then a 256-byte path. The list starts after a count padded to one pointer width.
        const std::size_t entry = 3 * w + 16 + 256;
        vantora::test::TByteBuffer b;
        b.Put32(0, 3); // claims three, holds two
        const char* paths[] = {"\\SystemRoot\\system32\\ntoskrnl.exe",
                               "\\SystemRoot\\System32\\drivers\\x.sys"};
        // These are the offsets of the file name within each path, for example 21 skips the folder
        // part so that Name becomes ntoskrnl.exe.
        const std::uint16_t offsets[] = {21, 29};
        for (int i = 0; i < 2; ++i) {
            const std::size_t at = w + i * entry;
            b.Put(at + 2 * w, 0xFFFFF80000000000ull + i * 0x100000, w);
            b.Put32(at + 3 * w, 0x8000 + i);
            b.Put16(at + 3 * w + 14, offsets[i]);
            for (std::size_t k = 0; paths[i][k]; ++k)
                b.Put(at + 3 * w + 16 + k, static_cast<std::uint8_t>(paths[i][k]), 1);
            b.Resize(at + entry);
        }
        const auto modules = ParseKernelModuleList(b.Bytes, w);
        ASSERT_EQ(modules.size(), 2u);
        // In the 32-bit layout the base is written and read at four bytes, so only the zero low
        // half of the 64-bit value remains.
        EXPECT_EQ(modules[0].ImageBase, w == pw32 ? 0u : 0xFFFFF80000000000ull);
        EXPECT_EQ(modules[0].ImageSize, 0x8000u);
        EXPECT_EQ(modules[0].FullPath, L"\\SystemRoot\\system32\\ntoskrnl.exe");
        EXPECT_EQ(modules[0].Name, L"ntoskrnl.exe");
        EXPECT_EQ(modules[1].Name, L"x.sys");
        // Cut anywhere inside the second entry: only the first is read.
        EXPECT_EQ(ParseKernelModuleList(std::span(b.Bytes).first(b.Size() - 1), w).size(), 1u);
        // Three bytes cannot even hold the count, so nothing is read.
        EXPECT_TRUE(ParseKernelModuleList(std::span(b.Bytes).first(3), w).empty());
    }
}
