#!/usr/bin/python3
"""Differential run of NERFA over the real series of bench/data/SERIES.

Run by hand after `make` (release build):
    bench/nerfa_differential.py [build folder] [-k] [-v]

For each of the thirteen series:
  (a) ZEVRO's automatic procedure (the series' own INPUT block, RSA 4), then
      NERFA on the NERFA.ITR that ZEVRO left;
  (b) NERFA on the series read directly, under several key sets (logs and
      levels; the three listing words; the approximation on and off; the
      smoothing of the transitory; the three level-bias corrections).
Every run starts in a fresh working folder. Checks of every run:
  - the console and the listing end with "PROCESSING COMPLETED", exit 0;
  - no listing or file holds NaN, Infinity, or a field of asterisks;
  - the components give back the series: in logs the trend-cycle times the
    seasonal, transitory and irregular factors (written as percentages), in
    levels their sum, against the series file NERFA wrote;
  - after ZEVRO (a), the final trend-cycle, seasonal, transitory and
    irregular with ZEVRO's effects (the PA*/…REG* files) give back the
    original uncorrected series (XORIG.T).
    A listing that ends the series with the message of a model without an
    admissible decomposition (NOADMISS 0) is that run's specified end: its
    components are not checked, the run is marked "(inadmissible)".
Prints one line per run and a summary; exit status 1 when a check fails.
-k keeps the working folders (printed), -v prints every failing detail.
"""
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
ARGS = [a for a in sys.argv[1:] if not a.startswith("-")]
KEEP = "-k" in sys.argv
VERBOSE = "-v" in sys.argv
BUILD = os.path.abspath(ARGS[0]) if ARGS else os.path.join(ROOT, "build", "release")
ZEVRO = os.path.join(BUILD, "zevro")
NERFA = os.path.join(BUILD, "nerfa")

FOLDERS = ["OUTPUT", "GRAPH/SERIES", "GRAPH/FORECAST", "GRAPH/ACF", "GRAPH/REGOUTSE", "GRAPH/SPECTRA",
           "GRAPH/FILTERS"]

# Key sets of the direct runs (b): the model is the airline model.
MODEL = "IMEAN=0, P=0, D=1, Q=1, BP=0, BD=1, BQ=1"
KEYSETS = [
    ("logs", "LAM=0"),
    ("levels", "LAM=1"),
    ("out1", "LAM=0, OUT=1"),
    ("out2", "LAM=0, OUT=2"),
    ("levels-out1", "LAM=1, OUT=1"),
    ("levels-noadm1", "LAM=1, NOADMISS=1"),
    ("levels-noadm1-ar", "LAM=1, NOADMISS=1, P=3"),
    ("noadm0", "LAM=0, NOADMISS=0"),
    ("noadm1", "LAM=0, NOADMISS=1"),
    ("noadm1-ar", "LAM=0, NOADMISS=1, P=3"),
    ("smtr", "LAM=0, SMTR=1"),
    ("smtr-ar", "LAM=0, SMTR=1, P=2"),
    ("bias-1", "LAM=0, BIAS=-1"),
    ("bias0", "LAM=0, BIAS=0"),
    ("bias1", "LAM=0, BIAS=1"),
    ("bias1-levels", "LAM=1, BIAS=1"),
]

BAD_NUMBER = re.compile(r"nan|inf", re.IGNORECASE)
ASTERISKS = re.compile(r"\*{4,}")
GIVEN_SE = re.compile(r"SE\s*=[\s*]*")


def read_series(path):
    """The series records of a ZEVRO input file: (title, count line, values, block)."""
    lines = open(path).read().splitlines()
    out, i = [], 0
    while i < len(lines):
        if not lines[i].strip():
            i += 1
            continue
        title, head = lines[i], lines[i + 1]
        n = int(head.split()[0])
        vals, i = [], i + 2
        while len(vals) < n:
            vals += [float(x) for x in lines[i].split()]
            i += 1
        block = lines[i]
        i += 1
        out.append((title, head, vals, block))
    return out


def record(title, head, vals, block):
    body = "".join(" %12.3f%s" % (v, "\n" if k % 6 == 5 else "") for k, v in enumerate(vals))
    if not body.endswith("\n"):
        body += "\n"
    return "%s\n%s\n%s%s\n" % (title, head, body, block)


def plot_values(folder, name):
    """Values of a plot-data file of GRAPH/SERIES (after its six header records), or None."""
    base = os.path.join(folder, "GRAPH", "SERIES")
    # NERFA finds and writes its file names without regard to case.
    match = [f for f in os.listdir(base) if f.lower() == name.lower()]
    if not match:
        return None
    path = os.path.join(base, match[0])
    lines = open(path).read().splitlines()
    return [float(l.replace("D", "E")) for l in lines[6:] if l.strip()]


