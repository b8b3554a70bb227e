/*
 * Checks TMultipartBody, which gathers form fields and file parts in call order and writes them
 * with Build as a multipart/form-data body whose boundary ContentType reports. Each test reads
 * ContentType only after Build. The second test shows that the boundary chosen there avoids a
 * string found in the content.
 */
#include "core/reputation/MultipartBody.h"
#include <gtest/gtest.h>

using namespace vantora;

TEST(MultipartBody, LaysOutFieldsAndFilesWithCrLfAndTheClosingDelimiter) {
    TMultipartBody body;
    body.AddField("resource", "aa, bb");
    // The quote and the CR LF in the file name must come out percent-encoded, and the 5-byte
    // content holding a NUL must be kept whole.
    body.AddFile("file", "a\"b\r\nc.exe", std::string("MZ\0\r\n", 5));
    body.AddField("apikey", "k");
    const std::string text = body.Build();
    const std::string type = body.ContentType();
    const std::string prefix = "multipart/form-data; boundary=";
    ASSERT_EQ(type.substr(0, prefix.size()), prefix);
    const std::string b = type.substr(prefix.size());
    ASSERT_FALSE(b.empty());
    const std::string expected =
        "--" + b + "\r\n" +
        "Content-Disposition: form-data; name=\"resource\"\r\n\r\n"
        "aa, bb\r\n"
        "--" +
        b + "\r\n" +
        "Content-Disposition: form-data; name=\"file\"; filename=\"a%22b%0D%0Ac.exe\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n" +
        std::string("MZ\0\r\n", 5) + "\r\n" + "--" + b + "\r\n" +
        "Content-Disposition: form-data; name=\"apikey\"\r\n\r\n"
        "k\r\n"
        "--" +
        b + "--\r\n";
    EXPECT_EQ(text, expected);
}

TEST(MultipartBody, TheBoundaryOccursInNoContent) {
    // Content that holds the boundary a plain body would get.
    TMultipartBody plain;
    plain.AddField("x", "y");
    plain.Build();
    // The boundary is everything after the first = of the content type.
    const std::string first = plain.ContentType().substr(plain.ContentType().find('=') + 1);

    TMultipartBody body;
    body.AddFile("file", "f.bin", "head\r\n--" + first + "\r\ntail");
    const std::string text = body.Build();
    const std::string b = body.ContentType().substr(body.ContentType().find('=') + 1);
    EXPECT_NE(b, first);
    // The first match of the new boundary is right after the opening --, at index 2, so no earlier
    // text holds it.
    EXPECT_EQ(text.find(b, 0), 2u);
    // The delimiter appears exactly twice: opening the one part and closing the body.
    std::size_t count = 0;
    // Searching again from at + 1 counts each --boundary once.
    for (std::size_t at = text.find("--" + b); at != std::string::npos; at = text.find("--" + b, at + 1))
        ++count;
    EXPECT_EQ(count, 2u);
}
