#!/usr/bin/env bash
# The layer check passes on a small tree that includes downwards (also from one window folder to a
# lower-ranked one), and fails, naming the file, once a wrong include is planted in it: each planted
# include below alone, the tree made afresh for each.
set -uo pipefail
check="$(dirname "$0")/check_layers.sh"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

make_tree() {
  rm -rf "$tree"/*
  mkdir -p "$tree"/{base,shared,common,reports,requests,charging,treatment,orders,results,record,registration,shell}
  echo '#include <QString>' > "$tree/base/Money.h"
  echo '#include "base/Money.h"' > "$tree/shared/Database.h"
  echo '#include "shared/Database.h"' > "$tree/common/RecordWindow.h"
  echo '#include "common/RecordWindow.h"' > "$tree/reports/frmReport.h"
  echo '#include "reports/frmReport.h"' > "$tree/requests/frmRequest.h"
  echo '#include "requests/frmRequest.h"' > "$tree/charging/frmCharge.h"
  echo '#include "common/RecordWindow.h"' > "$tree/treatment/VitalSignsArea.h"
  echo '#include "treatment/VitalSignsArea.h"' > "$tree/results/ResultTabsArea.h"
  printf '#include "charging/frmCharge.h"\n#include "results/ResultTabsArea.h"\n' > "$tree/orders/SendRequestsArea.h"
  printf '#include "orders/SendRequestsArea.h"\n#include "base/Money.h"\n' > "$tree/record/frmFinal.h"
  echo '#include "record/frmFinal.h"' > "$tree/registration/frmHemoList.h"
  echo '#include "registration/frmHemoList.h"' > "$tree/shell/mdiHemoMenu.h"
}

make_tree
"$check" "$tree" >/dev/null 2>&1 || { echo "a clean tree was refused: $("$check" "$tree" 2>&1)"; exit 1; }

# file that gets the include | the include planted
planted=(
  'shared/Database.h|record/frmFinal.h'
  'treatment/VitalSignsArea.h|record/frmFinal.h'
  'orders/SendRequestsArea.h|record/frmFinal.h'
  'record/frmFinal.h|registration/frmHemoList.h'
  'registration/frmHemoList.h|shell/mdiHemoMenu.h'
  'requests/frmRequest.h|orders/SendRequestsArea.h'
  'charging/frmCharge.h|registration/frmHemoList.h'
  'requests/frmRequest.h|charging/frmCharge.h'
  'common/RecordWindow.h|shell/mdiHemoMenu.h'
  'reports/frmReport.h|requests/frmRequest.h'
)
for case in "${planted[@]}"; do
  file="${case%%|*}"
  target="${case#*|}"
  make_tree
  echo "#include \"$target\"" >> "$tree/$file"
  out=$("$check" "$tree" 2>&1) && { echo "a planted include of $target in $file passed"; exit 1; }
  grep -q "$file includes \"$target\"" <<<"$out" || { echo "unexpected report for $file: $out"; exit 1; }
done
echo "layer check: clean tree passes, each planted include fails"
