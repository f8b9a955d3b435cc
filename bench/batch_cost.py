#!/usr/bin/python3
"""The cost of a series as a batch grows, and of a full output folder.

Run by hand after `cmake --build build/release -j4` (release build):
    /usr/bin/python3 bench/batch_cost.py [--sizes 1000,10000] [--large] [--files 100000]
                                         [--rounds 3] [--instructions N] [--cpu K] [--in-order]
                                         [--build DIR] [--keep]

1. For each N of --sizes (1,000 and 10,000 by default; --large adds 100,000):
   N series in one input file (built as bench/nerfa_batch.py builds them: the
   real series of bench/data/SERIES and examples/, each value multiplied by
   1 + 0.02 e with its own seed; in an order drawn with the seed, so that
   the names of the files do not simply grow through the run, unless
   --in-order) through ZEVRO's automatic procedure, then
   NERFA on the NERFA.ITR that ZEVRO wrote, one program after the other in
   one working folder. For each program: its CPU time per series over the
   first and over the last thousand series of the file (from the program's
   CPU time at the console line that starts each series), their ratio, the
   whole run's CPU and wall time and the program's own peak resident memory
   (/usr/bin/time %M of its process). Between two sizes, the growth of the
   peak per series added.
2. A run of 1,000 series in a fresh folder and in one whose OUTPUT already
   holds --files unrelated files (100,000 by default; 0 skips this part),
   --rounds times each (3 by default), the two taking turns; the least CPU
   time of each program in each case and the difference.
3. With --instructions N (N >= 2,000): N series in one file, each program
   under valgrind's callgrind (ZEVRO and NERFA at the same time, NERFA on a
   NERFA.ITR that a plain ZEVRO run wrote first), counting the instructions
   per series of the first and of the last thousand series of the file:
   repeatable on a loaded machine, where CPU times vary by some per cent.

--cpu K runs every program on core K alone (the affinity is inherited by
the program); by default the system places them. Exit status 1 when a
program does not end with status 0.
"""
import argparse
import concurrent.futures
import glob
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.dont_write_bytecode = True  # no __pycache__ in bench/
import nerfa_batch  # noqa: E402  (the series generator and the measured run)

ROOT = os.path.dirname(HERE)
PROGRAMS = ("zevro", "nerfa")


def make_folder(path, n, src, seed, noise, unrelated=0, in_order=False):
    """A working folder with the output folders, SERIE of n series and
    `unrelated` empty files in OUTPUT. The series stand in an order drawn
    with the seed (in the order of their names with in_order), so that the
    files they name do not all come after the files already written."""
    order = list(range(n))
    if not in_order:
        random.Random(seed).shuffle(order)
    nerfa_batch.write_batch(path, order, src, seed, noise)
    for i in range(unrelated):
        open(os.path.join(path, "OUTPUT", "P%07d.DAT" % i), "w").close()


