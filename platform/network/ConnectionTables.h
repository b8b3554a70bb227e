#pragma once
// The machine's TCP and UDP endpoints with their owning processes, from the IP helper's owner tables.
#include "core/network/NetConRecord.h"
#include <optional>
#include <vector>

namespace vantora {

// The rows of one table, sorted by the platform; nothing when the table cannot be read.
std::optional<std::vector<TConnectionRow>> ReadConnectionTable(TConnectionTable ATable);

} // namespace vantora
