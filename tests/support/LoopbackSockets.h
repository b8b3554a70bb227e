#pragma once
// Sockets of the test's own on the loopback addresses: a listener, a client connected to it, and a tiny HTTP
// server that answers every request with "200 OK" (or never answers), for tests that must not reach any
// address but loopback.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace vantora::test {

struct TWinsock {
    TWinsock() {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~TWinsock() { WSACleanup(); }
};

class TSocket {
public:
    TSocket() = default;
    explicit TSocket(SOCKET AS) : FS(AS) {}
    ~TSocket() { Close(); }
    TSocket(TSocket&& AOther) noexcept : FS(AOther.FS) { AOther.FS = INVALID_SOCKET; }
    TSocket& operator=(TSocket&& AOther) noexcept {
        if (this != &AOther) {
            Close();
            FS = AOther.FS;
            AOther.FS = INVALID_SOCKET;
        }
        return *this;
    }
    SOCKET Get() const { return FS; }
    explicit operator bool() const { return FS != INVALID_SOCKET; }
    void Close() {
        if (FS != INVALID_SOCKET) closesocket(FS);
        FS = INVALID_SOCKET;
    }

private:
    SOCKET FS = INVALID_SOCKET;
};

// A TCP socket listening on 127.0.0.1 or ::1 on a port the system picks.
struct TLoopbackListener {
    explicit TLoopbackListener(int AFamily = AF_INET) : Family(AFamily) {
        Socket = TSocket(socket(AFamily, SOCK_STREAM, IPPROTO_TCP));
        sockaddr_storage addr{};
        int size = 0;
        if (AFamily == AF_INET6) {
            auto* a = reinterpret_cast<sockaddr_in6*>(&addr);
            a->sin6_family = AF_INET6;
            a->sin6_addr = in6addr_loopback;
            size = sizeof *a;
        } else {
            auto* a = reinterpret_cast<sockaddr_in*>(&addr);
            a->sin_family = AF_INET;
            a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            size = sizeof *a;
        }
        if (bind(Socket.Get(), reinterpret_cast<sockaddr*>(&addr), size) != 0 || listen(Socket.Get(), 8) != 0)
            return;
        if (getsockname(Socket.Get(), reinterpret_cast<sockaddr*>(&addr), &size) == 0)
            Port = ntohs(AFamily == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port
                                             : reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    }
    // A client connected to the listener, and the listener's end of it.
    std::pair<TSocket, TSocket> Connect() const {
        TSocket client(socket(Family, SOCK_STREAM, IPPROTO_TCP));
        sockaddr_storage addr{};
        int size = sizeof addr;
        getsockname(Socket.Get(), reinterpret_cast<sockaddr*>(&addr), &size);
        if (connect(client.Get(), reinterpret_cast<sockaddr*>(&addr), size) != 0) return {};
        TSocket server(accept(Socket.Get(), nullptr, nullptr));
        return {std::move(client), std::move(server)};
    }
    // The local port of a connected socket.
    static std::uint16_t LocalPort(const TSocket& AS) {
        sockaddr_storage addr{};
        int size = sizeof addr;
        getsockname(AS.Get(), reinterpret_cast<sockaddr*>(&addr), &size);
        return ntohs(addr.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&addr)->sin6_port
                                                : reinterpret_cast<sockaddr_in*>(&addr)->sin_port);
    }

    int Family;
    TSocket Socket;
    std::uint16_t Port = 0;
};

// An HTTP server on 127.0.0.1 that answers each request with "200 OK", or, when silent, accepts and keeps
// the connection without a word.
class TLoopbackHttpServer {
public:
    explicit TLoopbackHttpServer(bool ASilent = false) : FSilent(ASilent) {
        FThread = std::thread([this] { Serve(); });
    }
    ~TLoopbackHttpServer() {
        FStop = true;
        FThread.join();
    }
    std::wstring Url() const { return L"http://127.0.0.1:" + std::to_wstring(FListener.Port) + L"/"; }
    int Requests() const { return FRequests; }

private:
    void Serve() {
        std::vector<TSocket> kept;
        while (!FStop) {
            // Waits in short steps: closing a socket does not end an accept waiting on it everywhere.
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(FListener.Socket.Get(), &ready);
            timeval step{0, 50000};
            if (select(0, &ready, nullptr, nullptr, &step) <= 0) continue;
            TSocket s(accept(FListener.Socket.Get(), nullptr, nullptr));
            if (!s) break;
            ++FRequests;
            if (FSilent) {
                kept.push_back(std::move(s));
                continue;
            }
            char buffer[2048];
            recv(s.Get(), buffer, sizeof buffer, 0);
            static const char answer[] =
                "HTTP/1.0 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\nok";
            send(s.Get(), answer, sizeof answer - 1, 0);
            shutdown(s.Get(), SD_SEND);
        }
    }

    bool FSilent;
    TLoopbackListener FListener;
    std::atomic<bool> FStop{false};
    std::atomic<int> FRequests{0};
    std::thread FThread;
};

} // namespace vantora::test
