#!/usr/bin/env bash
# Runs the benchmarks (build/corvanta_bench, JSON out) and writes the table of docs/performance.md:
# each BM_X_BareSql beside every benchmark named BM_X or BM_X_<step> (the window painted, its query
# through the program's call layer, ...), and the benchmarks with a goal of their own.
#   tools/bench_table.sh                      all benchmarks, the table into docs/performance.md
#   tools/bench_table.sh --json FILE          the table from an earlier run's JSON, nothing run
#   CORVANTA_BENCH_FILTER=regex tools/bench_table.sh   only the benchmarks the regex names
# The lists run a second time on a hospital of 10,000 patients (built once, several minutes the first
# time); CORVANTA_BENCH_SMALL=0 skips that, CORVANTA_BENCH_SMALL_JSON=FILE takes an earlier run's.
# Extra arguments go to the benchmark program (e.g. --benchmark_repetitions=5).
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${CORVANTA_BUILD_DIR:-build}"
doc="docs/performance.md"
json=""
if [ "${1:-}" = "--json" ]; then
  json="$2"
  shift 2
else
  json="$(mktemp --suffix=.json)"
  "$dir/corvanta_bench" --benchmark_filter="${CORVANTA_BENCH_FILTER:-.}" \
    --benchmark_out="$json" --benchmark_out_format=json "$@" >&2
fi

# The lists, searches and record opening again on a hospital of 10,000 patients, to see that they
# grow with the rows they show and not with the hospital (CORVANTA_BENCH_SMALL=0 skips it).
small=""
if [ "${CORVANTA_BENCH_SMALL:-1}" != "0" ] && [ -z "${CORVANTA_BENCH_SMALL_JSON:-}" ]; then
  small="$(mktemp --suffix=.json)"
  CORVANTA_SYNTHETIC_PATIENTS=10000 "$dir/corvanta_bench" --benchmark_filter='^BM_(HemoList|RegSearch|PreviousList|CashList|DayList|OpenRecord)' \
    --benchmark_out="$small" --benchmark_out_format=json "$@" >&2
elif [ -n "${CORVANTA_BENCH_SMALL_JSON:-}" ]; then
  small="$CORVANTA_BENCH_SMALL_JSON"
fi

python3 - "$json" "$doc" "$small" <<'PY'
import json, re, sys

# The goals: a benchmark's name (without its /iterations... suffix), the kind of goal, its figure
# and a note. "ms": ours under that many milliseconds. "ratio": ours over bare under that figure.
# Besides these, every `_Query` step has the ratio goal and every painted list or search 50 ms.
GOALS = {
    "BM_StartupToSignOnDialog":        ("ms", 150),
    "BM_StartupToSignOnDialog_Demo":   ("ms", 150),
    "BM_StartupSynthetic":             ("ms", 100, "sign-on Enter to the painted main window, beyond the hash"),
    "BM_OpenRecord":                   ("ms", 50),
    "BM_OpenRecord_Query":             ("ratio", 1.2),
    "BM_ChargeSave20":                 ("both", 2.0, 100, "a 20-line slip with fund payments"),
    "BM_AssessmentSave20":             ("both", 2.0, 100, "a 20-line assessment"),
    "BM_CensusToPdf":                  ("ms", 2000, "10,000 rows with the progress and Cancel"),
    "BM_CensusFirstPageInViewer":      ("ms", 250),
}
PAINTED_LISTS = r"^BM_(HemoList|RegSearch|PreviousList|CashList|DayList)_[A-Za-z_]+$"
# Memory: a benchmark's counter in MB of 10^6 bytes, under that figure.
MEMORY_GOALS = {
    ("BM_MemoryThroughADay", "peak_MB"):   (100, "peak through the sign-on and a day's work"),
    ("BM_MemoryThroughADay", "steady_MB"): (50, "at rest after the day's windows closed"),
}

counters = {}

def load(path):
    times, rows = {}, {}
    for b in json.load(open(path))["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
            continue
        if b.get("error_occurred"):
            continue
        name = b.get("run_name", b["name"]).split("/")[0]
        scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
        times[name] = b["real_time"] * scale
        if "rows" in b:
            rows[name] = b["rows"]
        for (bench, counter) in MEMORY_GOALS:
            if name == bench and counter in b:
                counters[(bench, counter)] = b[counter]
    return times, rows

times, row_counts = load(sys.argv[1])
small, small_rows = load(sys.argv[3]) if len(sys.argv) > 3 and sys.argv[3] else ({}, {})

def goal_of(name):
    if name in GOALS:
        return GOALS[name]
    if name.endswith("_Query"):
        return ("ratio", 1.2)
    if re.match(PAINTED_LISTS, name):
        return ("ms", 50)
    return None

def fmt(ms):
    return "%.3f ms" % ms if ms < 1 else "%.1f ms" % ms

rows = []
bares = sorted(n for n in times if n.endswith("_BareSql"))
paired = set()
for bare in bares:
    stem = bare[: -len("_BareSql")]
    for name in sorted(times):
        if name == bare or not (name == stem or name.startswith(stem + "_")) or name.endswith("_BareSql"):
            continue
        if any(name != b and name.startswith(b[: -len("_BareSql")] + "_") and len(b) > len(bare) for b in bares):
            continue  # belongs to a longer stem
        paired.add(name)
        rows.append((name, times[name], times[bare]))
for name in sorted(times):
    if name not in paired and not name.endswith("_BareSql") and name in GOALS:
        rows.append((name, times[name], None))

lines = ["| path | ours | bare | ratio | goal | met | ours at 10k patients | rows 10k / 100k |",
         "|---|---:|---:|---:|---|---|---:|---:|"]
for name, ours, bare in rows:
    goal = goal_of(name)
    ratio = ours / bare if bare else None
    text, met = "", ""
    if goal:
        kind, figure = goal[0], goal[1]
        if kind == "ms":
            text, met = "under %g ms" % figure, "yes" if ours < figure else "no"
        elif kind == "ratio" and ratio is not None:
            text, met = "ratio under %g" % figure, "yes" if ratio < figure else "no"
        elif kind == "both" and ratio is not None:
            limit = goal[2]
            text = "ratio under %g and under %g ms" % (figure, limit)
            met = "yes" if ratio < figure and ours < limit else "no"
        note = goal[3] if kind == "both" else (goal[2] if len(goal) > 2 else None)
        if note:
            text += " (" + note + ")"
    at10k = fmt(small[name]) if name in small else ""
    counts = "%d / %d" % (small_rows[name], row_counts[name]) if name in small_rows and name in row_counts else ""
    lines.append("| %s | %s | %s | %s | %s | %s | %s | %s |" % (
        name, fmt(ours), fmt(bare) if bare else "", "%.2f" % ratio if ratio else "", text, met, at10k, counts))
for (bench, counter), (limit, note) in MEMORY_GOALS.items():
    if (bench, counter) in counters:
        mb = counters[(bench, counter)]
        lines.append("| %s %s | %.1f MB (%.1f MiB) |  |  | under %g MB (%s) | %s |  |  |" % (
            bench, counter, mb, mb * 1e6 / 2**20, limit, note, "yes" if mb < limit else "no"))
table = "\n".join(lines)

doc = open(sys.argv[2]).read()
begin, end = "<!-- bench-table -->", "<!-- /bench-table -->"
if begin in doc and end in doc:
    doc = doc[: doc.index(begin) + len(begin)] + "\n" + table + "\n" + doc[doc.index(end):]
    open(sys.argv[2], "w").write(doc)
print(table)
PY
