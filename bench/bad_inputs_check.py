#!/usr/bin/env python3
"""Runs every input of the shared bad-input folders through the four programs
and checks how each run ends; run by hand, not in CI.

    python3 bench/bad_inputs_check.py [--builds release,test] [--inputs DIR] [--keep DIR] [--jobs J] [--only RE]

Each input runs in a fresh working folder holding the output folders its
program expects, with the command lines the folders' READMEs give (ZEVRO's
hand-over file passed on to NERFA where the input hands a series over, a
GOLVA input that reads ZEVRO's files after ZEVRO). For every run:

    status      0 or 1 (MIKUV 0), within the time limit
    sanitizer   no sanitizer report, no failed index check or formatter abort
    numbers     no NaN or Infinity in any file the run wrote, and no field of
                asterisks that is not a text of the program (a box around a
                message, the standard error of a parameter not estimated)
    series      in a file of several series, every good series treated (its
                listing and result files present, its hand-over or SERIE.KUV
                block written) and the bad one named on the console

and, where a folder asks for more, the figures it is about (the estimates of
the two runs of missing-values-with-mean, the sums of squares of the two
filters of sqrt-filter-small-ma, the t-values of regressor-units, the dates of
scaled-values, ...) are printed beside the check. Exit status 0 when every
check passes.
"""

import argparse
import filecmp
import os
import re
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INPUTS = os.path.join(os.path.dirname(ROOT), "..", "shared", "bad-inputs")
if not os.path.isdir(INPUTS):
    INPUTS = "/work/shared/bad-inputs"

ZEVRO_FOLDERS = ("OUTPUT", "GRAPH/SERIES", "GRAPH/FORECAST", "GRAPH/ACF", "GRAPH/REGOUTSE")
NERFA_FOLDERS = ("OUTPUT", "GRAPH/SERIES", "GRAPH/FORECAST", "GRAPH/ACF", "GRAPH/SPECTRA", "GRAPH/FILTERS")
GOLVA_FOLDERS = ("OUTPUT", "GNUPLOT", "gnuplot", "matlab")
MIKUV_FOLDERS = ("OUTKUV", "FDESC")

SANITIZER = re.compile(r"runtime error:.*|ERROR: AddressSanitizer: \S+.*|ERROR: LeakSanitizer.*|"
                       r"fixed array:.*|format error:.*|terminate called.*|Assertion .*")
NONFINITE = re.compile(r"(?<![A-Za-z])[-+]?(nan|NaN|NAN|Infinity|INFINITY|inf|Inf|INF)(?![A-Za-z])")

