// Usage: vantora_reportserver <port file>
// Listens on 127.0.0.1 at a port the system picks, writes "<port>\n" to the port file, and serves one request
// per connection until it is terminated:
//   POST /vtapi/v2/file/report  apikey "ratelimit" -> 204, "badkey" -> 403, otherwise a report per hash of
//                               "resource" (an object for one hash, an array for several): hashes beginning
//                               with "a" or "A" are known (response code 1), others are not (code 0).
//   POST /vtapi/v2/file/scan    an upload answer whose scan_id holds the size of part "file" and whose
//                               permalink holds its file name.
//   anything else               404.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// ASCII-only lower-casing that keeps the length, so a position found in the lowered copy is valid
// in the original.
std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// The value of header AName (lower case) in AHead, or empty.
std::string Header(const std::string& AHead, const std::string& AName) {
    const std::string lower = Lower(AHead);
    // Searching the lowered head for CRLF, name and colon makes the header name match in any case;
    // the request line has no CRLF before it, so it never matches.
    const std::size_t at = lower.find("\r\n" + AName + ":");
    if (at == std::string::npos) return {};
    // Skips the CRLF (2), the name and the colon (1): for "\r\nContent-Length: 12" begin lands on
    // the space, the loop skips it, and the value is "12".
    std::size_t begin = at + 3 + AName.size();
    while (begin < AHead.size() && AHead[begin] == ' ')
        ++begin;
    // The value runs to the next CRLF; callers pass the head with the last header's CRLF kept, so
    // that CRLF is always there.
    return AHead.substr(begin, AHead.find("\r\n", begin) - begin);
}

// One multipart part: its header lines, and its content without the CRLF that precedes the next
// delimiter.
struct TPart {
    std::string Head, Content;
};

// The part of a multipart body whose Content-Disposition names AName.
bool FindPart(const std::string& ABody, const std::string& ABoundary, const std::string& AName,
              TPart& APart) {
    const std::string delimiter = "--" + ABoundary;
    for (std::size_t at = ABody.find(delimiter); at != std::string::npos;) {
        // The part's head starts after the delimiter and its CRLF and ends at the blank line.
        const std::size_t headStart = at + delimiter.size() + 2;
        const std::size_t headEnd = ABody.find("\r\n\r\n", headStart);
        if (headEnd == std::string::npos) return false;
        // The content ends where CRLF plus the next delimiter begins; that CRLF belongs to the
        // delimiter.
        const std::size_t next = ABody.find("\r\n" + delimiter, headEnd);
        if (next == std::string::npos) return false;
        const std::string head = ABody.substr(headStart, headEnd - headStart);
        // A part is picked by a name="..." substring in its head, and the first match wins.
        if (head.find("name=\"" + AName + "\"") != std::string::npos) {
            APart.Head = head;
            APart.Content = ABody.substr(headEnd + 4, next - headEnd - 4);
            return true;
        }
        // Moves to the next delimiter, past the CRLF; the closing "--boundary--" has no blank line
        // after it, so the next pass returns false.
        at = next + 2;
    }
    return false;
}

// A hash starting with a or A gets a fixed known report in which one of two engines detects it,
// with sha1 echoing the hash in lower case; "\\/" in the source gives JSON's escaped slash.
std::string ReportJson(const std::string& AHash) {
    if (!AHash.empty() && (AHash[0] == 'a' || AHash[0] == 'A')) {
        return "{\"scans\": {\"Engine One\": {\"detected\": true, \"version\": \"1.0\", \"result\": "
               "\"Test.File\", "
               "\"update\": \"20240501\"}, \"Engine Two\": {\"detected\": false, \"version\": \"2.0\", "
               "\"result\": null, \"update\": \"20240502\"}}, \"scan_id\": \"" +
               AHash + "-1714571110\", \"sha1\": \"" + Lower(AHash) + "\", \"resource\": \"" + AHash +
               "\", \"response_code\": 1, \"scan_date\": \"2024-05-01 13:45:10\", \"permalink\": "
               "\"https:\\/\\/127.0.0.1\\/file\\/" +
               AHash +
               "\\/analysis\\/\", \"verbose_msg\": \"Scan finished, information embedded\", \"total\": 2, "
               "\"positives\": 1, \"sha256\": \"\", \"md5\": \"\"}";
    }
    // Any other hash, the empty one included, gets response code 0 with the hash echoed.
    return "{\"response_code\": 0, \"resource\": \"" + AHash +
           "\", \"verbose_msg\": \"The requested resource is not among the finished, queued or pending "
           "scans\"}";
}

// Content-Length counts the body bytes, and Connection: close matches serving one request per
// connection.
std::string Respond(int AStatus, const char* AReason, const std::string& ABody) {
    return "HTTP/1.1 " + std::to_string(AStatus) + " " + AReason +
           "\r\nContent-Type: application/json\r\nConnection: close\r\nContent-Length: " +
           std::to_string(ABody.size()) + "\r\n\r\n" + ABody;
}

