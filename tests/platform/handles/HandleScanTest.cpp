#include "core/handles/HandleTypes.h"
#include "core/text/CaseFold.h"
#include "platform/handles/FileHandleScan.h"
#include "platform/handles/HandleQueries.h"
#include "tests/platform/HandleChild.h"
#include "tests/support/Eventually.h"
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <fstream>
#include <sstream>

using namespace vantora;
using namespace vantora::test;

namespace {

// The child's file handles as it logged them: path -> handle value.
std::uint64_t LoggedHandle(const std::wstring& ALog, const std::wstring& APath, int AOccurrence = 0) {
    std::wifstream in{std::filesystem::path(ALog)};
    std::wstring word, path;
    std::uint64_t value = 0;
    int seen = 0;
    for (std::wstring line; std::getline(in, line);) {
        std::wistringstream parts(line);
        parts >> word >> std::hex >> value;
        std::getline(parts >> std::ws, path);
        if (SameTextNoCase(path, APath) && seen++ == AOccurrence) return value;
    }
    return 0;
}

const THandleRecord* FindRow(const std::vector<THandleRecord>& AList, DWORD APid, const std::wstring& APath) {
    for (const auto& r : AList)
        if (r.PID == APid && SameTextNoCase(r.Name, APath)) return &r;
    return nullptr;
}

bool OpenExclusively(const std::wstring& APath) {
    TKernelHandle f(::CreateFileW(APath.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    return f.Valid();
}

// The system table's row of one of this process's handles.
THandleRecord OwnHandleRow(HANDLE AHandle) {
    THandleTableQuery table;
    std::vector<THandleTableEntry> entries;
    EXPECT_TRUE(table.ReadSystem(entries));
    for (const auto& e : entries)
        if (e.ProcessId == ::GetCurrentProcessId() && e.Handle == reinterpret_cast<std::uintptr_t>(AHandle))
            return HandleRecordFromEntry(e);
    ADD_FAILURE() << "handle not in the table";
    return {};
}

struct HandleScan : testing::Test {
    TTempFolder Folder;
    std::wstring File(const wchar_t* AName) const { return Folder.Path() + L"\\" + AName; }
    std::wstring Log() const { return Folder.Path() + L"\\child.log"; }
};

} // namespace

TEST_F(HandleScan, FindsTheChildsFileByNameWithItsWholeHandleValue) {
    const std::wstring path = File(L"held-\u00e9-file.txt");
    THandleChild child(L"--open \"" + path + L"\" --log \"" + Log() + L"\"");
    ASSERT_NE(child.Pid(), 0u);
    std::vector<THandleRecord> list;
    const TFileScanCounts counts = ScanFileHandles(list);
    EXPECT_GT(counts.Examined, counts.Decoded / 2);
    const THandleRecord* row = FindRow(list, child.Pid(), path);
    ASSERT_NE(row, nullptr) << "scanned " << list.size() << " named files";
    EXPECT_EQ(row->Handle, LoggedHandle(Log(), path));
    EXPECT_EQ(row->Typ, OB_TYPE_FILE);
    EXPECT_EQ(row->TypeName, L"File");
    EXPECT_TRUE(SameTextNoCase(row->_ProcessName, L"vantora_handlechild.exe")) << row->_ProcessName;
    for (const auto& r : list)
        EXPECT_EQ(r.Typ, OB_TYPE_FILE);
}

TEST_F(HandleScan, ACheckedCloseFreesTheFileForAnExclusiveOpen) {
    const std::wstring other = File(L"other.txt"), kept = File(L"kept.txt");
    THandleChild child(L"--open \"" + other + L"\" --open \"" + kept + L"\"");
    std::vector<THandleRecord> list;
    ScanFileHandles(list);
    const THandleRecord* row = FindRow(list, child.Pid(), kept);
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(OpenExclusively(kept));
    EXPECT_EQ(CloseRemoteHandleChecked(*row), chrClosed);
    EXPECT_TRUE(OpenExclusively(kept));
    EXPECT_FALSE(OpenExclusively(other)); // the child's other handle is left alone
}

TEST_F(HandleScan, AHandleClosedAndReusedForAnotherFileIsNotClosed) {
    const std::wstring first = File(L"a.txt"), second = File(L"b.txt");
    THandleChild child(L"--open \"" + first + L"\" --log \"" + Log() + L"\"", second);
    std::vector<THandleRecord> list;
    ScanFileHandles(list);
    const THandleRecord* found = FindRow(list, child.Pid(), first);
    ASSERT_NE(found, nullptr);
    const THandleRecord row = *found;
    ASSERT_TRUE(child.Swap());
    // The system gives the freed value to the next handle: the row's value now names the second file.
    EXPECT_EQ(LoggedHandle(Log(), second), row.Handle);
    EXPECT_EQ(CloseRemoteHandleChecked(row), chrOutdated);
    EXPECT_FALSE(OpenExclusively(second));
    // The value alone, unchecked, would have closed the other file.
}

TEST_F(HandleScan, APipeWithAReadPendingDoesNotHoldUpTheScan) {
    const std::wstring path = File(L"beside-the-pipe.txt");
    THandleChild child(L"--pipe --open \"" + path + L"\"");
    THandleDecoder decoder(std::chrono::milliseconds(100));
    std::vector<THandleRecord> list;
    const auto start = std::chrono::steady_clock::now();
    ScanFileHandles(list, decoder);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_NE(FindRow(list, child.Pid(), path), nullptr);
    // At most one stuck query per pipe end, each abandoned at the limit.
    EXPECT_LE(decoder.Worker().Abandoned(), 2u);
    EXPECT_LT(took, std::chrono::seconds(10));
}

TEST(HandleDecoding, OwnHandlesAreNamedByKind) {
    TRegKey key;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_READ, key.Put()), ERROR_SUCCESS);
    const std::wstring eventName = L"vantora-decode-" + std::to_wstring(::GetCurrentProcessId());
    TKernelHandle event(::CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    TKernelHandle thread(::OpenThread(THREAD_QUERY_LIMITED_INFORMATION, FALSE, ::GetCurrentThreadId()));
    TKernelHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, ::GetCurrentProcessId()));

    THandleDecoder decoder;
    THandleRecord k = OwnHandleRow(key.Get()), ev = OwnHandleRow(event.Get()), t = OwnHandleRow(thread.Get()),
                  p = OwnHandleRow(process.Get());
    for (THandleRecord* r : {&k, &ev, &t, &p})
        EXPECT_TRUE(decoder.DecodeHandle(::GetCurrentProcess(), *r));
    EXPECT_EQ(k.Typ, OB_TYPE_KEY);
    EXPECT_TRUE(StartsTextNoCase(k.Name, L"HKLM\\")) << k.Name;
    EXPECT_EQ(ev.Typ, OB_TYPE_EVENT);
    EXPECT_NE(ev.Name.find(eventName), std::wstring::npos) << ev.Name;
    EXPECT_EQ(t.Name, L"TID: " + std::to_wstring(::GetCurrentThreadId()) + L" (PID: " +
                          std::to_wstring(::GetCurrentProcessId()) + L")");
    EXPECT_EQ(p.Name, L"PID: " + std::to_wstring(::GetCurrentProcessId()));
    // Only the wanted types are named.
    THandleRecord onlyFiles = OwnHandleRow(event.Get());
    decoder.DecodeHandle(::GetCurrentProcess(), onlyFiles, HandleTypeBit(OB_TYPE_FILE));
    EXPECT_EQ(onlyFiles.TypeName, L"Event");
    EXPECT_TRUE(onlyFiles.Name.empty());
}

