#!/usr/bin/python3
"""A large batch through ZEVRO's automatic procedure and then NERFA.

Run by hand after `make` (release build):
    /usr/bin/python3 bench/nerfa_batch.py [-n N] [-j J] [--seed S] [--noise F] [--build DIR] [--keep]

Builds N series (default 10,000) from the real series of bench/data/SERIES and
of the example sets in examples/: series k is a copy of source k mod (number
of sources), each value multiplied by 1 + F e with e standard normal (F 0.02
by default) drawn with the seed S + k, under a title whose first 8 characters
("B" and the number k in 7 digits) name its listings. The N series are dealt
out in turn to J processes (default 3); each process works in a fresh folder
on one input file that holds its share (ITER=3, each series with its own
INPUT block asking for the automatic procedure, RSA=4 and NPRED=12): ZEVRO,
then NERFA on the NERFA.ITR that ZEVRO wrote.

Prints: series in, series that ZEVRO handed over, NERFA listings out, series
decomposed, series given up (console lines " ... - SERIES GIVEN UP : title"
and other console messages that name a series) with their reasons and
counts, series missing (handed over but neither decomposed nor given up: the
run stopped early), the exit statuses of every process, listings holding NaN
or Infinity, consoles with a report of the sanitizers or of the index checks
(with --build build/test), wall time, series per second, the peak resident
memory of each program (the largest of its processes, measured on the
program's own process) and each program's CPU time per series over the first
and over the last thousand series of its input file (the mean of the
processes). Exit status 1 when a series is missing, a run did
not end with "PROCESSING COMPLETED", a report was found or an exit status was
not 0.
"""
import argparse
import collections
import concurrent.futures
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
FOLDERS = ["OUTPUT", "GRAPH/SERIES", "GRAPH/FORECAST", "GRAPH/ACF", "GRAPH/REGOUTSE", "GRAPH/SPECTRA",
           "GRAPH/FILTERS"]
# ZEVRO input files among the example sets (their first series each; the
# REG blocks that follow some of them are not taken over).
EXAMPLES = ["SERIE", "SINGLE", "CHAIN", "EFFECTS_LOGS", "EFFECTS_LEVELS", "NERFA_APPROXIMATION", "NERFA_RSA"]
GIVEN_UP = re.compile(r"^\s*(.*?) - SERIES GIVEN UP : (.*?)\s*$")
FOR_SERIES = re.compile(r"^\s*FOR THE SERIES : (.*?)\s*$")
BAD_NUMBER = re.compile(r"NaN|Infinity")
SANITIZER = re.compile(r"runtime error|AddressSanitizer|LeakSanitizer|fixed array")


def read_sources(path, whole_file):
    """(title, start year, start period, MQ, values) of the series of a ZEVRO input file."""
    lines = open(path).read().splitlines()
    out, i = [], 0
    while i + 1 < len(lines):
        if not lines[i].strip():
            i += 1
            continue
        title, head = lines[i], lines[i + 1].split()
        try:
            n, year, period = int(head[0]), int(head[1]), int(head[2])
        except (ValueError, IndexError):
            break
        vals, i = [], i + 2
        while len(vals) < n and i < len(lines):
            vals += [float(x) for x in lines[i].split()]
            i += 1
        block = lines[i] if i < len(lines) else ""
        i += 1
        m = re.search(r"MQ\s*=\s*(\d+)", block, re.IGNORECASE)
        mq = int(m.group(1)) if m else (4 if "QUARTERLY" in title.upper() else 12)
        out.append((title.strip(), year, period, mq, vals[:n]))
        if not whole_file:
            break
    return out


def sources():
    src = read_sources(os.path.join(HERE, "data", "SERIES"), True)
    for name in EXAMPLES:
        src += read_sources(os.path.join(ROOT, "examples", name), False)
    # The same values once only.
    seen, out = set(), []
    for s in src:
        key = (s[3], tuple(s[4]))
        if key not in seen:
            seen.add(key)
            out.append(s)
    return out


def series_record(k, src, seed, noise, first):
    title, year, period, mq, vals = src
    rnd = random.Random(seed + k)
    noisy = [v * (1.0 + noise * rnd.gauss(0.0, 1.0)) for v in vals]
    name = "B%07d" % k
    head = "%s %s" % (name, title)
    body = "".join(" %12.4f%s" % (v, "\n" if j % 6 == 5 else "") for j, v in enumerate(noisy))
    if not body.endswith("\n"):
        body += "\n"
    block = " $INPUT %sRSA=4, MQ=%d, NPRED=12 $\n" % ("ITER=3, " if first else "", mq)
    return name, "%s\n %4d %4d %2d\n%s%s" % (head[:72], len(noisy), year, period, body, block)


