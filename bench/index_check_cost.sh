#!/bin/sh
# Cost of the index checks of common/fixed.hpp in an optimised build, run by
# hand from the project's root:
#   bench/index_check_cost.sh [rounds]
# Builds ZEVRO and the likelihood benchmark twice with the release options,
# in build/release (checks off) and build/release-check (FIXED_CHECK on),
# then alternates the two for `rounds` rounds (default 5), so that a load
# that changes during the measurement falls on both alike:
#   - the likelihood benchmark (objective evaluations by each filter and two
#     estimations), minimum over the rounds of each benchmark's CPU time;
#   - the automatic procedure (RSA 4) over the series of bench/data/SERIES,
#     repeated 10 times, minimum wall time over the rounds.
# Prints each time with checks off and on and the relative cost.
set -eu
rounds=${1:-5}
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=${JOBS:-4}
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCH=ON >/dev/null
cmake --build build/release --target zevro likelihood_bench -j "$jobs" >/dev/null
cmake -S . -B build/release-check -DCMAKE_BUILD_TYPE=Release -DBUILD_BENCH=ON -DFIXED_CHECK=ON >/dev/null
cmake --build build/release-check --target zevro likelihood_bench -j "$jobs" >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/OUTPUT" "$work/GRAPH/SERIES" "$work/GRAPH/FORECAST" "$work/GRAPH/ACF" "$work/GRAPH/REGOUTSE"
: >"$work/SERIE"
i=0
while [ $i -lt 10 ]; do cat bench/data/SERIES >>"$work/SERIE"; i=$((i + 1)); done

i=0
while [ $i -lt "$rounds" ]; do
    for b in release release-check; do
        "build/$b/likelihood_bench" --benchmark_format=csv 2>/dev/null | grep '^"BM_' >>"$work/$b.bench.csv"
        start=$(date +%s.%N)
        (cd "$work" && "$root/build/$b/zevro" -s >/dev/null 2>&1) || true
        end=$(date +%s.%N)
        echo "$end - $start" | bc -l >>"$work/$b.run"
    done
    i=$((i + 1))
done

# Minimum CPU time (column 4 of the CSV) per benchmark name.
min_bench() { awk -F, '{ n=$1; t=$4; if (!(n in m) || t < m[n]) m[n]=t } END { for (n in m) print n, m[n] }' "$1" | sort; }
min_bench "$work/release.bench.csv" >"$work/off"
min_bench "$work/release-check.bench.csv" >"$work/on"
echo "benchmark                               checks off   checks on    cost"
join "$work/off" "$work/on" | awk '{ printf "%-38s %10.4g %11.4g %+7.1f %%\n", $1, $2, $3, 100 * ($3 / $2 - 1) }'
off=$(sort -n "$work/release.run" | head -1)
on=$(sort -n "$work/release-check.run" | head -1)
printf "%-38s %9.3fs %10.3fs %+7.1f %%\n" "automatic procedure, SERIES x 10" "$off" "$on" \
    "$(echo "100 * ($on / $off - 1)" | bc -l)"
