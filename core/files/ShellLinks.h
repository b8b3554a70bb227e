#pragma once
// Texts handed to the shell for a process: the web search address of its name and the parameters that make
// the file manager select its image. Both keep outside text from changing what the command does.
#include <optional>
#include <string>
#include <string_view>

namespace vantora {

inline constexpr wchar_t kWebSearchHost[] = L"https://www.google.com";

// A query value: blanks become "+", letters, digits and "-_.~" stay, every other character is written as
// the percent-encoded bytes of its UTF-8 form (a lone surrogate as U+FFFD).
std::wstring EncodeQueryValue(std::wstring_view AText);
// AHost + "/search?newwindow=1&q=" + the encoded text.
std::wstring WebSearchUrl(std::wstring_view AText, std::wstring_view AHost = kWebSearchHost);

// "/select," and the path in double quotes; nothing for an empty path or one with a character no file
// name can hold (double quote, control characters), which could otherwise end the quotes and add
// parameters.
std::optional<std::wstring> ExplorerSelectParams(std::wstring_view APath);

} // namespace vantora
