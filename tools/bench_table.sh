#!/usr/bin/env bash
# Runs the benchmarks and writes the table of docs/performance.md, from this one run:
#   1. every benchmark (build/corvanta_bench) on the hospital of 100,000 patients, offscreen;
#   2. the lists, searches and record opening again on a hospital of 10,000 patients of the same
#      shape, to see that they grow with the rows they show and not with the hospital;
#   3. the start-up and the memory on a virtual X display (Xvfb with a window manager, openbox);
#   4. every benchmark that reads or writes the hospital again on a PostgreSQL server on this
#      machine, reached through its socket, holding the same rows as the 100,000-patient file
#      (CORVANTA_BENCH_ENGINE=server: made the first time beside the file, kept, started for the run
#      and stopped after), each beside its twin through the server's bare client library; the lists
#      and the saves in processes of their own, as part 1's lists are; and the start-up and the
#      memory on the virtual display on the server too (part server.display).
# The parts run in five rounds, one after the other (large, small, display; then again),
# each benchmark once a round in a process of its own; a figure is the median of its five rounds,
# and a ratio of ours over bare the median of the five rounds' ratios, each of a pair measured
# beside the other. A growth from 10k to 100k is read between each size's fastest round, with the
# pages the step looked at (counted, not timed) beside it.
# The lists of part 1 run in a process apart from the other benchmarks, as those of part 2 do.
# On a shared machine a few-millisecond step can read twice as long for minutes on end, the
# program's and its bare twin's alike; five processes spread over the run, with the two hospitals
# measured in turn, keep one such stretch from deciding a figure or a growth. With other
# arguments (e.g. --benchmark_repetitions=3) each process repeats and its median is the round's.
# The date and the machine's load average before and after each part go beside the table.
#   tools/bench_table.sh                 builds what is missing, runs everything (an hour or so
#                                        the first time: the hospitals are built and kept in the
#                                        system's temporary folder), writes the table
#   tools/bench_table.sh --from DIR      the table again from an earlier run's folder, nothing run
#   CORVANTA_BENCH_FILTER=regex          only the benchmarks the regex names (part 1)
#   CORVANTA_BENCH_ROUNDS=n              rounds other than five
#   CORVANTA_BENCH_DISPLAY=:37           the virtual display's number (default :36)
#   CORVANTA_BENCH_PARTS="large server"  only these parts (of large, small, display, server,
#                                        server.display)
#   CORVANTA_BENCH_SERVER_FILTER=regex   only the benchmarks the regex names, in one process (part 4;
#                                        default: every one that reads or writes the hospital, the
#                                        lists, the saves and the others in three processes)
# A run's JSON files and notes are kept in build/bench-run/ (or $CORVANTA_BENCH_RUN_DIR).
# Extra arguments go to the benchmark program.
set -euo pipefail
cd "$(dirname "$0")/.."
dir="${CORVANTA_BUILD_DIR:-build}"
doc="docs/performance.md"
# What the server part leaves out, and its cells say why: what only the file's engine has (a save's
# paths looked at under many mounts, the bare SQLite API, whose twin on the server is
# BM_WalkThroughBareServer), and the grids, which bind rows made in memory and never reach the
# database, the same path on either engine.
file_only='SaveOnAConnectionOfItsOwn|WalkThroughRawSqlite'
no_database='BindAndPaint|BindOnly|Rebind|FillByTextMatrix'

if [ "${1:-}" = "--from" ]; then
  run="$2"
  shift 2
