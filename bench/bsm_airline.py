#!/usr/bin/python3
"""Times a basic structural model (local linear trend, stochastic seasonal,
irregular) fitted by maximum likelihood and smoothed by statsmodels'
UnobservedComponents on the log airline passengers series, the comparison
for NERFA's full run in bench/nerfa_chain.sh:
    bench/bsm_airline.py SERIES_FILE [passes]
Reads the first series of SERIES_FILE (title, "n year period" record, values)
and prints the best time of fit plus smoothing over the passes, in
microseconds (the import of the library is not counted).
"""
import sys
import time
import warnings

import numpy as np
from statsmodels.tsa.statespace.structural import UnobservedComponents


def first_series(path):
    with open(path) as f:
        lines = f.read().splitlines()
    n = int(lines[1].split()[0])
    values = []
    for line in lines[2:]:
        values.extend(float(v) for v in line.split())
        if len(values) >= n:
            break
    return np.array(values[:n])


def main():
    y = np.log(first_series(sys.argv[1]))
    passes = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    best = None
    for _ in range(passes):
        start = time.perf_counter()
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")
            model = UnobservedComponents(y, level="local linear trend", seasonal=12)
            res = model.fit(disp=False)
            smoothed = res.smoothed_state
        t = time.perf_counter() - start
        assert np.all(np.isfinite(smoothed))
        best = t if best is None or t < best else best
    print(round(best * 1e6))


if __name__ == "__main__":
    main()
