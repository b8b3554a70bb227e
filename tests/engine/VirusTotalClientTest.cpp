// The real HTTP client against our own loopback server (tests/engine/reportserver).
#include "engine/VirusTotalClient.h"
#include "engine/SysProcMon.h"
#include "core/reputation/VirusTotalAPI.h"
#include "platform/base/UniqueHandle.h"
#include "tests/support/TestSynchronizer.h"
#include <gtest/gtest.h>
#include <windows.h>
#include <filesystem>
#include <fstream>
#include <string>

using namespace vantora;
using namespace vantora::test;

namespace {

// Builds the path of a file in the folder of the running test program; with no separator in the
// module path, find_last_of gives npos, and npos + 1 wraps to 0, leaving the bare name.
std::wstring BesideTests(const wchar_t* AName) {
    wchar_t path[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring dir(path, n);
    return dir.substr(0, dir.find_last_of(L"\\/") + 1) + AName;
}

// GetTempPathW returns the folder with its trailing backslash, so a name "x" in process 42 becomes
// "<temp>\x-42"; the process id keeps test processes running at once from sharing a file.
std::wstring TempPath(const std::wstring& AName) {
    wchar_t dir[MAX_PATH];
    const DWORD n = ::GetTempPathW(MAX_PATH, dir);
    return std::wstring(dir, n) + AName + L"-" + std::to_wstring(::GetCurrentProcessId());
}

// Starts the server and learns its port; ends it by its process handle.
class TReportServer {
public:
    TReportServer() {
        const std::wstring portFile = TempPath(L"vantora-reportserver.port");
        ::DeleteFileW(portFile.c_str());
        std::wstring cmd = L"\"" + BesideTests(L"vantora_reportserver.exe") + L"\" \"" + portFile + L"\"";
        STARTUPINFOW si{sizeof si};
        PROCESS_INFORMATION pi{};
        if (!::CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                              nullptr, &si, &pi))
            return;
        FProcess.Reset(pi.hProcess);
        ::CloseHandle(pi.hThread);
        // The server writes its port once it listens; it ending first is a failure to start.
        Eventually([&] {
            std::ifstream file{std::filesystem::path(portFile)};
            std::string line;
            // getline sets eof when the line has no newline, so good() is false and a line still
            // being written is not parsed.
            if (std::getline(file, line) && file.good()) FPort = std::stoi(line);
            // The 10 ms wait paces the polling and ends it early once the server has exited
            // without writing a port.
            return FPort != 0 || ::WaitForSingleObject(FProcess.Get(), 10) == WAIT_OBJECT_0;
        });
        ::DeleteFileW(portFile.c_str());
    }
    // Waiting after TerminateProcess lets the server end before the next test starts another one.
    ~TReportServer() {
        if (FProcess) {
            ::TerminateProcess(FProcess.Get(), 0);
            ::WaitForSingleObject(FProcess.Get(), kStateWaitMs);
        }
    }
    int Port() const { return FPort; }
    std::wstring Address() const { return L"http://127.0.0.1:" + std::to_wstring(FPort); }

private:
    TKernelHandle FProcess;
    int FPort = 0;
};

struct VirusTotalClientFixture : testing::Test {
    TReportServer server;
    TVirusTotalAPI api{SystemHttpTransport()};
    void SetUp() override {
        // Port 0 means the server never announced itself; a failed assertion in SetUp skips the
        // test body.
        ASSERT_NE(server.Port(), 0);
        api.SetServiceAddress(server.Address());
        api.SetApiKey(L"goodkey");
    }
};

const std::wstring KKnown = L"A395856CE81F2B7382DEE72602F798B642F14140";
const std::wstring KUnknown = L"0000000000000000000000000000000000000000";

} // namespace

using VirusTotalClient = VirusTotalClientFixture;

