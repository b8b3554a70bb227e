/*
 * Exercises the layout manager against an in-memory settings file. The fixture registers two probe
 * registrations, each keyed by the address of an integer, and adds one stored value named Opt. It
 * also hooks the four before and after events, and these and the probes all append to one shared
 * log. Each test drives Restore, Save, DeleteData or a storage change, then compares that log and
 * the file text, so the order of the log entries is what checks the order of calls. The last test
 * breaks the file system in three ways and checks what a failed save reports and what the next
 * save writes.
 */
#include "core/settings/LayoutManager.h"
#include "tests/core/MemoryFileSystem.h"
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace vantora;

namespace {

// A registration that logs what it is asked to do and saves one integer under its own section.
class TProbeRegistration : public TLayoutManagerRegistration {
public:
    // The log is held by reference and belongs to the fixture, so every probe and every event
    // handler writes into one sequence that a test can compare as a whole.
    TProbeRegistration(const void* component, std::vector<std::string>& log, std::string name)
        : FComponent(component), FLog(log), FName(std::move(name)) {}

    const void* Component() const override { return FComponent; }
    // Writes the width under a section named after the probe. Test one's file shows that sections
    // missing from the file are appended in the order of the Save calls.
    void Save() override {
        FLog.push_back(FName + ".Save");
        Storage()->WriteInteger(Section(), L"Width", FWidth);
        Storage()->Close();
    }
    // Logs before it may throw, so a failing restore still shows in the log. Width is read with
    // the current value as its default, so a missing section keeps 100. FOnRestored runs last, to
    // stand for a control that reacts while it is being restored.
    void Restore() override {
        FLog.push_back(FName + ".Restore");
        if (FThrowOnRestore) throw std::runtime_error("restore failed");
        FWidth = Storage()->ReadInteger(Section(), L"Width", FWidth);
        Storage()->Close();
        if (FOnRestored) FOnRestored();
    }
    // Passing true also removes sections that carry a suffix after the name: in the registration
    // test, [A#1024x768x96] goes along with [A].
    void DeleteData() override {
        FLog.push_back(FName + ".DeleteData");
        Storage()->DeleteSection(Section(), true);
        Storage()->Close();
    }

    // These are public so that tests can set the width and the failure hooks directly on a
    // registration the manager owns.
    std::int64_t FWidth = 100;
    bool FThrowOnRestore = false;
    std::function<void()> FOnRestored;

private:
    // Widens each char on its own, which only gives the intended text for the ASCII names used
    // here.
    std::wstring Section() const { return std::wstring(FName.begin(), FName.end()); }
    const void* FComponent;
    std::vector<std::string>& FLog;
    std::string FName;
};

// FRegA and FRegB are non-owning pointers taken before ownership moves into FLM, so tests can
// still reach the probes.
struct LayoutManagerTest : test::MemorySettingsTest {
    TLayoutManager FLM;
    std::vector<std::string> FLog;
    int FA = 0, FB = 0; // the "components"
    TProbeRegistration* FRegA = nullptr;
    TProbeRegistration* FRegB = nullptr;

    void SetUp() override {
        FLM.SetStorage(FStorage);
        auto a = std::make_unique<TProbeRegistration>(&FA, FLog, "A");
        auto b = std::make_unique<TProbeRegistration>(&FB, FLog, "B");
        FRegA = a.get();
        FRegB = b.get();
        // Add returns the index of the new registration: 0 for the first and 1 for the second.
        EXPECT_EQ(FLM.Add(std::move(a)), 0);
        EXPECT_EQ(FLM.Add(std::move(b)), 1);
        // Opt is written under [Settings], as the expected files show.
        FLM.StoredValues().AddItem(L"Opt", std::int64_t{1});
        FLM.OnBeforeRestore = [this](TLayoutManager&) { FLog.push_back("BeforeRestore"); };
        // Logging Opt's value here proves that stored values are read before the after-restore
        // event fires.
        FLM.OnAfterRestore = [this](TLayoutManager& lm) {
            FLog.push_back("AfterRestore, Opt=" + LogText(lm.GetValueByName(L"Opt")));
        };
        FLM.OnBeforeSave = [this](TLayoutManager&) { FLog.push_back("BeforeSave"); };
        FLM.OnAfterSave = [this](TLayoutManager&) { FLog.push_back("AfterSave"); };
    }
    static std::string LogText(const TLayoutManagerVariant& v) {
        const std::wstring t = LayoutVariantText(v);
        return std::string(t.begin(), t.end());
    }
};

} // namespace

