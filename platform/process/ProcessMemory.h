#pragma once
// What can be read out of another process's memory: its command line, image path and environment, through
// its basic information, environment block and parameters structure. Every read may fail (protected
// processes, query-limited handles, a process that is ending); a failed step ends the reading and keeps what
// earlier steps found.
#include <windows.h>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace vantora {

struct TProcessStartup {
    std::optional<std::wstring> CommandLine;
    std::optional<std::wstring> ImagePath;
    std::optional<std::wstring> Environment; // "name=value" lines joined by CR LF, trimmed
    // The process is still being set up: its environment block, its parameters or their command line are
    // not there yet (under Wine a new process is listed, and can be opened, before they are written; one in
    // three first sights of a starting child under load). What is missing can be read later.
    bool Starting = false;
};

struct TStartupParts {
    bool CommandLine = true, ImagePath = true, Environment = true;
};

// Reads the parts asked for. The build's own pointer width is used (the 32-bit build reads 32-bit layouts).
TProcessStartup ReadProcessStartup(HANDLE process, TStartupParts parts = {});

// The startup blocks of a process of this pointer width (32, 64, or 0 when unknown) can be read by this
// build: the 32-bit build would misread a 64-bit process's blocks.
constexpr bool StartupBlocksReadable(std::uint32_t platform) {
    return sizeof(void*) == 8 || platform != 64;
}

// Copies size bytes at address into buffer and tells how many arrived; false when the read fails.
using TMemoryRead =
    std::function<bool(std::uint64_t address, void* buffer, std::size_t size, std::size_t& got)>;

// Reads size bytes at address; on failure or an empty read the size is halved and the read retried while
// it stays at least 256 bytes (environments often end before the recorded size).
std::optional<std::string> ReadHalvingDown(const TMemoryRead& read, std::uint64_t address,
                                           std::uint64_t size);
std::optional<std::string> ReadHalvingDown(HANDLE process, std::uint64_t address, std::uint64_t size);

} // namespace vantora
