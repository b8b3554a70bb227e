// Only https links to the service's own host are opened.
#include <gtest/gtest.h>
#include "core/reputation/WebLink.h"

using namespace vantora;

// UrlHost lowercases the host, drops the port and keeps the brackets of an IPv6 literal. It
// returns empty for a scheme other than http or https, or for text with no scheme.
TEST(WebLink, HostOfHttpAddresses) {
    EXPECT_EQ(UrlHost(L"https://WWW.Example.com/a/b"), L"www.example.com");
    EXPECT_EQ(UrlHost(L"http://127.0.0.1:8443"), L"127.0.0.1");
    EXPECT_EQ(UrlHost(L"https://[::1]:9/x"), L"[::1]");
    EXPECT_EQ(UrlHost(L"ftp://example.com/"), L"");
    EXPECT_EQ(UrlHost(L"example.com"), L"");
}

// A link passes only when it uses https and its host equals the service's host without regard to
// case. User information, a backslash, a space or CR/LF rejects it. The service address may itself
// be http, and the ports need not match (8080 against none). An empty service address accepts
// nothing.
TEST(WebLink, OnlyHttpsLinksOnTheServiceHostAreAccepted) {
    const std::wstring_view service = L"https://www.example.com";
    struct {
        const wchar_t* Link;
        bool Accepted;
    } cases[] = {
        {L"https://www.example.com/file/abc/analysis/123/", true},
        {L"HTTPS://WWW.EXAMPLE.COM:443/file/abc", true},
        {L"https://www.example.com?x=1", true},
        {L"http://www.example.com/file/abc", false}, // not https
        {L"https://www.example.com.evil.test/file", false},
        {L"https://evil.test/www.example.com", false},
        {L"https://www.example.com@evil.test/", false}, // user information hides the real host
        {L"https://evil.test\\@www.example.com/", false},
        {L"https://www.example.com/a b", false},
        {L"https://www.example.com/\r\nX", false},
        {L"file:///C:/Windows/System32/calc.exe", false},
        {L"javascript:alert(1)", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsServiceWebLink(c.Link, service), c.Accepted) << c.Link;
    // A test server on the loopback: its pages still must be https.
    EXPECT_TRUE(IsServiceWebLink(L"https://127.0.0.1/file/x", L"http://127.0.0.1:8080"));
    EXPECT_FALSE(IsServiceWebLink(L"https://www.example.com/x", L""));
}
