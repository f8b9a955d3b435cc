#!/bin/sh
# Regenerates nerfa_run, the NERFA listing of a real run: ZEVRO on
# examples/SINGLE (the airline passengers), then NERFA on the NERFA.ITR that
# ZEVRO wrote. Needs a NERFA whose run reaches the signal extraction:
#   tests/data/golva/import/make_nerfa_fixtures.sh <nerfa executable> [zevro executable]
# (nerfa_run/AIRLINE.NRF was written by the NERFA of branch nerfa-sigex,
# commit 69d1eeb.) The other nerfa_* listings are written by
# build/test/golva_nerfa_fixture from NERFA's decomposition routines.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../../../.." && pwd)
nerfa=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
zevro=${2:-$root/build/release/zevro}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir -p OUTPUT GRAPH/SERIES GRAPH/FORECAST GRAPH/ACF GRAPH/REGOUTSE GRAPH/SPECTRA GRAPH/FILTERS
cp "$root/examples/SINGLE" SERIE
"$zevro" >/dev/null
"$nerfa" -i NERFA.ITR >/dev/null
rm -rf "$here/nerfa_run"
mkdir -p "$here/nerfa_run"
cp OUTPUT/AIRLINE.NRF "$here/nerfa_run/"
