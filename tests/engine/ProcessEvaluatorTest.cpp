#include "engine/ProcessEvaluator.h"
#include "core/text/CaseFold.h"
#include "platform/process/SystemSnapshot.h"
#include "tests/core/SnapshotBuilder.h"
#include "tests/platform/ChildProcess.h"
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>

using namespace vantora;
using namespace vantora::test;

namespace {

// Decides what each open returns: a real handle (opened by the test with the rights it chooses), or an error.
class TFakeOpener final : public IProcessOpener {
public:
    std::function<HANDLE(DWORD access, DWORD pid)> Open;
    HANDLE OpenProcess(DWORD access, DWORD pid) override { return Open(access, pid); }
    HANDLE OpenThread(DWORD, DWORD) override { return nullptr; }
};

// A pass over a real snapshot: records in snapshot order, as the monitor keeps them.
struct TPass {
    TProcessEvaluator& Evaluator;
    std::map<std::uint32_t, std::unique_ptr<TProcessRecord>> Records;

    TProcessRecord* Find(std::uint32_t pid) {
        auto it = Records.find(pid);
        return it == Records.end() ? nullptr : it->second.get();
    }
    void Run(const TSnapshotView& v) {
        for (auto& [pid, r] : Records) {
            r->_Exists = false;
            r->ChildCount = 0;
            r->ChildInstancesPrivateBytes = 0;
        }
        for (std::size_t i = 0; i < v.Count(); ++i) {
            const TSnapshotEntry e = v.Entry(i);
            auto& slot = Records[static_cast<std::uint32_t>(e.ProcessId())];
            if (!slot) {
                slot = std::make_unique<TProcessRecord>();
                Evaluator.CreateRecord(e, *slot);
            } else {
                slot->IsNew = false;
            }
            Evaluator.FillProcessRecord(e, *slot, [&](std::uint32_t pid) { return Find(pid); });
        }
    }
    ~TPass() {
        for (auto& [pid, r] : Records)
            Evaluator.ReleaseRecord(*r);
    }
};

TImageFactsCache::TSource CountingSource(std::map<std::string, int>& reads) {
    TImageFactsCache::TSource s;
    s.Stamp = [](const std::wstring&) { return std::optional<TFileStamp>(TFileStamp{100, 200}); };
    s.ReadVersionInfo = [&reads](const std::wstring&, TVersionInfo& info) {
        ++reads["version"];
        info.CompanyName = L"Co";
        return true;
    };
    s.Sha1 = [&reads](const std::wstring&) {
        ++reads["sha1"];
        return std::wstring(L"AB");
    };
    s.IconIndex = [&reads](const std::wstring&) {
        ++reads["icon"];
        return std::optional<int>(7);
    };
    s.NowMs = [] { return std::uint64_t(0); };
    return s;
}

} // namespace

