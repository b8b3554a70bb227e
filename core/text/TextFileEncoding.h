#pragma once
// The bytes of a text file the program keeps (the settings file) and the text they hold.
#include "core/text/AnsiCodePage.h"
#include <string>
#include <string_view>

namespace vantora {

// Reads UTF-16LE and UTF-16BE when the bytes begin with their byte-order mark, otherwise UTF-8 with or
// without its mark. A line that is not valid UTF-8 (a file written by an older program in the ANSI code page,
// or edited by hand in one) is read through ansi, so every byte gives a character and nothing is dropped.
// UTF-16 text keeps unpaired surrogates as they are; an odd last byte is ignored.
std::wstring DecodeTextFile(std::string_view bytes, const IAnsiCodePage& ansi);

// Text made only of ASCII characters is written as those bytes; any other text as UTF-16LE with its
// byte-order mark, which every reader of the platform's INI files understands.
std::string EncodeTextFile(std::wstring_view text);

} // namespace vantora
