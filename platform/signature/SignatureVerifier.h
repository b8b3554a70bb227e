#pragma once
// The system's check of a file's embedded signature (WinTrust, bound at run time), and the system's dialog
// with the signer's details.
#include <windows.h>
#include <memory>
#include <string>
#include "core/signature/SignatureLine.h"

namespace vantora {

// Verifies embedded signatures with the system's generic verification policy, without user interface and
// without revocation look-ups (which can wait on the network for a long time). Any failure is "not
// verified"; the signer is still named when the signature carries one.
std::unique_ptr<ISignatureVerifier> CreateSystemSignatureVerifier();

// Shows the system's dialog with the details of the file's signer; false when the file has no signature or
// the dialog is not available.
bool ShowSignerInfo(HWND AOwner, const std::wstring& APath);

} // namespace vantora
