#include "core/reputation/MultipartBody.h"

#include <cstdio>

namespace vantora {

namespace {

// A file name goes into a quoted header parameter: quotes and line breaks are percent-encoded so that
// it can neither end the parameter nor add a header line.
std::string QuotedName(std::string_view AText) {
    std::string out;
    for (const char c : AText) {
        if (c == '"') {
            out += "%22";
        } else if (c == '\r') {
            out += "%0D";
        } else if (c == '\n') {
            out += "%0A";
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace

void TMultipartBody::AddField(std::string_view AName, std::string_view AValue) {
    FParts.push_back({std::string(AName), {}, std::string(AValue), false});
}

void TMultipartBody::AddFile(std::string_view AName, std::string_view AFileName, std::string_view AContent) {
    FParts.push_back({std::string(AName), std::string(AFileName), std::string(AContent), true});
}

std::string TMultipartBody::Build() {
    // The first candidate that occurs in no part, so no content can be mistaken for a delimiter.
    for (unsigned n = 0;; ++n) {
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "%08X", n * 2654435761u);
        FBoundary = std::string("----------VantoraFormBoundary") + suffix;
        bool clash = false;
        for (const TPart& p : FParts)
            clash = clash || p.Content.find(FBoundary) != std::string::npos ||
                    p.FileName.find(FBoundary) != std::string::npos ||
                    p.Name.find(FBoundary) != std::string::npos;
        if (!clash) break;
    }
    std::string body;
    for (const TPart& p : FParts) {
        body += "--" + FBoundary + "\r\n";
        body += "Content-Disposition: form-data; name=\"" + QuotedName(p.Name) + "\"";
        if (p.IsFile) {
            body += "; filename=\"" + QuotedName(p.FileName) + "\"\r\n";
            body += "Content-Type: application/octet-stream";
        }
        body += "\r\n\r\n";
        body += p.Content;
        body += "\r\n";
    }
    body += "--" + FBoundary + "--\r\n";
    return body;
}

std::string TMultipartBody::ContentType() const {
    return "multipart/form-data; boundary=" + FBoundary;
}

} // namespace vantora
