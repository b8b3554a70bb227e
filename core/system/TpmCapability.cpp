/*
 * Builds TPM command byte sequences and parses the answers. Put16 and Put32 write big-endian
 * fields, and Sealed patches in the size once a command is complete. TTpmReader reads answers with
 * bounds checks, so a short answer yields nullopt instead of a read past the end. Property values
 * hold four packed characters, which PropertyText turns into text.
 */
#include "core/system/TpmCapability.h"
#include <cstdio>
#include <map>
#include "core/text/Trim.h"

namespace vantora {

namespace {

constexpr std::uint16_t kTpm2NoSessions = 0x8001;
constexpr std::uint32_t kTpm2GetCapability = 0x17A, kTpm2CapProperties = 6;
constexpr std::uint32_t kPtManufacturer = 0x105, kPtVendorString1 = 0x106, kPtFirmware1 = 0x10B,
                        kPtFirmware2 = 0x10C;
// Asks for the properties from the manufacturer through the second firmware word: 0x10C - 0x105 +
// 1 = 8.
constexpr std::uint32_t kTpm2PropertyCount = kPtFirmware2 - kPtManufacturer + 1;

constexpr std::uint16_t kTpm12RequestTag = 0xC1;
constexpr std::uint32_t kTpm12GetCapability = 0x65, kTpm12CapProperty = 5, kTpm12PropManufacturer = 0x103;

void Put16(std::vector<std::uint8_t>& AOut, std::uint16_t AValue) {
    AOut.push_back(static_cast<std::uint8_t>(AValue >> 8));
    AOut.push_back(static_cast<std::uint8_t>(AValue));
}

void Put32(std::vector<std::uint8_t>& AOut, std::uint32_t AValue) {
    Put16(AOut, static_cast<std::uint16_t>(AValue >> 16));
    Put16(AOut, static_cast<std::uint16_t>(AValue));
}

// The command's size field (bytes 2-5) set to its length.
std::vector<std::uint8_t> Sealed(std::vector<std::uint8_t> ACommand) {
    // Commands are built with a zero placeholder in bytes 2-5; this writes the final length there,
    // big-endian. A 22-byte command gets 00 00 00 16. The command must be at least 6 bytes long.
    const auto size = static_cast<std::uint32_t>(ACommand.size());
    for (int i = 0; i < 4; ++i)
        ACommand[2 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (24 - 8 * i));
    return ACommand;
}

// A big-endian reader that turns every read past the end into a failure.
class TTpmReader {
public:
    explicit TTpmReader(std::span<const std::uint8_t> AData) : FData(AData) {}
    bool Read(std::uint32_t& AValue, std::size_t ABytes) {
        // Compares against the remaining length instead of adding to FAt, so a large ABytes cannot
        // overflow and FAt never passes the size. ABytes of at most 4 fits the 32-bit value.
        if (FData.size() - FAt < ABytes) return false;
        AValue = 0;
        for (std::size_t i = 0; i < ABytes; ++i)
            AValue = AValue << 8 | FData[FAt++];
        return true;
    }
    // The answer's header: tag, a size within the data, and a success code.
    bool Header() {
        std::uint32_t tag = 0, size = 0, code = 0;
        // The declared size only has to fit within the data; bytes beyond it are not rejected.
        return Read(tag, 2) && Read(size, 4) && Read(code, 4) && size <= FData.size() && code == 0;
    }

private:
    std::span<const std::uint8_t> FData;
    std::size_t FAt = 0;
};

// Four characters packed in a property, without the NULs that pad them.
std::wstring PropertyText(std::uint32_t AValue) {
    std::wstring text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto c = static_cast<std::uint8_t>(AValue >> shift);
        // Keeps printable ASCII only, dropping the NUL padding: 0x49465800 gives "IFX".
        if (c >= 0x20 && c < 0x7F) text.push_back(static_cast<wchar_t>(c));
    }
    return text;
}

} // namespace

std::vector<std::uint8_t> Tpm20IdentityCommand() {
    std::vector<std::uint8_t> c;
    Put16(c, kTpm2NoSessions);
    Put32(c, 0);
    Put32(c, kTpm2GetCapability);
    Put32(c, kTpm2CapProperties);
    Put32(c, kPtManufacturer);
    Put32(c, kTpm2PropertyCount);
    return Sealed(std::move(c));
}

std::optional<TTpmIdentity> ParseTpm20Identity(std::span<const std::uint8_t> AAnswer) {
    TTpmReader r(AAnswer);
    std::uint32_t more = 0, capability = 0, count = 0;
    // The more-data byte is read and ignored; only the properties in this answer are used.
    if (!r.Header() || !r.Read(more, 1) || !r.Read(capability, 4) || capability != kTpm2CapProperties ||
        !r.Read(count, 4))
        return std::nullopt;
    std::map<std::uint32_t, std::uint32_t> properties;
    // A count larger than the data fails at the first read past the end. A duplicate property
    // keeps its last value.
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t property = 0, value = 0;
        if (!r.Read(property, 4) || !r.Read(value, 4)) return std::nullopt;
        properties[property] = value;
    }
    const auto manufacturer = properties.find(kPtManufacturer);
    if (manufacturer == properties.end()) return std::nullopt;
    TTpmIdentity id;
    id.Manufacturer = Trim(PropertyText(manufacturer->second));
    // The four vendor strings are joined in order, and any that are missing are skipped.
    for (std::uint32_t p = kPtVendorString1; p < kPtVendorString1 + 4; ++p)
        if (const auto it = properties.find(p); it != properties.end()) id.Model += PropertyText(it->second);
    id.Model = Trim(id.Model);
    if (const auto it = properties.find(kPtFirmware1); it != properties.end()) {
        wchar_t text[24];
        // Splits the firmware word into its high and low halves: 0x00070055 gives "7.85".
        std::swprintf(text, 24, L"%u.%u", it->second >> 16, it->second & 0xFFFF);
        id.Firmware = text;
    }
    return id;
}

std::vector<std::uint8_t> Tpm12ManufacturerCommand() {
    std::vector<std::uint8_t> c;
    Put16(c, kTpm12RequestTag);
    Put32(c, 0);
    Put32(c, kTpm12GetCapability);
    Put32(c, kTpm12CapProperty);
    // With this field the command comes to 22 bytes before sealing.
    Put32(c, 4); // the size of the sub-capability
    Put32(c, kTpm12PropManufacturer);
    return Sealed(std::move(c));
}

std::optional<std::wstring> ParseTpm12Manufacturer(std::span<const std::uint8_t> AAnswer) {
    TTpmReader r(AAnswer);
    std::uint32_t size = 0, value = 0;
    // The answer's capability size must be exactly 4, that is, one packed property.
    if (!r.Header() || !r.Read(size, 4) || size != 4 || !r.Read(value, 4)) return std::nullopt;
    return Trim(PropertyText(value));
}

std::wstring TpmVersionText(std::uint32_t ATbsVersion) {
    switch (ATbsVersion) {
    case 1:
        return L"1.2";
    case 2:
        return L"2.0";
    default:
        return {};
    }
}

} // namespace vantora
