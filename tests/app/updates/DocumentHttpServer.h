/*
 * Serves one body over HTTP on a loopback port that the system picks. The constructor binds, reads
 * the port back and starts the serving thread. That thread takes one connection at a time: it
 * reads up to the end of the headers, counts the request, copies the body under the lock, answers
 * with its length and closes. SetBody may be called from the test's thread between requests. The
 * destructor raises FStop and closes the listening socket, so the blocked accept fails and the
 * thread returns before the join.
 */
#pragma once
// A one-document HTTP server on 127.0.0.1 at a port the system picks, on a thread of the test: every request
// gets Body with status 200, whatever its path.
#include <winsock2.h>
#include <ws2tcpip.h>
#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace vantora::test {

class TDocumentHttpServer {
public:
    TDocumentHttpServer() {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        FListen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 in the zeroed address lets the system choose a free port.
        bind(FListen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        int len = sizeof addr;
        // The bound address is read back to learn which port was chosen.
        getsockname(FListen, reinterpret_cast<sockaddr*>(&addr), &len);
        FPort = ntohs(addr.sin_port);
        listen(FListen, 4);
        FThread = std::thread([this] { Serve(); });
    }
    ~TDocumentHttpServer() {
        // Set before the close, so the loop does not try to accept again after the failed call.
        FStop = true;
        closesocket(FListen); // ends the accept
        FThread.join();
        WSACleanup();
    }
    std::wstring Url(const std::wstring& APath = L"/version.json") const {
        return L"http://127.0.0.1:" + std::to_wstring(FPort) + APath;
    }
    void SetBody(std::string ABody) {
        std::lock_guard lock(FLock);
        FBody = std::move(ABody);
    }
    int Requests() const { return FRequests; }

private:
    void Serve() {
        while (!FStop) {
            SOCKET client = accept(FListen, nullptr, nullptr);
            if (client == INVALID_SOCKET) return;
            std::string request;
            char buf[2048];
            int got = 0;
            // Reads until the blank line that ends the headers, or until the peer closes or recv
            // fails; any request body is ignored.
            while (request.find("\r\n\r\n") == std::string::npos &&
                   (got = recv(client, buf, sizeof buf, 0)) > 0)
                request.append(buf, static_cast<std::size_t>(got));
            // Counted even when nothing arrived, so every accepted connection counts as one
            // request.
            ++FRequests;
            std::string body;
            {
                // The body is copied under the lock, so SetBody can replace it while a request is
                // being answered.
                std::lock_guard lock(FLock);
                body = FBody;
            }
            const std::string answer =
                "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
            send(client, answer.data(), static_cast<int>(answer.size()), 0);
            // Half-closes the sending side before the close, so the client reads the whole answer
            // and then the end of the stream.
            shutdown(client, SD_SEND);
            closesocket(client);
        }
    }
    SOCKET FListen = INVALID_SOCKET;
    int FPort = 0;
    std::thread FThread;
    std::atomic<bool> FStop = false;
    std::atomic<int> FRequests = 0;
    std::mutex FLock;
    std::string FBody;
};

} // namespace vantora::test
