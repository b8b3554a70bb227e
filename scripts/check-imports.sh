#!/usr/bin/env bash
# Fails when a Windows executable imports any DLL that is not part of Windows itself.
set -euo pipefail
exe=${1:?exe}; objdump=${2:?objdump}
allowed='^(kernel32|user32|gdi32|advapi32|shell32|shlwapi|ole32|oleaut32|comctl32|comdlg32|ntdll|msvcrt|version|psapi|ws2_32|iphlpapi|winhttp|wininet|crypt32|bcrypt|wintrust|uxtheme|dwmapi|msimg32|userenv|secur32|wtsapi32|netapi32|setupapi|gdiplus|imm32|winmm|powrprof|dbghelp|mpr|cfgmgr32|wevtapi|wlanapi|dnsapi|rpcrt4|windowscodecs|cryptui|shcore|api-ms-win-[a-z0-9-]+)\.dll$'
dlls=$("$objdump" -p "$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
[ -n "$dlls" ] || { echo "no imports read from $exe"; exit 1; }
bad=$(grep -vE "$allowed" <<<"$dlls" || true)
echo "$exe imports:" $dlls
if [ -n "$bad" ]; then echo "not a system DLL: $bad"; exit 1; fi