def counted_thousands(cmd, cwd, prog, n, outbase):
    """Instructions of the first and of the last thousand series of a run of n series
    (n >= 2,000) under callgrind: the counts are zeroed at the console line that starts
    series 1 and dumped at that of series 1,001, zeroed again at that of series n-999,
    and the last dump is the one at the end of the run. Returns (first, last, status)."""
    mark = nerfa_batch.SERIES_MARK[prog]
    proc = subprocess.Popen(["valgrind", "--tool=callgrind", "--callgrind-out-file=" + outbase] + cmd, cwd=cwd,
                            stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
    control = {0: ["-z"], 1000: ["--dump=first"]}
    control.setdefault(n - 1000, []).append("-z")  # after the dump when n is 2,000
    seen = 0
    with open(os.path.join(cwd, prog + ".console"), "wb") as out:
        for line in proc.stdout:
            out.write(line)
            if mark.match(line):
                for request in control.get(seen, []):
                    subprocess.run(["callgrind_control", request, str(proc.pid)],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                seen += 1
    status = proc.wait()

    def summary(path):
        m = re.search(r"^summary:\s*(\d+)", open(path).read(), re.M)
        return int(m.group(1)) if m else 0

    first = last = 0
    for path in glob.glob(outbase + ".*"):
        if re.search(r"^desc: Trigger: dump first", open(path).read(), re.M):
            first = summary(path)
    if os.path.exists(outbase):
        last = summary(outbase)
    return first, last, status


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--sizes", default="1000,10000", help="numbers of series in one file (1000,10000)")
    ap.add_argument("--large", action="store_true", help="add a file of 100,000 series")
    ap.add_argument("--files", type=int, default=100000, help="unrelated files in OUTPUT for part 2 (100000)")
    ap.add_argument("--rounds", type=int, default=3, help="runs of each case of part 2 (3)")
    ap.add_argument("--instructions", type=int, default=0,
                    help="part 3: instructions of the first and last thousand of a file of this many series"
                         " under callgrind (at least 2000; 0 skips it, the default)")
    ap.add_argument("--cpu", type=int, default=None, help="run the programs on this core alone")
    ap.add_argument("--seed", type=int, default=1, help="seed of series 0 (1)")
    ap.add_argument("--noise", type=float, default=0.02, help="standard deviation of the noise factor (0.02)")
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "release"), help="folder of the programs")
    ap.add_argument("--in-order", action="store_true", help="the series in the order of their names")
    ap.add_argument("--keep", action="store_true", help="keep the working folders")
    a = ap.parse_args()
    a.build = os.path.abspath(a.build)
    for prog in PROGRAMS:
        if not os.access(os.path.join(a.build, prog), os.X_OK):
            sys.exit("no executable %s/%s: build the release first" % (a.build, prog))
    if a.cpu is not None:
        os.sched_setaffinity(0, {a.cpu})  # this script and every program it starts
    sizes = [int(x) for x in a.sizes.split(",") if x and int(x) > 0] + ([100000] if a.large else [])

    src = nerfa_batch.sources()
    work = tempfile.mkdtemp(prefix="batch_cost_")
    failed = []
    print("build %s, %d sources, noise %.3f, seed %d, %s" % (a.build, len(src), a.noise, a.seed,
                                                           "core %d" % a.cpu if a.cpu is not None else "any core"))

    if sizes:
        print("\n1. N series in one file (CPU ms per series; peak resident memory of the program's process)")
        print("%8s  %-6s %6s %8s  %8s  %8s  %6s  %9s  %9s  %8s" % ("N", "prog", "status", "series", "first 1k",
                                                                  "last 1k", "ratio", "CPU s", "wall s", "peak MB"))
    peaks = []
    for n in sizes:
        folder = os.path.join(work, "n%d" % n)
        make_folder(folder, n, src, a.seed, a.noise, 0, a.in_order)
        runs = nerfa_batch.chain(folder, a.build)
        peaks.append((n, {p: r["peak_kb"] for p, r in runs.items()}))
        for prog, r in runs.items():
            first, last = nerfa_batch.thousand_costs(r)
            if r["status"] != 0:
                failed.append("%s N=%d status %d" % (prog, n, r["status"]))
            print("%8d  %-6s %6d %8d  %8.3f  %8.3f  %6.3f  %9.2f  %9.2f  %8.2f"
                  % (n, prog.upper(), r["status"], len(r["marks"]), first, last,
                     last / first if first > 0 else 0.0, r["cpu"], r["wall"], r["peak_kb"] / 1024.0))
        if not a.keep:
            shutil.rmtree(folder)
    for (n0, p0), (n1, p1) in zip(peaks, peaks[1:]):
        print("peak growth from %d to %d series: %s" % (n0, n1, ", ".join(
            "%s %.0f bytes a series" % (p.upper(), (p1[p] - p0[p]) * 1024.0 / (n1 - n0))
            for p in PROGRAMS if p in p0 and p in p1)))

    if a.files > 0:
        print("\n2. 1,000 series, OUTPUT empty or holding %d unrelated files (least CPU s of %d runs)"
              % (a.files, a.rounds))
        best = {case: {p: None for p in PROGRAMS} for case in ("empty", "full")}
        base = os.path.join(work, "base")
        make_folder(base, 1000, src, a.seed, a.noise, 0, a.in_order)
        full = os.path.join(work, "full")
        make_folder(full, 1000, src, a.seed, a.noise, a.files, a.in_order)
        for _ in range(a.rounds):
            for case, template in (("empty", base), ("full", full)):
                folder = os.path.join(work, "run")
                shutil.copytree(template, folder)
                for prog, r in nerfa_batch.chain(folder, a.build).items():
                    if r["status"] != 0:
                        failed.append("%s %s status %d" % (prog, case, r["status"]))
                    b = best[case][prog]
                    best[case][prog] = r["cpu"] if b is None else min(b, r["cpu"])
                shutil.rmtree(folder)
        print("%-6s  %12s  %12s  %8s" % ("prog", "empty", "%d files" % a.files, "change"))
        for prog in PROGRAMS:
            e, f = best["empty"][prog], best["full"][prog]
            if e and f:
                print("%-6s  %10.3f s  %10.3f s  %+7.1f %%" % (prog.upper(), e, f, 100.0 * (f / e - 1.0)))
        e = sum(best["empty"][p] or 0.0 for p in PROGRAMS)
        f = sum(best["full"][p] or 0.0 for p in PROGRAMS)
        if e > 0:
            print("%-6s  %10.3f s  %10.3f s  %+7.1f %%" % ("both", e, f, 100.0 * (f / e - 1.0)))

    if a.instructions >= 2000:
        n = a.instructions
        print("\n3. %d series in one file, instructions per series under callgrind (both programs at once)" % n)
        zfolder, nfolder = os.path.join(work, "cg_zevro"), os.path.join(work, "cg_nerfa")
        make_folder(zfolder, n, src, a.seed, a.noise, 0, a.in_order)
        make_folder(nfolder, n, src, a.seed, a.noise, 0, a.in_order)
        z = nerfa_batch.run_measured([os.path.join(a.build, "zevro")], nfolder,
                                     os.path.join(nfolder, "zevro.console"), "zevro")
        if z["status"] != 0:
            failed.append("zevro before callgrind status %d" % z["status"])
        jobs = {"zevro": ([os.path.join(a.build, "zevro")], zfolder),
                "nerfa": ([os.path.join(a.build, "nerfa"), "-i", "NERFA.ITR"], nfolder)}
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            futures = {p: pool.submit(counted_thousands, cmd, cwd, p, n, os.path.join(work, "cg." + p))
                       for p, (cmd, cwd) in jobs.items()}
        print("%-6s %6s  %14s  %14s  %6s" % ("prog", "status", "first 1k", "last 1k", "ratio"))
        for p in PROGRAMS:
            first, last, status = futures[p].result()
            if status != 0:
                failed.append("%s under callgrind status %d" % (p, status))
            print("%-6s %6d  %14.0f  %14.0f  %6.3f" % (p.upper(), status, first / 1000.0, last / 1000.0,
                                                       last / first if first > 0 else 0.0))

    if a.keep:
        print("working folders kept in", work)
    else:
        shutil.rmtree(work)
    if failed:
        print("FAILED: " + "; ".join(failed))
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
