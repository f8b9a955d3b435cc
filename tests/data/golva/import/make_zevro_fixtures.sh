#!/bin/sh
# Regenerates the ZEVRO fixtures of the import tests from real runs of the
# release ZEVRO (`make` first) on the example series:
#   zevro_auto   examples/SINGLE as it stands (airline passengers, automatic
#                model in logs with trading day and outliers, plot files)
#   zevro_mean   UKDriverDeaths of examples/SERIE in levels with a mean and
#                the model (3,0,0)(1,1,1)
#   zevro_plain  the airline passengers in logs with the model (2,1,1)(1,1,1),
#                no regression effect
#   zevro_reduced  examples/SINGLE with the reduced listing (OUT=1), which
#                lacks the model-parameter record
#   zevro_short  the first 30 months of the airline passengers (RSA=4): a
#                full listing without test statistics (fewer than two years
#                of residuals)
# Each folder receives the listing and the SERIES plot-data files that the
# import reads. Run from anywhere: tests/data/golva/import/make_zevro_fixtures.sh
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
zevro=$root/build/release/zevro
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# run NAME SERIES-FILE BLOCK: ZEVRO on the series with the block (empty: the
# file's own block), the listing and the series files copied to NAME.
run() {
    dir=$work/$1
    mkdir -p "$dir/OUTPUT" "$dir/GRAPH/SERIES" "$dir/GRAPH/FORECAST" "$dir/GRAPH/ACF" "$dir/GRAPH/REGOUTSE"
    if [ -z "$3" ]; then
        cp "$2" "$dir/SERIE"
    else
        sed '/\$INPUT/d' "$2" >"$dir/SERIE"
        echo " \$INPUT $3 \$" >>"$dir/SERIE"
    fi
    (cd "$dir" && "$zevro" >/dev/null)
    rm -rf "${here:?}/$1"
    mkdir -p "$here/$1/SERIES"
    cp "$dir"/OUTPUT/*.ZVR "$here/$1/"
    rm -f "$here/$1/VARTABLE.ZVR"
    for f in XLIN.T XORIGT.T; do
        if [ -f "$dir/GRAPH/SERIES/$f" ]; then cp "$dir/GRAPH/SERIES/$f" "$here/$1/SERIES/"; fi
    done
}

run zevro_auto "$root/examples/SINGLE" ""
# The second series of examples/SERIE: from its title to its block.
awk 'f; /\$INPUT/ {f = 1}' "$root/examples/SERIE" >"$work/ukdriver"
run zevro_mean "$work/ukdriver" "LAM=1, IMEAN=1, P=3, D=0, Q=0, BP=1, BD=1, BQ=1, PG=0"
run zevro_plain "$root/examples/SINGLE" "LAM=0, IMEAN=0, P=2, D=1, Q=1, BP=1, BD=1, BQ=1, PG=0"
sed 's/PG=0,/PG=0, OUT=1,/' "$root/examples/SINGLE" >"$work/reduced"
run zevro_reduced "$work/reduced" ""
# The first 30 months of the airline passengers, from the values of examples/SINGLE.
awk 'NR > 2 && /\$INPUT/ {exit} NR > 2 {print}' "$root/examples/SINGLE" | tr -s ' ' '\n' | grep -v '^$' >"$work/values"
{
    echo "AIRLINE FIRST 30"
    echo " 30 1949 1"
    head -n 30 "$work/values" | paste -sd' '
    echo ' $INPUT RSA=4 $'
} >"$work/short"
run zevro_short "$work/short" ""
