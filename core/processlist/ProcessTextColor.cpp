/*
 * Picks a row's text colour in two steps: ProcessColorRule chooses a rule from the record and the
 * selection, and ProcessRuleColor maps that rule to a colour, using the list's own colours for
 * selected and normal rows.
 */
#include "core/processlist/ProcessTextColor.h"
#include "core/processlist/ProcessFilter.h"

namespace vantora {

TProcessColorRule ProcessColorRule(const TProcessRecord& ARecord, bool ASelected,
                                   std::wstring_view ACurrentUser) {
    // Checked in rule order: a selected suspended process gets the selection colour, and a
    // suspended system process gets the suspended colour.
    if (ASelected) return pcrSelected;
    if (ARecord.IsSuspended) return pcrSuspended;
    if (ARecord.System) return pcrSystem;
    if (IsCurrentUserProcess(ARecord, ACurrentUser)) return pcrCurrentUser;
    return pcrNormal;
}

TColorRef ProcessRuleColor(TProcessColorRule ARule, bool ADark, TColorRef ANormal, TColorRef ASelection) {
    switch (ARule) {
    case pcrSelected:
        return ASelection;
    case pcrSuspended:
        return kSuspendedTextColor;
    case pcrSystem:
        return kSystemTextColor;
    case pcrCurrentUser:
        return ADark ? kUserTextColorDark : kUserTextColorLight;
    default:
        return ANormal;
    }
}

TColorRef ProcessRowTextColor(const TProcessRecord& ARecord, bool ASelected, std::wstring_view ACurrentUser,
                              bool ADark, TColorRef ANormal, TColorRef ASelection) {
    return ProcessRuleColor(ProcessColorRule(ARecord, ASelected, ACurrentUser), ADark, ANormal, ASelection);
}

} // namespace vantora
