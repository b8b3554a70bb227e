/*
 * Reads small text files with byte-order-mark detection and writes files through a temporary file
 * that is then moved into place. ReadTextFile loads the whole file and chooses Decode or
 * DecodeUtf16 by its first bytes. Each writer turns text into bytes and hands them to
 * WriteFileAtomically, which writes and flushes a uniquely named temporary file and moves it over
 * the target.
 */
#include "platform/files/TextFileIO.h"
#include "platform/base/UniqueHandle.h"
#include <atomic>
#include <string>

namespace vantora {

namespace {

std::wstring Decode(UINT ACodePage, std::string_view ABytes) {
    if (ABytes.empty()) return {};
    // The first call measures the output length and the second fills it; a failed measurement
    // yields an empty string.
    const int n =
        ::MultiByteToWideChar(ACodePage, 0, ABytes.data(), static_cast<int>(ABytes.size()), nullptr, 0);
    std::wstring text(n > 0 ? n : 0, L'\0');
    if (n > 0)
        ::MultiByteToWideChar(ACodePage, 0, ABytes.data(), static_cast<int>(ABytes.size()), text.data(), n);
    return text;
}

std::wstring DecodeUtf16(std::string_view ABytes, bool ABigEndian) {
    // An odd trailing byte is dropped: 5 bytes give 2 characters.
    std::wstring text(ABytes.size() / 2, L'\0');
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto a = static_cast<unsigned char>(ABytes[2 * i]),
                   b = static_cast<unsigned char>(ABytes[2 * i + 1]);
        // Little-endian bytes 41 00 give 0x0041, and big-endian bytes 00 41 give the same.
        text[i] = static_cast<wchar_t>(ABigEndian ? (a << 8) | b : (b << 8) | a);
    }
    return text;
}

} // namespace

std::optional<std::wstring> ReadTextFile(const std::wstring& APath) {
    TKernelHandle file(::CreateFileW(APath.c_str(), GENERIC_READ,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                     OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    // Files over 64 MiB are refused, which also keeps the size within the DWORD that a single
    // ReadFile takes.
    if (!file || !::GetFileSizeEx(file.Get(), &size) || size.QuadPart > 64 * 1024 * 1024) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file skips the read and decodes to an empty string.
    if (!bytes.empty() &&
        (!::ReadFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
         read != bytes.size()))
        return std::nullopt;
    const std::string_view b(bytes);
    // Each mark is cut off before decoding; without a mark the ANSI code page applies.
    if (b.starts_with("\xEF\xBB\xBF")) return Decode(CP_UTF8, b.substr(3));
    if (b.starts_with("\xFF\xFE")) return DecodeUtf16(b.substr(2), false);
    if (b.starts_with("\xFE\xFF")) return DecodeUtf16(b.substr(2), true);
    return Decode(CP_ACP, b);
}

bool WriteFileAtomically(const std::wstring& APath, std::string_view ABytes) {
    // A name of its own for every write: two writers of one file (threads of this process, or another
    // instance) never write into, or move away, each other's temporary file.
    static std::atomic<unsigned> counter{0};
    // For example a.txt.1234.56.7.tmp~ for process 1234, thread 56 and the seventh write.
    const std::wstring temp = APath + L"." + std::to_wstring(::GetCurrentProcessId()) + L"." +
                              std::to_wstring(::GetCurrentThreadId()) + L"." + std::to_wstring(++counter) +
                              L".tmp~";
    {
        // CREATE_NEW fails rather than reuse a file that already has this name.
        TKernelHandle file(::CreateFileW(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                         FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return false;
        DWORD written = 0;
        // The flush puts the bytes on disk before the move places the file at APath.
        const bool ok =
            (ABytes.empty() ||
             (::WriteFile(file.Get(), ABytes.data(), static_cast<DWORD>(ABytes.size()), &written, nullptr) &&
              written == ABytes.size())) &&
            ::FlushFileBuffers(file.Get());
        if (!ok) {
            // The handle is closed first because the file was opened without sharing and cannot be
            // deleted while it is open.
            file.Reset();
            ::DeleteFileW(temp.c_str());
            return false;
        }
    }
    // The move replaces APath in one step. When it fails, the temporary file is removed and APath
    // stays as it was.
    if (::MoveFileExW(temp.c_str(), APath.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    ::DeleteFileW(temp.c_str());
    return false;
}

bool WriteUtf16TextFile(const std::wstring& APath, std::wstring_view AText) {
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + AText.size() * 2);
    for (wchar_t c : AText) {
        // After the FF FE mark, each character goes low byte first: L'A' becomes 41 00.
        bytes += static_cast<char>(static_cast<unsigned>(c) & 0xFF);
        bytes += static_cast<char>((static_cast<unsigned>(c) >> 8) & 0xFF);
    }
    return WriteFileAtomically(APath, bytes);
}

bool WriteAnsiTextFile(const std::wstring& APath, std::wstring_view AText) {
    std::string bytes;
    if (!AText.empty()) {
        const int n = ::WideCharToMultiByte(CP_ACP, 0, AText.data(), static_cast<int>(AText.size()), nullptr,
                                            0, nullptr, nullptr);
        // A failed measurement returns false before anything is written.
        if (n <= 0) return false;
        bytes.resize(n);
        ::WideCharToMultiByte(CP_ACP, 0, AText.data(), static_cast<int>(AText.size()), bytes.data(), n,
                              nullptr, nullptr);
    }
    return WriteFileAtomically(APath, bytes);
}

} // namespace vantora