TEST_F(LayoutManagerTest, RestoreAndSaveRunInOrderBetweenTheirEvents) {
    File() = "[Settings]\r\nOpt=5\r\n[A]\r\nWidth=300\r\n";
    FLM.Restore();
    // The events bracket the registrations, which run in the order they were added. Opt=5 comes
    // from the file.
    EXPECT_EQ(FLog,
              (std::vector<std::string>{"BeforeRestore", "A.Restore", "B.Restore", "AfterRestore, Opt=5"}));
    EXPECT_EQ(FRegA->FWidth, 300);
    EXPECT_FALSE(FLM.Restoring());

    FLog.clear();
    FRegB->FWidth = 250;
    FLM.SetValueByName(L"Opt", std::int64_t{6});
    FLM.Save();
    EXPECT_EQ(FLog, (std::vector<std::string>{"BeforeSave", "A.Save", "B.Save", "AfterSave"}));
    // The existing [Settings] and [A] sections are rewritten in place, and [B], which had no
    // section, is appended after a blank line.
    EXPECT_EQ(File(), "[Settings]\r\nOpt=6\r\n[A]\r\nWidth=300\r\n\r\n[B]\r\nWidth=250\r\n");
}

TEST_F(LayoutManagerTest, ASaveSetOffDuringARestoreIsDropped) {
    File() = "[A]\r\nWidth=300\r\n";
    // A restored control that reports a change, and an after-restore handler that saves.
    FRegA->FOnRestored = [this] { FLM.Save(); };
    FLM.OnAfterRestore = [this](TLayoutManager& lm) {
        FLog.push_back("AfterRestore");
        lm.Save();
    };
    FLM.Restore();
    // Neither nested Save logged BeforeSave, and FReplaces stays 0, so no file was replaced while
    // restoring.
    EXPECT_EQ(FLog, (std::vector<std::string>{"BeforeRestore", "A.Restore", "B.Restore", "AfterRestore"}));
    EXPECT_EQ(FFiles->FReplaces, 0);

    // The flag is cleared also when a step throws.
    FRegB->FThrowOnRestore = true;
    // The exception from B's restore leaves Restore unchanged, yet the restoring flag is reset.
    EXPECT_THROW(FLM.Restore(), std::runtime_error);
    EXPECT_FALSE(FLM.Restoring());
}

TEST_F(LayoutManagerTest, ReadOnlyLeavesTheFileUntouched) {
    File() = "[Settings]\r\nOpt=5\r\n";
    FLM.SetReadOnly(true);
    FLM.SetValueByName(L"Opt", std::int64_t{9});
    FLM.Save();
    // Save with a component saves only that component's registration.
    FLM.Save(&FA);
    // Read-only mode stops saves before any event or registration runs.
    EXPECT_TRUE(FLog.empty());
    EXPECT_EQ(FFiles->FReplaces, 0);
    FLM.Restore(&FA); // reading stays possible
    EXPECT_EQ(FLog, std::vector<std::string>{"A.Restore"});
    FLM.SetReadOnly(false);
    FLM.Save(&FB);
    // Opt stays 5 because Save(&FB) writes only B's section, not the value changed earlier.
    EXPECT_EQ(File(), "[Settings]\r\nOpt=5\r\n\r\n[B]\r\nWidth=100\r\n");
}

TEST_F(LayoutManagerTest, RegistrationsAreFoundByComponentAndTakeTheStorage) {
    int c = 0;
    // Add refuses a second registration for the same component, a null component and a null
    // registration, returning -1 each time.
    EXPECT_EQ(FLM.Add(std::make_unique<TProbeRegistration>(&FA, FLog, "A2")), -1);
    EXPECT_EQ(FLM.Add(std::make_unique<TProbeRegistration>(nullptr, FLog, "N")), -1);
    EXPECT_EQ(FLM.Add(nullptr), -1);
    EXPECT_EQ(FLM.FindComponent(&FB), 1);
    EXPECT_EQ(FLM.FindComponent(&c), -1);
    EXPECT_EQ(FLM.LayoutControls(0).LayoutManager(), &FLM);

    auto other = std::make_shared<TLayoutManagerINIStorage>(FFiles);
    FStorage->WriteInteger(L"Settings", L"Pending", 1);
    // Replacing the storage closes the old one, which writes its pending Pending=1, and hands the
    // new storage to each registration.
    FLM.SetStorage(other);
    EXPECT_EQ(FRegA->Storage(), other);
    EXPECT_EQ(File(), "[Settings]\r\nPending=1\r\n"); // the previous storage was closed

    File() = "[A]\r\nWidth=1\r\n[A#1024x768x96]\r\nWidth=2\r\n[B]\r\nWidth=3\r\n";
    // Points the new storage at the same in-memory file that the fixture uses.
    other->SetFileName(KIni);
    FLM.DeleteData(&FA);
    EXPECT_EQ(File(), "[B]\r\nWidth=3\r\n");
    FLM.Delete(&FA);
    EXPECT_EQ(FLM.Count(), 1u);
    // With false, clearing drops the registrations but leaves their sections in the file.
    FLM.Clear(false);
    EXPECT_EQ(FLM.Count(), 0u);
    EXPECT_EQ(File(), "[B]\r\nWidth=3\r\n");
}

