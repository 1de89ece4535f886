#!/usr/bin/env bash
# Writes tools/start.order: the program's own functions that run from its start to the password
# check, which the link lays out together (CMakeLists.txt). The system maps a program's code in
# blocks of 64 kB around every page it touches; spread over the whole text, the few hundred kB the
# start and the sign-on run kept most of the program's code resident before the password was checked.
#
# It runs, under valgrind's callgrind, (1) the program's start to its painted sign-on dialog and
# (2) the memory benchmark's driver from the start through the sign-on typed into the dialog, ended
# when the password check begins; the functions of the program's own file both ran are the order.
# Run it after a change to what the start or the sign-on does (a stale order only leaves the new
# functions where they were). Needs valgrind, a C compiler and a display (the virtual one it starts).
#   tools/start_order.sh                 uses build/ (built first)
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${CORVANTA_BUILD_DIR:-build}"
./build.sh corvanta corvanta_memory_day >&2
command -v valgrind >/dev/null || { echo "start_order: valgrind is needed (apt-get install valgrind)" >&2; exit 1; }

work="$(mktemp -d)"
trap 'kill "${wm:-}" "${xvfb:-}" 2>/dev/null || true; rm -rf "$work"' EXIT

# Ends the process where the password check would begin.
cat >"$work/stop.c" <<'C'
#include <stdio.h>
#include <unistd.h>
int crypto_pwhash_str_verify(const char* h, const char* p, unsigned long long n)
{
    (void)h; (void)p; (void)n;
    fflush(NULL);
    _exit(0);
}
C
cc -shared -fPIC -o "$work/stop.so" "$work/stop.c"

display=":${CORVANTA_ORDER_DISPLAY_NUMBER:-47}"
Xvfb "$display" -screen 0 1920x1080x24 >/dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY="$display" openbox >/dev/null 2>&1 &
wm=$!
sleep 1

export QT_QPA_PLATFORM=xcb DISPLAY="$display" XDG_RUNTIME_DIR="$work" XDG_CONFIG_HOME="$work"
export CORVANTA_DATABASE="$work/hospital.sqlite"
# The demo hospital, made by the program's first start.
CORVANTA_DEMO=1 CORVANTA_EXIT_AFTER_PAINT=frmSignOn "$dir/corvanta" >/dev/null 2>&1

CORVANTA_EXIT_AFTER_PAINT=frmSignOn valgrind -q --tool=callgrind --demangle=no \
  --callgrind-out-file="$work/start.cg" "$dir/corvanta" >/dev/null 2>&1
LD_PRELOAD="$work/stop.so" valgrind -q --tool=callgrind --demangle=no \
  --callgrind-out-file="$work/signon.cg" "$dir/corvanta_memory_day" NURSE corvanta >/dev/null 2>&1

# The database library, when linked in from its archive: its objects' functions, by object.
archive="$(sed -n 's/^CORVANTA_SQLITE_STATIC:FILEPATH=//p' "$dir/CMakeCache.txt" 2>/dev/null || true)"
if [[ -n "$archive" && -f "$archive" ]]; then
  nm -A --defined-only "$archive" 2>/dev/null | awk '$2 ~ /^[tT]$/ { split($1, p, ":"); print p[2], $3 }' >"$work/archive.fns"
else
  : >"$work/archive.fns"
fi

python3 - "$work/archive.fns" "$work/start.cg" "$work/signon.cg" >"$work/start.order" <<'PY'
import collections, re, sys

# callgrind names an object (ob=) and then the functions it ran in it (fn=), each name given once
# with its number and by the number alone after.
out, seen = [], set()
for path in sys.argv[2:]:
    names = {"ob": {}, "fn": {}}
    current = None
    for line in open(path, errors="replace"):
        m = re.match(r"^(c?ob|c?fn)=\((\d+)\)(?: (.*))?$", line.rstrip("\n"))
        if not m:
            continue
        kind, number, name = m.groups()
        table = names[kind.lstrip("c")]
        if name:
            table[number] = name
        if kind == "ob":
            current = table[number]
        elif kind == "fn" and current and re.search(r"/(corvanta|corvanta_memory_day)$", current):
            fn = re.sub(r"'\d+$", "", table[number])
            if not fn.startswith("0x") and fn not in seen:
                seen.add(fn)
                out.append(fn)

# An archive's object is laid out whole, where the first of its functions in the order lies. The
# objects the start barely runs (the extensions' and rare statements' code, whose registration alone
# runs at the open) go after the rest, so a few calls into them do not spread the hot code apart.
object_of, functions = {}, collections.Counter()
for line in open(sys.argv[1]):
    obj, fn = line.split()
    object_of[fn] = obj
    functions[obj] += 1
ran = collections.Counter(object_of[fn] for fn in out if fn in object_of)
cold = {obj for obj in ran if ran[obj] < functions[obj] / 5}
out = [fn for fn in out if object_of.get(fn) not in cold] + [fn for fn in out if object_of.get(fn) in cold]
print("\n".join(out))
PY
mv "$work/start.order" tools/start.order
echo "start_order: $(wc -l <tools/start.order) functions in tools/start.order" >&2