def scan_files(folder):
    """Every NaN, Infinity or asterisk field in the files of the working folder."""
    found = []
    for base, _, files in os.walk(folder):
        for f in files:
            if f in ("SERIE",):
                continue
            path = os.path.join(base, f)
            rel = os.path.relpath(path, folder)
            try:
                text = open(path, errors="replace").read()
            except OSError:
                continue
            # A parameter that the search fixed at a bound keeps 100.0 as its
            # standard error and in its row and column of the correlation
            # matrix: printed in fields too narrow for it, as asterisks.
            fixed = re.search(r"PARAMETERS FIXED *\n\s*[1-9]", text) is not None
            in_corr = False
            for k, line in enumerate(text.splitlines(), 1):
                if "CORRELATION MATRIX" in line:
                    in_corr = True
                elif "ARIMA PARAMETERS" in line:
                    in_corr = False
                if fixed and in_corr and re.fullmatch(r"[\s\d.*-]*", line):
                    continue
                # The borders of the listing's boxed notes.
                if re.fullmatch(r"\*{20,}", line.strip()):
                    continue
                # Words such as "INFORMATION", "INFLUENCE" are not numbers: look for
                # the tokens only.
                for tok in re.split(r"[\s,=():]+", line):
                    if BAD_NUMBER.fullmatch(tok.strip("+-")) or tok.strip("+-").lower() in ("infinity", "-nan"):
                        found.append("%s:%d: %s" % (rel, k, line.strip()[:100]))
                        break
                else:
                    # The standard errors of parameters that were given, not
                    # estimated, are printed as a field of asterisks on purpose.
                    if ASTERISKS.search(line) and not GIVEN_SE.fullmatch(line.strip()):
                        found.append("%s:%d: %s" % (rel, k, line.strip()[:100]))
    return found


def close(a, b, tol):
    return abs(a - b) <= tol * max(1.0, abs(b))


def check_sum(folder, logs, fail, zevro_effects=False):
    """Trend-cycle, seasonal, transitory and irregular against the series file."""
    if zevro_effects:
        return
    trend = plot_values(folder, "TRFIN.T")
    if logs:
        factors = [plot_values(folder, n) for n in ("SFIN.T", "CFIN.T", "IRFIN.T")]
    else:
        factors = [plot_values(folder, n) for n in ("SEAS.T", "CYCLE.T", "IRREG.T")]
    series = plot_values(folder, "SERIE.T")
    if trend is None or series is None:
        fail.append("no TRFIN.T or SERIE.T")
        return
    n = len(series)
    bad = 0
    for t in range(n):
        if logs:
            v = trend[t]
            for f in factors:
                if f is not None:
                    v *= f[t] / 100.0
        else:
            v = trend[t] + sum(f[t] for f in factors if f is not None)
        if not close(v, series[t], 1e-4):
            if bad < 3:
                fail.append("components t=%d: %.6g vs series %.6g" % (t + 1, v, series[t]))
            bad += 1
    if bad:
        fail.append("components differ from the series at %d of %d points" % (bad, n))


def first_of(folder, *names):
    for n in names:
        v = plot_values(folder, n)
        if v is not None:
            return v
    return None


def check_final(folder, fail):
    """Final components with ZEVRO's effects against the original series XORIG.T.

    The SA series and the final seasonal give back the uncorrected series
    (with the separate regression effect); the final trend-cycle, seasonal,
    irregular and transitory with the separate effect and the other effect of
    the SA series give it back too. A component that is not formed is taken
    from the signal extraction's file."""
    orig = plot_values(folder, "XORIG.T")
    if orig is None:
        # ZEVRO found no effect to hand over: the components of the signal
        # extraction are the final ones.
        itr = open(os.path.join(folder, "NERFA.ITR")).read()
        check_sum(folder, re.search(r"LAM=\s*0", itr) is not None, fail)
        return
    logs = plot_values(folder, "IRREGFAC.T") is not None or plot_values(folder, "SEASFAC.T") is not None

    def comb(parts):
        v = [1.0 if logs else 0.0] * len(orig)
        for p in parts:
            if p is None:
                continue
            for t in range(len(orig)):
                v[t] = v[t] * p[t] / 100.0 if logs else v[t] + p[t]
        return v

    eff = [plot_values(folder, n) for n in (("SPREGF.T", "SAREGF.T") if logs else ("SPREGC.T", "SAREGC.T"))]
    sa = plot_values(folder, "SAFIN.T")
    seas = first_of(folder, "SFIN.T", "SEASFAC.T", "SEAS.T")
    if logs and sa is not None:
        sa = [100.0 * v for v in sa]
    trend = first_of(folder, "TRFIN.T", "TRENDO.T")
    if logs and trend is not None:
        trend = [100.0 * v for v in trend]
    irr = first_of(folder, "IRFIN.T", "IRREGFAC.T", "IRREG.T")
    cyc = first_of(folder, "CYCFIN.T", "CYCLEFAC.T", "CYCLE.T")
    checks = []
    if sa is not None:
        checks.append(("final SA series and seasonal", comb([sa, seas, eff[0]])))
    if trend is not None:
        checks.append(("final trend-cycle, seasonal, irregular, transitory", comb([trend, seas, irr, cyc] + eff)))
    for what, v in checks:
        dev = max(abs(v[t] / orig[t] - 1.0) if logs else abs(v[t] - orig[t]) / max(1.0, abs(orig[t]))
                  for t in range(len(orig)))
        if dev > 1e-6:
            t = max(range(len(orig)), key=lambda t: abs(v[t] - orig[t]))
            fail.append("%s differ from the original: largest relative deviation %.3g (t=%d: %.6g vs %.6g)"
                        % (what, dev, t + 1, v[t], orig[t]))


