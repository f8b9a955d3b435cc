#!/usr/bin/env python3
# Times GOLVA per filtering METHOD over real monthly and quarterly series,
# run by hand after `make`:
#   python3 bench/golva_methods.py [golva executable] [repetitions]
# The series are those of bench/data/SERIES (thirteen series of R's
# datasets, 72 to 468 observations), each given a GOLVA block:
#   METHOD 1  Butterworth sine filter, order 2, cut-off 0.1 pi
#   METHOD 2  Butterworth tangent filter, order 4, cut-off 0.1 pi, with the
#             airline model (TH -0.4, BTH -0.6) of the series' period
#   METHOD 3  Butterworth sine filter, order 2, lambda 1600 (Kalman smoother)
#   METHOD 4  the same by penalised least squares (series up to 300 values)
# A second set holds series of 240 monthly observations (NOTTEM, and the
# first 240 values of CO2). Each set is repeated so that one run treats
# several hundred series (ITER=3); the time is that of the whole run (input,
# design, filtering, listing and data files) divided by the number of series.
import os, subprocess, sys, tempfile, time

here = os.path.dirname(os.path.abspath(__file__))
exe = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'build', 'release', 'golva'))
reps = int(sys.argv[2]) if len(sys.argv) > 2 else 40


def read_series(path):
    """(title, n, year, period, mq, values) of each series of a ZEVRO input file."""
    lines = open(path).read().split('\n')
    out, i = [], 0
    while i < len(lines) and lines[i].strip():
        title = lines[i]
        n, year, period = (int(v) for v in lines[i + 1].split()[:3])
        values, j = [], i + 2
        while len(values) < n:
            values += lines[j].split()
            j += 1
        mq = 12 if 'MQ=12' in lines[j].replace(' ', '') else 4
        out.append((title, n, year, period, mq, values[:n]))
        i = j + 1
    return out


BLOCKS = {
    1: 'FILTER=1, DI=2, XC=0.1',
    2: 'FILTER=2, DI=4, XC=0.1, METHOD=2, D=1, BD=1, Q=1, BQ=1, TH=-0.4, BTH=-0.6, MQ={mq}',
    3: 'FILTER=1, DI=2, LAMBDA=1600',
    4: 'FILTER=1, DI=2, LAMBDA=1600',
}


def golva_input(series, method):
    text = []
    for title, n, year, period, mq, values in series:
        text.append(title)
        text.append('%d %d %d 1' % (n, year, period))
        for k in range(0, n, 8):
            text.append(' '.join(values[k:k + 8]))
        keys = BLOCKS[method].format(mq=mq)
        text.append(' $INPUT ITER=3, METHOD=%d, LAM=1, MFREC=%d, GRAPH=0, %s $' % (method, mq, keys))
    return '\n'.join(text) + '\n'


def run(series, method):
    with tempfile.TemporaryDirectory() as d:
        for f in ('OUTPUT', 'GNUPLOT', 'gnuplot', 'matlab'):
            os.mkdir(os.path.join(d, f))
        with open(os.path.join(d, 'SERIE'), 'w') as f:
            f.write(golva_input(series * reps, method))
        start = time.perf_counter()
        subprocess.run([exe], cwd=d, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=True)
        elapsed = time.perf_counter() - start
        done = len(open(os.path.join(d, 'SERIE.YOX')).read().split('\n')) - 1
    return elapsed, len(series) * reps, done


all_series = read_series(os.path.join(here, 'data', 'SERIES'))
by_name = {s[0].split()[0]: s for s in all_series}
nottem, co2 = by_name['NOTTEM'], by_name['CO2']
long240 = [nottem, (co2[0], 240, co2[2], co2[3], co2[4], co2[5][:240])]
sets = [('mixed (72-468 obs.)', all_series), ('monthly, 240 obs.', long240)]

print('GOLVA %s, %d repetitions' % (exe, reps))
for method in (1, 2, 3, 4):
    for name, series in sets:
        elapsed, n, done = run(series, method)
        print('METHOD %d  %-20s %5d series (%4d filtered) %7.3f s  %7.3f ms per series'
              % (method, name, n, done, elapsed, 1000 * elapsed / n))
