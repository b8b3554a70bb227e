#pragma once
// The bytes of a file as a test reads and writes them, beside the code under test.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vantora::test {

inline std::string ReadAll(const std::wstring& APath) {
    std::ifstream in(std::filesystem::path(APath), std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void WriteAll(const std::wstring& APath, const std::string& ABytes) {
    std::ofstream(std::filesystem::path(APath), std::ios::binary) << ABytes;
}

} // namespace vantora::test
