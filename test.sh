#!/usr/bin/env bash
# Builds the program and runs every test, in parallel and offscreen; the tests of where the keyboard
# goes run on an X display too, each test process starting its own (test_xscreen).
set -euo pipefail
cd "$(dirname "$0")"
./build.sh
export QT_QPA_PLATFORM=offscreen
cd "${CORVANTA_BUILD_DIR:-build}"
ctest --output-on-failure --parallel "${CORVANTA_JOBS:-$(nproc)}" --timeout 600
