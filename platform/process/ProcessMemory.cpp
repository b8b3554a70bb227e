#include "platform/process/ProcessMemory.h"
#include "core/process/ProcessParameters.h"
#include "core/text/Utf16.h"
#include "platform/base/NativeApi.h"
#include <vector>

namespace vantora {

namespace {

constexpr TPointerWidth kWidth = sizeof(void*) == 8 ? pw64 : pw32;

bool ReadExact(HANDLE process, std::uint64_t address, std::vector<std::uint8_t>& out, std::size_t size) {
    out.resize(size);
    SIZE_T got = 0;
    if (!::ReadProcessMemory(process, reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(address)),
                             out.data(), size, &got))
        return false;
    out.resize(got);
    return got == size;
}

// The text of a counted string: its whole capacity is read and cut at the first NUL.
std::optional<std::wstring> ReadRemoteText(HANDLE process, const TRemoteString& s) {
    if (s.Buffer == 0) return std::nullopt;
    const std::size_t capacity = std::max(s.MaximumLength, s.Length);
    std::vector<std::uint8_t> bytes;
    if (!ReadExact(process, s.Buffer, bytes, capacity)) return std::nullopt;
    return WideFromUtf16LE(bytes, true);
}

} // namespace

std::optional<std::string> ReadHalvingDown(const TMemoryRead& read, std::uint64_t address,
                                           std::uint64_t size) {
    std::string bytes;
    for (; size >= 256; size /= 2) {
        bytes.resize(static_cast<std::size_t>(size));
        std::size_t got = 0;
        // A partial copy fails as a whole; the region may end before the recorded size.
        if (read(address, bytes.data(), bytes.size(), got) && got > 0) {
            bytes.resize(std::min(got, bytes.size()));
            return bytes;
        }
    }
    return std::nullopt;
}

std::optional<std::string> ReadHalvingDown(HANDLE process, std::uint64_t address, std::uint64_t size) {
    return ReadHalvingDown(
        [process](std::uint64_t at, void* buffer, std::size_t count, std::size_t& got) {
            SIZE_T n = 0;
            const bool ok = ::ReadProcessMemory(
                process, reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(at)), buffer, count, &n);
            got = n;
            return ok;
        },
        address, size);
}

TProcessStartup ReadProcessStartup(HANDLE process, TStartupParts parts) {
    TProcessStartup result;
    const auto query = NativeApi().NtQueryInformationProcess;
    if (!query || !process) return result;
    std::vector<std::uint8_t> basic(BasicInformationSize(kWidth));
    ULONG returned = 0;
    if (!NtSuccess(query(process, kProcessBasicInformation, basic.data(), static_cast<ULONG>(basic.size()),
                         &returned)))
        return result;
    // The blocks were read whole: a null pointer in them is one the new process has not set yet.
    const auto peb = PebAddressFromBasicInformation(basic, kWidth);
    if (!peb) {
        result.Starting = true;
        return result;
    }
    std::vector<std::uint8_t> block;
    if (!ReadExact(process, *peb, block, PebPrefixSize(kWidth))) return result;
    const auto paramsAddress = ParametersAddressFromPeb(block, kWidth);
    if (!paramsAddress) {
        result.Starting = true;
        return result;
    }
    // The parameters up to the environment size; older systems end the structure earlier, so fall back
    // to the part that holds the strings.
    if (!ReadExact(process, *paramsAddress, block, ParametersFullSize(kWidth)) &&
        !ReadExact(process, *paramsAddress, block, ParametersPrefixSize(kWidth)))
        return result;
    const auto params = ParseProcessParameters(block, kWidth);
    if (!params) return result;

    if (parts.Environment && params->Environment) {
        // A plausible recorded size is read as it stands (each query of another process is a round trip,
        // about 0.4 ms under wine64). Without one, 64 KiB are asked for, but never past the end of the
        // block's memory region: such a read fails as a whole, and halving until it fits would cut the
        // environment short.
        std::uint64_t size = EnvironmentReadSize(params->EnvironmentSize);
        if (size != params->EnvironmentSize) {
            MEMORY_BASIC_INFORMATION mbi{};
            if (::VirtualQueryEx(process,
                                 reinterpret_cast<LPCVOID>(static_cast<std::uintptr_t>(params->Environment)),
                                 &mbi, sizeof mbi)) {
                const std::uint64_t end = reinterpret_cast<std::uintptr_t>(mbi.BaseAddress) + mbi.RegionSize;
                if (end > params->Environment)
                    size = std::min<std::uint64_t>(size, end - params->Environment);
            }
        }
        if (auto bytes = ReadHalvingDown(process, params->Environment, size)) {
            const auto* p = reinterpret_cast<const std::uint8_t*>(bytes->data());
            result.Environment = EnvironmentBlockToText(std::span(p, bytes->size()));
        }
    }
    if (parts.CommandLine) {
        result.CommandLine = ReadRemoteText(process, params->CommandLine);
        // Not written yet: no buffer, or one that holds nothing yet (a command line names the program).
        result.Starting =
            params->CommandLine.Buffer == 0 || (result.CommandLine && result.CommandLine->empty());
        if (!result.CommandLine) return result;
    }
    if (parts.ImagePath) result.ImagePath = ReadRemoteText(process, params->ImagePathName);
    return result;
}

} // namespace vantora
