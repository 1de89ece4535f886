#!/usr/bin/env bash
# Builds the program (and its user tool) and starts it on the embedded demo database: a file of
# its own, made with the demo hospital and its published demo password. A real hospital database
# (CORVANTA_DATABASE or the program's setting) never receives the demo.
set -euo pipefail
cd "$(dirname "$0")"
./build.sh corvanta corvanta-adduser
export CORVANTA_DATABASE="${CORVANTA_DEMO_DATABASE:-${XDG_DATA_HOME:-$HOME/.local/share}/Corvanta/Corvanta/demo-hospital.sqlite}"
export CORVANTA_DEMO=1
exec "${CORVANTA_BUILD_DIR:-build}/corvanta" "$@"
