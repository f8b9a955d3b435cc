#!/bin/sh
# Times the full automatic procedure of ZEVRO (RSA 4: log/level test,
# calendar pretests, identification, outliers, estimation, checks, forecasts)
# over real monthly and quarterly series, run by hand after `make`:
#   bench/automatic_run.sh [zevro executable] [repetitions]
# Prints the time per series for the mixed set in bench/data/SERIES and for
# the airline passengers alone (144 monthly observations).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
exe=${1:-$here/../build/release/zevro}
reps=${2:-20}
exe=$(cd "$(dirname "$exe")" && pwd)/$(basename "$exe")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run_set NAME FILE COUNT: runs the executable on FILE repeated `reps` times.
run_set() {
    dir=$work/$1
    mkdir -p "$dir/OUTPUT" "$dir/GRAPH/SERIES" "$dir/GRAPH/FORECAST" "$dir/GRAPH/ACF" "$dir/GRAPH/REGOUTSE"
    : >"$dir/SERIE"
    i=0
    while [ $i -lt "$reps" ]; do cat "$2" >>"$dir/SERIE"; i=$((i + 1)); done
    start=$(date +%s.%N)
    (cd "$dir" && "$exe" >/dev/null 2>&1) || true
    end=$(date +%s.%N)
    n=$(( $3 * reps ))
    echo "$1: $n series in $(echo "$end - $start" | bc -l | cut -c1-6) s," \
         "$(echo "($end - $start) * 1000 / $n" | bc -l | cut -c1-6) ms per series"
}

sets=$here/data/SERIES
count=$(grep -c '\$INPUT' "$sets")
run_set mixed "$sets" "$count"
# The airline passengers alone: the first series and its block.
sed -n '1,/\$INPUT/p' "$sets" >"$work/airline.txt"
run_set airline "$work/airline.txt" 1