TEST(ProcessEvaluator, EvaluatesAChildAtFirstSight) {
    TChildProcess child;
    ASSERT_TRUE(child.Started());
    TProcessEvaluator evaluator;
    evaluator.Options.CalculateHash = true;
    TSystemSnapshot snap;
    ASSERT_TRUE(snap.Take());
    TPass pass{evaluator, {}};
    pass.Run(snap.View());

    TProcessRecord* self = pass.Find(::GetCurrentProcessId());
    TProcessRecord* r = pass.Find(child.Pid());
    ASSERT_TRUE(self && r);
    EXPECT_TRUE(r->IsNew);
    EXPECT_NE(r->Handle, 0u);
    EXPECT_EQ(r->Name, L"vantora_childproc.exe");
    EXPECT_TRUE(SameTextNoCase(r->ImageName, TChildProcess::ImagePath())) << r->ImageName.size();
    EXPECT_EQ(r->CommandLine, child.CommandLine());
    EXPECT_NE(r->Environment.find(TChildProcess::kMarker), std::wstring::npos);
    EXPECT_EQ(r->Environment.find(L"=Z:"), std::wstring::npos);
    EXPECT_EQ(r->ParentPID, ::GetCurrentProcessId());
    EXPECT_EQ(r->ParentImage, self->ImageName);
    EXPECT_EQ(r->ParentCmd, self->CommandLine);
    // Wine may give the test a helper process of its own (a console host): count what the snapshot shows,
    // leaving out a process older than the test whose parent's id the test reuses (not a child).
    std::int64_t selfCreated = 0;
    for (std::size_t i = 0; i < snap.View().Count(); ++i)
        if (snap.View().Entry(i).ProcessId() == ::GetCurrentProcessId())
            selfCreated = snap.View().Entry(i).CreateTime();
    int children = 0;
    for (std::size_t i = 0; i < snap.View().Count(); ++i)
        children += snap.View().Entry(i).ParentProcessId() == ::GetCurrentProcessId() &&
                    snap.View().Entry(i).CreateTime() >= selfCreated;
    EXPECT_GE(children, 1);
    EXPECT_EQ(self->ChildCount, children);
    EXPECT_EQ(r->Platform, 64u);
    EXPECT_FALSE(r->UserName.empty());
    EXPECT_EQ(r->UserName, self->UserName);
    EXPECT_EQ(r->DomainName, self->DomainName);
    EXPECT_FALSE(r->Privileges.empty());
    EXPECT_FALSE(r->Groups.empty());
    EXPECT_EQ(r->Elevation, self->Elevation);
    EXPECT_GE(r->Elevation, 1u);
    EXPECT_EQ(r->VersionInfo.CompanyName, L"Vantora Test Makers");
    EXPECT_EQ(r->VersionInfo.Description, L"Vantora snapshot child");
    EXPECT_EQ(r->VersionInfo.FileVersion, L"1.2.3.4 BETA 4");
    EXPECT_EQ(r->VersionInfo.ProductVersion, L"5.6.7");
    EXPECT_EQ(r->SHA1, TChildProcess::Sha1());
    EXPECT_FALSE(r->IsSuspended);
    EXPECT_FALSE(r->System);
    EXPECT_GT(r->CreationTime, 40000.0);
    EXPECT_GE(r->ThreadCount, 1u);

    // The next pass keeps the first-sight facts and refreshes the rest.
    r->CommandLine = L"kept";
    ASSERT_TRUE(snap.Take());
    pass.Run(snap.View());
    EXPECT_FALSE(r->IsNew);
    EXPECT_EQ(r->CommandLine, L"kept");
    EXPECT_TRUE(r->_Exists);

    child.Finish();
    ASSERT_TRUE(snap.Take());
    pass.Run(snap.View());
    EXPECT_FALSE(r->_Exists); // the monitor removes such records
}

// Under Wine a new process is listed, and can be opened, before its parameters are written. Its command line
// is read again on the next passes, never taken from the image path for good while it is being set up (a
// restart would lose its arguments); a process that never gets there falls back to its image path.
TEST(ProcessEvaluator, AProcessStillBeingSetUpGetsItsCommandLineOnALaterPass) {
    TChildProcess child;
    ASSERT_TRUE(child.Started());
    for (const int starting : {2, 1000}) {
        SCOPED_TRACE(starting);
        TProcessEvaluator evaluator;
        int reads = 0;
        evaluator.StartupReader = [&](HANDLE AProcess, TStartupParts AParts) {
            if (::GetProcessId(AProcess) != child.Pid() || ++reads > starting)
                return ReadProcessStartup(AProcess, AParts);
            TProcessStartup s;
            s.Starting = true;
            return s;
        };
        TSystemSnapshot snap;
        TPass pass{evaluator, {}};
        for (int i = 0; i < 2; ++i) {
            ASSERT_TRUE(snap.Take());
            pass.Run(snap.View());
        }
        TProcessRecord* r = pass.Find(child.Pid());
        ASSERT_TRUE(r);
        EXPECT_EQ(r->CommandLine, L"") << "not read yet";
        for (int i = 0; i < 40; ++i) {
            ASSERT_TRUE(snap.Take());
            pass.Run(snap.View());
        }
        if (starting == 2) {
            EXPECT_EQ(r->CommandLine, child.CommandLine());
            EXPECT_NE(r->Environment.find(TChildProcess::kMarker), std::wstring::npos);
            EXPECT_EQ(reads, 3) << "read until it was there, then no more";
        } else {
            EXPECT_TRUE(SameTextNoCase(r->CommandLine, TChildProcess::ImagePath()));
            EXPECT_EQ(reads, TProcessEvaluator::kStartupReads) << "given up after so many reads";
        }
    }
}