TEST_F(LayoutManagerTest, SavedPropsArePeekedAsText) {
    File() = "[Twnd_kq_Main]\r\nMonitor=1\r\nPos=10,20\r\n";
    // Saved values come back as text whatever the kind of the default, so the int64 default -1
    // below is returned as "-1".
    EXPECT_EQ(FLM.ReadSavedProp(L"Twnd_kq_Main", L"Pos", std::wstring()),
              TLayoutManagerVariant(std::wstring(L"10,20")));
    EXPECT_EQ(FLM.ReadSavedProp(L"Twnd_kq_Main", L"Size", std::int64_t{-1}),
              TLayoutManagerVariant(std::wstring(L"-1")));
    EXPECT_FALSE(FStorage->GetOpened());
    std::vector<std::wstring> list{L"stale"};
    // The list is replaced, not appended to ("stale" is gone), with key=value lines in file order.
    FLM.ReadSavedProps(L"Twnd_kq_Main", list);
    EXPECT_EQ(list, (std::vector<std::wstring>{L"Monitor=1", L"Pos=10,20"}));
}

TEST_F(LayoutManagerTest, AFailedSaveReportsTheFileAndKeepsEveryChangeForTheNextSave) {
    using TFs = test::TMemoryFileSystem;
    struct TCase {
        const char* FWhat;
        std::function<void(TFs&, const std::wstring&)> FFail;
        TFileResult FResult;
        const wchar_t* FMessage;
        int FWaits; // one bounded wait for the whole save, not one per registration
    };
    // In the busy case the fake file system counts 29 waits. The other two cases fail without
    // waiting.
    const std::vector<TCase> cases = {
        {"held by another program past the wait",
         [](TFs& fs, const std::wstring& ini) { fs.FBusy.insert(ini); }, TFileResult::frBusy, TFs::KBusyText,
         29},
        {"disk full", [](TFs& fs, const std::wstring&) { fs.FFailReplace = true; }, TFileResult::frFailed,
         TFs::KFailedText, 0},
        {"access denied", [](TFs& fs, const std::wstring& ini) { fs.FUnreadable.insert(ini); },
         TFileResult::frFailed, TFs::KFailedText, 0},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.FWhat);
        const std::string before = "[Settings]\r\nOpt=1\r\n[A]\r\nWidth=1\r\n[Other]\r\nKept=1\r\n";
        File() = before;
        // The wait count is reset so each case counts only its own save.
        FFiles->FWaits = 0;
        c.FFail(*FFiles, KIni);
        FRegA->FWidth = 300;
        FRegB->FWidth = 250;
        FLM.SetValueByName(L"Opt", std::int64_t{6});
        const std::optional<TSettingsSaveError> error = FLM.Save();
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->FileName, KIni);
        EXPECT_EQ(error->Result, c.FResult);
        EXPECT_EQ(error->Message, c.FMessage);
        EXPECT_EQ(FFiles->FWaits, c.FWaits);
        // Nothing reached the file, including the [Other] section the save should keep.
        EXPECT_EQ(File(), before);
        EXPECT_EQ(FStorage->SaveError().has_value(), true);
        // Closing again cannot write either, and loses nothing.
        EXPECT_FALSE(FStorage->Close());

        // The file is free again: a save of one registration writes what the failed save left pending.
        FFiles->FBusy.clear();
        FFiles->FFailReplace = false;
        FFiles->FUnreadable.clear();
        FRegA->FWidth = 301;
        // Saving one registration returns no error and also writes Opt=6 and B=250, which the
        // failed save left pending.
        EXPECT_EQ(FLM.Save(&FA), std::nullopt);
        EXPECT_EQ(File(),
                  "[Settings]\r\nOpt=6\r\n[A]\r\nWidth=301\r\n[Other]\r\nKept=1\r\n\r\n[B]\r\nWidth=250\r\n");
        EXPECT_FALSE(FStorage->SaveError().has_value());
        EXPECT_FALSE(FStorage->GetOpened()); // written and dropped
        // Saves Opt back at 1 so nothing stays pending. Erasing the file lets the next case start
        // from its own text.
        FLM.SetValueByName(L"Opt", std::int64_t{1});
        FLM.Save();
        FFiles->FFiles.erase(KIni);
    }
}
