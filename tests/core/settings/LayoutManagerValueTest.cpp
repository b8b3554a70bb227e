/*
 * Checks how a layout manager's stored values turn typed values into key=value lines under
 * [Settings] and back again. Each variant kind has a text form, and text that fails to convert
 * keeps the current value. Names match regardless of case. A value given a key goes through a
 * cipherer, or is not written at all when there is none. The fixture attaches the in-memory
 * storage, and a second manager on the same storage stands for the next program start.
 */
#include "core/settings/ELayoutManager.h"
#include "core/settings/LayoutManager.h"
#include "tests/core/MemoryFileSystem.h"
#include <gtest/gtest.h>

using namespace vantora;

namespace {

struct LayoutManagerValueTest : test::MemorySettingsTest {
    TLayoutManager FLM;
    LayoutManagerValueTest() { FLM.SetStorage(FStorage); }
};

// Dereferences the parse result, so it must only be given text that parses.
TLayoutDateTime When(const wchar_t* text) {
    return {*TextToDateTime(text)};
}

} // namespace

TEST_F(LayoutManagerValueTest, EachKindIsStoredInItsTextFormAndRestoredAsTheSameKind) {
    const std::vector<std::tuple<const wchar_t*, TLayoutManagerVariant, const char*, TLayoutManagerVariant>>
        kinds = {
            // name, value saved, its line in the file, a default of the same kind for the restoring store
            {L"Int", std::int64_t{-1000}, "Int=-1000", std::int64_t{1}},
            {L"Big", std::uint64_t{18446744073709551615u}, "Big=18446744073709551615", std::uint64_t{1}},
            {L"Float", 0.1, "Float=0.1", 5.0},
            {L"When", When(L"2024-02-29 13:05:09"), "When=2024-02-29 13:05:09", When(L"2000-01-01 00:00:00")},
            {L"Bool", true, "Bool=1", false},
            {L"Text", std::wstring(L"C:\\Temp"), "Text=C:\\Temp", std::wstring(L"x")},
            {L"Empty", TLayoutManagerVariant(), "Empty=", TLayoutManagerVariant()},
        };
    for (const auto& [name, value, line, def] : kinds)
        FLM.StoredValues().AddItem(name, value);
    // Saving the whole store replaces the file once, however many values it holds.
    FLM.StoredValues().Save();
    EXPECT_EQ(FFiles->FReplaces, 1); // the whole store in one write
    for (const auto& [name, value, line, def] : kinds)
        EXPECT_NE(File().find(std::string(line) + "\r\n"), std::string::npos) << line;

    // A second manager whose defaults have the right kinds: the kind of each default decides how
    // its line is read back.
    TLayoutManager other;
    other.SetStorage(FStorage);
    for (const auto& [name, value, line, def] : kinds)
        other.StoredValues().AddItem(name, def);
    other.StoredValues().Restore();
    for (const auto& [name, value, line, def] : kinds)
        EXPECT_EQ(other.GetValueByName(name), value) << testing::PrintToString(std::wstring(name));
    EXPECT_FALSE(FStorage->GetOpened()); // closed after the batch
}

// Int=abc keeps 7. $1F becomes 31. "true" is not an integer, so Bool stays false, while 2 makes
// Two true. A decimal comma and an unknown date form are rejected. -1 does not fit the unsigned
// Big. An empty default takes any text as a string. Absent has no line, and it is found by its
// lowercase name.
TEST_F(LayoutManagerValueTest, TextThatDoesNotConvertKeepsTheCurrentValue) {
    File() = "[Settings]\r\nInt=abc\r\nHex=$1F\r\nBool=true\r\nTwo=2\r\nFloat=1,5\r\nWhen=29.02.2024\r\n"
             "Big=-1\r\nEmpty=now text\r\n";
    auto& v = FLM.StoredValues();
    v.AddItem(L"Int", std::int64_t{7});
    v.AddItem(L"Hex", std::int64_t{7});
    v.AddItem(L"Bool", false);
    v.AddItem(L"Two", false);
    v.AddItem(L"Float", 0.25);
    v.AddItem(L"When", When(L"2020-01-01 00:00:00"));
    v.AddItem(L"Big", std::uint64_t{5});
    v.AddItem(L"Empty", TLayoutManagerVariant());
    v.AddItem(L"Absent", std::wstring(L"default"));
    FLM.Restore();
    EXPECT_EQ(v.GetValueByName(L"Int"), TLayoutManagerVariant(std::int64_t{7}));
    EXPECT_EQ(v.GetValueByName(L"Hex"), TLayoutManagerVariant(std::int64_t{31}));
    EXPECT_EQ(v.GetValueByName(L"Bool"), TLayoutManagerVariant(false));
    EXPECT_EQ(v.GetValueByName(L"Two"), TLayoutManagerVariant(true));
    EXPECT_EQ(v.GetValueByName(L"Float"), TLayoutManagerVariant(0.25));
    EXPECT_EQ(v.GetValueByName(L"When"), TLayoutManagerVariant(When(L"2020-01-01 00:00:00")));
    EXPECT_EQ(v.GetValueByName(L"Big"), TLayoutManagerVariant(std::uint64_t{5}));
    EXPECT_EQ(v.GetValueByName(L"Empty"), TLayoutManagerVariant(std::wstring(L"now text")));
    EXPECT_EQ(v.GetValueByName(L"absent"), TLayoutManagerVariant(std::wstring(L"default")));
}

