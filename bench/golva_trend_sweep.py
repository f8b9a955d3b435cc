#!/usr/bin/python3
# The accuracy of GOLVA's trend methods 1, 3 and 4 over their key range,
# run by hand after `make`:
#   /usr/bin/python3 bench/golva_trend_sweep.py [golva executable] [max order]
# For both Butterworth designs (FILTER 1 sine, FILTER 2 tangent), XC 0.02,
# 0.05, 0.1 and 0.3, DI 1 to 12 (or the given maximum) and the first 60, 108
# and 144 values of R's AirPassengers in levels, each method filters the
# series (GRAPH=1: the plot-data file holds the filtered series to 17
# digits) and the result is compared with the 80-digit solution of
# tests/data/golva/trend_reference.py. Printed: the largest error over the
# largest value of each case, or the reason the program gave for refusing
# it, and a summary per method (worst error of the cases filtered, the
# number off by more than 1e-6, the number refused).
import os, subprocess, sys, tempfile, time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', 'tests', 'data', 'golva'))
import trend_reference as tr  # noqa: E402

exe = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'build', 'release', 'golva'))
max_di = int(sys.argv[2]) if len(sys.argv) > 2 else 12

DESIGNS = {1: 'sine', 2: 'tangent'}
XCS = (0.02, 0.05, 0.1, 0.3)
LENGTHS = (60, 108, 144)


def block(name, n, keys):
    values = '\n'.join(' '.join(str(v) for v in tr.AIR[k:min(k + 12, n)]) for k in range(0, n, 12))
    return '%s\n%d 1949 1 1\n%s\n $INPUT ITER=3, LAM=1, MFREC=12, GRAPH=1, %s $\n' % (name, n, values, keys)


def run(cases):
    """{name: filtered values or the refusal text} for (name, n, keys) cases in one run."""
    with tempfile.TemporaryDirectory() as d:
        for f in ('OUTPUT', 'GNUPLOT', 'gnuplot', 'matlab'):
            os.mkdir(os.path.join(d, f))
        with open(os.path.join(d, 'SERIE'), 'w') as f:
            f.write(''.join(block(*c) for c in cases))
        out = subprocess.run([exe], cwd=d, capture_output=True, text=True).stdout.split('\n')
        got = {}
        for name, n, keys in cases:
            path = os.path.join(d, 'GNUPLOT', name + '.DAT')
            values = [float(l.split()[1]) for l in open(path) if l.strip()] if os.path.exists(path) else []
            if values:
                got[name] = values
            else:
                i = next((k for k, l in enumerate(out) if l.strip() == name), None)
                got[name] = out[i + 1].strip() if i is not None and i + 1 < len(out) else 'NO OUTPUT'
        return got


start = time.perf_counter()
summary = {m: [0.0, 0, 0, 0] for m in (1, 3, 4)}  # worst, off by > 1e-6, refused, cases
for filt, design in DESIGNS.items():
    for xc in XCS:
        for di in range(1, max_di + 1):
            for n in LENGTHS:
                ref = tr.trend(tr.AIR[:n], design, xc, di)
                top = max(abs(v) for v in ref)
                cases = [('M%d' % m, n, 'METHOD=%d, FILTER=%d, XC=%g, DI=%d' % (m, filt, xc, di)) for m in (1, 3, 4)]
                got = run(cases)
                line = []
                for m in (1, 3, 4):
                    g = got['M%d' % m]
                    summary[m][3] += 1
                    if isinstance(g, str):
                        summary[m][2] += 1
                        line.append('M%d refused (%s)' % (m, g[:60]))
                        continue
                    err = float(max(abs(a - b) for a, b in zip(g, ref)) / top)
                    summary[m][0] = max(summary[m][0], err)
                    summary[m][1] += err > 1e-6
                    line.append('M%d %.1e' % (m, err))
                print('%-7s XC %-4g DI %2d n %3d  %s' % (design, xc, di, n, '  '.join(line)), flush=True)
print()
for m, (worst, off, refused, cases) in summary.items():
    print('METHOD %d: %d cases, worst error of those filtered %.1e, %d off by more than 1e-6, %d refused'
          % (m, cases, worst, off, refused))
print('%.0f s' % (time.perf_counter() - start))
