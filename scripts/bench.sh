#!/usr/bin/env bash
# Builds and runs every benchmark program (bench/*.cpp) under wine64; each prints "name: value" lines.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" native win64 >/dev/null
build="$root/build/win64"
"$root/scripts/wine-env.sh" up "$build" >/dev/null
trap '"$root/scripts/wine-env.sh" down "$build" >/dev/null' EXIT
shopt -s nullglob
for b in "$root"/build/native/bench/bench_*; do [ -x "$b" ] && "$b"; done
for b in "$build"/bench/bench_*.exe; do "$root/scripts/wine-run.sh" "$build" "$b"; done
