#include "core/files/VersionInfo.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(VersionInfo, CompanyLine) {
    struct Case {
        const wchar_t *company, *copyright, *expected;
    } cases[] = {
        {L"Contoso", L"Copyright (C) CONTOSO Ltd.", L"Copyright (C) CONTOSO Ltd."},
        {L" Contoso ", L"", L"Contoso"},
        {L"  Contoso ", L" (c) 2020 Fabrikam ", L"Contoso - (c) 2020 Fabrikam"},
        {L" ", L" (c) Fabrikam\t", L"(c) Fabrikam"},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        TVersionInfo v;
        v.CompanyName = c.company;
        v.Copyright = c.copyright;
        EXPECT_EQ(v.GetCompany(), c.expected) << testing::PrintToString(std::wstring(c.company));
    }
}

TEST(VersionInfo, FullDescription) {
    struct Case {
        const wchar_t *description, *product, *fileName, *fileVersion;
        bool includeVersion;
        const wchar_t* expected;
    } cases[] = {
        // No version resource: the file name without extension, and no blank after it.
        {L"", L"", L"C:\\Windows\\notepad.exe", L"", true, L"notepad"},
        {L"", L"", L"C:\\dir.v2\\tool", L"", false, L"tool"},
        {L"", L"", L"D:archive.tar.gz", L"", false, L"archive.tar"},
        {L" Task Host ", L" Contoso OS ", L"x.exe", L"1.2.3.4", true, L"Task Host 1.2.3.4 - Contoso OS"},
        {L"Task Host", L"Contoso OS", L"x.exe", L"1.2.3.4", false, L"Task Host - Contoso OS"},
        {L"Contoso Shell", L"CONTOSO shell", L"x.exe", L"5.0.0.1", true, L"Contoso Shell 5.0.0.1"},
        {L"", L"Contoso Tool", L"x.exe", L"2.0.0.0", true, L"Contoso Tool 2.0.0.0"},
        {L"Helper", L"", L"x.exe", L"", true, L"Helper"},
    };
    // With no description and no product, the name comes from the file path: its directory, or a
    // drive prefix such as "D:", is dropped, and only the last extension is removed, so a dot in a
    // directory name does not count. The product follows after " - " unless it equals the
    // description ignoring case. An empty description is replaced by the product, and the version
    // follows a blank only when asked for and not empty.
    for (const auto& c : cases) {
        TVersionInfo v;
        v.Description = c.description;
        v.ProductName = c.product;
        v.FileName = c.fileName;
        v.FileVersion = c.fileVersion;
        EXPECT_EQ(v.GetFullDesc(c.includeVersion), c.expected)
            << testing::PrintToString(std::wstring(c.fileName));
    }
}

TEST(VersionInfo, ComposesVersionTextsAndFlags) {
    struct Case {
        std::uint32_t build, flags;
        const wchar_t* fileVersion;
        bool preRelease, debug, priv;
    } cases[] = {
        {4, 0, L"1.2.3.4", false, false, false},
        {4, 0x2, L"1.2.3.4 BETA 4", true, false, false},
        {0, 0x2 | 0x8, L"1.2.3.0 BETA", true, false, true},
        {7, 0x1 | 0x4 | 0x20, L"1.2.3.7", false, true, false}, // patched and special-build bits are not read
    };
    for (const auto& c : cases) {
        TVersionInfo v;
        v.Major = 1;
        v.Minor = 2;
        v.Release = 3;
        v.Build = c.build;
        v.ProductMajor = 10;
        v.ProductMinor = 0;
        v.ProductRelease = 19041;
        v.ProductBuild = 1;
        // Bit 0x1 sets DebugBuild, 0x2 sets PreReleaseBuild and 0x8 sets PrivateBuild. A
        // pre-release appends " BETA" and the build number, and a build of 0 leaves the number
        // off. The product version shows three parts and drops the build.
        v.SetFileFlags(c.flags);
        v.ComposeVersionTexts();
        EXPECT_EQ(v.FileVersion, c.fileVersion);
        EXPECT_EQ(v.ProductVersion, L"10.0.19041");
        EXPECT_EQ(v.PreReleaseBuild, c.preRelease);
        EXPECT_EQ(v.DebugBuild, c.debug);
        EXPECT_EQ(v.PrivateBuild, c.priv);
    }
    TVersionInfo big;
    big.Major = 65535;
    big.ComposeVersionTexts();
    // The fields left unset read as 0 in the text.
    EXPECT_EQ(big.FileVersion, L"65535.0.0.0");
}
