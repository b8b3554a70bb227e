#pragma once
// The operating system's update agent through its automation objects, bound late by member name. Under
// Wine the session object is created but its names cannot be bound, so every scan ends with that error.
#include <memory>
#include "core/updates/UpdateAgent.h"

namespace vantora {

// COM must be initialised on the calling thread (the task pool does so for its tasks).
std::shared_ptr<IUpdateAgent> SystemUpdateAgent();

} // namespace vantora
