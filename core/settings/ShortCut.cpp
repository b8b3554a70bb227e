/*
 * Converts shortcut codes to and from menu text. KeyName maps a virtual-key code to its display
 * name, and KeyFromName reverses it by running every code through KeyName, so a name added there
 * can be both printed and parsed. ShortCutToText puts modifier words before the key name;
 * TextToShortCut takes modifier words off the front and reads the rest as the key.
 */
#include "core/settings/ShortCut.h"
#include "core/text/CaseFold.h"

namespace vantora {

namespace {

struct TKeyName {
    std::uint8_t Key;
    const wchar_t* Name;
};

// Virtual-key codes are fixed numbers of the platform; the names are the ones menus show.
constexpr TKeyName kNamedKeys[] = {
    {0x08, L"BkSp"},  {0x09, L"Tab"},   {0x0D, L"Enter"}, {0x1B, L"Esc"},     {0x20, L"Space"},
    {0x21, L"PgUp"},  {0x22, L"PgDn"},  {0x23, L"End"},   {0x24, L"Home"},    {0x25, L"Left"},
    {0x26, L"Up"},    {0x27, L"Right"}, {0x28, L"Down"},  {0x2D, L"Ins"},     {0x2E, L"Del"},
    {0x6A, L"Num *"}, {0x6B, L"Num +"}, {0x6D, L"Num -"}, {0x6E, L"Num Del"}, {0x6F, L"Num /"},
};

std::wstring KeyName(std::uint8_t key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::wstring(1, static_cast<wchar_t>(key));
    // Codes 0x70 to 0x87 give "F1" to "F24", so 0x7B is "F12".
    if (key >= 0x70 && key <= 0x87) return L"F" + std::to_wstring(key - 0x70 + 1);
    if (key >= 0x60 && key <= 0x69) return L"Num " + std::to_wstring(key - 0x60);
    for (const auto& k : kNamedKeys)
        if (k.Key == key) return k.Name;
    return {};
}

std::uint8_t KeyFromName(std::wstring_view name) {
    // A name that matches no code gives 0. Case is ignored, so "num 5" matches 0x65.
    for (unsigned k = 1; k < 256; ++k) {
        std::wstring n = KeyName(static_cast<std::uint8_t>(k));
        if (!n.empty() && SameTextNoCase(n, name)) return static_cast<std::uint8_t>(k);
    }
    return 0;
}

} // namespace

std::wstring ShortCutToText(TShortCut AShortCut) {
    std::wstring key = KeyName(ShortCutKey(AShortCut));
    if (key.empty()) return {};
    std::wstring text;
    // Modifiers are always written Ctrl, Alt, Shift, in that order, whatever order the parsed text
    // used.
    if (AShortCut & scCtrl) text += L"Ctrl+";
    if (AShortCut & scAlt) text += L"Alt+";
    if (AShortCut & scShift) text += L"Shift+";
    return text + key;
}

TShortCut TextToShortCut(std::wstring_view AText) {
    TShortCut mods = 0;
    for (;;) {
        size_t plus = AText.find(L'+');
        // "Num +" ends in a plus sign of its own: the last part is the key whatever it holds.
        if (plus == std::wstring_view::npos || plus + 1 == AText.size()) break;
        // A word other than Ctrl, Alt or Shift stops the loop and stays in the key text, so
        // "Ctrl+Foo+N" looks up "Foo+N" and gives scNone. A repeated modifier just sets its bit
        // again.
        std::wstring_view part = AText.substr(0, plus);
        if (SameTextNoCase(part, L"Ctrl"))
            mods |= scCtrl;
        else if (SameTextNoCase(part, L"Alt"))
            mods |= scAlt;
        else if (SameTextNoCase(part, L"Shift"))
            mods |= scShift;
        else
            break;
        AText.remove_prefix(plus + 1);
    }
    std::uint8_t key = KeyFromName(AText);
    return key ? MakeShortCut(key, mods) : scNone;
}

} // namespace vantora
