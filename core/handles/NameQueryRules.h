#pragma once
// Which file handles may have their names asked for. A name query on a synchronous pipe end whose owner
// waits in a read (and on a few similar objects) waits behind that read, possibly for ever; such handles
// are recognised first by the access the pipe ends get, then by the device they live on, and their names
// are not asked for at all. Every other query still runs on a worker with a time limit.
#include <cstdint>
#include <optional>

namespace vantora {

// Device types of the file system's device information.
inline constexpr std::uint32_t kFileDeviceDisk = 0x07;
inline constexpr std::uint32_t kFileDeviceMailslot = 0x0C;
inline constexpr std::uint32_t kFileDeviceNamedPipe = 0x11;

// The access masks of anonymous pipes and synchronous named-pipe clients (read and write, read only, and
// with write-owner rights). Ordinary files opened for reading and writing get the first of them too, which is
// why the device decides.
bool IsPipeLikeAccess(std::uint32_t AAccess);

enum TNameQueryDecision : std::uint8_t {
    nqdQuery,     // ask for the name (on the worker, with the time limit)
    nqdAskDevice, // ask for the device type first, then decide again with it
    nqdSkip,      // do not ask: the query may block
};
// ADeviceType: nothing before it was asked for (or when it could not be read).
TNameQueryDecision DecideFileNameQuery(std::uint32_t AAccess, std::optional<std::uint32_t> ADeviceType,
                                       bool ADeviceAsked);

} // namespace vantora