else
  run="${CORVANTA_BENCH_RUN_DIR:-$dir/bench-run}"
  ./build.sh corvanta_bench >&2
  mkdir -p "$run"
  rm -f "$run"/*.json "$run"/notes.txt
  args=("$@")
  # Five: a process of the large hospital reads its few-millisecond steps either about 3.5 ms or
  # about 5.5 ms for the whole of its life (the hemodialysis list by name's query, its twin alike),
  # and in one run of three all three large rounds read the slow one; the growth, read between
  # each size's fastest round, then set it against an undisturbed small round.
  rounds="${CORVANTA_BENCH_ROUNDS:-5}"
  bench="$dir/corvanta_bench"
  load() { cut -d' ' -f1-3 /proc/loadavg; }
  note() { echo "$1" >>"$run/notes.txt"; }
  note "date $(date '+%Y-%m-%d %H:%M %Z')"
  note "machine $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), $(awk '/MemTotal/ {printf "%.0f GB", $2 / 1e6}' /proc/meminfo)"

  part() {  # name, then the command's environment and arguments
    local name="$1"
    shift
    local before
    before="$(load)"
    env "$@" --benchmark_out="$run/$name.json" --benchmark_out_format=json ${args[@]+"${args[@]}"} >&2
    note "load $name $before -> $(load)"
  }

  # The virtual display: a screen as a ward's workstation has, and a window manager, as the
  # program meets them on a nurse's desk. Both are ended when the run ends, by their own numbers.
  parts="${CORVANTA_BENCH_PARTS:-large small display server server.display}"
  wanted() { [[ " $parts " == *" $1 "* ]]; }
  # The benchmarks' server is left running by each process for the next; the run stops it at its
  # end, by the number in its own data folder (fast: its sessions ended, its data written).
  stop_servers() {
    local pidfile
    for pidfile in "${TMPDIR:-/tmp}"/corvanta-synthetic-*/corvanta-synthetic-*.sqlite.server/data/postmaster.pid; do
      [ -f "$pidfile" ] && kill -INT "$(head -n 1 "$pidfile")" 2>/dev/null || true
    done
  }
  xvfb="" wm=""
  trap 'kill $wm $xvfb 2>/dev/null || true; stop_servers' EXIT
  if wanted display || wanted server.display; then
    display="${CORVANTA_BENCH_DISPLAY:-:36}"
    Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 100); do
      xdpyinfo -display "$display" >/dev/null 2>&1 && break
      sleep 0.1
    done
    DISPLAY="$display" openbox >/dev/null 2>&1 &
    wm=$!
    sleep 1
    note "display Xvfb $display 1920x1080x24 with openbox"
  fi
  # The lists, searches and record opening run in processes of their own at both sizes, with the
  # same history: a process that has saved slips, walked the call layer and filled large grids
  # before reads the same few-millisecond steps up to 1.8 times as long (the program's and its
  # bare twin's alike), and would set a busy process's figure against a fresh one's.
  lists='^BM_(HemoList|RegSearch|PreviousList|CashList|DayList|OpenRecord)'
  # On the server the saves run in a process of their own too: a process that has written twenty-line
  # slips has the server's commits and its own heap behind it, and the others would read that.
  saves='^BM_(ChargeSave20|AssessmentSave20|RegisterChargePatient|Send20|VitalSigns_Save)'
  not_on_server="^BM_($file_only|$no_database)(/|\$)"
  shown='^BM_(StartupToSignOnDialog|MemoryThroughADay)'
  for round in $(seq "$rounds"); do
    if ! wanted large; then
      :
    elif [ -n "${CORVANTA_BENCH_FILTER:-}" ]; then
      part "large.$round" QT_QPA_PLATFORM=offscreen "$bench" --benchmark_filter="$CORVANTA_BENCH_FILTER"
    else
      part "large.others.$round" QT_QPA_PLATFORM=offscreen "$bench" --benchmark_filter="-$lists"
      part "large.lists.$round" QT_QPA_PLATFORM=offscreen "$bench" --benchmark_filter="$lists"
    fi
    if wanted small; then
      part "small.$round" QT_QPA_PLATFORM=offscreen CORVANTA_SYNTHETIC_PATIENTS=10000 "$bench" \
        --benchmark_filter="$lists"
    fi
    if wanted display; then
      part "display.$round" QT_QPA_PLATFORM=xcb DISPLAY="$display" "$bench" \
        --benchmark_filter="$shown"
    fi
    if ! wanted server; then
      :
    elif [ -n "${CORVANTA_BENCH_SERVER_FILTER:-}" ]; then
      part "server.$round" QT_QPA_PLATFORM=offscreen CORVANTA_BENCH_ENGINE=server "$bench" \
        --benchmark_filter="$CORVANTA_BENCH_SERVER_FILTER"
    else
      part "server.lists.$round" QT_QPA_PLATFORM=offscreen CORVANTA_BENCH_ENGINE=server "$bench" \
        --benchmark_filter="$lists"
      part "server.saves.$round" QT_QPA_PLATFORM=offscreen CORVANTA_BENCH_ENGINE=server "$bench" \
        --benchmark_filter="$saves"
      part "server.others.$round" QT_QPA_PLATFORM=offscreen CORVANTA_BENCH_ENGINE=server "$bench" \
        --benchmark_filter="-$lists|$saves|$not_on_server"
    fi
    if wanted server.display; then
      part "server.display.$round" QT_QPA_PLATFORM=xcb DISPLAY="$display" CORVANTA_BENCH_ENGINE=server "$bench" \
        --benchmark_filter="$shown"
    fi
  done