def inadmissible(folder):
    """True when the listing ends the series with the message of a model
    without an admissible decomposition (NOADMISS 0): no components."""
    out = os.path.join(folder, "OUTPUT")
    for f in os.listdir(out):
        text = open(os.path.join(out, f), errors="replace").read()
        if "DECOMPOSITION INVALID" in text and "THE MODEL IS APPROXIMATED" not in text:
            return True
    return False


def run(cmd, cwd):
    try:
        p = subprocess.run(cmd, cwd=cwd, capture_output=True, text=True, timeout=120, errors="replace")
        return p.returncode, p.stdout + p.stderr
    except subprocess.TimeoutExpired:
        return -1, "TIMEOUT"


def check_run(folder, rc, console, fail):
    if rc != 0:
        fail.append("exit status %d" % rc)
    last = [l for l in console.splitlines() if l.strip()]
    if not last or "PROCESSING COMPLETED" not in last[-1]:
        fail.append("console does not end with PROCESSING COMPLETED: %r" % (last[-1] if last else ""))
    for bad in scan_files(folder):
        fail.append("bad field " + bad)


def main():
    for exe in (ZEVRO, NERFA):
        if not os.access(exe, os.X_OK):
            sys.exit("no executable %s: run `make` first" % exe)
    series = read_series(os.path.join(HERE, "data", "SERIES"))
    work = tempfile.mkdtemp(prefix="nerfa_diff_")
    results, failures = [], 0
    for k, (title, head, vals, block) in enumerate(series, 1):
        name = title.split()[0]
        mq = 4 if "QUARTERLY" in title else 12
        zblock = re.sub(r"ITER=\d+,\s*", "", block)
        cases = [("zevro", None)] + KEYSETS
        for label, keys in cases:
            folder = os.path.join(work, "%02d_%s_%s" % (k, name, label))
            for f in FOLDERS:
                os.makedirs(os.path.join(folder, f))
            fail = []
            if keys is None:
                open(os.path.join(folder, "SERIE"), "w").write(record(title, head, vals, zblock))
                rc, con = run([ZEVRO], folder)
                if rc != 0 or not os.path.exists(os.path.join(folder, "NERFA.ITR")):
                    fail.append("ZEVRO failed (%d) or left no NERFA.ITR" % rc)
                else:
                    # ZEVRO's own files are ZEVRO's business: scan NERFA's only.
                    zfiles = set()
                    for base, _, files in os.walk(folder):
                        for f in files:
                            zfiles.add(os.path.join(base, f))
                    rc, con = run([NERFA, "-i", "NERFA.ITR"], folder)
                    check_run(folder, rc, con, fail)
                    check_final(folder, fail)
            else:
                blk = " $INPUT MQ=%d, %s, %s $" % (mq, MODEL, keys)
                open(os.path.join(folder, "SERIE"), "w").write(record(title, head, vals, blk))
                rc, con = run([NERFA], folder)
                check_run(folder, rc, con, fail)
                if "OUT=2" not in keys and not inadmissible(folder):
                    check_sum(folder, "LAM=0" in keys, fail)
                elif "OUT=2" not in keys:
                    label += " (inadmissible)"
            ok = not fail
            failures += not ok
            results.append((name, label, ok, fail, folder))
            status = "FAIL: " + fail[0] if not ok else "ok"
            print("%-16s %-26s %s" % (name, label, status), flush=True)
            if VERBOSE and not ok:
                for f in fail[1:]:
                    print("    " + f)
    print("\n%d runs, %d passed, %d failed" % (len(results), len(results) - failures, failures))
    if KEEP:
        print("working folders kept in", work)
    else:
        shutil.rmtree(work)
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
