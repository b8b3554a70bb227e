#pragma once
// Selection rules of bars that act as the tabs or buttons of a group: the bars of one parent that share a
// group index above 0.
#include <cstddef>
#include <span>
#include <vector>

namespace vantora {

struct TGroupMember {
    const void* Parent = nullptr; // bars without a parent belong to no group
    int GroupIndex = 0;
};

// The members that are deselected when AMembers[ASelected] becomes selected: the others of its parent with
// its group index, when it has a parent and a group index above 0.
std::vector<std::size_t> GroupSiblingsToDeselect(std::span<const TGroupMember> AMembers,
                                                 std::size_t ASelected);
// Whether AMembers[AIndex] has at least one sibling in its group.
bool GroupHasOthers(std::span<const TGroupMember> AMembers, std::size_t AIndex);

// The selected state of a button-mode bar after the left button went down on it: a bar without a group is
// pressed; a bar in a group toggles, except that a selected bar whose group has other members stays selected.
bool ButtonSelectedOnPress(bool ASelected, int AGroupIndex, bool AGroupHasOthers);
// The selected state after the left button went up: a bar without a group is released.
bool ButtonSelectedOnRelease(bool ASelected, int AGroupIndex);

} // namespace vantora
