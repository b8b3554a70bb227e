#pragma once
// The TPM's maker, model and firmware, asked through its own command interface (the TPM base services pass
// a command's bytes through unchanged): the command bytes are built and the answer parsed here, both
// big-endian as the TPM speaks. TPM 2.0 answers "GetCapability" for its fixed properties, TPM 1.2 answers
// "GetCapability" for its manufacturer only.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vantora {

struct TTpmIdentity {
    std::wstring Manufacturer; // four letters, "INTC", "IFX"
    std::wstring Model;        // the vendor strings joined, "SLB9670"
    std::wstring Firmware;     // "7.85"
};

// TPM 2.0: TPM2_GetCapability(TPM_CAP_TPM_PROPERTIES) from TPM_PT_MANUFACTURER on, for the manufacturer,
// the four vendor strings and the two firmware words.
std::vector<std::uint8_t> Tpm20IdentityCommand();
// Nothing for an answer that is short, reports an error or holds no manufacturer.
std::optional<TTpmIdentity> ParseTpm20Identity(std::span<const std::uint8_t> AAnswer);

// TPM 1.2: TPM_GetCapability(TPM_CAP_PROPERTY, TPM_CAP_PROP_MANUFACTURER).
std::vector<std::uint8_t> Tpm12ManufacturerCommand();
std::optional<std::wstring> ParseTpm12Manufacturer(std::span<const std::uint8_t> AAnswer);

// The TPM's version as the base services report it (1: "1.2", 2: "2.0"); empty for anything else.
std::wstring TpmVersionText(std::uint32_t ATbsVersion);

} // namespace vantora
