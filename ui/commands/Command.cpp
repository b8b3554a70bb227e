#include "ui/commands/Command.h"
#include <unordered_map>

namespace vantora {

namespace {

// Below the range the modal results and dialog controls use (IDOK ... IDCONTINUE) and that of the system
// menu.
constexpr WORD kFirstId = 0x1000;
constexpr WORD kLastId = 0xEFFF;

struct TRegistry {
    std::unordered_map<WORD, ICommandTarget*> Targets;
    WORD Next = kFirstId;
};

TRegistry& Registry() {
    static TRegistry r;
    return r;
}

} // namespace

WORD AllocCommandId(ICommandTarget* ATarget) {
    auto& r = Registry();
    for (unsigned tries = 0; tries <= kLastId - kFirstId; ++tries) {
        WORD id = r.Next;
        r.Next = r.Next == kLastId ? kFirstId : static_cast<WORD>(r.Next + 1);
        if (r.Targets.emplace(id, ATarget).second) return id;
    }
    return 0;
}

void FreeCommandId(WORD AId) {
    Registry().Targets.erase(AId);
}

ICommandTarget* FindCommand(WORD AId) {
    auto& t = Registry().Targets;
    auto it = t.find(AId);
    return it == t.end() ? nullptr : it->second;
}

bool ExecuteCommandId(WORD AId) {
    ICommandTarget* t = FindCommand(AId);
    if (!t) return false;
    t->ExecuteCommand();
    return true;
}

} // namespace vantora
