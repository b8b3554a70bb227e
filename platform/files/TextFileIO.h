#pragma once
// Small text files in the system's ANSI code page, as the thread-description file is kept: read with
// byte-order-mark detection, written completely or not at all.
#include <optional>
#include <string>
#include <string_view>

namespace vantora {

// UTF-8 or UTF-16 (either order) when the file starts with its byte-order mark, else the ANSI code page.
// Nothing when the file cannot be read.
std::optional<std::wstring> ReadTextFile(const std::wstring& APath);

// Writes AText in the ANSI code page without a mark into a temporary file beside APath (named after the
// process, the thread and a counter, so concurrent writers never share one) and puts it in APath's place in
// one step; false (and APath as it was, no temporary left) when anything fails. Which of two concurrent
// writes of one file ends up in it is the caller's to order.
bool WriteAnsiTextFile(const std::wstring& APath, std::wstring_view AText);
// The same for UTF-16LE text with its byte-order mark (what the registry editor reads).
bool WriteUtf16TextFile(const std::wstring& APath, std::wstring_view AText);
// The same write for any bytes.
bool WriteFileAtomically(const std::wstring& APath, std::string_view ABytes);

} // namespace vantora
