#!/bin/bash
# Times NERFA, and ZEVRO then NERFA, over the real monthly and quarterly
# series of bench/data/SERIES, run by hand after `make`:
#   bench/nerfa_chain.sh [build folder] [passes]
# Every run starts in a fresh working folder holding every output folder the
# two programs write into, and each time is the best of `passes` passes,
# which keeps out the load of other work on the machine. Prints:
#   a table, one row per series read alone (its INPUT block with PG=0 and
#   without ITER, so that both programs write every file, plot-data files
#   included): NERFA alone on the NERFA.ITR that ZEVRO left for the series,
#   and ZEVRO then NERFA;
#   set:      NERFA on the NERFA.ITR that ZEVRO's automatic run of the whole
#             set leaves (one series per block, the files of a run over
#             several series), and ZEVRO then NERFA on the set, per series;
#   empty:    /bin/true started the same way, the cost of any process;
#   the airline series (144 monthly values), once more without its plot-data
#   files (the listing and run table only), and against a basic structural model
#   (trend and seasonal) fitted and smoothed by statsmodels, and the ratio.
# A run that does not end with "PROCESSING COMPLETED" is reported and stops
# the script: a time of a failed run means nothing.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build/release}
passes=${2:-20}
build=$(cd "$build" && pwd)
zevro=$build/zevro
nerfa=$build/nerfa
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The clock in microseconds into NOW, read without starting a process.
now() { NOW=${EPOCHREALTIME//[.,]/}; NOW=$((10#$NOW)); }

# folder DIR: a fresh working folder with the output folders of both programs.
folder() {
    rm -rf "$1"
    mkdir -p "$1/OUTPUT" "$1/GRAPH/SERIES" "$1/GRAPH/FORECAST" "$1/GRAPH/ACF" "$1/GRAPH/REGOUTSE" \
        "$1/GRAPH/SPECTRA" "$1/GRAPH/FILTERS"
}

# check DIR LOG WHAT: stops the script unless LOG ends the run as completed.
check() {
    if ! grep -q "PROCESSING COMPLETED" "$1/$2"; then
        echo "$3: the run did not complete (see below)" >&2
        tail -5 "$1/$2" >&2
        exit 1
    fi
}

# best MODE SOURCE: best time in microseconds over the passes of
#   MODE nerfa: NERFA on SOURCE (a NERFA.ITR) copied into a fresh folder;
#   MODE chain: ZEVRO on SOURCE (a SERIE) then NERFA on its NERFA.ITR;
#   MODE empty: /bin/true twice.
best() {
    local b= p=0 t start
    while [ $p -lt "$passes" ]; do
        folder "$work/run"
        case $1 in
        nerfa) cp "$2" "$work/run/NERFA.ITR" ;;
        chain) cp "$2" "$work/run/SERIE" ;;
        esac
        now
        start=$NOW
        case $1 in
        nerfa) (cd "$work/run" && "$nerfa" -i NERFA.ITR -t >nerfa.out 2>&1) || true ;;
        chain) (cd "$work/run" && "$zevro" -t >zevro.out 2>&1 && "$nerfa" -i NERFA.ITR -t >nerfa.out 2>&1) || true ;;
        empty) (cd "$work/run" && /bin/true && /bin/true) || true ;;
        esac
        now
        t=$((NOW - start))
        [ "$1" = empty ] || check "$work/run" nerfa.out "$1 $(basename "$2")"
        if [ -z "$b" ] || [ $t -lt $b ]; then b=$t; fi
        p=$((p + 1))
    done
    echo $b
}

# handover SERIE ITR: runs ZEVRO once on SERIE and keeps its NERFA.ITR as ITR.
handover() {
    folder "$work/prep"
    cp "$1" "$work/prep/SERIE"
    (cd "$work/prep" && "$zevro" -t >zevro.out 2>&1) || true
    if [ ! -s "$work/prep/NERFA.ITR" ]; then
        echo "$(basename "$1"): ZEVRO left no NERFA.ITR" >&2
        tail -5 "$work/prep/zevro.out" >&2
        exit 1
    fi
    cp "$work/prep/NERFA.ITR" "$2"
}

# ms MICROSECONDS N: milliseconds per item, three decimals.
ms() { awk -v t="$1" -v n="$2" 'BEGIN { printf "%.3f", t / n / 1e3 }'; }

set_file=$here/data/SERIES
count=$(grep -c '\$INPUT' "$set_file")
# One input file per series: its title, values and INPUT block, the block
# asking for the plot-data files (PG=0) of a run over one series (no ITER).
awk -v dir="$work" '{ print > (dir "/series" n + 1) } /\$INPUT/ { close(dir "/series" n + 1); n++ }' "$set_file"
i=1
while [ $i -le "$count" ]; do
    sed -i -e '/\$INPUT/ { s/ITER *= *[0-9]*, *//; s/\$INPUT /$INPUT PG=0, / }' "$work/series$i"
    handover "$work/series$i" "$work/itr$i"
    i=$((i + 1))
done
handover "$set_file" "$work/itr_set"

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
echo "NERFA and ZEVRO then NERFA, best of $passes passes, each in a fresh folder"
printf '%-10s %5s %3s %12s %16s\n' series n MQ "NERFA ms" "ZEVRO+NERFA ms"
i=1
nerfa_sum=0
while [ $i -le "$count" ]; do
    name=$(head -1 "$work/series$i" | cut -c1-10)
    n=$(sed -n 2p "$work/series$i" | awk "{ print \$1 }")
    per=$(grep -o "MQ=[0-9]*" "$work/series$i" | cut -d= -f2)
    tn=$(best nerfa "$work/itr$i")
    tc=$(best chain "$work/series$i")
    [ $i -eq 1 ] && airline=$tn
    nerfa_sum=$((nerfa_sum + tn))
    printf '%-10s %5s %3s %12s %16s\n' "$name" "$n" "$per" "$(ms "$tn" 1)" "$(ms "$tc" 1)"
    i=$((i + 1))
done
# The airline series once more without its plot-data files (PG=1): what
# those files cost.
sed 's/PG=0/PG=1/' "$work/itr1" >"$work/itr1_nopg"
airline_nopg=$(best nerfa "$work/itr1_nopg")
set_nerfa=$(best nerfa "$work/itr_set")
set_chain=$(best chain "$set_file")
empty=$(best empty none)
echo "each alone: NERFA $(ms "$nerfa_sum" "$count") ms per series on average"
echo "set:        $count series in one NERFA.ITR, NERFA $(ms "$set_nerfa" "$count") ms per series," \
    "ZEVRO then NERFA $(ms "$set_chain" "$count") ms per series"
echo "empty:      $(ms "$empty" 2) ms per process"

bsm=$(/usr/bin/python3 "$here/bsm_airline.py" "$set_file" "$(( passes < 5 ? passes : 5 ))")
echo "airline:    NERFA $(ms "$airline" 1) ms (all files), statsmodels UnobservedComponents" \
    "(local linear trend + seasonal 12, fit and smooth, in logs) $(ms "$bsm" 1) ms," \
    "ratio $(awk -v a="$bsm" -v b="$airline" 'BEGIN { printf "%.0f", a / b }')"
echo "            NERFA without its plot-data files (PG=1) $(ms "$airline_nopg" 1) ms"
echo "target:     NERFA at most 10 ms per monthly series of 144 observations:" \
    "$(awk -v t="$airline" 'BEGIN { print (t <= 10000 ? "met" : "missed") }')"
echo "load average before / after: $load_before / $(cut -d' ' -f1-3 /proc/loadavg) ($(nproc) cores)"