TEST(HandleDecoding, AnAbandonedQueryOnAnOwnHandleClosesACopyNeverTheHandle) {
    // A query that sticks is abandoned, and its worker closes the object it was given should the query ever
    // return. For the program's own handles that object must be a copy: the original may be a socket or a
    // pipe a thread of the program still uses.
    const std::wstring eventName = L"vantora-abandon-" + std::to_wstring(::GetCurrentProcessId());
    TKernelHandle event(::CreateEventW(nullptr, TRUE, FALSE, eventName.c_str()));
    TKernelHandle release(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<HANDLE> queried{nullptr};
    std::atomic<bool> returned{false};
    {
        THandleDecoder decoder(std::chrono::milliseconds(50), [&](TNameJob& AJob) {
            queried = AJob.Object;
            // Stuck until the test lets it go (bounded, so that a fault cannot hang the run).
            ::WaitForSingleObject(release.Get(), 5000);
            returned = true;
        });
        THandleRecord row = OwnHandleRow(event.Get());
        decoder.DecodeHandle(::GetCurrentProcess(), row);
        EXPECT_EQ(decoder.Worker().Abandoned(), 1u);
    }
    ASSERT_NE(queried.load(), nullptr);
    EXPECT_NE(queried.load(), event.Get());
    ::SetEvent(release.Get());
    ASSERT_TRUE(Eventually([&] { return returned.load(); }, std::chrono::milliseconds(5000)));
    ::Sleep(100); // the worker closes its object right after the query returns
    DWORD flags = 0;
    EXPECT_TRUE(::GetHandleInformation(event.Get(), &flags));
    EXPECT_TRUE(::SetEvent(event.Get()));
}
