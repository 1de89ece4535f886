#!/usr/bin/env bash
# Installs what the build and the tests need, only when something is missing. Safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  qt6-base-dev libqt6sql6-sqlite libgl-dev
  libsqlite3-dev libsodium-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  fonts-liberation2 fontconfig
)
# tools/bench_table.sh measures the start-up and the memory on a virtual X display with a window
# manager as well as offscreen; the keyboard tests run there too, typing through the X server's test
# extension, reading the times it stamps on the keys through its input extension, and a box reads
# the X server's clock.
packages+=(xvfb openbox x11-utils qt6-qpa-plugins libx11-dev libxtst-dev libxi-dev libxcb1-dev)
# Every key the window system hands the program passes one handler of Qt's events, which only Qt's
# private headers declare.
packages+=(qt6-base-private-dev)
# The pages reach the printers through the print system's library; the printing tests start a
# print server of their own (the scheduler, with the tools that set up, refuse and stop its queues)
# and read the PDF a queue received.
packages+=(libcups2-dev cups cups-client cups-bsd poppler-utils)
# LLVM's linker lays the code the start and the sign-on run out together (tools/start.order).
packages+=(lld-16)
# The tests of the database's shared files give files access lists and immutable or append-only
# marks, and paste the commands the start prints to remove them, as the administrator would.
packages+=(acl e2fsprogs)
# A unit whose workstations are separate PCs shares a hospital on a PostgreSQL server: the client
# library the program links, and the server the tests start one of their own of.
packages+=(libpq-dev postgresql)

# Every test that opens a hospital runs again on a PostgreSQL server the tests start themselves, in
# folders of their own (they use no cluster the package may have made), reached through the server's
# client library; a workstation whose clock is wrong runs under libfaketime.
packages+=(postgresql libpq-dev faketime)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