# Records of the programs whose asterisks are text, not a number field.
OWN_STARS = [re.compile(p) for p in (
    r"^[\s*]*$",                                   # a line of asterisks (a box, a rule)
    r"^\s*\*+ +[A-Za-z].* \*+\s*$",                # a message in a box
    r"^\s*\*{2,} *[A-Za-z].*$",                    # a message marked by asterisks
    r"SE {7}= \*{7}",                              # NERFA: the standard error of a given model's mean
    r"^ {11}SE    = {4}(\*{5} *)+$",               # NERFA: the standard errors of given parameters
    r"ITERATIONS AND \*{3} FUNCTION VALUES",
    r"ELAPSED TIME : \*{7}",
    r"\(\*{8}\)",                                  # ZEVRO: the SE of a fixed parameter (checked below by hand)
)]


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def cases():
    """(program, name, folder or file, steps, expectation); a step is (program, args, input to copy as SERIE or
    None); an expectation is (good titles, bad title or None)."""
    out = []
    z = os.path.join(INPUTS, "zevro")
    multi_z = {
        "lost-after-short-series": (["AIRPASS", "UKDRIVER"], "SHORT"),
        "lost-after-constant-series": (["AIRPASS", "UKDRIVER"], "CONST"),
        "lost-after-mostly-zero-series": (["AIRPASS", "UKDRIVER"], "ZEROS"),
        "lost-after-missing-reg-block": (["AIRPASS", "USACC"], "UKDRIVER"),
        "lost-after-mostly-zero-first-series": (["AIRPASS", "UKDRIVER"], "RARECNT"),
        "lost-after-value-not-a-number": (["AIRPASS", "AIRPASS2"], "UKDRIVER"),
        "inf-householder-scale-alternating": (["AIRPASS"], None),
        "regressor-units": (["AIRU1", "AIRU1E10", "AIRU1E12"], None),
        "missing-values-with-mean": (["NILEMV2", "NILEMV1"], None),
        "sqrt-filter-small-ma": (["AIRSQ1", "AIRSQ2"], None),
        "batch-nan-correlations": (["CO000816", "SB008195", "CO025736"], None),
        "batch-rank-deficient": (["CO009972", "CO006752"], None),
    }
    handover = ("handover-lam-minus1", "infinity-handover-missing-values", "ast-t-value-field-constant-square",
                "plotfile-fresid-asterisks-1e8")
    for name in sorted(os.listdir(z)):
        p = os.path.join(z, name)
        if name.endswith(".md"):
            continue
        if os.path.isfile(p):
            out.append(("zevro", name, p, [("zevro", ["-t"], p)], None))
            continue
        steps = [("zevro", ["-t"], os.path.join(p, "SERIE"))]
        if name in handover:
            steps.append(("nerfa", ["-i", "NERFA.ITR", "-t"], None))
        if name == "plotfile-f18-asterisks-1e9":
            steps.append(("golva", [], os.path.join(p, "GOLVA_SERIE")))
        out.append(("zevro", name, p, steps, multi_z.get(name)))
        if os.path.exists(os.path.join(p, "CO2_SERIE")):
            st = [("zevro", ["-t"], os.path.join(p, "CO2_SERIE"))] + steps[1:]
            out.append(("zevro", name + "/CO2_SERIE", p, st, None))
    n = os.path.join(INPUTS, "nerfa")
    multi_n = {
        "lost-after-type-2": (["AIRPASS", "UKDRIVER"], "TYPE2"),
        "lost-after-value-not-a-number": (["AIRPASS", "USACC"], "UKDRIVER"),
        "lost-after-effect-row-not-a-number": (["UKDRIVER"], "AIRLINE"),
    }
    for name in sorted(os.listdir(n)):
        p = os.path.join(n, name)
        if not os.path.isdir(p):
            continue
        if os.path.exists(os.path.join(p, "NERFA.ITR")):
            steps = [("nerfa", ["-i", "NERFA.ITR", "-t"], None)]
        else:
            steps = [("nerfa", ["-t"], os.path.join(p, "SERIE"))]
        out.append(("nerfa", name, p, steps, multi_n.get(name)))
        if os.path.exists(os.path.join(p, "CO2_SERIE")):
            out.append(("nerfa", name + "/CO2_SERIE", p, [("nerfa", ["-t"], os.path.join(p, "CO2_SERIE"))], None))
    g = os.path.join(INPUTS, "golva")
    multi_g = {
        "silent-stop-method4-order7": (["AIRPASS", "AIRPASS2"], None),
        "lost-after-short-series": (["AIRPASS", "UKDRIVER"], "SHORT"),
        "lost-after-long-series": (["AIRPASS", "UKDRIVER"], None),
    }
    for name in sorted(os.listdir(g)):
        p = os.path.join(g, name)
        if not os.path.isdir(p):
            continue
        steps = [("golva", [], os.path.join(p, "SERIE"))]
        if os.path.exists(os.path.join(p, "ZEVRO_SERIE")):
            steps.insert(0, ("zevro", ["-i", "ZEVRO_SERIE", "-t"], None))
        out.append(("golva", name, p, steps, multi_g.get(name)))
    m = os.path.join(INPUTS, "mikuv")
    multi_m = {
        "lost-after-option-check": (["AIRPASS", "UKDRIVER"], "BADOPT"),
        "scaled-values": (["SINE1", "SINEM20", "SINEP22", "SINEM28"], None),
        "tp-month13-taken-as-next-year": (["G1AIRPASS", "G3USACC"], "BMONTH13MIDD"),
    }
    for name in sorted(os.listdir(m)):
        p = os.path.join(m, name)
        if os.path.isdir(p):
            out.append(("mikuv", name, p, [("mikuv", [], None)], multi_m.get(name)))
    return out