TEST(ProcessEvaluator, DeniedVanishedAndLimitedProcesses) {
    TChildProcess child;
    ASSERT_TRUE(child.Started());
    TSystemSnapshot snap;
    ASSERT_TRUE(snap.Take());
    std::optional<TSnapshotEntry> entry;
    for (std::size_t i = 0; i < snap.View().Count(); ++i)
        if (snap.View().Entry(i).ProcessId() == child.Pid()) entry = snap.View().Entry(i);
    ASSERT_TRUE(entry);

    struct TCase {
        const char* What;
        DWORD Error;         // the error of every refused open
        DWORD GrantedAccess; // the one right granted, 0 for none
    };
    const TCase cases[] = {
        {"protected: nothing granted", ERROR_ACCESS_DENIED, 0},
        {"vanished after the snapshot", ERROR_INVALID_PARAMETER, 0},
        {"limited query only", ERROR_ACCESS_DENIED, PROCESS_QUERY_LIMITED_INFORMATION},
    };
    for (const TCase& c : cases) {
        TFakeOpener opener;
        opener.Open = [&](DWORD access, DWORD pid) -> HANDLE {
            if (c.GrantedAccess && access == c.GrantedAccess) return ::OpenProcess(access, FALSE, pid);
            ::SetLastError(c.Error);
            return nullptr;
        };
        TProcessEvaluator evaluator(opener);
        TProcessRecord r;
        evaluator.CreateRecord(*entry, r);
        evaluator.FillProcessRecord(*entry, r, nullptr);
        // Whatever the rights, the snapshot's facts are there.
        EXPECT_EQ(r.Name, L"vantora_childproc.exe") << c.What;
        EXPECT_EQ(r.PID, child.Pid()) << c.What;
        EXPECT_GT(r.CreationTime, 40000.0) << c.What;
        EXPECT_GT(r.VMCounters.WorkingSetSize, 0u) << c.What;
        EXPECT_EQ(r.Platform, 64u) << c.What;
        if (c.GrantedAccess == 0) {
            EXPECT_EQ(r.Handle, 0u) << c.What;
            EXPECT_EQ(r.ImageName, L"") << c.What;
            EXPECT_EQ(r.CommandLine, L"") << c.What;
            EXPECT_EQ(r.UserName, L"") << c.What;
            EXPECT_EQ(r.VersionInfo.CompanyName, L"") << c.What;
            EXPECT_EQ(r.System, r.SessionID < 2) << c.What;
        } else {
            // The image path and token answer a limited handle; the memory reads do not, and the command
            // line falls back to the image path.
            EXPECT_NE(r.Handle, 0u) << c.What;
            EXPECT_TRUE(SameTextNoCase(r.ImageName, TChildProcess::ImagePath())) << c.What;
            EXPECT_TRUE(r.CommandLine == r.ImageName || r.CommandLine == child.CommandLine()) << c.What;
            EXPECT_EQ(r.VersionInfo.CompanyName, L"Vantora Test Makers") << c.What;
        }
        evaluator.ReleaseRecord(r);
        EXPECT_EQ(r.Handle, 0u);
    }
}