std::string Answer(const std::string& AHead, const std::string& ABody) {
    const std::string line = AHead.substr(0, AHead.find("\r\n"));
    const std::string type = Header(AHead, "content-type");
    const std::size_t b = type.find("boundary=");
    // The boundary is everything after "boundary=" in Content-Type, or empty when there is none.
    const std::string boundary = b == std::string::npos ? "" : type.substr(b + 9);
    TPart key, part;
    // The key is read once for both routes, and a missing key or "badkey" gives 403 before
    // anything else is checked.
    const bool hasKey = FindPart(ABody, boundary, "apikey", key);
    if (line.rfind("POST /vtapi/v2/file/report ", 0) == 0) {
        if (!hasKey || key.Content == "badkey") return Respond(403, "Forbidden", "");
        // ratelimit is checked after 403 and before resource is looked up, so it answers 204 even
        // without a resource.
        if (key.Content == "ratelimit") return Respond(204, "No Content", "");
        if (!FindPart(ABody, boundary, "resource", part)) return Respond(400, "Bad Request", "");
        std::string json;
        int count = 0;
        // Splits on ", ": "abc, def" gives "abc" (end 3, next at 5) and then "def" (end 8, next at
        // 10, past the size), count 2; "<=" makes an empty resource still yield one unknown
        // report.
        for (std::size_t at = 0; at <= part.Content.size();) {
            std::size_t end = part.Content.find(", ", at);
            if (end == std::string::npos) end = part.Content.size();
            json += (count++ ? ", " : "") + ReportJson(part.Content.substr(at, end - at));
            at = end + 2;
        }
        // A single hash gives a bare object, and several give a JSON array.
        return Respond(200, "OK", count == 1 ? json : "[" + json + "]");
    }
    if (line.rfind("POST /vtapi/v2/file/scan ", 0) == 0) {
        if (!hasKey || key.Content == "badkey") return Respond(403, "Forbidden", "");
        if (!FindPart(ABody, boundary, "file", part)) return Respond(400, "Bad Request", "");
        // 10 is the length of filename=" ; the name runs to the next quote, and is empty when the
        // part has no filename.
        const std::size_t f = part.Head.find("filename=\"");
        const std::string name =
            f == std::string::npos ? "" : part.Head.substr(f + 10, part.Head.find('"', f + 10) - f - 10);
        // The id carries the content size: a 3-byte upload gives "upload-3".
        const std::string id = "upload-" + std::to_string(part.Content.size());
        return Respond(
            200, "OK",
            "{\"scan_id\": \"" + id + "\", \"resource\": \"" + id +
                "\", \"response_code\": 1, \"permalink\": \"https:\\/\\/127.0.0.1\\/file\\/" + name +
                "\\/\", \"verbose_msg\": \"Scan request successfully queued, come back later for the "
                "report\", \"sha1\": \"\", \"sha256\": \"\", \"md5\": \"\"}");
    }
    return Respond(404, "Not Found", "");
}

// Builds up one request: bytes are appended until the blank line ends the head, and then until
// Content-Length body bytes have arrived, however recv splits them.
void Serve(SOCKET AClient) {
    std::string data;
    char buffer[16384];
    std::size_t headEnd = std::string::npos, need = 0;
    for (;;) {
        const int n = ::recv(AClient, buffer, sizeof buffer, 0);
        // If the peer closes or recv fails before the request is complete, no answer is sent.
        if (n <= 0) return;
        data.append(buffer, static_cast<std::size_t>(n));
        if (headEnd == std::string::npos) {
            headEnd = data.find("\r\n\r\n");
            if (headEnd == std::string::npos) continue;
            // need is the head length including the blank line plus Content-Length; without that
            // header strtoull("") is 0. A head whose blank line starts at 100 with length 20 gives
            // 124.
            need = headEnd + 4 +
                   std::strtoull(Header(data.substr(0, headEnd + 2), "content-length").c_str(), nullptr, 10);
        }
        if (data.size() >= need) break;
    }
    const std::string reply =
        Answer(data.substr(0, headEnd + 2), data.substr(headEnd + 4, need - headEnd - 4));
    // send may take only part of the reply, so it loops until everything is sent or a send fails.
    for (std::size_t sent = 0; sent < reply.size();) {
        const int n = ::send(AClient, reply.data() + sent, static_cast<int>(reply.size() - sent), 0);
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    ::shutdown(AClient, SD_SEND);
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    // Exit codes: 2 for no port file argument, 3 for Winsock start-up, 4 for socket, bind, listen
    // or getsockname, 5 for the port file.
    if (argc < 2) return 2;
    WSADATA wsa;
    if (::WSAStartup(MAKEWORD(2, 2), &wsa)) return 3;
    const SOCKET listener = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a port, which getsockname then reads back into address.
    address.sin_port = 0;
    int size = sizeof address;
    if (listener == INVALID_SOCKET ||
        ::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) ||
        ::listen(listener, SOMAXCONN) ||
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size))
        return 4;
    // The port file is written only after listen, so whoever reads it can connect at once.
    FILE* file = ::_wfopen(argv[1], L"wb");
    if (!file) return 5;
    std::fprintf(file, "%u\n", ntohs(address.sin_port));
    std::fclose(file);
    // Connections are served one at a time; the loop ends only when the process is terminated.
    for (;;) {
        const SOCKET client = ::accept(listener, nullptr, nullptr);
        if (client == INVALID_SOCKET) continue;
        Serve(client);
        ::closesocket(client);
    }
}
