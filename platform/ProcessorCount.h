#pragma once
// The number of logical processors the system reports to the program (its processor group's, as an affinity
// mask counts them).
namespace vantora {

unsigned LogicalProcessorCount() noexcept;

} // namespace vantora
