#pragma once
// The dialog in which the user picks the processors a process may run on.
#include <cstdint>
#include "ui/controls/Button.h"
#include "ui/controls/CheckListBox.h"
#include "ui/window/Form.h"

namespace vantora {

// Processors a 64-bit affinity mask can name.
inline constexpr unsigned kMaskProcessors = 64;

class TdlgAfn : public TForm {
public:
    // One item "CPU %d" per processor (at most 64), checked where AMask has the processor's bit.
    TdlgAfn(TForm* AOwner, std::uint64_t AMask, unsigned AProcessorCount);

    // The mask of the checked processors.
    std::uint64_t Mask() const;

    TCheckListBox clb;
    TButton bCheckAll;
    TButton bUncheckAll;
    TButton bOK;
    TButton bCancel;

private:
    // A mask without processors cannot be applied: "OK" waits for at least one.
    void UpdateOK();
};

// Shows the dialog modally over AOwner for the system's logical processors. On "OK" AMask becomes the chosen
// mask and the result is true; otherwise AMask is left as it was.
bool ShowAffinityDialog(TForm* AOwner, std::uint64_t& AMask);
// The same for AProcessorCount processors.
bool ShowAffinityDialog(TForm* AOwner, std::uint64_t& AMask, unsigned AProcessorCount);

} // namespace vantora
