#!/usr/bin/env bash
# Builds the program and starts it on the embedded demo database.
set -euo pipefail
cd "$(dirname "$0")"
./build.sh corvanta
exec "${CORVANTA_BUILD_DIR:-build}/corvanta" "$@"