TEST_F(LayoutManagerValueTest, RegistrationAndNames) {
    auto& v = FLM.StoredValues();
    EXPECT_EQ(v.Section(), L"Settings");
    v.AddItem(L"StartMin", false);
    // A name already present in another case neither adds an item nor overwrites the first
    // default.
    v.AddItem(L"startmin", true); // the first registration's default stays
    EXPECT_EQ(v.Count(), 1u);
    EXPECT_EQ(FLM.GetValueByName(L"STARTMIN"), TLayoutManagerVariant(false));
    EXPECT_EQ(FLM.GetValueByName(L"Nothing"), TLayoutManagerVariant());
    // Setting an unknown name adds it as a new item. 'P' is 0x50, so the value is 0x4050.
    FLM.SetValueByName(L"ProcMonHotKey", std::int64_t{0x4000 | 'P'});
    EXPECT_EQ(v.IndexOf(L"procMonHotkey"), 1);

    // AddItem without arguments adds an unnamed item that can be renamed.
    TLayoutManagerValue& added = v.AddItem();
    added.SetName(L"Third");
    try {
        added.SetName(L"STARTMIN");
        FAIL() << "renamed to a duplicate";
    } catch (const ELayoutManager& e) {
        EXPECT_STREQ(e.what(), "TLayoutManagerValue: Duplicates not allowed");
    }
    added.SetName(L"third"); // its own name in another case is no duplicate
    EXPECT_EQ(added.Name(), L"third");

    // SetStoredValues copies all three items into the other manager, with their values.
    TLayoutManager copy;
    copy.SetStoredValues(v);
    EXPECT_EQ(copy.StoredValues().Count(), 3u);
    EXPECT_EQ(copy.GetValueByName(L"ProcMonHotkey"), TLayoutManagerVariant(std::int64_t{0x4050}));
}

namespace {

// Marks what it enciphered, so the file shows whether the cipherer was used.
class TMarkingCipherer : public ILayoutManagerCipherer {
public:
    // Wraps the text as <key:text>. DecryptText returns empty text for anything not wrapped that
    // way.
    std::wstring EncryptText(std::wstring_view text, std::wstring_view key) override {
        return L"<" + std::wstring(key) + L":" + std::wstring(text) + L">";
    }
    std::wstring DecryptText(std::wstring_view text, std::wstring_view key) override {
        const std::wstring prefix = L"<" + std::wstring(key) + L":";
        if (!text.starts_with(prefix) || !text.ends_with(L">")) return {};
        return std::wstring(text.substr(prefix.size(), text.size() - prefix.size() - 1));
    }
};

} // namespace

