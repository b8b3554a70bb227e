#pragma once
// The system's ANSI code page (CP_ACP) for the settings store: reading files written in it, and the old value
// cipher, which works on its bytes.
#include "core/text/AnsiCodePage.h"

namespace vantora {

class TSystemAnsiCodePage final : public IAnsiCodePage {
public:
    // Characters without a mapping become the code page's default character.
    std::string FromWide(std::wstring_view text) const override;
    std::wstring ToWide(std::string_view bytes) const override;
};

} // namespace vantora
