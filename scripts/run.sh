#!/usr/bin/env bash
# Installs what is missing, builds the 64-bit program and starts it under wine64. Without an X display it
# runs on a private Xvfb display for a few seconds and saves a screenshot to build/screenshots/run.png.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
VANTORA_TARGET=QRN64 "$root/scripts/build.sh" win64
build="$root/build/win64"
exe="$build/app/QRN64.exe"
if [ -n "${DISPLAY:-}" ]; then
  "$root/scripts/wine-env.sh" prefix "$build"
  export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  exec /usr/lib/wine/wine64 "$exe" "$@"
fi
"$root/scripts/wine-env.sh" up "$build"
trap '"$root/scripts/wine-env.sh" down "$build"' EXIT
eval "$("$root/scripts/wine-env.sh" shell "$build")"
/usr/lib/wine/wine64 "$exe" "$@" </dev/null >"$build/run.log" 2>&1 &
pid=$!
sleep "${VANTORA_RUN_SECONDS:-8}"
mkdir -p "$root/build/screenshots"
xwd -root -display "$DISPLAY" | convert xwd:- png:"$root/build/screenshots/run.png"
echo "screenshot: build/screenshots/run.png"
kill "$pid" 2>/dev/null || true