TEST_F(LayoutManagerValueTest, KeyedValuesGoThroughTheCipherer) {
    auto& v = FLM.StoredValues();
    v.SetCipherer(std::make_shared<TMarkingCipherer>());
    v.AddItem(L"VTApiKey", std::wstring(L"secret"), L"K");
    v.Save();
    EXPECT_EQ(File(), "[Settings]\r\nVTApiKey=<K:secret>\r\n");

    v.SetValueByName(L"VTApiKey", std::wstring(L"changed"));
    // Restore deciphers the file's text, undoing the unsaved change.
    v.Restore();
    EXPECT_EQ(v.GetValueByName(L"VTApiKey"), TLayoutManagerVariant(std::wstring(L"secret")));

    File() = "[Settings]\r\n"; // absent: the current value stays
    v.Restore();
    EXPECT_EQ(v.GetValueByName(L"VTApiKey"), TLayoutManagerVariant(std::wstring(L"secret")));

    File() = "[Settings]\r\nVTApiKey=garbage\r\n"; // unreadable: empty text
    v.Restore();
    // Text that cannot be deciphered becomes empty, rather than keeping the current value as an
    // absent line does.
    EXPECT_EQ(v.GetValueByName(L"VTApiKey"), TLayoutManagerVariant(std::wstring()));
    // A cipherer that cannot encipher leaves the stored text as it was; an empty value is stored empty.
    struct TFailingCipherer : TMarkingCipherer {
        std::wstring EncryptText(std::wstring_view, std::wstring_view) override { return {}; }
    };
    v.SetCipherer(std::make_shared<TFailingCipherer>());
    v.SetValueByName(L"VTApiKey", std::wstring(L"new secret"));
    v.Save();
    EXPECT_EQ(File(), "[Settings]\r\nVTApiKey=garbage\r\n");
    v.SetValueByName(L"VTApiKey", std::wstring());
    v.Save();
    EXPECT_EQ(File(), "[Settings]\r\nVTApiKey=\r\n");
}

// With no cipherer, a keyed value is not written, and a planted line is not read into it.
TEST_F(LayoutManagerValueTest, KeyedValuesAreNeverStoredInClear) {
    auto& v = FLM.StoredValues();
    ASSERT_EQ(TLayoutManagerValues::DefaultCipherer(), nullptr);
    v.AddItem(L"VTApiKey", std::wstring(L"secret"), L"K");
    v.AddItem(L"Plain", std::int64_t{1});
    v.Save();
    EXPECT_EQ(File(), "[Settings]\r\nPlain=1\r\n");
    File() = "[Settings]\r\nVTApiKey=planted\r\n";
    v.Restore();
    EXPECT_EQ(v.GetValueByName(L"VTApiKey"), TLayoutManagerVariant(std::wstring(L"secret")));

    // A store created after the program set its cipherer takes it; giving a store none puts it back.
    const auto cipherer = std::make_shared<TMarkingCipherer>();
    // The default cipherer is shared by all stores, so it is reset to null at the end to keep
    // other tests unaffected.
    TLayoutManagerValues::SetDefaultCipherer(cipherer);
    TLayoutManagerValues later;
    EXPECT_EQ(later.Cipherer(), cipherer);
    later.SetCipherer(std::make_shared<TMarkingCipherer>());
    later.SetCipherer(nullptr);
    EXPECT_EQ(later.Cipherer(), cipherer);
    TLayoutManagerValues::SetDefaultCipherer(nullptr);
}

// With no storage, Save and Restore change nothing, and ReadSavedProp returns its default as text.
TEST_F(LayoutManagerValueTest, WithoutStorageNothingHappens) {
    TLayoutManager lm;
    lm.StoredValues().AddItem(L"A", std::int64_t{1});
    lm.Save();
    lm.Restore();
    lm.StoredValues().Items(0).Save();
    EXPECT_EQ(lm.GetValueByName(L"A"), TLayoutManagerVariant(std::int64_t{1}));
    EXPECT_EQ(lm.ReadSavedProp(L"S", L"A", std::int64_t{3}), TLayoutManagerVariant(std::wstring(L"3")));
}

TEST_F(LayoutManagerValueTest, OneValueAloneIsWrittenAtOnce) {
    TLayoutManagerValue& item = FLM.StoredValues().AddItem(L"RefreshInterval", std::int64_t{1000});
    item.SetValue(std::int64_t{2000});
    // Saving one item writes it to the file at once, without saving the whole store.
    item.Save();
    EXPECT_EQ(File(), "[Settings]\r\nRefreshInterval=2000\r\n");
    File() = "[Settings]\r\nRefreshInterval=500\r\n";
    item.Restore();
    EXPECT_EQ(item.Value(), TLayoutManagerVariant(std::int64_t{500}));
}