TEST(ProcessEvaluator, SnapshotRulesOnSyntheticEntries) {
    // Ids that name no process here: every open fails, so only the snapshot's facts count.
    TFakeOpener opener;
    opener.Open = [](DWORD, DWORD) -> HANDLE {
        ::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    };
    TProcessEvaluator evaluator(opener);
    evaluator.Options.RetrieveProcessVersionInfo = false;
    constexpr std::uint64_t kMinute = 600000000ull, k2020 = 132223104000000000ull; // file-time units
    const std::vector<TFakeProcess> procs = {
        {0, 0, u"", {{0, 2, 0, 0}}},
        {4, 0, u"System", {{8, 5, 5, 0}}},
        {90000,
         4,
         u"app.exe",
         {{90004, 5, 5, 0}, {90008, 5, 5, 0}},
         k2020 + 5 * kMinute}, // every thread suspended
        {90012,
         90000,
         u"APP.EXE",
         {{90016, 5, 5, 0}, {90020, 2, 0, 0}},
         k2020 + 6 * kMinute},                                 // one thread runs
        {90024, 90000, u"other.exe", {}, k2020 + 7 * kMinute}, // no threads: suspended
        // Its parent id names app.exe, which started after it: a reused id, not its parent.
        {90028, 90000, u"orphan.exe", {{90032, 2, 0, 0}}, k2020 + 4 * kMinute},
    };
    TByteBuffer b = BuildSnapshot(procs, pw64);
    TSnapshotView v;
    ASSERT_TRUE(v.Assign(b.Bytes, pw64, BaseFor(pw64)));
    std::vector<TProcessRecord> records(v.Count());
    const TRecordLookup lookup = [&](std::uint32_t pid) -> TProcessRecord* {
        for (TProcessRecord& r : records)
            if (r._Exists && r.PID == pid) return &r;
        return nullptr;
    };
    for (std::size_t i = 0; i < v.Count(); ++i) {
        evaluator.CreateRecord(v.Entry(i), records[i]);
        evaluator.FillProcessRecord(v.Entry(i), records[i], lookup);
    }
    EXPECT_EQ(records[0].Name, L"[System Idle Process]");
    EXPECT_EQ(records[1].Name, L"NT Kernel & System");
    EXPECT_EQ(records[2].Name, L"app.exe");
    EXPECT_TRUE(records[2].IsSuspended);
    EXPECT_FALSE(records[3].IsSuspended);
    EXPECT_TRUE(records[4].IsSuspended);
    // Two children: one of the same name (its private bytes count), one of another name; the orphan is not.
    EXPECT_EQ(records[2].ChildCount, 2);
    EXPECT_EQ(records[2].ChildInstancesPrivateBytes, 111u);
    EXPECT_EQ(records[4].ParentImage, records[2].ImageName);
    EXPECT_EQ(records[5].ParentCmd, L"");
    EXPECT_EQ(records[1].ChildCount, 1); // app.exe
    EXPECT_TRUE(records[0].System && records[1].System);
    for (TProcessRecord& r : records)
        evaluator.ReleaseRecord(r);

    // The local creation time is kept between passes, and converted again when the snapshot's time differs.
    TProcessRecord again;
    evaluator.CreateRecord(v.Entry(2), again);
    evaluator.FillProcessRecord(v.Entry(2), again, nullptr);
    const TDateTime at5 = again.CreationTime;
    evaluator.FillProcessRecord(v.Entry(2), again, nullptr);
    EXPECT_EQ(again.CreationTime, at5);
    evaluator.FillProcessRecord(v.Entry(3), again, nullptr);
    EXPECT_NEAR(again.CreationTime - at5, 1.0 / 1440, 1e-6); // one minute later
    evaluator.ReleaseRecord(again);

    // Without process evaluation: names only, never suspended, no first sight.
    evaluator.Options.EvaluateProcessInfo = false;
    TProcessRecord plain;
    evaluator.CreateRecord(v.Entry(2), plain);
    evaluator.FillProcessRecord(v.Entry(2), plain, lookup);
    EXPECT_EQ(plain.Name, L"app.exe");
    EXPECT_FALSE(plain.IsSuspended);
    EXPECT_EQ(plain.Platform, 0u);
    evaluator.ReleaseRecord(plain);
}

TEST(ProcessEvaluator, SystemRule) {
    struct TCase {
        std::uint32_t Pid, Session;
        std::wstring User, Domain;
        bool System;
    };
    const TCase cases[] = {
        {700, 0, L"SYSTEM", L"NT AUTHORITY", true},
        {700, 1, L"someone", L"nt authority", true},
        {700, 1, L"local service", L"", true},
        {700, 1, L"Network Service", L"X", true},
        {700, 1, L"", L"", true},
        {700, 2, L"", L"", false},
        {4, 3, L"user", L"PC", true},
        {700, 1, L"user", L"PC", false},
    };
    for (const TCase& c : cases) {
        TProcessRecord r;
        r.PID = c.Pid;
        r.SessionID = c.Session;
        r.UserName = c.User;
        r.DomainName = c.Domain;
        EXPECT_EQ(TProcessEvaluator::IsSystemProcess(r), c.System) << c.Pid << " " << c.Session;
    }
}

