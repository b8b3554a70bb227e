#pragma once
// With which rights a process that is restarted is started again. An elevated program must not start, in
// place of a process that ran without elevation, a copy with its own administrator rights.
#include <optional>

namespace vantora {

enum TRestartRights {
    rrOwn,     // start it with the program's own rights
    rrShell,   // start it with the rights of the user's desktop shell
    rrRefused, // do not restart: no way to start it without more rights than it had
};

// AProcessElevated is nothing when the process's token cannot be read: it then counts as not elevated.
constexpr TRestartRights ChooseRestartRights(bool AProgramElevated, std::optional<bool> AProcessElevated,
                                             bool AShellAvailable) {
    if (!AProgramElevated || AProcessElevated.value_or(false)) return rrOwn;
    return AShellAvailable ? rrShell : rrRefused;
}

} // namespace vantora
