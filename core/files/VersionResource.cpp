/*
 * Reads a version resource as a tree of length-prefixed nodes and turns it into fixed version
 * numbers, translations and string tables, then copies those into a version-info record. ReadNode
 * decodes one node's header, key and value bounds inside a limit. ForEachChild walks the children
 * between a node's value and its end, and ParseVersionResource nests these walks for the string
 * and translation blocks. PreferredTableKey and FindString pick a string table and look up names
 * in it, and FillVersionInfo does this for a fixed list of fields. Each node's offsets are kept
 * inside its parent's end.
 */
#include "core/files/VersionResource.h"
#include "core/base/ByteReader.h"
#include "core/text/Utf16.h"
#include "core/files/VersionInfo.h"
#include "core/text/CaseFold.h"

namespace vantora {

namespace {

constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
// Bytes the fixed part must span for its fields to be read; the last field read ends at offset 40.
constexpr std::uint64_t kFixedSize = 52;

// Rounds up to the next multiple of 4: 13 gives 16, and 16 stays 16.
std::uint64_t Align4(std::uint64_t v) {
    return (v + 3) & ~std::uint64_t(3);
}

// One node: total length, value length (in words for text values, bytes otherwise), type (1 text, 0 binary),
// NUL-terminated key, padding to 32 bits, value, padding, children.
struct TNode {
    std::wstring Key;
    std::uint64_t ValueOffset = 0, ValueBytes = 0; // relative to the data
    std::uint64_t ChildrenOffset = 0, End = 0;
    bool Text = false;
};

// limit is the parent's end. A node whose stated length runs past it, or is shorter than its own
// 6-byte header, is refused, which ends the walk of that parent.
std::optional<TNode> ReadNode(const TByteReader& r, std::uint64_t at, std::uint64_t limit) {
    auto length = r.U16(at);
    auto valueLength = r.U16(at + 2);
    auto type = r.U16(at + 4);
    if (!length || !valueLength || !type || *length < 6 || at + *length > limit) return std::nullopt;
    TNode n;
    n.End = at + *length;
    n.Text = *type == 1;
    std::uint64_t p = at + 6;
    while (true) {
        // Scans 16-bit units from just after the header for the terminating zero; p ends on it, so
        // the key excludes the terminator.
        if (p + 2 > n.End) return std::nullopt; // the key is not terminated inside the node
        const std::uint16_t c = r.At<std::uint16_t>(p);
        if (c == 0) break;
        p += 2;
    }
    n.Key = WideFromUtf16LE(r.Sub(at + 6, p - (at + 6)));
    // The value starts after the terminator, rounded to 32 bits: a terminator at offset 36 puts
    // the value at 40.
    n.ValueOffset = Align4(p + 2);
    // A text value's length counts 16-bit units, so 5 units of text are 10 bytes.
    n.ValueBytes = n.Text ? std::uint64_t(*valueLength) * 2 : *valueLength;
    // Clamps the value to the node, so a value length that overstates it never points beyond End;
    // children start after the value, rounded to 32 bits.
    if (n.ValueOffset > n.End) n.ValueOffset = n.End;
    if (n.ValueBytes > n.End - n.ValueOffset)
        n.ValueBytes = n.End - n.ValueOffset; // some writers count the value generously: keep it inside
    n.ChildrenOffset = Align4(n.ValueOffset + n.ValueBytes);
    return n;
}

// Calls fn on each child from ChildrenOffset up to parent.End, with each start rounded to 32 bits.
// The walk stops at the first child that fails to read, so siblings after a damaged one are not
// visited.
template <typename Fn> void ForEachChild(const TByteReader& r, const TNode& parent, Fn&& fn) {
    std::uint64_t at = parent.ChildrenOffset;
    while (at + 6 <= parent.End) {
        auto child = ReadNode(r, at, parent.End);
        if (!child) return;
        fn(*child);
        if (child->End <= at) return;
        at = Align4(child->End);
    }
}

} // namespace

std::optional<TVersionResource> ParseVersionResource(std::span<const std::uint8_t> data) {
    const TByteReader r(data);
    auto root = ReadNode(r, 0, data.size());
    // The root key must equal "VS_VERSION_INFO" exactly, including case; otherwise the data is not
    // taken as a version resource.
    if (!root || root->Key != L"VS_VERSION_INFO") return std::nullopt;
    TVersionResource res;
    // The fixed part is read only when the root's value holds at least 52 bytes and begins with
    // the signature; otherwise Fixed stays empty and only the tree below is read. Offsets 8 to 36
    // follow the 4-byte signature and a 4-byte field that is not read.
    if (root->ValueBytes >= kFixedSize && r.U32(root->ValueOffset) == kFixedSignature) {
        const std::uint64_t v = root->ValueOffset;
        TFixedFileVersion f;
        f.FileVersionMS = r.At<std::uint32_t>(v + 8);
        f.FileVersionLS = r.At<std::uint32_t>(v + 12);
        f.ProductVersionMS = r.At<std::uint32_t>(v + 16);
        f.ProductVersionLS = r.At<std::uint32_t>(v + 20);
        f.FileFlagsMask = r.At<std::uint32_t>(v + 24);
        f.FileFlags = r.At<std::uint32_t>(v + 28);
        f.FileOS = r.At<std::uint32_t>(v + 32);
        f.FileType = r.At<std::uint32_t>(v + 36);
        res.Fixed = f;
    }
    // Only the root's children named "StringFileInfo" and "VarFileInfo" are used; other blocks are
    // skipped. Each child of a StringFileInfo block becomes one table, kept in resource order, and
    // each of that table's children becomes one name and value pair.
    ForEachChild(r, *root, [&](const TNode& block) {
        if (block.Key == L"StringFileInfo") {
            ForEachChild(r, block, [&](const TNode& table) {
                TVersionStringTable t;
                t.Key = table.Key;
                ForEachChild(r, table, [&](const TNode& s) {
                    t.Strings.emplace_back(s.Key, WideFromUtf16LE(r.Sub(s.ValueOffset, s.ValueBytes), true));
                });
                res.Tables.push_back(std::move(t));
            });
        } else if (block.Key == L"VarFileInfo") {
            ForEachChild(r, block, [&](const TNode& var) {
                if (var.Key != L"Translation") return;
                // Each translation is 4 bytes; a trailing remainder of fewer than 4 bytes is
                // dropped.
                for (std::uint64_t p = 0; p + 4 <= var.ValueBytes; p += 4)
                    res.Translations.push_back(r.At<std::uint32_t>(var.ValueOffset + p));
            });
        }
    });
    return res;
}

std::wstring TVersionResource::PreferredTableKey() const {
    if (Translations.empty()) return L"040904E4";
    wchar_t buf[16];
    const std::uint32_t t = Translations.front();
    static const wchar_t* hex = L"0123456789ABCDEF";
    // Language first, then code page, each as four hexadecimal digits.
    const std::uint32_t ordered = ((t & 0xFFFF) << 16) | (t >> 16);
    for (int i = 0; i < 8; ++i)
        buf[i] = hex[(ordered >> (28 - 4 * i)) & 0xF];
    return std::wstring(buf, 8);
}

// Tables with a matching key are searched in order and the first matching name wins, so duplicate
// tables or names resolve to the earliest. The pointer refers into Tables and holds only while
// this resource is unchanged.
const std::wstring* TVersionResource::FindString(std::wstring_view tableKey, std::wstring_view name) const {
    for (const TVersionStringTable& t : Tables) {
        if (!SameTextNoCase(t.Key, tableKey)) continue;
        for (const auto& [key, value] : t.Strings)
            if (SameTextNoCase(key, name)) return &value;
    }
    return nullptr;
}

void FillVersionInfo(const TVersionResource& resource, TVersionInfo& info) {
    if (resource.Fixed) {
        const TFixedFileVersion& f = *resource.Fixed;
        // Each 32-bit half holds two 16-bit parts, high part first: FileVersionMS 0x000A0002 gives
        // Major 10 and Minor 2.
        info.Major = f.FileVersionMS >> 16;
        info.Minor = f.FileVersionMS & 0xFFFF;
        info.Release = f.FileVersionLS >> 16;
        info.Build = f.FileVersionLS & 0xFFFF;
        info.ProductMajor = f.ProductVersionMS >> 16;
        info.ProductMinor = f.ProductVersionMS & 0xFFFF;
        info.ProductRelease = f.ProductVersionLS >> 16;
        info.ProductBuild = f.ProductVersionLS & 0xFFFF;
        info.SetFileFlags(f.FileFlags);
    }
    const std::wstring table = resource.PreferredTableKey();
    // Pairs each resource string name with the member it fills. Names are matched
    // case-insensitively, and only strings present in the chosen table overwrite a member.
    const std::pair<const wchar_t*, std::wstring TVersionInfo::*> strings[] = {
        {L"ProductVersion", &TVersionInfo::ProductVersionText},
        {L"FileVersion", &TVersionInfo::FileVersionText},
        {L"FileDescription", &TVersionInfo::Description},
        {L"LegalCopyright", &TVersionInfo::Copyright},
        {L"LegalTrademarks", &TVersionInfo::Trademarks},
        {L"Comments", &TVersionInfo::Comments},
        {L"SpecialBuild", &TVersionInfo::SpecialBuild},
        {L"ProductName", &TVersionInfo::ProductName},
        {L"CompanyName", &TVersionInfo::CompanyName},
        {L"InternalName", &TVersionInfo::InternalName},
        {L"OriginalFileName", &TVersionInfo::OriginalFilename},
        {L"BuildTimestamp", &TVersionInfo::BuildTimestamp},
    };
    for (const auto& [name, field] : strings)
        if (const std::wstring* value = resource.FindString(table, name)) info.*field = *value;
    info.ComposeVersionTexts();
}

} // namespace vantora