TEST(ImageFactsCache, ReadsAFileOncePerStamp) {
    std::map<std::string, int> reads;
    TImageFactsCache::TSource source = CountingSource(reads);
    TFileStamp stamp{100, 200};
    std::uint64_t now = 0;
    source.Stamp = [&](const std::wstring& p) {
        return p == L"C:\\gone.exe" ? std::nullopt : std::optional<TFileStamp>(stamp);
    };
    source.NowMs = [&] { return now; };
    TImageFactsCache cache(source);

    auto f = cache.Get(L"C:\\a.exe", {true, false, true});
    EXPECT_EQ(f.VersionInfo->CompanyName, L"Co");
    EXPECT_EQ(*f.IconIndex, 7);
    EXPECT_FALSE(f.SHA1);
    cache.Get(L"c:\\A.EXE", {true, false, true}); // same file, other case
    EXPECT_EQ(reads["version"], 1);
    EXPECT_EQ(reads["icon"], 1);
    // A part not read before is read now, the rest stays.
    EXPECT_EQ(*cache.Get(L"C:\\a.exe", {true, true, false}).SHA1, L"AB");
    EXPECT_EQ(reads["sha1"], 1);
    EXPECT_EQ(reads["version"], 1);
    // A rewritten file is read again.
    stamp.LastWrite = 201;
    cache.Get(L"C:\\a.exe", {true, false, false});
    EXPECT_EQ(reads["version"], 2);
    // A file that cannot be stamped is read every time and never kept.
    cache.Get(L"C:\\gone.exe", {true, false, false});
    cache.Get(L"C:\\gone.exe", {true, false, false});
    EXPECT_EQ(reads["version"], 4);
    EXPECT_EQ(cache.Size(), 1u);
    // Entries idle for longer than the limit go at the next insertion.
    now = TImageFactsCache::kIdleLimitMs + 1;
    cache.Get(L"C:\\b.exe", {true, false, false});
    EXPECT_EQ(cache.Size(), 1u);
}

TEST(ImageFactsCache, AnEntryStoredWhileAnotherFileIsReadIsNotTakenForIdle) {
    std::map<std::string, int> reads;
    TImageFactsCache::TSource source = CountingSource(reads);
    std::uint64_t now = 1000;
    source.NowMs = [&] { return now; };
    TImageFactsCache* cache = nullptr;
    // While a.exe is hashed (outside the lock) the clock moves on and another caller stores b.exe.
    source.Sha1 = [&](const std::wstring& path) {
        if (path == L"C:\\a.exe") {
            now += 5;
            cache->Get(L"C:\\b.exe", {true, false, false});
        }
        return std::wstring(L"AB");
    };
    TImageFactsCache instance(source);
    cache = &instance;
    instance.Get(L"C:\\a.exe", {false, true, false});
    EXPECT_EQ(instance.Size(), 2u) << "b.exe was used after a.exe's read began: it is fresh, not idle";
    instance.Get(L"C:\\b.exe", {true, false, false});
    EXPECT_EQ(reads["version"], 1);
}

TEST(ImageFactsCache, SecondProcessOfTheSameImageReadsNothing) {
    TChildProcess first, second;
    ASSERT_TRUE(first.Started() && second.Started());
    std::map<std::string, int> reads;
    TImageFactsCache::TSource source = CountingSource(reads);
    source.Stamp = [](const std::wstring&) { return std::optional<TFileStamp>(TFileStamp{1, 1}); };
    TImageFactsCache cache(source);
    TProcessEvaluator evaluator(SystemProcessOpener(), cache);
    evaluator.Options.CalculateHash = true;
    TSystemSnapshot snap;
    ASSERT_TRUE(snap.Take());
    TPass pass{evaluator, {}};
    pass.Run(snap.View());
    ASSERT_TRUE(pass.Find(first.Pid()) && pass.Find(second.Pid()));
    EXPECT_EQ(pass.Find(second.Pid())->SHA1, L"AB");
    // Every distinct image of the machine was read once, the child's image once for both children.
    EXPECT_EQ(static_cast<std::size_t>(reads["sha1"]), cache.Size());
}