TEST_F(VirusTotalClient, FetchesReportsForKnownAndUnknownFiles) {
    const TvtFileReport known = api.reportFile(KKnown);
    EXPECT_EQ(known.response_code, 1);
    EXPECT_EQ(known.resource, KKnown);
    EXPECT_EQ(known.positives, 1);
    EXPECT_EQ(known.total, 2);
    EXPECT_EQ(known.permalink, L"https://127.0.0.1/file/" + KKnown + L"/analysis/");
    EXPECT_EQ(DecodeDateTime(known.scan_date), (TDateTimeParts{2024, 5, 1, 13, 45, 10, 0}));
    ASSERT_EQ(known.scans.size(), 2u);
    EXPECT_EQ(known.scans[0], (TvtAntiVirusItemFile{L"Engine One", true, L"1.0", L"Test.File", L"20240501"}));
    EXPECT_EQ(known.scans[1].AVName, L"Engine Two");

    // Six hashes: two requests (four and two), answers joined in order.
    std::vector<std::wstring> batch;
    // The hashes alternate B0, A1, B2, A3, B4, A5; the expectations below give the odd ones,
    // prefixed "A", code 1 and the even ones code 0.
    for (int i = 0; i < 6; ++i)
        batch.push_back((i % 2 ? L"A" : L"B") + std::to_wstring(i));
    const TvtFileReports reports = api.reportFile(batch);
    ASSERT_EQ(reports.size(), 6u);
    for (std::size_t i = 0; i < reports.size(); ++i) {
        EXPECT_EQ(reports[i].resource, batch[i]);
        EXPECT_EQ(reports[i].response_code, i % 2 ? 1 : 0);
    }
    EXPECT_EQ(api.reportFile(KUnknown).verbose_msg,
              L"The requested resource is not among the finished, queued or pending scans");
}

TEST_F(VirusTotalClient, RefusalsAndAMissingServerBecomeReportCodes) {
    // The API key chooses the server's answer: "ratelimit" gives 204 and "badkey" gives 403, with
    // an empty scan id for an upload.
    api.SetApiKey(L"ratelimit");
    EXPECT_EQ(api.reportFile(KKnown).response_code, 204);
    api.SetApiKey(L"badkey");
    const TvtFileReport forbidden = api.reportFile(KKnown);
    EXPECT_EQ(forbidden.response_code, 403);
    EXPECT_EQ(forbidden.verbose_msg.substr(0, 10), L"Forbidden.");
    EXPECT_EQ(api.scanFile(L"x.bin", "MZ").scan_id, L"");

    // A port nobody listens on any more.
    TVirusTotalAPI gone(SystemHttpTransport());
    gone.SetApiKey(L"goodkey");
    {
        TReportServer other;
        ASSERT_NE(other.Port(), 0);
        gone.SetServiceAddress(other.Address());
    }
    const TvtFileReport failed = gone.reportFile(KKnown);
    EXPECT_EQ(failed.response_code, vtrcConnectionFailed);
    // rfind with position 0 only matches at the start, so this checks a prefix.
    EXPECT_EQ(failed.verbose_msg.rfind(L"The connection to VirusTotal failed.", 0), 0u);
}

TEST_F(VirusTotalClient, UploadsAFile) {
    const std::wstring path = TempPath(L"vantora upload.bin");
    std::string content(100000, '\0');
    // Each byte is i * 7 cut to a char, giving 100000 varied bytes; the expected scan id carries
    // that size.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    {
        std::ofstream out(std::filesystem::path(path), std::ios::binary);
        out.write(content.data(), static_cast<std::streamsize>(content.size()));
    }
    const TvtFileSend send = api.scanFile(path);
    ::DeleteFileW(path.c_str());
    EXPECT_EQ(send.scan_id, L"upload-100000");
    // The part after the last backslash, e.g. "vantora upload.bin-<pid>", which has a space in it.
    const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
    EXPECT_EQ(send.permalink, L"https://127.0.0.1/file/" + name + L"/");
}

TEST_F(VirusTotalClient, AQueryThreadFillsTheCacheAndNamesItself) {
    TTestUiThread ui;
    TvtFileReportCache cache;
    TSysProcMonThread monitor(nullptr);
    TVTQueries queries(&ui, &cache, SystemHttpTransportFactory());
    queries.SetServiceAddress(server.Address());
    // The real naming, watched from inside the thread.
    TVTQueryHooks hooks = VTQueryThreadDescriptions(monitor, std::wstring());
    std::wstring named;
    // Describe runs on the query thread, so the description is read back there under that thread's
    // own id.
    queries.SetHooks({[&](const std::wstring& AText) {
                          hooks.Describe(AText);
                          named = monitor.GetThreadDesc(::GetCurrentThreadId());
                      },
                      hooks.Forget});
    // Query threads left from earlier tests must have ended before this one starts its own.
    ASSERT_TRUE(Eventually([] { return VTQueryThreadsRunning() == 0; }));
    ASSERT_TRUE(queries.StartQuery(L"goodkey", cache.CollectUnanswered({KKnown, KUnknown})));
    ASSERT_TRUE(Eventually([&] { return queries.Running() == 0; }));
    EXPECT_EQ(cache.GetResult(KKnown), L"1/2");
    EXPECT_EQ(cache.GetReport(KUnknown).response_code, 0);
    // The unknown hash was the second one collected, so its index is 1.
    EXPECT_EQ(cache.IndexOfSHA1(KUnknown), 1);
    EXPECT_EQ(named, L"TVTQueryThread(2)");
}