fi

python3 - "$run" "$doc" "$file_only" "$no_database" <<'PY'
import json, os, re, sys

run, docpath = sys.argv[1], sys.argv[2]
FILE_ONLY = re.compile(r"^BM_(%s)(/|$)" % sys.argv[3])
NO_DATABASE = re.compile(r"^BM_(%s)(/|$)" % sys.argv[4])

# The goals: a benchmark's name (without its /iterations... suffix), the kind of goal, its figure
# and a note. "ms": ours under that many milliseconds. "ratio": ours over bare under that figure.
# Besides these, every `_Query` step has the ratio goal, and every painted list or search (and the
# record's opening) 50 ms and the growth goal below.
GOALS = {
    "BM_StartupToSignOnDialog":        ("ratio", 1.15, "to the painted sign-on dialog, beside a bare Qt dialog"),
    "BM_StartupToSignOnDialog_Demo":   ("ratio", 1.15, "the demo's small file"),
    "BM_StartupSynthetic":             ("ms", 100, "sign-on Enter to the painted main window, beyond the hash"),
    "BM_OpenRecord":                   ("ms", 50),
    "BM_OpenRecord_FirstAfterSignOn":  ("ms", 50),
    "BM_OpenRecord_Query":             ("ratio", 1.2),
    "BM_ChargeSave20":                 ("both", 2.0, 100, "a 20-line slip with fund payments"),
    "BM_AssessmentSave20":             ("both", 2.0, 100, "a 20-line assessment"),
    "BM_CensusToPdf":                  ("ms", 2000, "10,000 rows with the progress and Cancel"),
    "BM_CensusFirstPageInViewer":      ("ms", 250),
}
PAINTED = r"^BM_((HemoList|RegSearch|PreviousList|CashList|DayList)_[A-Za-z_]+|OpenRecord(_FirstAfterSignOn)?)$"
# Growth from 10,000 to 100,000 patients: the time may grow as the rows shown grow, never faster,
# within a tree one level deeper: a lookup descends every tree it reads, and the small hospital's
# are two or three levels where the large one's are three or four (one row by admission number
# looks at 9 pages at 10k and 13 at 100k), so one level more is up to half as much again.
GROWTH_TOLERANCE = 1.5
# Memory: a benchmark's counter in MB of 10^6 bytes, under that figure.
MEMORY_GOALS = [("BM_MemoryThroughADay", "peak_MB", 100, "peak through the sign-on and a day's work"),
                ("BM_MemoryThroughADay", "steady_MB", 50, "at rest after the day's windows closed")]

def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2

