#!/bin/bash
# Times the full automatic procedure of ZEVRO (RSA 4: log/level test,
# calendar pretests, identification, outliers, estimation, checks, forecasts)
# over the real monthly and quarterly series of bench/data/SERIES, run by hand
# after `make`:
#   bench/automatic_run.sh [zevro executable] [passes]
# Every run starts in a fresh working folder (as a set of distinct series
# would: no output file is rewritten) and each time is the best of `passes`
# passes, which keeps out the load of other work on the machine. Prints:
#   one file:     the whole set in one input file, one process;
#   airline:      the airline passengers alone (144 monthly values);
#   short:        a short series alone (its first 24 values, the default
#                 model instead of the automatic procedure);
#   per process:  each series in its own input file and folder, one process
#                 per series, as when a large set is spread over many cores;
#   empty:        /bin/true started the same way, the cost of any process;
#   and the cost of a process above an empty one: per process - one file -
#   empty, and short - empty.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../build/release/zevro}
passes=${2:-20}
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The clock in microseconds into NOW, read without starting a process.
now() { NOW=${EPOCHREALTIME//[.,]/}; NOW=$((10#$NOW)); }

# folder DIR INPUT: a fresh working folder with the output folders and INPUT as SERIE.
folder() {
    rm -rf "$1"
    mkdir -p "$1/OUTPUT" "$1/GRAPH/SERIES" "$1/GRAPH/FORECAST" "$1/GRAPH/ACF" "$1/GRAPH/REGOUTSE"
    cp "$2" "$1/SERIE"
}

# best_run INPUT: best time in microseconds of one process over INPUT.
best_run() {
    best=
    p=0
    while [ $p -lt "$passes" ]; do
        folder "$work/run" "$1"
        now
        start=$NOW
        (cd "$work/run" && "$exe" >/dev/null 2>&1) || true
        now
        t=$((NOW - start))
        if [ -z "$best" ] || [ $t -lt $best ]; then best=$t; fi
        p=$((p + 1))
    done
    echo $best
}

# best_each PROGRAM: best time in microseconds of PROGRAM started once in each
# of the series folders, one after the other.
best_each() {
    best=
    p=0
    while [ $p -lt "$passes" ]; do
        i=1
        while [ $i -le "$count" ]; do folder "$work/each$i" "$work/series$i"; i=$((i + 1)); done
        now
        start=$NOW
        i=1
        while [ $i -le "$count" ]; do
            (cd "$work/each$i" && "$1" >/dev/null 2>&1) || true
            i=$((i + 1))
        done
        now
        t=$((NOW - start))
        if [ -z "$best" ] || [ $t -lt $best ]; then best=$t; fi
        p=$((p + 1))
    done
    echo $best
}

# ms MICROSECONDS N: milliseconds per item, three decimals.
ms() { awk -v t="$1" -v n="$2" 'BEGIN { printf "%.3f", t / n / 1e3 }'; }

set_file=$here/data/SERIES
count=$(grep -c '\$INPUT' "$set_file")
# One input file per series: its title, values and INPUT block.
awk -v dir="$work" '{ print > (dir "/series" n + 1) } /\$INPUT/ { close(dir "/series" n + 1); n++ }' "$set_file"

# The short series: the first three records of values of the first series.
{ echo "SHORT MONTHLY"; echo "   24 1949 1"; sed -n '3,5p' "$set_file"; echo ' $INPUT $'; } >"$work/short"

one=$(best_run "$set_file")
airline=$(best_run "$work/series1")
short=$(best_run "$work/short")
each=$(best_each "$exe")
empty=$(best_each /bin/true)

echo "one file:    $count series, $(ms "$one" "$count") ms per series"
echo "airline:     $(ms "$airline" 1) ms"
echo "short:       $(ms "$short" 1) ms"
echo "per process: $count series, $(ms "$each" "$count") ms per series"
echo "empty:       $(ms "$empty" "$count") ms per process"
echo "process cost above an empty process: $(ms $((each - one - empty)) "$count") ms"
echo "short series above an empty process: $(ms $((short - empty / count)) 1) ms"
