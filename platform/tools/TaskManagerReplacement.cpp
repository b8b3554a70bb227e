/*
 * Reads, writes and temporarily lifts the Debugger value under the key given at construction,
 * always in the 64-bit view. RunUnreplaced moves the value into a pending copy, runs the caller's
 * code, and writes the value back from a destructor. RestorePending recovers the value from that
 * copy when the program ended before the write-back.
 */
#include "platform/tools/TaskManagerReplacement.h"
#include <vector>
#include "core/tools/SystemTools.h"
#include "platform/base/UniqueHandle.h"

namespace vantora {

namespace {

constexpr wchar_t kDebuggerValue[] = L"Debugger";
// The removed value while the system's Task Manager starts.
constexpr wchar_t kPendingValue[] = L"Debugger.QRN";
// Added to every open and create, so the 32-bit build reaches the same key the system reads.
constexpr REGSAM kIFEOView = KEY_WOW64_64KEY;

bool ReadIFEOText(HKEY AKey, const wchar_t* AName, std::wstring& AText) {
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(AKey, AName, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return false;
    // size is in bytes and may not include a terminating null, so one extra zeroed character keeps
    // the text terminated. For example, a 10-byte value of five characters gets a six-character
    // buffer.
    std::vector<wchar_t> buf(size / sizeof(wchar_t) + 1, L'\0');
    if (RegQueryValueExW(AKey, AName, nullptr, nullptr, reinterpret_cast<BYTE*>(buf.data()), &size) !=
        ERROR_SUCCESS)
        return false;
    AText.assign(buf.data());
    return true;
}

LSTATUS WriteIFEOText(HKEY AKey, const wchar_t* AName, const std::wstring& AText) {
    // The byte count includes the terminating null.
    return RegSetValueExW(AKey, AName, 0, REG_SZ, reinterpret_cast<const BYTE*>(AText.c_str()),
                          static_cast<DWORD>((AText.size() + 1) * sizeof(wchar_t)));
}

} // namespace

TTaskManagerReplacement::TTaskManagerReplacement(std::wstring AExePath, HKEY ARoot, std::wstring AKey)
    : FExePath(std::move(AExePath)), FRoot(ARoot), FKey(std::move(AKey)) {}

bool TTaskManagerReplacement::IsReplaced() const {
    TRegKey key;
    if (RegOpenKeyExW(FRoot, FKey.c_str(), 0, KEY_QUERY_VALUE | kIFEOView, key.Put()) != ERROR_SUCCESS)
        return false;
    std::wstring value;
    return ReadIFEOText(key.Get(), kDebuggerValue, value) && DebuggerNamesProgram(value, FExePath);
}

DWORD TTaskManagerReplacement::SetReplaced(bool AReplaced) {
    TRegKey key;
    LSTATUS status =
        RegCreateKeyExW(FRoot, FKey.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE | kIFEOView,
                        nullptr, key.Put(), nullptr);
    if (status != ERROR_SUCCESS) return static_cast<DWORD>(status);
    if (AReplaced)
        return static_cast<DWORD>(
            WriteIFEOText(key.Get(), kDebuggerValue, ReplacementDebuggerValue(FExePath)));
    status = RegDeleteValueW(key.Get(), kDebuggerValue);
    // Deleting a value that is already gone counts as success.
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : static_cast<DWORD>(status);
}

void TTaskManagerReplacement::RunUnreplaced(const std::function<void()>& ARun) {
    TRegKey key;
    std::wstring saved;
    // Each step must succeed in order: open, read, copy to the pending value, then delete. If any
    // step fails, Debugger stays in place and nothing is written back afterwards.
    const bool removed = RegOpenKeyExW(FRoot, FKey.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE | kIFEOView,
                                       key.Put()) == ERROR_SUCCESS &&
                         ReadIFEOText(key.Get(), kDebuggerValue, saved) &&
                         WriteIFEOText(key.Get(), kPendingValue, saved) == ERROR_SUCCESS &&
                         RegDeleteValueW(key.Get(), kDebuggerValue) == ERROR_SUCCESS;
    // The copy stays until the value is back, so a crash inside ARun is mended at the next start.
    struct TPutBack {
        HKEY Key;
        // Refers to saved, which was declared earlier and so outlives putBack.
        const std::wstring& Saved;
        bool Removed;
        ~TPutBack() {
            // The pending copy is deleted only after the write-back succeeds, so a failed write
            // leaves it for RestorePending.
            if (Removed && WriteIFEOText(Key, kDebuggerValue, Saved) == ERROR_SUCCESS)
                RegDeleteValueW(Key, kPendingValue);
        }
    } putBack{key.Get(), saved, removed};
    // Runs whether or not the value was removed. putBack's destructor also runs if ARun throws.
    if (ARun) ARun();
}

bool TTaskManagerReplacement::RestorePending() {
    TRegKey key;
    if (RegOpenKeyExW(FRoot, FKey.c_str(), 0, KEY_QUERY_VALUE | KEY_SET_VALUE | kIFEOView, key.Put()) !=
        ERROR_SUCCESS)
        return false;
    std::wstring saved;
    // No pending copy means there is nothing to restore.
    if (!ReadIFEOText(key.Get(), kPendingValue, saved)) return false;
    if (WriteIFEOText(key.Get(), kDebuggerValue, saved) != ERROR_SUCCESS) return false;
    // Runs only after Debugger has been written back, so the copy is never lost before the value
    // is restored.
    RegDeleteValueW(key.Get(), kPendingValue);
    return true;
}

} // namespace vantora
