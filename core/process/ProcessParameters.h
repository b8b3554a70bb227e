#pragma once
// Reading another process's start-up parameters (command line, image path, environment) from the blocks
// copied out of its memory: the basic information, the process environment block and the parameters
// structure. Each step names the address and size of the next read; the layouts differ by pointer width.
#include "core/base/ByteReader.h"
#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace vantora {

// A counted UTF-16 string of another process: length in bytes, capacity in bytes, address of the text.
struct TRemoteString {
    std::uint16_t Length = 0;
    std::uint16_t MaximumLength = 0;
    std::uint64_t Buffer = 0;
};

struct TRemoteProcessParameters {
    TRemoteString ImagePathName;
    TRemoteString CommandLine;
    std::uint64_t Environment = 0;
    std::uint64_t EnvironmentSize = 0; // 0 when the block is too short to hold it (older systems)
};

// Offsets in the parameters structure. A counted string is two 16-bit lengths, padded to the pointer width,
// then the text address.
struct TParametersLayout {
    std::uint32_t ImagePathName, CommandLine, Environment, EnvironmentSize, StringBufferOffset;
};
inline constexpr TParametersLayout kParametersLayout32{0x38, 0x40, 0x48, 0x290, 4};
inline constexpr TParametersLayout kParametersLayout64{0x60, 0x70, 0x80, 0x3F0, 8};
constexpr const TParametersLayout& ParametersLayout(TPointerWidth w) noexcept {
    return w == pw32 ? kParametersLayout32 : kParametersLayout64;
}
// Offset of the parameters' address in the process environment block.
constexpr std::uint32_t PebParametersOffset(TPointerWidth w) noexcept {
    return w == pw32 ? 0x10 : 0x20;
}

// Sizes of the reads, per pointer width.
std::uint32_t BasicInformationSize(TPointerWidth width) noexcept;
// Bytes of the environment block that reach up to and including its process-parameters pointer.
std::uint32_t PebPrefixSize(TPointerWidth width) noexcept;
// Bytes of the parameters structure up to the environment address (inclusive).
std::uint32_t ParametersPrefixSize(TPointerWidth width) noexcept;
// Bytes of the parameters structure up to and including the environment size.
std::uint32_t ParametersFullSize(TPointerWidth width) noexcept;

// The environment block's address from the basic information, when the block is long enough and non-zero.
std::optional<std::uint64_t> PebAddressFromBasicInformation(std::span<const std::uint8_t> data,
                                                            TPointerWidth width);
// The parameters' address from the start of the environment block.
std::optional<std::uint64_t> ParametersAddressFromPeb(std::span<const std::uint8_t> data,
                                                      TPointerWidth width);
// The fields of the parameters structure; the environment size is read when data is long enough for it.
std::optional<TRemoteProcessParameters> ParseProcessParameters(std::span<const std::uint8_t> data,
                                                               TPointerWidth width);

// An environment block (NUL-terminated UTF-16 strings ended by an empty one, or by the end of data) as
// "name=value" lines joined by CR LF; entries that begin with "=" (per-drive directories) are left out and
// the result is trimmed.
std::wstring EnvironmentBlockToText(std::span<const std::uint8_t> data);

// The size to read for an environment: the recorded size when it is plausible (1 to 1 MiB), else 65535.
std::uint64_t EnvironmentReadSize(std::uint64_t recordedSize) noexcept;

} // namespace vantora
