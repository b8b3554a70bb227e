/*
 * Maps window, extended and class style bit masks to lists of flag names by testing each table
 * entry against the value in table order. A name is added for every entry whose bit is set in the
 * value, so entries that share a bit, and repeated entries, each add a name. The order of the
 * tables is the order of the result.
 */
#include "core/windows/WindowStyleNames.h"

namespace vantora {

namespace {

struct TFlagName {
    std::uint32_t Bit;
    const wchar_t* Name;
};

// Tests with a bitwise AND, so a multi-bit entry would match when any of its bits is set; every
// entry in these tables has a single bit.
void AppendSet(std::vector<std::wstring>& out, std::uint32_t value, std::initializer_list<TFlagName> flags) {
    for (const TFlagName& f : flags)
        if (value & f.Bit) out.emplace_back(f.Name);
}

} // namespace

std::vector<std::wstring> WindowStyleNames(std::int32_t style) {
    std::vector<std::wstring> names;
    // Style 0x00040000 alone yields WS_THICKFRAME, WS_SIZEBOX and WS_THICKFRAME again, because it
    // matches three entries of this table.
    AppendSet(
        names, static_cast<std::uint32_t>(style),
        {{0x00800000, L"WS_BORDER"},       {0x40000000, L"WS_CHILD"},       {0x02000000, L"WS_CLIPCHILDREN"},
         {0x04000000, L"WS_CLIPSIBLINGS"}, {0x08000000, L"WS_DISABLED"},    {0x00400000, L"WS_DLGFRAME"},
         {0x00040000, L"WS_THICKFRAME"},   {0x00020000, L"WS_GROUP"},       {0x00100000, L"WS_HSCROLL"},
         {0x01000000, L"WS_MAXIMIZE"},     {0x00010000, L"WS_MAXIMIZEBOX"}, {0x20000000, L"WS_MINIMIZE"},
         {0x00020000, L"WS_MINIMIZEBOX"},  {0x00040000, L"WS_SIZEBOX"},     {0x20000000, L"WS_ICONIC"},
         {0x80000000, L"WS_POPUP"},        {0x00080000, L"WS_SYSMENU"},     {0x00010000, L"WS_TABSTOP"},
         {0x00040000, L"WS_THICKFRAME"},   {0x10000000, L"WS_VISIBLE"},     {0x00200000, L"WS_VSCROLL"},
         {0x00010000, L"WS_TABSTOP"},      {0x00020000, L"WS_GROUP"}});
    return names;
}

std::vector<std::wstring> WindowExStyleNames(std::int32_t exStyle) {
    std::vector<std::wstring> names;
    // Zero gives no names, and so does any value with the top bit set, since that value is
    // negative as a signed number.
    if (exStyle <= 0) return names;
    const auto v = static_cast<std::uint32_t>(exStyle);
    AppendSet(names, v,
              {{0x00000010, L"WS_EX_ACCEPTFILES"},
               {0x00000001, L"WS_EX_DLGMODALFRAME"},
               {0x00000004, L"WS_EX_NOPARENTNOTIFY"},
               {0x00000008, L"WS_EX_TOPMOST"},
               {0x00000020, L"WS_EX_TRANSPARENT"},
               {0x00000040, L"WS_EX_MDICHILD"},
               {0x00000080, L"WS_EX_TOOLWINDOW"},
               {0x00000100, L"WS_EX_WINDOWEDGE"},
               {0x00000200, L"WS_EX_CLIENTEDGE"},
               {0x00000400, L"WS_EX_CONTEXTHELP"}});
    // Bits 0x1000, 0x2000 and 0x4000 each choose between two names, so a non-empty result always
    // holds three of them, placed between the two tables' names.
    names.emplace_back(v & 0x1000 ? L"WS_EX_RIGHT" : L"WS_EX_LEFT");
    names.emplace_back(v & 0x2000 ? L"WS_EX_RTLREADING" : L"WS_EX_LTRREADING");
    names.emplace_back(v & 0x4000 ? L"WS_EX_LEFTSCROLLBAR" : L"WS_EX_RIGHTSCROLLBAR");
    AppendSet(names, v,
              {{0x00010000, L"WS_EX_CONTROLPARENT"},
               {0x00020000, L"WS_EX_STATICEDGE"},
               {0x00040000, L"WS_EX_APPWINDOW"},
               {0x00080000, L"WS_EX_LAYERED"},
               {0x00100000, L"WS_EX_NOINHERITLAYOUT"},
               {0x00400000, L"WS_EX_LAYOUTRTL"},
               {0x02000000, L"WS_EX_COMPOSITED"},
               {0x08000000, L"WS_EX_NOACTIVATE"}});
    return names;
}

std::vector<std::wstring> ClassStyleNames(std::int32_t classStyle) {
    std::vector<std::wstring> names;
    // Class style 0x0003 gives CS_VREDRAW and then CS_HREDRAW; CS_BYTEALIGNCLIENT is tested first
    // although its bit is higher.
    AppendSet(names, static_cast<std::uint32_t>(classStyle),
              {{0x1000, L"CS_BYTEALIGNCLIENT"},
               {0x1, L"CS_VREDRAW"},
               {0x2, L"CS_HREDRAW"},
               {0x4, L"CS_KEYCVTWINDOW"},
               {0x8, L"CS_DBLCLKS"},
               {0x20, L"CS_OWNDC"},
               {0x40, L"CS_CLASSDC"},
               {0x80, L"CS_PARENTDC"},
               {0x100, L"CS_NOKEYCVT"},
               {0x200, L"CS_NOCLOSE"},
               {0x800, L"CS_SAVEBITS"},
               {0x2000, L"CS_BYTEALIGNWINDOW"},
               {0x4000, L"CS_GLOBALCLASS"},
               {0x10000, L"CS_IME"},
               {0x20000, L"CS_DROPSHADOW"}});
    return names;
}

} // namespace vantora
