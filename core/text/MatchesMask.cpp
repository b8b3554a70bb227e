/*
 * Matches text against a "*" and "?" mask by walking both strings and remembering the last star.
 * On a mismatch, that star absorbs one more character of text and matching resumes just after it.
 * With no star to fall back on, a mismatch fails at once.
 */
#include "core/text/MatchesMask.h"
#include "core/text/CaseFold.h"

namespace vantora {

bool MatchesMask(std::wstring_view AText, std::wstring_view AMask) {
    // Greedy matching with one back-track point: linear in practice, and never recursive.
    std::size_t t = 0, m = 0;
    std::size_t star = std::wstring_view::npos, starText = 0;
    while (t < AText.size()) {
        if (m < AMask.size() && AMask[m] == L'*') {
            star = m++;
            starText = t;
        } else if (m < AMask.size() &&
                   (AMask[m] == L'?' || SameTextNoCase(AText.substr(t, 1), AMask.substr(m, 1)))) {
            ++t;
            ++m;
        } else if (star != std::wstring_view::npos) {
            // Example: "abxc" against "a*c": the "c" fails at "b" and at "x", then matches at text
            // index 3.
            m = star + 1;
            t = ++starText;
        } else {
            return false;
        }
    }
    while (m < AMask.size() && AMask[m] == L'*')
        ++m;
    return m == AMask.size();
}

} // namespace vantora