# The console line that each program writes as it starts a series: ZEVRO
# the series' title, NERFA "ITERATION : k".
SERIES_MARK = {"zevro": re.compile(rb"^\s*B\d{7}\b"), "nerfa": re.compile(rb"^\s*ITERATION\s*:")}
TICK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    """User plus system CPU time of process pid so far (0.0 once it is gone)."""
    try:
        with open("/proc/%d/stat" % pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / TICK
    except (OSError, IndexError, ValueError):
        return 0.0


def run_measured(cmd, cwd, log, prog):
    """Runs cmd in cwd, its console into the file log, and measures the program itself.

    The program runs under /usr/bin/time, whose %M is the peak resident memory
    of the program's own process (the rusage of a process that Python forks
    would also count the memory of the forked interpreter, about 10 MB, before
    it became the program). Each console line that starts a series (see
    SERIES_MARK) takes the program's CPU time from /proc, so that the cost of
    any run of series can be told from the marks.

    Returns a dict: status, peak_kb, cpu (total CPU seconds), wall (seconds),
    marks (CPU seconds at each series start) and wall_marks.
    """
    fd, memfile = tempfile.mkstemp(prefix="peak_", suffix=".txt")
    os.close(fd)
    mark = SERIES_MARK[prog]
    t0 = time.time()
    proc = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", memfile] + cmd, cwd=cwd,
                            stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    child = None
    marks, wall_marks = [], []
    with open(log, "wb") as out:
        for line in proc.stdout:
            out.write(line)
            if mark.match(line):
                if child is None:
                    try:
                        with open("/proc/%d/task/%d/children" % (proc.pid, proc.pid)) as f:
                            child = int(f.read().split()[0])
                    except (OSError, IndexError, ValueError):
                        child = None
                marks.append(cpu_seconds(child) if child else 0.0)
                wall_marks.append(time.time() - t0)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.time() - t0
    proc.returncode = os.waitstatus_to_exitcode(status)
    proc.stdout.close()
    text = open(memfile).read().split()
    os.unlink(memfile)
    # /usr/bin/time ends with the program's status and writes a line before
    # %M for a status other than 0 ("Command terminated by signal 11").
    peak = int(text[-1]) if text and text[-1].isdigit() else 0
    status = proc.returncode
    if "signal" in text and text[text.index("signal") + 1].isdigit():
        status = -int(text[text.index("signal") + 1])
    return {"status": status, "peak_kb": peak, "cpu": usage.ru_utime + usage.ru_stime, "wall": wall,
            "marks": marks, "wall_marks": wall_marks}


def thousand_costs(r, size=1000):
    """CPU milliseconds per series of the first and of the last `size` series of a run
    (all of them when fewer): from the mark of the first to that of series size+1, and
    from the mark of series n-size+1 to the end of the run."""
    marks, n = r["marks"], len(r["marks"])
    if n == 0:
        return 0.0, 0.0
    k = min(size, n)
    first_end = marks[k] if n > k else r["cpu"]
    first = (first_end - marks[0]) / k * 1000.0
    last = (r["cpu"] - marks[n - k]) / k * 1000.0
    return first, last


def write_batch(folder, ks, src, seed, noise):
    """A working folder with the output folders and SERIE of the series ks, in that order."""
    for f in FOLDERS:
        os.makedirs(os.path.join(folder, f))
    with open(os.path.join(folder, "SERIE"), "w") as f:
        for i, k in enumerate(ks):
            f.write(series_record(k, src[k % len(src)], seed, noise, i == 0)[1])


def chain(folder, build):
    """ZEVRO then NERFA in folder: {program: measures}."""
    out = {"zevro": run_measured([os.path.join(build, "zevro")], folder, os.path.join(folder, "zevro.console"),
                                 "zevro")}
    if os.path.exists(os.path.join(folder, "NERFA.ITR")):
        out["nerfa"] = run_measured([os.path.join(build, "nerfa"), "-i", "NERFA.ITR"], folder,
                                    os.path.join(folder, "nerfa.console"), "nerfa")
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("-n", type=int, default=10000, help="number of series (10000)")
    ap.add_argument("-j", type=int, default=3, help="number of processes (3)")
    ap.add_argument("--seed", type=int, default=1, help="seed of series 0 (1)")
    ap.add_argument("--noise", type=float, default=0.02, help="standard deviation of the noise factor (0.02)")
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"), help="folder of the programs")
    ap.add_argument("--keep", action="store_true", help="keep the working folders")
    a = ap.parse_args()
    a.build = os.path.abspath(a.build)
    zevro, nerfa = os.path.join(a.build, "zevro"), os.path.join(a.build, "nerfa")
    for exe in (zevro, nerfa):
        if not os.access(exe, os.X_OK):
            sys.exit("no executable %s: run `make` first" % exe)

    src = sources()
    work = tempfile.mkdtemp(prefix="nerfa_batch_")
    shares = [[] for _ in range(a.j)]
    for k in range(a.n):
        shares[k % a.j].append(k)
    folders = []
    for p, ks in enumerate(shares):
        folder = os.path.join(work, "p%02d" % p)
        write_batch(folder, ks, src, a.seed, a.noise)
        folders.append(folder)

    t0 = time.time()
    statuses = collections.Counter()
    peak = {"zevro": 0, "nerfa": 0}
    costs = {"zevro": [], "nerfa": []}

    with concurrent.futures.ThreadPoolExecutor(max_workers=a.j) as pool:
        for done in pool.map(lambda folder: chain(folder, a.build), [f for f, ks in zip(folders, shares) if ks]):
            for prog, r in done.items():
                statuses["%s %d" % (prog, r["status"])] += 1
                peak[prog] = max(peak[prog], r["peak_kb"])
                costs[prog].append(thousand_costs(r))
    wall = time.time() - t0

    handed, listings, decomposed, missing, nan_listings, unended, reports = 0, 0, 0, [], [], [], []
    reasons = collections.Counter()
    examples = {}
    for folder in folders:
        itr = os.path.join(folder, "NERFA.ITR")
        names = []
        if os.path.exists(itr):
            lines = open(itr).read().splitlines()
            names = [l[:8].strip() for i, l in enumerate(lines)
                     if re.match(r"^B\d{7}", l) and i + 1 < len(lines)]
        handed += len(names)
        console = open(os.path.join(folder, "nerfa.console")).read().splitlines() \
            if os.path.exists(os.path.join(folder, "nerfa.console")) else []
        if names and (not console or console[-1].strip() != "PROCESSING COMPLETED"):
            unended.append(folder)
        for prog in ("zevro", "nerfa"):
            path = os.path.join(folder, prog + ".console")
            if os.path.exists(path) and SANITIZER.search(open(path, errors="replace").read()):
                reports.append(path)
        given = {}
        for i, line in enumerate(console):
            m = GIVEN_UP.match(line)
            if m:
                given[m.group(2)[:8]] = m.group(1)
                continue
            m = FOR_SERIES.match(line)
            if m:
                what = next((console[j].strip() for j in range(i - 1, -1, -1) if console[j].strip()), "?")
                given[m.group(1)[:8]] = what
        out_files = {f[:-4].upper(): f for f in os.listdir(os.path.join(folder, "OUTPUT"))
                     if f.upper().endswith(".NRF") and f.upper() != "TABLE.NRF"}
        listings += len(out_files)
        for name in names:
            if name in given:
                reasons[given[name]] += 1
                examples.setdefault(given[name], name)
            elif name.upper() in out_files:
                decomposed += 1
            else:
                missing.append(name)
        for f in out_files.values():
            text = open(os.path.join(folder, "OUTPUT", f), errors="replace").read()
            if BAD_NUMBER.search(text):
                nan_listings.append(f)

    given_up = sum(reasons.values())
    print("series in:                 %d (%d sources, noise %.3f, seeds %d..%d)"
          % (a.n, len(src), a.noise, a.seed, a.seed + a.n - 1))
    print("handed over by ZEVRO:      %d" % handed)
    print("NERFA listings out:        %d" % listings)
    print("series decomposed:         %d" % decomposed)
    print("series given up:           %d" % given_up)
    for why, n in reasons.most_common():
        print("    %6d  %s (e.g. %s)" % (n, why, examples[why]))
    print("series missing:            %d%s" % (len(missing), (" (e.g. %s)" % ", ".join(missing[:5])) if missing else ""))
    print("runs not ended normally:   %d" % len(unended))
    print("exit statuses:             %s" % ", ".join("%s: %d" % kv for kv in sorted(statuses.items())))
    print("sanitizer or index reports: %d%s" % (len(reports), (" (%s)" % ", ".join(reports)) if reports else ""))
    print("listings with NaN or Infinity: %d%s" % (len(nan_listings),
                                                   (" (e.g. %s)" % ", ".join(nan_listings[:5])) if nan_listings else ""))
    print("processes:                 %d" % a.j)
    print("wall time:                 %.1f s" % wall)
    print("series per second:         %.1f" % (a.n / wall if wall > 0 else 0.0))
    print("peak memory of one run:    ZEVRO %.1f MB, NERFA %.1f MB (each program's own process)"
          % (peak["zevro"] / 1024.0, peak["nerfa"] / 1024.0))
    for prog in ("zevro", "nerfa"):
        if costs[prog]:
            first = sum(c[0] for c in costs[prog]) / len(costs[prog])
            last = sum(c[1] for c in costs[prog]) / len(costs[prog])
            print("CPU per series, %s:     first thousand of a file %.2f ms, last thousand %.2f ms (%.2f times;"
                  " mean of the processes)" % (prog.upper(), first, last, last / first if first > 0 else 0.0))
    if a.keep:
        print("working folders kept in", work)
    else:
        shutil.rmtree(work)
    bad = missing or unended or reports or any(not k.endswith(" 0") for k in statuses)
    sys.exit(1 if bad else 0)


if __name__ == "__main__":
    main()
