/*
 * Inflates the zlib-compressed vendor list and parses its "CODE=Name" lines into a map keyed by
 * the code in ASCII capitals, so Name finds an entry in any letter case. Load takes the packed
 * resource. When inflating fails, Load empties the map rather than keeping an older list.
 */
#include "core/system/PnpVendors.h"
#include <zlib.h>
#include "core/text/Trim.h"
#include "core/text/Utf8.h"

namespace vantora {

namespace {

std::wstring UpperCode(std::wstring_view ACode) {
    std::wstring code(ACode);
    for (wchar_t& c : code)
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    return code;
}

} // namespace

std::optional<std::string> InflateZlib(std::span<const std::uint8_t> APacked, std::size_t AMaxSize) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return std::nullopt;
    z.next_in = const_cast<Bytef*>(APacked.data());
    z.avail_in = static_cast<uInt>(APacked.size());
    std::string out;
    char chunk[16384];
    int status = Z_OK;
    // Each pass inflates into a 16 KiB chunk and appends what it produced, until the stream ends
    // or an error or the size limit changes the status.
    while (status == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(chunk);
        z.avail_out = sizeof chunk;
        status = inflate(&z, Z_NO_FLUSH);
        if (status != Z_OK && status != Z_STREAM_END) break;
        out.append(chunk, sizeof chunk - z.avail_out);
        // Output past AMaxSize is refused like a damaged stream. With no input left and room
        // unused in the chunk, inflate cannot go further; a full chunk may mean more output is
        // pending, so the loop runs again.
        if (out.size() > AMaxSize) status = Z_DATA_ERROR;
        // Input used up without the stream's end: the stream was cut short.
        else if (status == Z_OK && z.avail_in == 0 && z.avail_out != 0)
            status = Z_BUF_ERROR;
    }
    // Runs on every path after a successful init, so zlib's state is freed.
    inflateEnd(&z);
    if (status != Z_STREAM_END) return std::nullopt;
    return out;
}

std::size_t TPnpVendors::Parse(std::string_view AText) {
    FNames.clear();
    const std::wstring text = WideFromUtf8(AText);
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        const std::wstring_view line = TrimView(std::wstring_view(text).substr(start, end - start));
        start = end + 1;
        const std::size_t eq = line.find(L'=');
        if (eq == std::wstring_view::npos) continue;
        const std::wstring_view code = TrimView(line.substr(0, eq));
        const std::wstring_view name = TrimView(line.substr(eq + 1));
        if (code.size() != 3 || name.empty()) continue;
        // emplace keeps an existing key, so when a code appears twice the first line wins.
        FNames.emplace(UpperCode(code), std::wstring(name));
    }
    return FNames.size();
}

bool TPnpVendors::Load(std::span<const std::uint8_t> APacked) {
    const std::optional<std::string> text = InflateZlib(APacked);
    if (!text) {
        FNames.clear();
        return false;
    }
    Parse(*text);
    return true;
}

std::wstring TPnpVendors::Name(std::wstring_view ACode) const {
    const auto it = FNames.find(UpperCode(ACode));
    return it == FNames.end() ? std::wstring() : it->second;
}

} // namespace vantora
