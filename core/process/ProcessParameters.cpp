/*
 * Decodes the blocks copied from another process, one step after another. The basic information
 * gives the environment block's address, and that block's prefix gives the parameters' address.
 * The parameters give the string descriptors and the environment address, and
 * EnvironmentBlockToText turns the copied environment into text. The size functions tell the
 * caller how many bytes to read at each step. Every offset follows the pointer width through
 * ParametersLayout.
 */
#include "core/process/ProcessParameters.h"
#include "core/text/Trim.h"
#include "core/text/Utf16.h"

namespace vantora {

namespace {

std::optional<TRemoteString> ReadRemoteString(const TByteReader& r, std::uint64_t at, TPointerWidth w) {
    auto length = r.U16(at);
    auto maximum = r.U16(at + 2);
    auto buffer = r.Ptr(at + ParametersLayout(w).StringBufferOffset, w);
    // Each field must lie inside data; a zero length or capacity is still accepted.
    if (!length || !maximum || !buffer) return std::nullopt;
    return TRemoteString{*length, *maximum, *buffer};
}

} // namespace

std::uint32_t BasicInformationSize(TPointerWidth width) noexcept {
    // Six fields of the pointer width: 6 * 4 = 24, or 6 * 8 = 48.
    return width == pw32 ? 24 : 48;
}
std::uint32_t PebPrefixSize(TPointerWidth width) noexcept {
    // For 64 bits: 0x20 + 8 = 40 bytes.
    return PebParametersOffset(width) + width;
}
std::uint32_t ParametersPrefixSize(TPointerWidth width) noexcept {
    // For 64 bits: 0x80 + 8 = 0x88 bytes; for 32 bits: 0x48 + 4 = 0x4C.
    return ParametersLayout(width).Environment + width;
}
std::uint32_t ParametersFullSize(TPointerWidth width) noexcept {
    // For 64 bits: 0x3F0 + 8 = 0x3F8 bytes; for 32 bits: 0x290 + 4 = 0x294.
    return ParametersLayout(width).EnvironmentSize + width;
}

std::optional<std::uint64_t> PebAddressFromBasicInformation(std::span<const std::uint8_t> data,
                                                            TPointerWidth width) {
    // Exit status (32 bits, padded to the pointer width), then the environment block's address.
    auto peb = TByteReader(data).Ptr(width, width);
    // A zero address is reported as nothing, the same as data that is too short.
    if (!peb || *peb == 0) return std::nullopt;
    return peb;
}

std::optional<std::uint64_t> ParametersAddressFromPeb(std::span<const std::uint8_t> data,
                                                      TPointerWidth width) {
    // Four flag bytes (padded), the mutant handle, the image base and the loader data precede it.
    auto params = TByteReader(data).Ptr(PebParametersOffset(width), width);
    if (!params || *params == 0) return std::nullopt;
    return params;
}

std::optional<TRemoteProcessParameters> ParseProcessParameters(std::span<const std::uint8_t> data,
                                                               TPointerWidth width) {
    const TByteReader r(data);
    const TParametersLayout& l = ParametersLayout(width);
    auto image = ReadRemoteString(r, l.ImagePathName, width);
    auto command = ReadRemoteString(r, l.CommandLine, width);
    auto environment = r.Ptr(l.Environment, width);
    // Both strings and the environment address are required; the environment size is not.
    if (!image || !command || !environment) return std::nullopt;
    TRemoteProcessParameters p;
    p.ImagePathName = *image;
    p.CommandLine = *command;
    p.Environment = *environment;
    // Data of only ParametersPrefixSize bytes ends before this field, so the size reads as 0.
    p.EnvironmentSize = r.Ptr(l.EnvironmentSize, width).value_or(0);
    return p;
}

std::wstring EnvironmentBlockToText(std::span<const std::uint8_t> data) {
    std::wstring text;
    std::size_t pos = 0;
    // An odd trailing byte is ignored.
    const std::size_t units = data.size() / 2;
    while (pos < units) {
        std::size_t end = pos;
        // A unit counts as the terminator only when both of its bytes are zero.
        while (end < units && (data[2 * end] | data[2 * end + 1]) != 0)
            ++end;
        // Two NULs in a row end the block; a block without them stops at the end of the data.
        if (end == pos) break; // the empty string that ends the block
        // Only the first unit is checked: '=' as the low byte and 0 as the high byte.
        const bool driveEntry = data[2 * pos] == '=' && data[2 * pos + 1] == 0;
        if (!driveEntry) {
            AppendUtf16LE(text, data.subspan(2 * pos, 2 * (end - pos)));
            text += L"\r\n";
        }
        pos = end + 1;
    }
    // Trimming removes the CR LF that follows the last entry.
    return Trim(text);
}

std::uint64_t EnvironmentReadSize(std::uint64_t recordedSize) noexcept {
    // For example, 0 gives 65535, 0x200000 gives 65535, and 4096 stays 4096.
    return recordedSize == 0 || recordedSize > 0x100000 ? 0xFFFF : recordedSize;
}

} // namespace vantora
