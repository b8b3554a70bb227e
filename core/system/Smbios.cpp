/*
 * Walks the raw SMBIOS table one structure at a time and copies the fields the System page needs
 * into a TSmbiosInfo. ParseSmbios checks the header and cuts the table to the bytes present. For
 * each structure, ReadStrings finds its string set and the offset of the next structure.
 * TStructure wraps the formatted part and those strings so that ReadStructure reads fields by
 * offset, getting 0 or empty past the structure's length. A structure that is too short, or whose
 * strings run off the table, ends the walk.
 */
#include "core/system/Smbios.h"
#include <algorithm>
#include "core/base/ByteReader.h"
#include "core/text/Trim.h"

namespace vantora {

namespace {

constexpr std::size_t kRawHeader = 8;

// The strings of a structure follow its formatted part, each NUL-terminated, the set ended by a second NUL.
// Returns them and the offset of the next structure (0 when the set runs past the table).
struct TSmbiosStrings {
    std::vector<std::wstring> Items;
    std::size_t Next = 0;
};

TSmbiosStrings ReadStrings(std::span<const std::uint8_t> ATable, std::size_t AStart) {
    TSmbiosStrings out;
    std::size_t i = AStart;
    // Two NULs right after the formatted part mean the structure has no strings.
    if (i + 1 < ATable.size() && ATable[i] == 0 && ATable[i + 1] == 0) {
        out.Next = i + 2;
        return out;
    }
    while (i < ATable.size()) {
        std::wstring s;
        while (i < ATable.size() && ATable[i] != 0)
            s.push_back(
                static_cast<wchar_t>(ATable[i++])); // SMBIOS strings are ASCII; bytes above map to Latin-1
        // A string that runs off the table returns Next 0, which stops the walk.
        if (i >= ATable.size()) return {};
        ++i;
        out.Items.push_back(Trim(s));
        // A NUL right after a string's terminator ends the set: "ABC\0DE\0\0" gives "ABC" and
        // "DE", with Next just past the last NUL.
        if (i < ATable.size() && ATable[i] == 0) {
            out.Next = i + 1;
            return out;
        }
    }
    return {};
}

class TStructure {
public:
    // Holds a reference to the string list, so it must not outlive the TSmbiosStrings it came
    // from; ParseSmbios builds it only inside a single call.
    TStructure(TByteReader AFormatted, const std::vector<std::wstring>& AStrings)
        : F(AFormatted), FStrings(AStrings) {}
    std::uint8_t Byte(std::size_t AOffset) const {
        const auto s = F.Sub(AOffset, 1);
        return s.empty() ? 0 : s[0];
    }
    std::uint16_t Word(std::size_t AOffset) const { return F.U16(AOffset).value_or(0); }
    std::uint32_t DWord(std::size_t AOffset) const { return F.U32(AOffset).value_or(0); }
    // The string a byte of the formatted part points at (1-based; 0 or out of range: empty).
    std::wstring String(std::size_t AOffset) const {
        const std::uint8_t n = Byte(AOffset);
        return n == 0 || n > FStrings.size() ? std::wstring() : FStrings[n - 1];
    }
    std::size_t Length() const { return F.Size(); }

private:
    TByteReader F;
    const std::vector<std::wstring>& FStrings;
};

std::uint32_t MemorySizeMB(const TStructure& S) {
    // A plain value is in MB, so 0x2000 gives 8192; 0 and 0xFFFF both give 0.
    const std::uint16_t size = S.Word(0x0C);
    if (size == 0 || size == 0xFFFF) return 0;
    // 0x7FFF: the size is in the extended field, in MB.
    if (size == 0x7FFF) return S.DWord(0x1C) & 0x7FFFFFFFu;
    // Bit 15 set: the size is in KB.
    return (size & 0x8000) ? (size & 0x7FFFu) / 1024u : size;
}

void ReadStructure(std::uint8_t AType, const TStructure& S, TSmbiosInfo& AInfo) {
    switch (AType) {
    case 0:
        AInfo.BIOSVendor = S.String(0x04);
        AInfo.BIOSVersion = S.String(0x05);
        AInfo.BIOSReleaseDate = S.String(0x08);
        AInfo.BIOSMajorRelease = S.Byte(0x14);
        AInfo.BIOSMinorRelease = S.Byte(0x15);
        break;
    case 1:
        AInfo.SystemManufacturer = S.String(0x04);
        AInfo.SystemProductName = S.String(0x05);
        AInfo.SystemSerial = S.String(0x07);
        // Shorter type 1 structures end before the SKU and family string numbers.
        if (S.Length() > 0x19) {
            AInfo.SystemSKU = S.String(0x19);
            AInfo.SystemFamily = S.String(0x1A);
        }
        break;
    case 2:
        AInfo.BaseBoardManufacturer = S.String(0x04);
        AInfo.BaseBoardProduct = S.String(0x05);
        AInfo.BaseBoardVersion = S.String(0x06);
        break;
    case 4:
        // The first processor socket that names a processor.
        if (!AInfo.ProcessorVersion.empty()) break;
        // A socket with an empty version string leaves ProcessorVersion empty, so the next socket
        // overwrites its speed and counts too.
        AInfo.ProcessorVersion = S.String(0x10);
        AInfo.ProcessorMaxMHz = S.Word(0x14);
        if (S.Length() > 0x25) {
            AInfo.ProcessorCores = S.Byte(0x23);
            AInfo.ProcessorThreads = S.Byte(0x25);
        }
        break;
    case 17: {
        // Each type 17 structure adds a device in table order, empty slots included.
        TSmbiosMemoryDevice d;
        d.SizeMB = MemorySizeMB(S);
        d.FormFactor = S.Byte(0x0E);
        d.Type = S.Byte(0x12);
        d.SpeedMHz = S.Word(0x15);
        AInfo.MemoryDevices.push_back(d);
        break;
    }
    default:
        break;
    }
}

} // namespace

TSmbiosInfo ParseSmbios(std::span<const std::uint8_t> ARaw) {
    TSmbiosInfo info;
    const TByteReader raw(ARaw);
    // U32(4) fails on a buffer shorter than the 8-byte header, so bytes 1 to 3 are read only after
    // it succeeds.
    const auto length = raw.U32(4);
    if (!length) return info;
    info.Present = true;
    info.Major = ARaw[1];
    info.Minor = ARaw[2];
    info.DmiRevision = ARaw[3];
    // A length beyond the buffer is cut to what is there.
    const std::span<const std::uint8_t> table =
        ARaw.subspan(kRawHeader, std::min<std::size_t>(*length, ARaw.size() - kRawHeader));
    std::size_t at = 0;
    // The 4-byte structure header must fit; a formatted length under 4, or one that runs past the
    // table, ends the walk.
    while (at + 4 <= table.size()) {
        const std::uint8_t type = table[at];
        const std::uint8_t formatted = table[at + 1];
        if (formatted < 4 || at + formatted > table.size()) break;
        const TSmbiosStrings strings = ReadStrings(table, at + formatted);
        if (strings.Next == 0) break;
        ReadStructure(type, TStructure(TByteReader(table.subspan(at, formatted)), strings.Items), info);
        if (type == 127) break; // end of table
        // Next lies past the formatted part, which is at least 4 bytes, so each step moves
        // forward.
        at = strings.Next;
    }
    return info;
}

// Maps SMBIOS memory type codes to names; a code not listed gives an empty string.
std::wstring MemoryTypeName(std::uint8_t AType) {
    switch (AType) {
    case 0x03:
        return L"DRAM";
    case 0x07:
        return L"RAM";
    case 0x0F:
        return L"SDRAM";
    case 0x12:
        return L"DDR";
    case 0x13:
        return L"DDR2";
    case 0x14:
        return L"DDR2 FB-DIMM";
    case 0x18:
        return L"DDR3";
    case 0x1A:
        return L"DDR4";
    case 0x1B:
        return L"LPDDR";
    case 0x1C:
        return L"LPDDR2";
    case 0x1D:
        return L"LPDDR3";
    case 0x1E:
        return L"LPDDR4";
    case 0x22:
        return L"DDR5";
    case 0x23:
        return L"LPDDR5";
    default:
        return {};
    }
}

std::wstring MemoryFormFactorName(std::uint8_t AFormFactor) {
    switch (AFormFactor) {
    case 0x03:
        return L"SIMM";
    case 0x04:
        return L"SIP";
    case 0x05:
        return L"Chip";
    case 0x06:
        return L"DIP";
    case 0x07:
        return L"ZIP";
    case 0x08:
        return L"Proprietary Card";
    case 0x09:
        return L"DIMM";
    case 0x0A:
        return L"TSOP";
    case 0x0B:
        return L"Row of chips";
    case 0x0C:
        return L"RIMM";
    case 0x0D:
        return L"SODIMM";
    case 0x0E:
        return L"SRIMM";
    case 0x0F:
        return L"FB-DIMM";
    case 0x10:
        return L"Die";
    default:
        return {};
    }
}

} // namespace vantora