def folders_of(program_steps):
    need = set()
    for prog, _, _ in program_steps:
        need.update({"zevro": ZEVRO_FOLDERS, "nerfa": NERFA_FOLDERS, "golva": GOLVA_FOLDERS,
                     "mikuv": MIKUV_FOLDERS}[prog])
    if any(p == "golva" for p, _, _ in program_steps):
        need.update(ZEVRO_FOLDERS)  # an import may read ZEVRO's files
    return sorted(need)


def snapshot(folder):
    files = {}
    for dirpath, _, names in os.walk(folder):
        for nm in names:
            path = os.path.join(dirpath, nm)
            files[os.path.relpath(path, folder)] = read(path)
    return files


def run_case(build, case, workroot, time_limit):
    prog, name, src, steps, expect = case
    work = tempfile.mkdtemp(prefix=name.replace("/", "_") + "_", dir=workroot)
    if os.path.isdir(src):
        for item in os.listdir(src):
            s = os.path.join(src, item)
            (shutil.copytree if os.path.isdir(s) else shutil.copy)(s, os.path.join(work, item))
    for f in folders_of(steps):
        os.makedirs(os.path.join(work, f), exist_ok=True)
    consoles, statuses, problems = [], [], []
    before = None
    for sprog, args, serie in steps:
        if serie is not None:
            shutil.copy(serie, os.path.join(work, "SERIE"))
        if before is None:
            before = snapshot(work)
        exe = os.path.join(ROOT, "build", build, sprog)
        try:
            r = subprocess.run([exe] + args, cwd=work, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                               timeout=time_limit)
            text = r.stdout.decode("latin-1")
            rc = r.returncode
        except subprocess.TimeoutExpired:
            text, rc = "", "hang"
        consoles.append(text)
        statuses.append(rc)
        allowed = (0,) if sprog == "mikuv" else (0, 1)
        if rc not in allowed:
            problems.append("%s status %s" % (sprog, rc))
        m = SANITIZER.search(text)
        if m:
            problems.append("%s sanitizer/crash: %s" % (sprog, m.group(0)[:160]))
    after = snapshot(work)
    bad = []
    for rel, text in sorted(after.items()):
        if before.get(rel) == text:
            continue  # an input, as copied
        for ln, line in enumerate(text.split("\n"), 1):
            rest = line
            if "*" in rest:
                for pat in OWN_STARS:
                    rest = pat.sub("", rest)
            if NONFINITE.search(line) or re.search(r"\*\*", rest):
                bad.append("%s:%d: %s" % (rel, ln, line.rstrip()[:150]))
    console = "\n".join(consoles)
    series_notes = []
    if expect:
        goods, badname = expect
        for t in goods:
            missing = treated(steps, work, t, after, name.startswith("lost-after"))
            if missing:
                problems.append("good series %s not treated (%s)" % (t, missing))
        if badname and badname not in console:
            problems.append("bad series %s not named on the console" % badname)
    if name == "scaled-values" and expect and not same_dates(after, expect[0]):
        problems.append("the scaled copies are not dated with the same turning points")
    return {"build": build, "program": prog, "name": name, "status": statuses, "console": console,
            "problems": problems, "bad": bad, "work": work, "figures": figures(name, after)}


# The figures a folder is about, as (file pattern, line pattern): printed
# beside the check so that they can be compared with the expected ones.
FIGURES = {
    "missing-values-with-mean": (r"OUTPUT/NILEMV\d\.ZVR", r"^ (AR1|MA1) +1 |^ +0\.\d+E[-+]\d+$"),
    "sqrt-filter-small-ma": (r"OUTPUT/AIRSQ\d\.ZVR", r"SUM OF SQUARES="),
    "regressor-units": (r"OUTPUT/AIRU.*\.ZVR", r"^ REG +1 "),
    "inf-householder-scale-alternating": (r"OUTPUT/ALTSQ\.ZVR", r"^ AR1 +1 |SCALE IN HOUS"),
    "ast-studentized-residual-presample": (r"OUTPUT/.*\.NRF", r"STUDENTIZED RESIDUAL OF .* AT T=-"),
    "nan-growth-rates": (r"OUTPUT/.*\.NRF", r"RATES OF GROWTH .* CANNOT BE FORMED"),
    "inf-preadjustment-zero-value-logs": (r"OUTPUT/AIRLINE\.NRF", r"NOT FORMED"),
}


