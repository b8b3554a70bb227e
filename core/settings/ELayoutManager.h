#pragma once
// The exception of the layout and settings store: raised only for programming errors (a value renamed to a
// name its store already has, a list layout attached to a control of another kind), never for file problems.
#include <stdexcept>
#include <string>

namespace vantora {

class ELayoutManager : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vantora
