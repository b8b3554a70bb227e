#pragma once
// One column of a list as a table of column definitions describes it: caption, alignment, widths and
// whether it shows by default.
#include "core/controls/TextAlign.h"

namespace vantora {

struct TListColumnDef {
    const wchar_t* Caption;
    TTextAlign Align;
    int Width;
    int MinWidth;
    bool Visible;
};

} // namespace vantora
