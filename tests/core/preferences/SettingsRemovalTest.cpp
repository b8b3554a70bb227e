#include "core/preferences/SettingsRemoval.h"
#include <gtest/gtest.h>
#include "core/preferences/PreferenceKeys.h"
#include "core/settings/AppSettings.h"
#include "core/settings/LayoutManagerValue.h"

using namespace vantora;

namespace {

const wchar_t kRemovalAppData[] = L"C:\\Users\\ann\\AppData\\Roaming";

} // namespace

TEST(SettingsRemoval, OnlyTheProgramsOwnFoldersBelowAppDataQualify) {
    struct Case {
        const wchar_t* File;
        const wchar_t* Exe;
        std::vector<std::wstring> Folders;
    };
    const Case cases[] = {
        // Installed: the product folder, then the company folder.
        {L"C:\\Users\\ann\\AppData\\Roaming\\Qalix\\Vantora\\QRN64.ini",
         L"C:\\Program Files\\V\\QRN64.exe",
         {L"C:\\Users\\ann\\AppData\\Roaming\\Qalix\\Vantora", L"C:\\Users\\ann\\AppData\\Roaming\\Qalix"}},
        // Case and a trailing delimiter of the application-data folder do not matter.
        {L"c:\\users\\ANN\\appdata\\roaming\\Qalix\\QRN64.ini",
         L"C:\\Program Files\\V\\QRN64.exe",
         {L"c:\\users\\ANN\\appdata\\roaming\\Qalix"}},
        // Portable: the file beside the executable; neither its folder nor the parent goes.
        {L"E:\\Tools\\QRN64.ini", L"E:\\Tools\\QRN64.exe", {}},
        // A program kept inside application data: the folder holding it stays, and so does every one above.
        {L"C:\\Users\\ann\\AppData\\Roaming\\Qalix\\Vantora\\QRN64.ini",
         L"C:\\Users\\ann\\AppData\\Roaming\\Qalix\\Vantora\\QRN64.exe",
         {}},
        {L"C:\\Users\\ann\\AppData\\Roaming\\Qalix\\Vantora\\QRN64.ini",
         L"C:\\Users\\ann\\AppData\\Roaming\\Qalix\\bin\\QRN64.exe",
         {L"C:\\Users\\ann\\AppData\\Roaming\\Qalix\\Vantora"}},
        // A file right in application data: that folder is not the program's.
        {L"C:\\Users\\ann\\AppData\\Roaming\\QRN64.ini", L"C:\\Program Files\\V\\QRN64.exe", {}},
        // A neighbour whose name only begins like application data.
        {L"C:\\Users\\ann\\AppData\\RoamingX\\Q\\QRN64.ini", L"C:\\P\\QRN64.exe", {}},
    };
    for (const auto& c : cases) {
        const TSettingsRemoval plan =
            PlanSettingsRemoval(c.File, c.Exe, std::wstring(kRemovalAppData) + L"\\");
        EXPECT_EQ(plan.File, c.File);
        EXPECT_EQ(plan.Folders, c.Folders) << std::wstring_view(c.File).size();
    }
    // Without a known application-data folder nothing but the file goes.
    EXPECT_TRUE(PlanSettingsRemoval(L"C:\\A\\B\\QRN64.ini", L"C:\\P\\QRN64.exe", L"").Folders.empty());
}

TEST(PreferenceKeys, EveryPreferenceCheckEditsARegisteredKeyWithItsDefault) {
    // A check box bound to a key the stores do not register would write a stray value and read nothing.
    TLayoutManagerValues app, main;
    RegisterAppSettings(app);
    RegisterMainSettings(main, {});
    for (const TPrefsCheck& check : PreferenceChecks()) {
        const TLayoutManagerValues& store = check.Store == TPrefsStore::psApp ? app : main;
        const TLayoutManagerVariant v = store.GetValueByName(check.Key);
        ASSERT_TRUE(std::holds_alternative<bool>(v)) << std::wstring_view(check.Key).size();
        EXPECT_EQ(std::get<bool>(v), check.Default);
    }
}
