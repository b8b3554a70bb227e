#pragma once
// The text colour of a process row: the first rule that matches wins.
#include "core/controls/ColorRef.h"
#include "core/process/ProcessRecord.h"
#include <string_view>

namespace vantora {

enum TProcessColorRule { pcrSelected, pcrSuspended, pcrSystem, pcrCurrentUser, pcrNormal };

inline constexpr TColorRef kSuspendedTextColor = MakeColorRef(0xFF, 0, 0);
inline constexpr TColorRef kSystemTextColor = MakeColorRef(0x80, 0x80, 0x80);
inline constexpr TColorRef kUserTextColorLight = MakeColorRef(0, 0, 0xFF);
inline constexpr TColorRef kUserTextColorDark = MakeColorRef(0xA6, 0xCA, 0xF0);

TProcessColorRule ProcessColorRule(const TProcessRecord& ARecord, bool ASelected,
                                   std::wstring_view ACurrentUser);
// The colour of a rule; ANormal and ASelection are the list's own text and selection text colours.
TColorRef ProcessRuleColor(TProcessColorRule ARule, bool ADark, TColorRef ANormal, TColorRef ASelection);
// Both in one: the text colour of a record's row (what the cells a list paints itself, such as the
// reputation cell, are drawn in).
TColorRef ProcessRowTextColor(const TProcessRecord& ARecord, bool ASelected, std::wstring_view ACurrentUser,
                              bool ADark, TColorRef ANormal, TColorRef ASelection);

} // namespace vantora