def load(name, apart=()):
    """The part's figures: for each benchmark, the median over the rounds' processes of its time
    (each process's own median when it repeated) and of each of its counters; and each round's
    time and counters, to set a figure against the one measured beside it. The processes of a
    part named apart (server.display beside server) are not the part's."""
    paths = [os.path.join(run, f) for f in sorted(os.listdir(run))
             if (m := re.fullmatch(re.escape(name) + r"(\.[a-z]+)?(\.\d+)?\.json", f))
             and (m.group(1) or "")[1:] not in apart]
    by_round = {}
    for path in paths:
        suffix = re.search(r"\.(\d+)\.json$", path)
        round_no = int(suffix.group(1)) if suffix else 0
        figures = {}
        for b in json.load(open(path))["benchmarks"]:
            if b.get("error_occurred"):
                continue
            if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "median":
                continue
            # Named without its settings (iterations:10, manual_time), with its arguments: the
            # grid filled with 1,000 rows and with 10,000 are two rows.
            parts = b.get("run_name", b["name"]).split("/")
            bench = "/".join([parts[0]] + [p for p in parts[1:] if p.isdigit()])
            # A process that repeated gives its median; one that did not, its one run.
            if b.get("run_type") != "aggregate" and bench in figures and figures[bench][0]:
                continue
            scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b.get("time_unit", "ns")]
            figures[bench] = (b.get("run_type") == "aggregate", b["real_time"] * scale, b)
        for bench, (_, ms, b) in figures.items():
            by_round.setdefault(bench, {})[round_no] = (ms, b)
    times, counters = {}, {}
    for bench, rounds in by_round.items():
        runs = list(rounds.values())
        times[bench] = median([ms for ms, _ in runs])
        keys = set.intersection(*(set(k for k, v in b.items() if isinstance(v, (int, float)) and not isinstance(v, bool))
                                  for _, b in runs))
        counters[bench] = {k: median([b[k] for _, b in runs]) for k in keys}
    return times, counters, by_round

large, large_c, large_r = load("large")
small, small_c, small_r = load("small")
shown, shown_c, shown_r = load("display")
server, server_c, server_r = load("server", apart=("display",))
shown_server, shown_server_c, shown_server_r = load("server.display")

def paired(rounds, a, b=None):
    """Ours over bare, measured side by side: the median, over the rounds that have both, of each
    round's ratio (a stretch of a slow machine slows both of a pair); None without a common
    round. Without b, the round's own bare time (the counter bare_ms) is the second."""
    ours = rounds.get(a, {})
    if b is None:
        ratios = [ms / run["bare_ms"] for ms, run in ours.values() if run.get("bare_ms")]
    else:
        other = rounds.get(b, {})
        ratios = [ours[r][0] / other[r][0] for r in ours if r in other and other[r][0]]
    return median(ratios) if ratios else None

def fastest(rounds, name):
    """A benchmark's fastest round. The growth from 10k to 100k is read between the two sizes'
    fastest rounds: the machine only ever adds time, and a large hospital's step whose pages
    outgrow what the machine's shared cache has left reads up to twice as long in some of its
    processes (see the memory walk in the header), while the small one's fit either way; the
    median would set that stretch against an undisturbed 10k figure."""
    return min(ms for ms, _ in rounds[name].values())

def pages_growth(counters100, counters10, name):
    """The work beside the time: the file's pages the step looked at (a query) or read from the
    file (a first search after a sign-on), 100k over 10k; counted, not timed, so the machine
    leaves it alone."""
    for key, what in (("pages_visited", "pages looked at"), ("pages_read", "pages read")):
        a, b = counters100.get(name, {}).get(key), counters10.get(name, {}).get(key)
        if a and b:
            return "%.2fx %s (%d / %d)" % (a / b, what, b, a)
    return ""

def goal_of(name):
    if name in GOALS:
        return GOALS[name]
    if name.endswith("_Query"):
        return ("ratio", 1.2)
    if re.match(PAINTED, name):
        return ("ms", 50)
    return None

def fmt(ms):
    return "%.3f ms" % ms if ms < 1 else "%.1f ms" % ms

# Twins their names do not pair: a benchmark's on the file, and on the server.
TWIN_OF = {
    "BM_WalkThroughCallLayer": ("BM_WalkThroughRawSqlite", "BM_WalkThroughBareServer"),
    "BM_FillLaboratoryList5000": ("BM_BareLaboratoryCatalogue5000", "BM_BareLaboratoryCatalogue5000"),
}
NAMED_TWINS = {t for pair in TWIN_OF.values() for t in pair}

