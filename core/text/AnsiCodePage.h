#pragma once
// The system's ANSI code page, as the settings file and the old value cipher need it. core cannot ask Windows
// which code page is active, so the conversion is handed in: the Windows one lives in platform/, and the
// portable one here is Windows-1252, the code page of Western European systems.
#include <memory>
#include <string>
#include <string_view>

namespace vantora {

class IAnsiCodePage {
public:
    virtual ~IAnsiCodePage() = default;
    // The bytes of text in this code page; characters it cannot represent become its default character.
    virtual std::string FromWide(std::wstring_view text) const = 0;
    // Bytes of this code page as text.
    virtual std::wstring ToWide(std::string_view bytes) const = 0;
};

// Windows-1252. The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the code
// points of the same value, both ways, as the system's own conversion does; the default character is "?".
class TWindows1252CodePage final : public IAnsiCodePage {
public:
    std::string FromWide(std::wstring_view text) const override;
    std::wstring ToWide(std::string_view bytes) const override;
};

// One shared Windows-1252 instance, the default wherever no code page is handed in.
std::shared_ptr<const IAnsiCodePage> Windows1252CodePage();

} // namespace vantora
