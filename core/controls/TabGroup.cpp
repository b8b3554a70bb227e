/*
 * Decides which bars of a group are deselected when one is selected, and how a button-mode bar's
 * selected state changes on press and release. The caller passes GroupHasOthers into
 * ButtonSelectedOnPress.
 */
#include "core/controls/TabGroup.h"

namespace vantora {

namespace {

// A null parent or a group index of 0 or below never matches, not even against the bar itself.
bool SameGroup(const TGroupMember& A, const TGroupMember& B) {
    return A.Parent && A.GroupIndex > 0 && A.Parent == B.Parent && A.GroupIndex == B.GroupIndex;
}

} // namespace

std::vector<std::size_t> GroupSiblingsToDeselect(std::span<const TGroupMember> AMembers,
                                                 std::size_t ASelected) {
    std::vector<std::size_t> result;
    if (ASelected >= AMembers.size()) return result;
    for (std::size_t i = 0; i < AMembers.size(); ++i)
        if (i != ASelected && SameGroup(AMembers[ASelected], AMembers[i])) result.push_back(i);
    return result;
}

bool GroupHasOthers(std::span<const TGroupMember> AMembers, std::size_t AIndex) {
    if (AIndex >= AMembers.size()) return false;
    for (std::size_t i = 0; i < AMembers.size(); ++i)
        if (i != AIndex && SameGroup(AMembers[AIndex], AMembers[i])) return true;
    return false;
}

bool ButtonSelectedOnPress(bool ASelected, int AGroupIndex, bool AGroupHasOthers) {
    if (AGroupIndex <= 0) return true;
    // Pressing the selected bar of a group with siblings does not deselect it; a grouped bar with
    // no siblings toggles off.
    if (ASelected && AGroupHasOthers) return true;
    return !ASelected;
}

bool ButtonSelectedOnRelease(bool ASelected, int AGroupIndex) {
    return AGroupIndex > 0 ? ASelected : false;
}

} // namespace vantora
