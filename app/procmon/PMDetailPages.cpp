#include "app/procmon/PMPage.h"

namespace vantora {

std::vector<std::unique_ptr<TPMPage>> CreatePMDetailPages(const TPMContext&) {
    return {};
}

} // namespace vantora