def twins(times, counters, rounds, on_server=False):
    """(name, ours, bare, ratio) for every benchmark: with a twin, BM_X_BareSql beside BM_X and
    BM_X_<step>, or a bare time the benchmark measured beside its own (the counter bare_ms),
    which a step that has both takes (a list's `_Query`, its twin run in turn with it), or the one
    TWIN_OF names; without one, its time alone."""
    def row(name, bare=None):
        if "bare_ms" in counters.get(name, {}):
            bare_ms, ratio = counters[name]["bare_ms"], paired(rounds, name)
        else:
            bare_ms, ratio = times[bare], paired(rounds, name, bare)
        return (name, times[name], bare_ms, ratio if ratio is not None else times[name] / bare_ms)
    out, twinned = [], set()
    bares = sorted(n for n in times if n.endswith("_BareSql"))
    for bare in bares:
        stem = bare[: -len("_BareSql")]
        for name in sorted(times):
            if name == bare or not (name == stem or name.startswith(stem + "_")) or name.endswith("_BareSql"):
                continue
            if any(name != b and name.startswith(b[: -len("_BareSql")] + "_") and len(b) > len(bare) for b in bares):
                continue  # belongs to a longer stem
            twinned.add(name)
            out.append(row(name, bare))
    for name in sorted(times):
        if name in twinned or name.endswith("_BareSql") or name in NAMED_TWINS:
            continue
        # A day's work is measured by its memory, in rows of their own below; its time is the day's.
        if any(name == bench for bench, _, _, _ in MEMORY_GOALS):
            continue
        if "bare_ms" in counters.get(name, {}):
            out.append(row(name))
        elif TWIN_OF.get(name, ("", ""))[on_server] in times:
            out.append(row(name, TWIN_OF[name][on_server]))
        else:
            out.append((name, times[name], None, None))
    return out

def judged(name, ours, ratio):
    goal = goal_of(name)
    if not goal:
        return "", ""
    kind, figure = goal[0], goal[1]
    text, met = "", ""
    if kind == "ms":
        text, met = "under %g ms" % figure, ours < figure
    elif kind == "ratio" and ratio is not None:
        text, met = "ratio under %g" % figure, ratio < figure
    elif kind == "both" and ratio is not None:
        text = "ratio under %g and under %g ms" % (figure, goal[2])
        met = ratio < figure and ours < goal[2]
    note = goal[3] if kind == "both" and len(goal) > 3 else (goal[2] if kind != "both" and len(goal) > 2 else None)
    if note:
        text += " (" + note + ")"
    return text, met

def rows_of(counters, name):
    c = counters.get(name, {})
    return c.get("rows")

# The server's column: the same benchmark on the server's copy of the 100,000-patient hospital,
# beside its twin through the server's bare client library. A daily path (a list, a search, the
# record's opening) under 50 ms there too; a query within SERVER_RATIO of its twin; any other goal
# as on the file.
SERVER_RATIO = 1.3
server_twins = {
    "offscreen": {name: (ours, bare, ratio) for name, ours, bare, ratio in twins(server, server_c, server_r, True)},
    "Xvfb + openbox": {name: (ours, bare, ratio)
                       for name, ours, bare, ratio in twins(shown_server, shown_server_c, shown_server_r, True)},
}

def server_cells(name, display):
    """The server's four cells of a row: its figure, its bare twin's, their ratio and its goal; or
    why it has none there."""
    if FILE_ONLY.match(name):
        return ["file only", "", "", ""]
    if NO_DATABASE.match(name):
        return ["same path (no database)", "", "", ""]
    if name not in server_twins[display]:
        return ["", "", "", ""]
    ours, bare, ratio = server_twins[display][name]
    met = ""
    if name.endswith("_Query") and ratio is not None:
        met = ratio < SERVER_RATIO
    elif re.match(PAINTED, name):
        met = ours < 50
    elif name in GOALS:
        met = judged(name, ours, ratio)[1]
    return [fmt(ours), fmt(bare) if bare else "", "%.2f" % ratio if ratio else "",
            "" if met == "" else ("yes" if met else "no")]

lines = ["| path | display | ours | bare | ratio | goal | ours at 10k | growth 10k to 100k: time (fastest rounds) / rows; pages | met "
         "| on the server | server's bare | ratio | met (under 50 ms; a query under %g; else the file's goal) |" % SERVER_RATIO,
         "|---|---|---:|---:|---:|---|---:|---:|---|---:|---:|---:|---|"]
parts = ((large, large_c, large_r, server_c, "offscreen"),
         (shown, shown_c, shown_r, shown_server_c, "Xvfb + openbox"))
