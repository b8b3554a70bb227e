#pragma once
// Command identifiers of menu items and actions. Each is unique on the UI thread, so a WM_COMMAND from any
// menu or accelerator table finds its item or action without knowing which window it came through.
#include <windows.h>

namespace vantora {

class ICommandTarget {
public:
    virtual void ExecuteCommand() = 0;

protected:
    ~ICommandTarget() = default;
};

// A free identifier bound to the target, or 0 when all are in use. Identifiers stay below 0xF000, where
// the system's own commands begin.
WORD AllocCommandId(ICommandTarget* ATarget);
void FreeCommandId(WORD AId);
ICommandTarget* FindCommand(WORD AId);
// Runs the target of the identifier; false when there is none.
bool ExecuteCommandId(WORD AId);

} // namespace vantora
