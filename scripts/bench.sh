#!/usr/bin/env bash
# Builds and runs every benchmark program (bench/*.cpp) under wine64; each prints "name: value" lines.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/build.sh" native win64 >/dev/null
VANTORA_TARGET=vantora_benches "$root/scripts/build.sh" native win64 >/dev/null
build="$root/build/win64"
"$root/scripts/wine-env.sh" up "$build" >/dev/null
trap '"$root/scripts/wine-env.sh" down "$build" >/dev/null' EXIT
# Only programs whose source still exists: a deleted benchmark leaves its old exe behind in the build tree.
shopt -s nullglob
for src in "$root"/bench/*.cpp; do
  name=$(basename "$src" .cpp)
  native="$root/build/native/bench/bench_$name"
  if [ -x "$native" ]; then "$native"; fi
  if [ -f "$build/bench/bench_$name.exe" ]; then
    "$root/scripts/wine-run.sh" "$build" "$build/bench/bench_$name.exe"
  fi
done
# Benchmarks that measure from Linux (through /proc) what a Windows program cannot see of itself.
for script in "$root"/bench/*.sh; do
  "$script" "$build"
done
