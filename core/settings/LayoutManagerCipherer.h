#pragma once
// Enciphering of single values of the value store (the program keeps its VirusTotal API key this way).
#include "core/text/AnsiCodePage.h"
#include <memory>
#include <string>
#include <string_view>

namespace vantora {

class ILayoutManagerCipherer {
public:
    virtual ~ILayoutManagerCipherer() = default;
    virtual std::wstring EncryptText(std::wstring_view text, std::wstring_view key) = 0;
    virtual std::wstring DecryptText(std::wstring_view text, std::wstring_view key) = 0;
};

// The old cipher: the ANSI bytes of the text XOR the ANSI bytes of the key, written as uppercase hexadecimal.
// It hides nothing from anyone who has the program and its key; it stays so that values stored in this form
// can still be read once and then stored again with the system's protection (platform/).
//
// Output byte i (from 1) is text byte i XOR key byte (i mod n) + 1, n the key's length: the first text byte
// meets the second key byte. Deciphering gives back the character whose code is each byte (0 to 255), so only
// ASCII text survives the round trip unchanged.
class TLayoutManagerCipherer : public ILayoutManagerCipherer {
public:
    explicit TLayoutManagerCipherer(std::shared_ptr<const IAnsiCodePage> ansi = Windows1252CodePage());

    std::wstring EncryptText(std::wstring_view text, std::wstring_view key) override;
    // Text that is not hexadecimal deciphers to an empty text.
    std::wstring DecryptText(std::wstring_view text, std::wstring_view key) override;

    // The text in the ANSI code page handed in.
    std::string WideToAnsi(std::wstring_view text) const;
    // Two uppercase hexadecimal digits per byte.
    static std::wstring StringToHex(std::string_view source);
    // Pairs of hexadecimal digits (either case) as bytes, a single last digit as one byte; empty when any
    // pair is not hexadecimal.
    static std::string HexToString(std::wstring_view source);

private:
    static std::string XorWithKey(std::string bytes, std::string_view key);

    std::shared_ptr<const IAnsiCodePage> FAnsi;
};

} // namespace vantora
