#pragma once
// UTF-8 to and from std::wstring, whatever the width of wchar_t.
#include <string>
#include <string_view>

namespace vantora {

// Decodes bytes as strict UTF-8 (no overlong forms, no surrogates, nothing above U+10FFFF) and appends the
// text to out. False, with out unchanged, when any sequence is invalid.
bool AppendUtf8(std::wstring& out, std::string_view bytes);
// The text of UTF-8 bytes; an invalid sequence reads as U+FFFD, one per byte, so nothing is lost silently.
std::wstring WideFromUtf8(std::string_view bytes);
// The UTF-8 form of text; a lone surrogate becomes U+FFFD.
std::string Utf8FromWide(std::wstring_view text);

} // namespace vantora
