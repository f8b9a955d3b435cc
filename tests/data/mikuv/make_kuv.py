#!/usr/bin/python3
"""Writes the SERIE.KUV fixtures of the MIKUV tests and examples/MIKUV.KUV.

Each block is laid out as the filtering program writes it: the option card
(8 name characters, blanks, the codes, the number of years), the title
record, and one record per year: a blank, the year in four columns, a blank
and the values in fields of 15 columns in general editing with 6 significant
digits (F11.d and four blanks for magnitudes in [0.1, 1e6)).
"""
import math
import os
import sys

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))


def g15_6(x):
    x = float(x)
    a = abs(x)
    if a == 0.0:
        return "%11.5f    " % 0.0
    if 0.1 <= a < 1e6:
        # digits before the point: k with 10^(k-1) <= a < 10^k, at least 0
        k = max(0, int(math.floor(math.log10(a))) + 1)
        s = "%11.*f" % (6 - k, x)
        # rounding may carry into a seventh digit: one decimal less
        if len(s.strip().replace("-", "").replace(".", "")) > 6 and 6 - k > 0:
            s = "%11.*f" % (5 - k, x)
        return s + "    "
    e = int(math.floor(math.log10(a))) + 1
    m = x / 10.0 ** e
    return ("%8.6f" % m).replace("0.", "0.", 1).rjust(11) + "E%+03d" % e


def block(name, title, period, codes, year, values, per_year=None):
    p = 12 if period == 1 else 4
    years = (len(values) + p - 1) // p
    if per_year is not None:
        years = per_year
    out = ["%-13s %d %d %d %d %d %2d" % (name[:13], period, codes[0], codes[1], codes[2], codes[3], years),
           title[:78]]
    for r in range(0, len(values), p):
        row = values[r:r + p]
        out.append(" %4d " % (year + r // p) + "".join(g15_6(v) for v in row))
    return out


def sine_trend(n=240, seed=7):
    t = np.arange(1, n + 1, dtype=np.float64)
    rng = np.random.default_rng(seed)
    return 100.0 + 10.0 * np.sin(2 * np.pi * t / 48.0) + 0.02 * t + 0.01 * rng.standard_normal(n)


def growth_sine(n=240, seed=11):
    t = np.arange(1, n + 1, dtype=np.float64)
    rng = np.random.default_rng(seed)
    return np.exp(0.003 * t) * (100.0 + 10.0 * np.sin(2 * np.pi * t / 48.0)) + 0.01 * rng.standard_normal(n)


def centred_ma(x, w):
    """Centred moving average of w terms (2 x w for an even w); ends cut."""
    if w % 2 == 0:
        k = np.r_[0.5, np.ones(w - 1), 0.5] / w
    else:
        k = np.ones(w) / w
    return np.convolve(x, k, mode="valid")


def ukgas_cycle():
    """UK gas consumption, quarterly 1960-1986 (R datasets): the seasonal
    removed by a centred 2x4 average of the logs, the trend by a centred
    5-year (2x20) average; the cycle in percent, shifted by 100."""
    uk = np.loadtxt(os.path.join(HERE, "ukgas.txt"))
    l = np.log(uk)
    sa = centred_ma(l, 4)          # quarters 3 .. 106
    tr = centred_ma(sa, 20)        # 10 quarters lost at each end
    cyc = 100.0 + 100.0 * (sa[10:-10] - tr)
    return cyc                     # starts at quarter 13 = 1963 Q1


def main(folder, examples=None):
    def write(name, lines):
        with open(folder + "/" + name, "w") as f:
            f.write("\n".join(lines) + "\n")

    st = sine_trend()
    write("sine_trend.kuv", block("SINETRND", "SINE PLUS TREND, 48-MONTH CYCLE", 1, (1, 1, 1, 1), 1970, st))
    gs = growth_sine()
    write("growth_sine.kuv", block("GROWSINE", "GROWING SINE, 48-MONTH CYCLE", 1, (0, 1, 0, 1), 1970, gs))
    cyc = ukgas_cycle()
    cyc = cyc[: 4 * (len(cyc) // 4)]
    write("ukgas_cycle.kuv", block("UKGASCYC", "UK GAS, CYCLE OF THE SEASONALLY ADJUSTED LOGS", 2, (1, 1, 1, 1),
                                   1963, cyc))
    if examples is None:
        return
    # The example run: the two constructed cycles, two real series dated
    # against their first and final trends (R datasets UKDriverDeaths,
    # monthly 1969-1984, and UKgas, quarterly 1960-1986, the seasonal taken
    # out by centred averages of 12 and 4 terms) and the real quarterly cycle.
    dd = np.loadtxt(os.path.join(HERE, "ukdriverdeaths.txt"))
    dd_sa = centred_ma(dd, 12)[: 12 * 14]            # July 1969 .. June 1983
    uk = np.loadtxt(os.path.join(HERE, "ukgas.txt"))
    uk_sa = centred_ma(uk, 4)[2: 2 + 4 * 25]          # 1961 Q1 .. 1985 Q4
    lines = (block("SINETRND", "SINE PLUS TREND, 48-MONTH CYCLE", 1, (1, 1, 1, 1), 1970, st)
             + block("UKDRIVER", "UK DRIVERS KILLED OR SERIOUSLY INJURED, 2X12 AVERAGE", 1, (0, 1, 0, 3), 1970,
                     np.r_[dd_sa[6:], dd_sa[:0]][: 12 * 13])
             + block("UKGAS", "UK GAS CONSUMPTION, 2X4 AVERAGE", 2, (0, 1, 0, 2), 1961, uk_sa)
             + block("UKGASCYC", "UK GAS, CYCLE OF THE SEASONALLY ADJUSTED LOGS", 2, (1, 1, 1, 1), 1963, cyc))
    with open(examples, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".", sys.argv[2] if len(sys.argv) > 2 else None)