def figures(name, files):
    """The lines of the figures of a folder, with their file."""
    pat = FIGURES.get(name.split("/")[0])
    if not pat:
        return []
    out = []
    for rel in sorted(files):
        if re.fullmatch(pat[0], rel):
            out += ["%s: %s" % (rel, l.strip()) for l in files[rel].split("\n") if re.search(pat[1], l)]
    return out


def same_dates(files, titles):
    """For the scaled copies of one series: whether their dated turning points agree."""
    feks = [files.get("FDESC/%s.FEK" % t) for t in titles]
    return all(f is not None and f == feks[0] for f in feks)


def treated(steps, work, title, files, handed_over):
    """What is missing for a good series to count as treated, or ''; handed_over: ZEVRO's series must
    also stand in its hand-over file."""
    prog = steps[-1][0]
    if prog == "zevro" or (steps[0][0] == "zevro" and prog == "nerfa"):
        if "OUTPUT/%s.ZVR" % title not in files:
            return "no listing"
        if not any(k.startswith("GRAPH/SERIES/%s" % title) for k in files):
            return "no series files"
        if handed_over and not re.search(
                r"^%s\b" % re.escape(title), files.get("NERFA.ITR", ""), re.M):
            return "not handed over"
        return ""
    if prog == "nerfa":
        lst = files.get("OUTPUT/%s.NRF" % title)
        if lst is None:
            return "no listing"
        if " THIRD PART:" not in lst:
            return "listing without its third part"
        if not any(k.lower().startswith("graph/series/%s." % title.lower()) for k in files):
            return "no component files"
        return ""
    if prog == "golva":
        kuv = files.get("SERIE.KUV", "")
        if not re.search(r"^%s\b" % re.escape(title), kuv, re.M):
            return "no SERIE.KUV block"
        if "OUTPUT/%s.GLV" % title not in files:
            return "no listing"
        return ""
    if prog == "mikuv":
        # a series with too few turns has empty dating files, alone as well
        if "FDESC/%s.FEK" % title not in files or "OUTKUV/%s.DAT" % title not in files:
            return "no .FEK/.DAT"
        if "OUTKUV/%s.TXT" % title not in files:
            return "no listing"
        return ""
    return "?"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--builds", default="release,test")
    ap.add_argument("--keep", default=os.path.join(ROOT, "build", "bad_inputs_check"))
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--only", default="")
    ap.add_argument("--time-limit", type=float, default=180.0)
    args = ap.parse_args()
    shutil.rmtree(args.keep, ignore_errors=True)
    os.makedirs(args.keep)
    todo = [(b, c) for b in args.builds.split(",") for c in cases()
            if not args.only or re.search(args.only, c[0] + "/" + c[1])]
    with ThreadPoolExecutor(args.jobs) as ex:
        results = list(ex.map(lambda bc: run_case(bc[0], bc[1], args.keep, args.time_limit), todo))
    failed = 0
    for r in results:
        ok = not r["problems"] and not r["bad"]
        failed += not ok
        print("%-4s %-7s %-5s %-48s status %s" % ("ok" if ok else "FAIL", r["build"], r["program"], r["name"],
                                                 r["status"]))
        for p in r["problems"]:
            print("       - " + p)
        for f in r["figures"]:
            print("       = " + f[:150])
        for b in r["bad"][:8]:
            print("       * " + b)
        if len(r["bad"]) > 8:
            print("       * ... %d more" % (len(r["bad"]) - 8))
    print("%d runs, %d with a problem; working folders in %s" % (len(results), failed, args.keep))
    with open(os.path.join(args.keep, "consoles.txt"), "w") as f:
        for r in results:
            f.write("=== %s %s/%s %s (%s)\n%s\n" % (r["build"], r["program"], r["name"], r["status"], r["work"],
                                                 r["console"]))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