for (times, counters, rounds, on_server_c, display) in parts:
    # A row for every benchmark of the file's part, and for one taken on the server alone.
    rows = {name: (ours, bare, ratio) for name, ours, bare, ratio in twins(times, counters, rounds)}
    for name in sorted(set(rows) | set(server_twins[display])):
        cells = server_cells(name, display)
        if name not in rows:
            lines.append("| %s | %s |  |  |  |  |  |  |  | %s |" % (name, display, " | ".join(cells)))
            continue
        ours, bare, ratio = rows[name]
        text, met = judged(name, ours, ratio)
        at10k, growth = "", ""
        if display == "offscreen" and name in small and re.match(PAINTED, name):
            t = fastest(large_r, name) / fastest(small_r, name)
            r100, r10 = rows_of(counters, name), rows_of(small_c, name)
            rows_growth = (r100 / r10) if r100 and r10 else 1.0
            allowed = max(1.0, rows_growth) * GROWTH_TOLERANCE
            at10k = fmt(small[name])
            growth = "%.2fx / %.2fx (%s / %s rows)" % (t, rows_growth, "%d" % r10 if r10 else "-", "%d" % r100 if r100 else "-")
            work = pages_growth(counters, small_c, name)
            if work:
                growth += "; " + work
            text += "; grows no faster than its rows"
            met = met is True and t <= allowed
        elif display == "offscreen" and name in small:
            at10k = fmt(small[name])
        lines.append("| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s |" % (
            name, display, fmt(ours), fmt(bare) if bare else "", "%.2f" % ratio if ratio else "", text,
            at10k, growth, "" if met == "" else ("yes" if met else "no"), " | ".join(cells)))
    for bench, counter, limit, note in MEMORY_GOALS:
        c, sc = counters.get(bench, {}), on_server_c.get(bench, {})
        if counter not in c and counter not in sc:
            continue
        def figure(mb):
            return "%.1f MB (%.1f MiB)" % (mb, mb * 1e6 / 2**20)
        ours = figure(c[counter]) if counter in c else ""
        met = ("yes" if c[counter] < limit else "no") if counter in c else ""
        on_server = figure(sc[counter]) if counter in sc else ""
        server_met = ("yes" if sc[counter] < limit else "no") if counter in sc else ""
        lines.append("| %s %s | %s | %s |  |  | under %g MB (%s) |  |  | %s | %s |  |  | %s |" % (
            bench, counter, display, ours, limit, note, met, on_server, server_met))

notes = open(os.path.join(run, "notes.txt")).read().splitlines() if os.path.exists(os.path.join(run, "notes.txt")) else []
head, loads = [], []
for n in notes:
    key, _, rest = n.partition(" ")
    if key == "date":
        head.append("Run of " + rest + ".")
    elif key == "machine":
        head.append("Machine: " + rest + ".")
    elif key == "load":
        part, _, figures = rest.partition(" ")
        loads.append("%s %s" % (part, figures))
    elif key == "display":
        head.append("Virtual display: " + rest + ".")
if loads:
    head.append("Load average (1, 5, 15 min) at the start and the end of each part: " + "; ".join(loads) + ".")

def walks(rounds):
    """Each round's median, over its queries, of the memory walk measured beside them."""
    by_round = {}
    for bench, runs in rounds.items():
        for r, (_, b) in runs.items():
            if "memory_ns" in b:
                by_round.setdefault(r, []).append(b["memory_ns"])
    return ", ".join("%.0f" % median(v) for _, v in sorted(by_round.items()))
if walks(large_r) or walks(small_r):
    head.append("A random walk over 4 MB beside each query (the machine's shared cache as the step met it), "
                "ns a load, each round's median: 100k %s; 10k %s." % (walks(large_r) or "-", walks(small_r) or "-"))
table = "\n".join(([" ".join(head), ""] if head else []) + lines)

doc = open(docpath).read()
begin, end = "<!-- bench-table -->", "<!-- /bench-table -->"
if begin in doc and end in doc:
    doc = doc[: doc.index(begin) + len(begin)] + "\n" + table + "\n" + doc[doc.index(end):]
    open(docpath, "w").write(doc)
print(table)
PY
