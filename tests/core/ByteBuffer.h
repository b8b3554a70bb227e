#pragma once
// Little-endian buffer writer for the synthetic structures the core parsers are tested on.
#include <cstdint>
#include <string_view>
#include <vector>

namespace vantora::test {

class TByteBuffer {
public:
    std::vector<std::uint8_t> Bytes;

    std::size_t Size() const { return Bytes.size(); }
    void Resize(std::size_t n) { Bytes.resize(n, 0); }
    void Put(std::size_t at, std::uint64_t value, int bytes) {
        if (Bytes.size() < at + bytes) Bytes.resize(at + bytes, 0);
        for (int i = 0; i < bytes; ++i)
            Bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
    void Put16(std::size_t at, std::uint64_t v) { Put(at, v, 2); }
    void Put32(std::size_t at, std::uint64_t v) { Put(at, v, 4); }
    void Put64(std::size_t at, std::uint64_t v) { Put(at, v, 8); }
    // UTF-16LE text at at, without terminator; returns the byte count written.
    std::size_t PutText(std::size_t at, std::u16string_view text) {
        for (std::size_t i = 0; i < text.size(); ++i)
            Put16(at + 2 * i, text[i]);
        return text.size() * 2;
    }
    void AppendText(std::u16string_view text, bool withNul) {
        PutText(Bytes.size(), text);
        if (withNul) Put16(Bytes.size(), 0);
    }
    void Align(std::size_t n) { Resize((Bytes.size() + n - 1) / n * n); }
};

} // namespace vantora::test
