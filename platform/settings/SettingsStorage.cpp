/*
 * Builds the INI settings storage on Windows file access and the system ANSI code page, and sets
 * its file name before handing it out, so it is ready to use.
 */
#include "platform/settings/SettingsStorage.h"
#include "platform/text/SystemAnsiCodePage.h"
#include "platform/settings/WinSettingsFileSystem.h"

namespace vantora {

std::shared_ptr<TLayoutManagerINIStorage> CreateSettingsStorage(const std::wstring& fileName) {
    auto storage = std::make_shared<TLayoutManagerINIStorage>(std::make_shared<TWinSettingsFileSystem>(),
                                                              std::make_shared<TSystemAnsiCodePage>());
    storage->SetFileName(fileName);
    return storage;
}

} // namespace vantora
