// Handle lists on the real system: the watched process's list in the process monitor, and the system-wide
// handle monitor, both holding the file a child of ours keeps open.
#include "core/handles/HandleTypes.h"
#include "core/text/CaseFold.h"
#include "engine/HndListMon.h"
#include "engine/SysProcMon.h"
#include "tests/platform/HandleChild.h"
#include <gtest/gtest.h>

using namespace vantora;
using namespace vantora::test;

namespace {

// Returns the first record whose PID matches and whose name equals the path, ignoring case, or
// nullopt when none does, so a caller can poll until the child's handle appears.
std::optional<THandleRecord> FileOf(const std::vector<THandleRecord>& AList, DWORD APid,
                                    const std::wstring& APath) {
    for (const auto& r : AList)
        if (r.PID == APid && SameTextNoCase(r.Name, APath)) return r;
    return std::nullopt;
}

} // namespace

TEST(HandleLists, AWatchedProcessListsItsFileHandleAndDropsItWhenTheWatchEnds) {
    TTempFolder folder;
    const std::wstring path = folder.Path() + L"\\watched.txt";
    THandleChild child(L"--open \"" + path + L"\"");
    TSysProcMonThread monitor(nullptr);
    monitor.SetEnumerateHandles(true);
    monitor.SetWatchedProcess(child.Pid(), true);
    std::optional<THandleRecord> file;
    // The check is polled because the child may not have opened its file yet when the first pass
    // runs; each try runs a full pass and then reads the record under the monitor's lock.
    ASSERT_TRUE(Eventually([&] {
        monitor.RefreshData();
        std::lock_guard lock(monitor.InternalLock());
        const TProcessRecord r = monitor.GetRecordByPID(child.Pid());
        if (r.HandleList) file = FileOf(*r.HandleList, child.Pid(), path);
        return file.has_value();
    }));
    EXPECT_EQ(file->TypeName, L"File");
    EXPECT_GE(file->FilePos, 0);
    // Steady passes keep the list as it is.
    monitor.RefreshData();
    {
        std::lock_guard lock(monitor.InternalLock());
        const TProcessRecord r = monitor.GetRecordByPID(child.Pid());
        ASSERT_TRUE(r.HandleList);
        // The test counts entries by handle value, so a second pass that added the same handle
        // again would give 2 instead of 1.
        EXPECT_EQ(std::count_if(r.HandleList->begin(), r.HandleList->end(),
                                [&](const THandleRecord& h) { return h.Handle == file->Handle; }),
                  1);
    }
    // Ending the watch and running one pass empties the list; the list itself must still exist,
    // since the next lines dereference HandleList.
    monitor.SetWatchedProcess(child.Pid(), false);
    monitor.RefreshData();
    std::lock_guard lock(monitor.InternalLock());
    EXPECT_TRUE(monitor.GetRecordByPID(child.Pid()).HandleList->empty());
}

TEST(HandleLists, TheHandleMonitorFindsFilesSystemWideByTheirWholeValue) {
    TTempFolder folder;
    const std::wstring path = folder.Path() + L"\\monitored.txt";
    THandleChild child(L"--open \"" + path + L"\"");
    THndListMonThread monitor(nullptr);
    // By default only the file type bit is set, which is why the loop at the end expects every
    // listed record to be of that type.
    EXPECT_EQ(monitor.GetTypes(), HandleTypeBit(OB_TYPE_FILE));
    monitor.RefreshData();
    const auto file = FileOf(monitor.GetList(), child.Pid(), path);
    ASSERT_TRUE(file);
    EXPECT_TRUE(SameTextNoCase(file->_ProcessName, L"vantora_handlechild.exe"));
    // A lookup by handle value finds the same record that was found in the list.
    EXPECT_EQ(monitor.GetRecordByHandle(file->Handle).Handle, file->Handle);
    for (const auto& r : monitor.GetList())
        EXPECT_EQ(r.Typ, OB_TYPE_FILE);
}
