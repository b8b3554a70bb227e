/*
 * Builds the detail pages, each constructed from the same context, in the order their tabs appear;
 * the caller owns every returned page.
 */
#include "app/procmon/PMConnectionsPage.h"
#include "app/procmon/PMEnvironmentPage.h"
#include "app/procmon/PMHandlesPage.h"
#include "app/procmon/PMModulesPage.h"
#include "app/procmon/PMServicesPage.h"
#include "app/procmon/PMTokenPage.h"
#include "app/procmon/PMVersionInfoPage.h"

namespace vantora {

std::vector<std::unique_ptr<TPMPage>> CreatePMDetailPages(const TPMContext& AContext) {
    std::vector<std::unique_ptr<TPMPage>> pages;
    // The push order is the tab order: moving a line here moves that page's tab.
    pages.push_back(std::make_unique<TPMTokenPage>(AContext));
    pages.push_back(std::make_unique<TPMModulesPage>(AContext));
    pages.push_back(std::make_unique<TPMEnvironmentPage>(AContext));
    pages.push_back(std::make_unique<TPMHandlesPage>(AContext));
    pages.push_back(std::make_unique<TPMConnectionsPage>(AContext));
    pages.push_back(std::make_unique<TPMServicesPage>(AContext));
    pages.push_back(std::make_unique<TPMVersionInfoPage>(AContext));
    return pages;
}

} // namespace vantora
