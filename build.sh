#!/usr/bin/env bash
# Configures and builds into build/ (or $CORVANTA_BUILD_DIR): the targets named, else everything.
# Used by run.sh (the program only) and test.sh (everything).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh
dir="${CORVANTA_BUILD_DIR:-build}"
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/corvanta-ccache}"
  # Hits across clones in other folders (CI builds a fresh clone): relative paths, no folder in
  # the hash, and precompiled headers accepted.
  export CCACHE_BASEDIR="$PWD"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-5G}"
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f "$dir/build.ninja" ]; then
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${CORVANTA_BUILD_TYPE:-RelWithDebInfo}" "${launcher[@]}"
fi
targets=()
for t in "$@"; do targets+=(--target "$t"); done
cmake --build "$dir" --parallel "${CORVANTA_JOBS:-$(nproc)}" "${targets[@]}"
