/*
 * Turns a service's stored image path into a file name. NormalizeServiceCommandLine rewrites
 * kernel-style prefixes into paths under the Windows directory. SplitCommandLine breaks a command
 * line into words, honouring double quotes. ResolveServiceImage joins leading words until the
 * caller's AIsFile test accepts them, so unquoted paths containing spaces are still found.
 */
#include "core/services/ServicePath.h"
#include "core/text/CaseFold.h"

namespace vantora {

namespace {

// Replaces every occurrence of AFrom (compared without regard to case) by ATo.
std::wstring ReplaceAllNoCase(std::wstring_view AText, std::wstring_view AFrom, std::wstring_view ATo) {
    std::wstring out;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t hit = FindTextNoCase(AText, AFrom, pos);
        if (hit == std::wstring_view::npos) break;
        out.append(AText.substr(pos, hit - pos));
        out.append(ATo);
        // The search resumes after the inserted text, so a replacement is never searched again.
        pos = hit + AFrom.size();
    }
    out.append(AText.substr(pos));
    return out;
}

bool IsCommandLineBlank(wchar_t c) {
    // Every character up to and including space, controls among them, separates words.
    return static_cast<unsigned long>(c) <= 0x20;
}

} // namespace

std::wstring NormalizeServiceCommandLine(std::wstring_view ACmdLine, std::wstring_view AWindowsDir) {
    std::wstring s = ReplaceAllNoCase(ACmdLine, L"\\??\\", L"");
    // The kernel resolves \SystemRoot\ without regard to case; so do we.
    s = ReplaceAllNoCase(s, L"\\SystemRoot\\", AWindowsDir);
    // AWindowsDir takes the place of "\SystemRoot\" with its trailing backslash and is also put
    // directly before "system32\", so it must end with a backslash.
    if (StartsTextNoCase(s, L"system32\\")) s.insert(0, AWindowsDir);
    return s;
}

std::vector<std::wstring> SplitCommandLine(std::wstring_view ACmdLine) {
    std::vector<std::wstring> items;
    std::size_t i = 0;
    const std::size_t n = ACmdLine.size();
    for (;;) {
        while (i < n && IsCommandLineBlank(ACmdLine[i]))
            ++i;
        if (i >= n) break;
        std::wstring item;
        if (ACmdLine[i] == L'"') {
            for (++i; i < n; ++i) {
                if (ACmdLine[i] != L'"') {
                    item += ACmdLine[i];
                } else if (i + 1 < n && ACmdLine[i + 1] == L'"') {
                    item += L'"';
                    ++i;
                } else {
                    // The closing quote ends the word even when text follows it directly: "ab"cd
                    // gives ab and then cd.
                    ++i;
                    break;
                }
            }
        } else {
            while (i < n && !IsCommandLineBlank(ACmdLine[i]))
                item += ACmdLine[i++];
        }
        items.push_back(std::move(item));
    }
    return items;
}

std::wstring ResolveServiceImage(std::wstring_view ACmdLine,
                                 const std::function<bool(const std::wstring&)>& AIsFile) {
    // A line wrapped in quotes is tried whole first, keeping any spaces or quotes inside it.
    if (ACmdLine.size() >= 2 && ACmdLine.front() == L'"' && ACmdLine.back() == L'"') {
        std::wstring inner(ACmdLine.substr(1, ACmdLine.size() - 2));
        if (AIsFile(inner)) return inner;
    }
    const std::vector<std::wstring> items = SplitCommandLine(ACmdLine);
    // An empty line, or one made only of blanks, gives an empty result.
    if (items.empty()) return {};
    std::wstring image = items[0];
    // "C:\Program Files\App\svc.exe -k" splits into "C:\Program", "Files\App\svc.exe" and "-k".
    // Joining stops once "C:\Program Files\App\svc.exe" is a file. If no prefix passes, the whole
    // line comes back rejoined with single spaces.
    for (std::size_t i = 1; i < items.size() && !AIsFile(image); ++i) {
        image += L' ';
        image += items[i];
    }
    return image;
}

} // namespace vantora
