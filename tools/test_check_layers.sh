#!/usr/bin/env bash
# The layer check passes on a small tree that includes downwards, and fails, naming the file, once
# a wrong include is planted in it.
set -uo pipefail
check="$(dirname "$0")/check_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/base" "$tree/shared" "$tree/record"
echo '#include <QString>' > "$tree/base/Money.h"
echo '#include "base/Money.h"' > "$tree/shared/Database.h"
printf '#include "shared/Database.h"\n#include "base/Money.h"\n' > "$tree/record/frmFinal.h"
"$check" "$tree" >/dev/null 2>&1 || { echo "a clean tree was refused"; exit 1; }

echo '#include "record/frmFinal.h"' >> "$tree/shared/Database.h"
out=$("$check" "$tree" 2>&1) && { echo "a planted upward include passed"; exit 1; }
grep -q 'shared/Database.h includes "record/frmFinal.h"' <<<"$out" || { echo "unexpected report: $out"; exit 1; }
echo "layer check: clean tree passes, planted include fails"
