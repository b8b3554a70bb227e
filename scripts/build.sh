#!/usr/bin/env bash
# Configures (once) and builds the three trees: native core with sanitizers, 64-bit and 32-bit Windows.
# Usage: scripts/build.sh [native|win64|win32 ...]   (default: all three)
# VANTORA_TARGET=name builds only that target (and what it needs) in each tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
targets=("$@")
((${#targets[@]})) || targets=(native win64 win32)
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/vantora-ccache}
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# Work trees in other folders share the cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
jobs=${VANTORA_JOBS:-$(nproc)}
for t in "${targets[@]}"; do
  dir="$root/build/$t"
  args=(-G Ninja -S "$root" -B "$dir")
  case "$t" in
    native) ;;
    win64) args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw64.cmake") ;;
    win32) args+=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw32.cmake") ;;
    *) echo "unknown build tree: $t" >&2; exit 2 ;;
  esac
  [ -f "$dir/build.ninja" ] || cmake "${args[@]}" >/dev/null
  echo "== building $t"
  cmake --build "$dir" -j "$jobs" ${VANTORA_TARGET:+--target "$VANTORA_TARGET"}
done
ln -sf build/native/compile_commands.json "$root/compile_commands.json" 2>/dev/null || true
