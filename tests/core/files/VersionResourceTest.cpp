/*
 * Builds version resources byte by byte with a recursive node writer and feeds them to
 * ParseVersionResource. Its result holds the fixed part, kept only when the signature matches, the
 * translations and the string tables. FindString looks up a value by table key and string name,
 * matching the name without regard to case, and returns null for a missing string. FillVersionInfo
 * copies a parsed result into a TVersionInfo. Damaged inputs check that parsing stops at the first
 * length it cannot trust.
 */
#include "core/files/VersionInfo.h"
#include "core/files/VersionResource.h"
#include "tests/core/ByteBuffer.h"
#include <gtest/gtest.h>

using namespace vantora;
using vantora::test::TByteBuffer;

namespace {

// Writes a version-resource node: length, value length, type, key, padding, value, padding, children.
struct TNode {
    std::u16string Key;
    std::vector<std::uint8_t> Value;
    // Text nodes count their value length in 16-bit units and carry type 1. Other nodes count
    // bytes and carry type 0.
    bool Text = false;
    std::vector<TNode> Children;
};

// The 6-byte header is reserved first and filled in last, once the size of the whole subtree,
// padding included, is known.
void Write(TByteBuffer& b, const TNode& n) {
    const std::size_t start = b.Size();
    b.Resize(start + 6);
    b.AppendText(n.Key, true);
    b.Align(4);
    b.Bytes.insert(b.Bytes.end(), n.Value.begin(), n.Value.end());
    b.Align(4);
    for (const TNode& c : n.Children) {
        Write(b, c);
        b.Align(4);
    }
    b.Put16(start, b.Size() - start);
    b.Put16(start + 2, n.Text ? n.Value.size() / 2 : n.Value.size());
    b.Put16(start + 4, n.Text ? 1 : 0);
}

std::vector<std::uint8_t> Text(std::u16string_view s) {
    TByteBuffer b;
    b.AppendText(s, true);
    return b.Bytes;
}

TNode String(std::u16string key, std::u16string value) {
    return {key, Text(value), true, {}};
}

// Builds the 52-byte fixed part: signature, structure version, file and product versions as pairs
// of 32-bit words that each pack two 16-bit parts, the flag mask, the flags, the OS and the type.
// The remaining bytes stay zero.
std::vector<std::uint8_t> Fixed(std::uint32_t signature, std::uint32_t flags) {
    TByteBuffer b;
    b.Put32(0, signature);
    b.Put32(4, 0x10000);
    b.Put32(8, 0x0002'0003);  // file version 2.3
    b.Put32(12, 0x0004'0005); //              .4.5
    b.Put32(16, 0x0006'0007); // product 6.7
    b.Put32(20, 0x0008'0009); //         .8.9
    b.Put32(24, 0x3F);
    b.Put32(28, flags);
    b.Put32(32, 0x40004); // Win32(NT)
    b.Put32(36, 2);       // a DLL
    b.Resize(52);
    return b.Bytes;
}

// A table keyed 040704B0 comes first, holding another company name, so the tests can tell that the
// table is chosen by translation and not by position. The table is keyed in lower case, yet it is
// found under 040904E4, the key built from language 0x0409 and code page 0x04E4.
TByteBuffer Resource(bool withTranslation, std::uint32_t signature = 0xFEEF04BD) {
    TNode strings{u"StringFileInfo",
                  {},
                  true,
                  {{u"040704B0", {}, true, {String(u"CompanyName", u"Wrong table")}},
                   {u"040904e4",
                    {},
                    true,
                    {String(u"CompanyName", u"Qalix"), String(u"FileDescription", u"Helper \u00e9"),
                     String(u"Empty", u"")}}}};
    TByteBuffer translation;
    translation.Put16(0, 0x0409);
    translation.Put16(2, 0x04E4);
    TNode vars{u"VarFileInfo", {}, true, {{u"Translation", translation.Bytes, false, {}}}};
    TNode root{u"VS_VERSION_INFO", Fixed(signature, 0x3), false, {strings}};
    if (withTranslation) root.Children.push_back(vars);
    TByteBuffer b;
    Write(b, root);
    // The padding means the parser must go by the root node's own length and not by the buffer
    // size.
    b.Resize(b.Size() + 64); // the system's copy carries more bytes after the resource
    return b;
}

} // namespace

TEST(VersionResource, ReadsFixedPartTranslationAndStrings) {
    auto r = ParseVersionResource(Resource(true).Bytes);
    ASSERT_TRUE(r);
    ASSERT_TRUE(r->Fixed);
    EXPECT_EQ(r->Fixed->FileVersionMS, 0x0002'0003u);
    EXPECT_EQ(r->Fixed->FileVersionLS, 0x0004'0005u);
    EXPECT_EQ(r->Fixed->ProductVersionMS, 0x0006'0007u);
    EXPECT_EQ(r->Fixed->ProductVersionLS, 0x0008'0009u);
    EXPECT_EQ(r->Fixed->FileFlags, 0x3u);
    EXPECT_EQ(r->Fixed->FileOS, 0x40004u);
    EXPECT_EQ(r->Fixed->FileType, 2u);
    ASSERT_EQ(r->Translations.size(), 1u);
    EXPECT_EQ(r->PreferredTableKey(), L"040904E4");
    const std::wstring key = r->PreferredTableKey();
    ASSERT_NE(r->FindString(key, L"companyname"), nullptr);
    EXPECT_EQ(*r->FindString(key, L"CompanyName"), L"Qalix");
    EXPECT_EQ(*r->FindString(key, L"FileDescription"), L"Helper \u00e9");
    EXPECT_EQ(*r->FindString(key, L"Empty"), L"");
    EXPECT_EQ(r->FindString(key, L"ProductName"), nullptr);
    EXPECT_EQ(*r->FindString(L"040704B0", L"CompanyName"), L"Wrong table");
}

// Without a VarFileInfo node, PreferredTableKey still yields 040904E4, the same key the
// translation gave before.
TEST(VersionResource, WithoutTranslationUsesTheDefaultTable) {
    auto r = ParseVersionResource(Resource(false).Bytes);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Translations.empty());
    EXPECT_EQ(r->PreferredTableKey(), L"040904E4");
    EXPECT_EQ(*r->FindString(r->PreferredTableKey(), L"CompanyName"), L"Qalix");
}

TEST(VersionResource, DamagedResourcesGiveWhatCanBeReadAndNoMore) {
    const TByteBuffer good = Resource(true);
    // Every truncation: no read past the cut (AddressSanitizer watches), and never a string from beyond it.
    for (std::size_t n = 0; n < good.Size() - 64; ++n) {
        // Every prefix shorter than the resource leaves the root's length pointing past the end,
        // so no result comes back at all.
        std::vector<std::uint8_t> cut(good.Bytes.begin(), good.Bytes.begin() + n);
        auto r = ParseVersionResource(cut);
        EXPECT_FALSE(r) << "the root node's length runs past the cut at " << n;
    }
    // A wrong signature drops the fixed part only.
    auto unsigned_ = ParseVersionResource(Resource(true, 0x12345678).Bytes);
    // Only the fixed part is lost; the strings still read.
    ASSERT_TRUE(unsigned_);
    EXPECT_FALSE(unsigned_->Fixed);
    EXPECT_EQ(*unsigned_->FindString(L"040904E4", L"CompanyName"), L"Qalix");
    // A child whose length runs past its parent ends the walk of that parent.
    TByteBuffer b = good;
    const std::size_t firstChild = 40 + 52; // header and key "VS_VERSION_INFO" padded to 40 bytes, fixed part
    // At offset 92 sits the length word of StringFileInfo. Setting it to 0xFFF0 makes it overrun
    // the root, so the walk of the root's children stops there. That loses the string tables and
    // also the VarFileInfo that follows, while the fixed part read before it stays.
    b.Put16(firstChild, 0xFFF0);
    auto r = ParseVersionResource(b.Bytes);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Fixed);
    EXPECT_TRUE(r->Tables.empty());
    EXPECT_TRUE(r->Translations.empty());
    // Not a version resource at all.
    TByteBuffer other;
    // A well-formed node whose key is not VS_VERSION_INFO is rejected.
    Write(other, TNode{u"SOMETHING_ELSE", {}, false, {}});
    EXPECT_FALSE(ParseVersionResource(other.Bytes));
}

TEST(VersionResource, FillsTheVersionRecord) {
    TVersionInfo info;
    info.FileName = L"C:\\x\\helper.exe";
    // The file name set beforehand is kept. The version words split into their 16-bit halves, so
    // 0x0002'0003 gives 2 and 3. Flags 0x3 set debug and pre-release, and the file version
    // therefore gains " BETA 5". A string the table lacks leaves its field empty.
    FillVersionInfo(*ParseVersionResource(Resource(true).Bytes), info);
    EXPECT_EQ(info.FileName, L"C:\\x\\helper.exe");
    EXPECT_EQ(info.Major, 2u);
    EXPECT_EQ(info.Minor, 3u);
    EXPECT_EQ(info.Release, 4u);
    EXPECT_EQ(info.Build, 5u);
    EXPECT_EQ(info.ProductMajor, 6u);
    EXPECT_EQ(info.ProductBuild, 9u);
    EXPECT_TRUE(info.DebugBuild); // flags 0x3: debug and pre-release
    EXPECT_TRUE(info.PreReleaseBuild);
    EXPECT_FALSE(info.PrivateBuild);
    EXPECT_EQ(info.FileVersion, L"2.3.4.5 BETA 5");
    EXPECT_EQ(info.ProductVersion, L"6.7.8");
    EXPECT_EQ(info.CompanyName, L"Qalix");
    EXPECT_EQ(info.Description, L"Helper \u00e9");
    EXPECT_EQ(info.ProductName, L"");
}
