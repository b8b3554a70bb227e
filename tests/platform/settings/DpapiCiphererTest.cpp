/*
 * Tests TDpapiCipherer, which stores text behind its KPrefix and must give it back only for the
 * same key, and its use as the cipherer of a TLayoutManager's stored values. The first two tests
 * round-trip texts, then feed DecryptText a wrong key, damaged, cut, empty and non-hexadecimal
 * input. The third seeds an INI value in TLayoutManagerCipherer's form and checks two things: a
 * load followed by a save rewrites it in the prefixed form, and a second manager still reads the
 * original key.
 */
#include "tests/platform/FileBytes.h"
#include "core/settings/LayoutManager.h"
#include "platform/settings/DpapiCipherer.h"
#include "platform/settings/SettingsStorage.h"
#include "tests/platform/SettingsTestFolder.h"
#include <fstream>
#include <gtest/gtest.h>

using namespace vantora;
using vantora::test::ReadAll;

namespace {

const std::wstring KKey = L"Kq7#pLm2$Zx9";
const std::wstring KApiKey = L"3f1d02def53b0cbc98a88c360827e4cf66d718f5d6eb4fb843eef92d449e35e8";

// Copies each wide character into one char and drops its upper bits. It is used only for failure
// messages and for byte searches in the file.
std::string Narrow(const std::wstring& s) {
    return std::string(s.begin(), s.end());
}

} // namespace

TEST(DpapiCipherer, ProtectsTheTextAndReadsItBackWithTheSameKey) {
    TDpapiCipherer c;
    const std::wstring stored = c.EncryptText(KApiKey, KKey);
    ASSERT_TRUE(stored.starts_with(TDpapiCipherer::KPrefix)) << Narrow(stored);
    // The stored text must contain neither the plain key nor the older cipher's output for it.
    EXPECT_EQ(stored.find(KApiKey), std::wstring::npos);
    EXPECT_EQ(stored.find(TLayoutManagerCipherer().EncryptText(KApiKey, KKey)), std::wstring::npos);
    EXPECT_EQ(c.DecryptText(stored, KKey), KApiKey);
    // Unlike the old cipher, any text survives.
    const std::wstring wide = L"Schl\u00FCssel \u65E5\u672C \u20AC";
    EXPECT_EQ(c.DecryptText(c.EncryptText(wide, KKey), KKey), wide);
}

TEST(DpapiCipherer, WrongKeyDamageAndEmptyTextGiveEmptyText) {
    TDpapiCipherer c;
    const std::wstring stored = c.EncryptText(KApiKey, KKey);
    EXPECT_EQ(c.DecryptText(stored, L"another key!"), L"");
    std::wstring damaged = stored;
    // Flips the middle character between '0' and '1', which changes the payload while keeping the
    // same characters.
    wchar_t& digit = damaged[damaged.size() / 2];
    digit = digit == L'0' ? L'1' : L'0';
    EXPECT_EQ(c.DecryptText(damaged, KKey), L"");
    EXPECT_EQ(c.DecryptText(std::wstring(TDpapiCipherer::KPrefix) + L"zz", KKey), L"");
    // Dropping the last 8 characters must also give an empty result, not part of the text.
    EXPECT_EQ(c.DecryptText(stored.substr(0, stored.size() - 8), KKey), L"");
    EXPECT_EQ(c.EncryptText(L"", KKey), L"");
    EXPECT_EQ(c.DecryptText(L"", KKey), L"");
    EXPECT_EQ(c.DecryptText(L"not hexadecimal", KKey), L"");
}

TEST(DpapiCipherer, AnOldHexValueIsReadOnceAndStoredProtectedOnTheNextSave) {
    test::TSettingsTestFolder folder;
    const std::wstring ini = folder.File(L"QRN64.ini");
    const std::wstring old = TLayoutManagerCipherer().EncryptText(KApiKey, KKey);
    // Seeds the file with the key in the older cipher's form, next to an unrelated value.
    std::ofstream(std::filesystem::path(ini), std::ios::binary)
        << "[Settings]\r\nVTAQ=1\r\nVTApiKey=" << Narrow(old) << "\r\n";

    // Both managers are set up the same way: storage, cipherer and items, including the key for
    // VTApiKey, are all in place before Restore reads the file.
    const auto load = [&](TLayoutManager& lm) {
        lm.SetStorage(CreateSettingsStorage(ini));
        lm.StoredValues().SetCipherer(std::make_shared<TDpapiCipherer>());
        lm.StoredValues().AddItem(L"VTAQ", false);
        lm.StoredValues().AddItem(L"VTApiKey", std::wstring(), KKey);
        lm.Restore();
    };
    TLayoutManager first;
    load(first);
    EXPECT_EQ(first.GetValueByName(L"VTApiKey"), TLayoutManagerVariant(KApiKey));
    first.Save();
    const std::string file = ReadAll(ini);
    EXPECT_NE(file.find("VTAQ=1\r\n"), std::string::npos);
    EXPECT_NE(file.find("VTApiKey=DPAPI:"), std::string::npos) << file;
    // After Save the file must hold neither the old cipher text nor the plain key, while VTAQ
    // keeps its value.
    EXPECT_EQ(file.find(Narrow(old)), std::string::npos);
    EXPECT_EQ(file.find(Narrow(KApiKey)), std::string::npos);

    TLayoutManager second;
    load(second);
    EXPECT_EQ(second.GetValueByName(L"VTApiKey"), TLayoutManagerVariant(KApiKey));
}
