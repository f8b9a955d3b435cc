#!/usr/bin/env python3
# Draws GOLVA's gnuplot command files with this platform's gnuplot, run by
# hand after `make`:
#   python3 bench/golva_gnuplot.py [golva executable] [gnuplot]
# One GOLVA run with GRAPH=1 (six blocks of one series, FILTER 5, 6, 7, 9,
# 10 and 11 with METHOD 2) writes the eleven command files and their data
# files into gnuplot/. Each command file is then
#   1. drawn into a PNG file (terminal png, run in the folder gnuplot, as
#      the command files expect): gnuplot must end with status 0 and write
#      nothing (no warning, no error) and the PNG must exist;
#   2. run again with its plots sent to `set table` in 17 digits: every
#      curve must hold the 120 points of the column pair that its plot line
#      names, equal to the data file's values (D exponents read as such).
# The PNG files stay in the folder printed at the end.
import os, re, subprocess, sys, tempfile

here = os.path.dirname(os.path.abspath(__file__))
exe = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, '..', 'build', 'release', 'golva'))
gnuplot = sys.argv[2] if len(sys.argv) > 2 else '/usr/bin/gnuplot'

WRITERS = ['gbfsind', 'gbftand', 'gbftbpd', 'galfd', 'gnotchfd', 'gpalsind', 'gpaltand', 'gpaltbpd',
           'gpntsind', 'gpnttand', 'gpnttbpd']

AIR = [112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118, 115, 126, 141, 135, 125, 149, 170, 170, 158,
       133, 114, 140, 145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166, 171, 180, 193, 181, 183, 218,
       230, 242, 209, 191, 172, 194]
MODEL = 'METHOD=2, MQ=12, D=1, BD=1, Q=1, BQ=1, TH=-0.4, BTH=-0.6'
BLOCKS = [
    'ITER=1, FILTER=5, DD=0.1,0.05, XP=0.1, XS=0.3, MS=12, T1=-0.4, TS=-0.6',
    'FILTER=6, XC=0.1, DI=4, MS=12, T1=-0.4, TS=-0.6',
    'FILTER=7, DD=0.1,0.1, XP=0.1, XP2=0.3, XS=0.45, MS=12, T1=-0.4, TS=-0.6',
    'FILTER=9, XC=0.1, DI=2, CNOT=0.9',
    'FILTER=10, LAMBDA=1600, DI=2, CNOT=0.8',
    'FILTER=11, XC=0.2, DI=2, XP=0.02, XP2=0.1, CNOT=0.9',
]


def golva_run(work):
    for d in ('OUTPUT', 'GNUPLOT', 'gnuplot', 'matlab'):
        os.makedirs(os.path.join(work, d), exist_ok=True)
    text = 'AIRLINE PASSENGERS\n48 1949 1 1\n' + ' '.join(map(str, AIR)) + '\n'
    text += ''.join(' $INPUT LAM=0, GRAPH=1, %s, %s $\n' % (b, MODEL) for b in BLOCKS)
    open(os.path.join(work, 'SERIE'), 'w').write(text)
    r = subprocess.run([exe], cwd=work, capture_output=True, text=True)
    if r.returncode != 0:
        sys.exit('golva failed:\n' + r.stdout + r.stderr)


def plot_pairs(gnp):
    """The data file and the column pair of every curve, in plot order."""
    text = open(gnp).read().replace('\\\n', '')  # gnuplot's continuation lines
    plot = next(l for l in text.split('\n') if l.startswith('plot '))
    files = re.findall(r"'([^']+\.dat)'\s*using\s*(\d+):(\d+)", plot)
    return [(f, int(a), int(b)) for f, a, b in files]


def data_columns(path):
    rows = []
    for line in open(path):
        rows.append([float(line[i:i + 18].replace('D', 'E')) for i in range(0, len(line.rstrip('\n')), 18)])
    return rows


def table_curves(path):
    curves, cur = [], None
    for line in open(path):
        if re.match(r'# Curve \d+ of \d+', line):
            cur = []
            curves.append(cur)
        elif line.strip() and not line.startswith('#'):
            x, y = line.split()[:2]
            cur.append((float(x), float(y)))
    return curves


def main():
    work = tempfile.mkdtemp(prefix='golva_gnuplot_')
    golva_run(work)
    folder = os.path.join(work, 'gnuplot')
    faults = 0
    for w in WRITERS:
        gnp = w + '.gnp'
        if not os.path.exists(os.path.join(folder, gnp)):
            print(w, 'FAULT: no command file')
            faults += 1
            continue
        r = subprocess.run([gnuplot, '-e', "set terminal png; set output '%s.png'" % w, gnp], cwd=folder,
                           capture_output=True, text=True)
        png = os.path.join(folder, w + '.png')
        drawn = r.returncode == 0 and not r.stdout and not r.stderr and os.path.getsize(png) > 0
        r2 = subprocess.run([gnuplot, '-e', "set table '%s.tab'; set format x '%%.17g'; set format y '%%.17g'" % w,
                             gnp], cwd=folder, capture_output=True, text=True)
        pairs = plot_pairs(os.path.join(folder, gnp))
        curves = table_curves(os.path.join(folder, w + '.tab'))
        exact = r2.returncode == 0 and not r2.stderr and len(curves) == len(pairs) and len(pairs) > 0
        worst = 0.0
        for (f, a, b), c in zip(pairs, curves):
            rows = data_columns(os.path.join(folder, f))
            want = [(row[a - 1], row[b - 1]) for row in rows]
            exact = exact and len(c) == len(want) == 120
            for (x, y), (wx, wy) in zip(c, want):
                worst = max(worst, abs(x - wx), abs(y - wy))
        exact = exact and worst == 0.0
        ok = drawn and exact
        faults += not ok
        print('%-9s %s  png %s, %d curves of 120 points, largest difference %g%s' %
              (w, 'ok   ' if ok else 'FAULT', 'drawn' if drawn else 'NOT DRAWN', len(curves), worst,
               '' if drawn else ': ' + (r.stdout + r.stderr).strip()))
    print('PNG files in', folder)
    print('%d of %d command files drawn exactly' % (len(WRITERS) - faults, len(WRITERS)))
    sys.exit(1 if faults else 0)


main()
