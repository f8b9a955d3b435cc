#!/usr/bin/env python3
"""Mutation campaign for GOLVA: runs the program on many damaged inputs and
classifies how each run ends.

    python3 bench/golva_mutation.py [--cases N] [--jobs J] [--exe PATH] [--out DIR] [--seed S] [--batch P]

The cases start from GOLVA's example (examples/GOLVA with its data file),
series given directly with blocks of every filter and method (the airline
values), the model imports of tests/data/golva/import (ZEVRO and NERFA
listings with their series folders), the fixtures of tests/data/golva/bad_input
(the airline chain's ZEVRO and NERFA files) and, when `make run` has left
them, the chains of build/run (chain, chain-nerfa: ZEVRO's or NERFA's files
and GOLVA's input as `make run` uses them). The mutations: INPUT keys at and
beyond their bounds (alone and in groups, design keys, model orders and
coefficients, texts of the import), wrong counts on the count line,
non-numbers among the values, files cut anywhere, long and binary lines,
blocks without their '$', several series under each ITER, damaged imported
listings and series files, and CR and CR LF line ends. Each case runs in a
fresh folder (OUTPUT, GNUPLOT, gnuplot, matlab and the fixture's files)
under a time limit, against the sanitizer build by default (build/test/golva,
as `make test` builds it). A run ends as one of:

    completed   exit 0 with "PROCESSING COMPLETED"
    stopped     exit 1 after a message on the console
    ended       exit 0 without a stop text after the import's own listing
                lines (a transitory component that cannot be filtered)
    silent      any other end without a message
    nonfinite   a NaN or an infinity in a file that GOLVA wrote
    asterisks   a field of asterisks in a file that GOLVA wrote (its own texts
                marked by asterisks aside)
    sanitizer   a sanitizer report (undefined behaviour, address error)
    crash       a failed index check, any other signal
    hang        the time limit was reached

With --batch P (default 0.3) a case is, with probability P, a batch: a good
series (GOODA), the damaged input (its blocks with ITER=3, so that the run
goes on after it), and a second good series (GOODB). Such a case also counts
the good series that get no block in SERIE.KUV, by how the run ended: named
(a stop that names its reason: "PROGRAM ABORTED" after a message, or "THE RUN
ENDS AT THE SERIES" with the reason) or unnamed; a good series lost without a
named reason is the fault class

    lost        a good series of a batch without its block, and no reason given

The summary counts each class; DIR/faults/ keeps one input per distinct fault
(silent, nonfinite, sanitizer, crash, hang), named by a hash of its signature,
with the output beside it. Exit status 0 when no case ends in those classes.
"""

import argparse
import glob
import os
import random
import re
import shutil
import sys
import tempfile
import threading

from mutation_common import ROOT, campaign, normal, other_line_ends, program_fault, read, run_limited, set_key

INT_KEYS = ["LAM", "D", "BD", "P", "BP", "Q", "BQ", "MQ", "DI", "FILTER", "MS", "ITER", "METHOD", "GRAPH", "MFREC"]
REAL_KEYS = ["XC", "LAMBDA", "XP", "XP2", "XS", "T1", "TS", "CNOT"]
ARRAY_KEYS = ["DD", "TH", "BTH", "PHI", "BPHI"]
TEXT_KEYS = ["READ", "PATH", "COMP"]

INT_VALUES = [-2147483648, -2147483647, -65536, -1000, -13, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12,
              13, 24, 25, 26, 48, 49, 50, 51, 63, 64, 65, 100, 298, 299, 300, 625, 626, 9999, 32768, 2147483647]
ODD_VALUES = ["2147483648", "1E2", "0.5", "-0.5", "1e308", "NaN", "ABC", "''", "3*", "1D400", "+", "-", ".",
              "99999999999999999999"]
REAL_VALUES = ["0", "-1", "1", "1e-300", "1e300", "-1e300", "0.999999", "1.0", "1.000001", "-0.999", "2", "100",
               "1600", "14400", "0.02", "0.1", "0.3", "0.45", "3.12", "3.2", "NaN", "Inf", "1D2", "X", "-0.0"]
TEXT_VALUES = ["'Y'", "'y'", "'N'", "' '", "'AGGREGATE'", "'aggregate'", "'TREND'", "'trend'", "'TRANSITORY'",
               "'transitory'", "'Trend'", "'OUTPUT\\NOSUCH.ZVR'", "''", "'%s'" % ("X" * 90)]

FOLDERS = ("OUTPUT", "GNUPLOT", "gnuplot", "matlab")
TIME_LIMIT = 20.0

AIR = [112, 118, 132, 129, 121, 135, 148, 148, 136, 119, 104, 118, 115, 126, 141, 135, 125, 149, 170, 170, 158,
       133, 114, 140, 145, 150, 178, 163, 172, 178, 199, 199, 184, 162, 146, 166, 171, 180, 193, 181, 183, 218,
       230, 242, 209, 191, 172, 194, 196, 196, 236, 235, 229, 243, 264, 272, 237, 211, 180, 201, 204, 188, 235,
       227, 234, 264, 302, 293, 259, 229, 203, 229, 242, 233, 267, 269, 270, 315, 364, 347, 312, 274, 237, 278,
       284, 277, 317, 313, 318, 374, 413, 405, 355, 306, 271, 306, 315, 301, 356, 348, 355, 422, 465, 467, 404,
       347, 305, 336, 340, 318, 362, 348, 363, 435, 491, 505, 404, 359, 310, 337, 360, 342, 406, 396, 420, 472,
       548, 559, 463, 407, 362, 405, 417, 391, 419, 461, 472, 535, 622, 606, 508, 461, 390, 432]

# Blocks of every filter and method (design keys of each design mode).
DESIGNS = ["FILTER=1, XC=0.1, DI=2", "FILTER=1, LAMBDA=1600, DI=2", "FILTER=1, DD=0.1,0.05, XP=0.1, XS=0.3",
           "FILTER=2, XC=0.1, DI=4", "FILTER=2, LAMBDA=14400, DI=3", "FILTER=3, DD=0.1,0.1, XP=0.1, XP2=0.3, XS=0.45",
           "FILTER=3, XC=0.2, DI=2, XP=0.02, XP2=0.1", "FILTER=3, LAMBDA=1600, DI=2, XP=0.05, XP2=0.2",
           "FILTER=4, MS=12, T1=-0.4, TS=-0.6", "FILTER=5, XC=0.1, DI=2, MS=12, T1=-0.4, TS=-0.6",
           "FILTER=6, XC=0.1, DI=3, MS=12, T1=-0.3, TS=-0.5",
           "FILTER=7, DD=0.1,0.1, XP=0.1, XP2=0.3, XS=0.45, MS=12, T1=-0.4, TS=-0.6", "FILTER=8, MQ=12, CNOT=0.9",
           "FILTER=9, XC=0.1, DI=2, MQ=12, CNOT=0.9", "FILTER=10, LAMBDA=1600, DI=2, MQ=12, CNOT=0.8",
           "FILTER=11, XC=0.2, DI=2, XP=0.02, XP2=0.1, MQ=12, CNOT=0.9"]
MODELS = ["MQ=12, D=1, BD=1, Q=1, BQ=1, TH=-0.4, BTH=-0.6", "MQ=12, D=1, BD=0, P=1, PHI=-0.5, Q=1, BQ=0",
          "MQ=4, D=2, BD=1, Q=2, TH=-0.5,0.2, BQ=1", "MQ=1, D=1, Q=0"]


# The good series around a damaged input in a batch case.
GOOD_KEYS = "ITER=3, LAM=1, METHOD=1, FILTER=2, XC=0.1, DI=4, MFREC=12"
GOOD_NAMES = ("GOODA", "GOODB")


def good_record(name):
    return name + " GOOD SERIES\n144 1949 1 1\n" + values_text(AIR) + " $INPUT %s $\n" % GOOD_KEYS


def values_text(vals, per_row=12):
    return "\n".join(" ".join(str(v) for v in vals[i:i + per_row]) for i in range(0, len(vals), per_row)) + "\n"


def direct(rnd):
    """A series given in the input file with a block of its own."""
    n = rnd.choice([12, 24, 48, 60, 144])
    method = rnd.choice([0, 1, 1, 2, 2, 2, 3, 4])
    keys = "ITER=%d, METHOD=%d, %s, MFREC=%d, LAM=%d, GRAPH=%d" % (
        rnd.choice([0, 3, 3, 1, 2]), method, rnd.choice(DESIGNS), rnd.choice([12, 4, 0]), rnd.choice([0, 1]),
        rnd.choice([0, 0, 1]))
    if method == 2 or rnd.random() < 0.2:
        keys += ", " + rnd.choice(MODELS)
    text = "AIRLINE PASSENGERS\n%d 1949 1 1\n" % n + values_text(AIR[:n]) + " $INPUT %s $\n" % keys
    return text, [], "direct %d %s" % (n, keys)


def import_sources():
    """(name, SERIE text, fixture folders) of the model imports."""
    data = os.path.join(ROOT, "tests", "data", "golva")
    out = []
    for d in sorted(glob.glob(os.path.join(data, "import", "*"))):
        if not os.path.isdir(d):
            continue
        base = os.path.basename(d)
        for listing in sorted(os.listdir(d)):
            if not listing.upper().endswith((".ZVR", ".NRF")):
                continue
            comps = ["AGGREGATE"] if listing.upper().endswith(".ZVR") else ["TREND", "TRANSITORY"]
            for comp in comps:
                for design in ("FILTER=2, XC=0.1, DI=4", "FILTER=3, DD=0.1,0.1, XP=0.02, XP2=0.1, XS=0.3",
                               "FILTER=8, CNOT=0.9", "FILTER=5, XC=0.1, DI=2, MS=12, T1=-0.4, TS=-0.6"):
                    text = ("IMPORT %s\n144 1949 1 3\n%s\n $INPUT READ='Y', COMP='%s', PATH='%s\\%s', METHOD=2, "
                            "%s, LAM=0, MFREC=12 $\n" % (base.upper(), base, comp, base, listing, design))
                    out.append(("import %s %s" % (base, comp), text, [(d, base)]))
    for d in sorted(glob.glob(os.path.join(data, "bad_input", "*"))):
        out.append(("bad_input %s" % os.path.basename(d), read(os.path.join(d, "SERIE")), [(d, ".")]))
    return out


def chain_sources():
    """GOLVA's inputs of the chains that `make run` leaves in build/run."""
    out = []
    for d in sorted(glob.glob(os.path.join(ROOT, "build", "run", "*"))):
        serie = os.path.join(d, "SERIE")
        if os.path.exists(os.path.join(d, "OUTPUT")) and os.path.exists(serie) and "$INPUT" in read(serie).upper() \
                and "READ" in read(serie).upper():
            out.append(("chain %s" % os.path.basename(d), read(serie), [(d, ".")]))
    return out


def example_sources():
    ex = os.path.join(ROOT, "examples")
    return [("examples/GOLVA", read(os.path.join(ex, "GOLVA")), [(os.path.join(ex, "GOLVA_AIRQ.T"), "AIRQ.T")])]


def records(text):
    """The series of an input: each from its title to the end of its block."""
    lines = normal(text).split("\n")
    out, cur = [], []
    for l in lines:
        cur.append(l)
        if re.search(r"[$&]INPUT.*[$&/]\s*$", l, re.I) or (cur and re.search(r"\s[$&/]\s*$", l) and
                                                           any("$INPUT" in c.upper() for c in cur)):
            out.append("\n".join(cur) + "\n")
            cur = []
    return out


def mutate_files(rnd, fixtures, work):
    """Damages one file of the copied fixture: cut, a value replaced, a record dropped."""
    files = [os.path.join(r, f) for r, _, fs in os.walk(work) for f in fs if f != "SERIE"]
    if not files:
        return ""
    p = rnd.choice(files)
    text = read(p)
    lines = text.split("\n")
    kind = rnd.randrange(4)
    if kind == 0:
        text = text[:rnd.randrange(len(text) + 1)]
    elif kind == 1 and lines:
        i = rnd.randrange(len(lines))
        lines[i] = rnd.choice(["X", "", " 1.0D999", "NaN", " 1.0000 -1.0000 1.0000 -1.0000", "*" * 12,
                               lines[i][:len(lines[i]) // 2], lines[i] + " 9.9"])
        text = "\n".join(lines)
    elif kind == 2 and lines:
        del lines[rnd.randrange(len(lines))]
        text = "\n".join(lines)
    else:
        i = rnd.randrange(len(lines)) if lines else 0
        lines.insert(i, rnd.choice([" DECOMPOSITION INVALID", " TRANSITORY NUMERATOR", " METHOD OF ESTIMATION",
                                    " AR1  1         0.50000", " MA1  1      X", " MODEL FINALLY CHOSEN:"]))
        text = "\n".join(lines)
    with open(p, "wb") as f:
        f.write(text.encode("latin-1", "replace"))
    return " file %s kind %d" % (os.path.relpath(p, work), kind)


def mutate(rnd, srcs):
    """(SERIE text, fixtures, description, seed of the file damage or None)."""
    if rnd.random() < 0.3:
        text, fixtures, desc = direct(rnd)
    else:
        desc, text, fixtures = rnd.choice(srcs)
    recs = records(text) or [text]
    lines = normal(text).split("\n")
    kind = rnd.randrange(100)
    if kind < 40:
        rec = rnd.choice(recs)
        new = rec
        for _ in range(rnd.choice([1, 1, 1, 2, 2, 3])):
            r = rnd.random()
            if r < 0.55:
                key = rnd.choice(INT_KEYS)
                val = str(rnd.choice(INT_VALUES)) if rnd.random() < 0.85 else rnd.choice(ODD_VALUES)
            elif r < 0.8:
                key = rnd.choice(REAL_KEYS)
                val = rnd.choice(REAL_VALUES)
            elif r < 0.92:
                key = rnd.choice(ARRAY_KEYS) + ("(%d)" % rnd.choice([0, 1, 2, 3, 64, 65, -1])
                                                if rnd.random() < 0.4 else "")
                val = rnd.choice(["1", "0", "2", "-1", "-0.99999", "0.99", "1.0", "-1.0", "0.5", "3*1", "64*0.1",
                                  "0.1,0.1", "0.5,0.5,0.5", "X", "NaN"])
            else:
                key = rnd.choice(TEXT_KEYS)
                val = rnd.choice(TEXT_VALUES)
            new = set_key(new, key, val)
            desc += " %s=%s" % (key, val)
        out = text.replace(rec, new, 1) if rec in text else new
    elif kind < 50:
        i = 1
        if len(lines) > i:
            parts = lines[i].split() or ["1"]
            while len(parts) < 4:
                parts.append("1")
            j = rnd.randrange(len(parts))
            parts[j] = rnd.choice(["0", "-1", "1", "2", "3", "4", "11", "12", "13", "299", "310", "625", "626",
                                   "100000", "2147483647", "X", "1.5", "0", "5", "-3"])
            lines[i] = " ".join(parts)
            desc += " count=" + lines[i]
        out = "\n".join(lines)
    elif kind < 58:
        # a value that is not a number, or values missing
        i = rnd.randrange(2, max(3, len(lines)))
        if i < len(lines):
            lines[i] = rnd.choice(["X", "1.0D999", "NaN", "-Inf", "", "1,,2", "1e400", "0 0 0 0", "-1 -2 -3"])
        out = "\n".join(lines)
        desc += " value line %d" % i
    elif kind < 66:
        cut = rnd.randrange(len(text) + 1)
        out = text[:cut]
        desc += " cut at %d" % cut
    elif kind < 72:
        i = rnd.randrange(len(lines) + 1)
        lines.insert(i, rnd.choice(["A" * 2000, "\x00\x01\x02\xff", "$INPUT", " $INPUT METHOD=1 ", "&INPUT /",
                                    "***", "   "]))
        out = "\n".join(lines)
        desc += " line inserted at %d" % i
    elif kind < 78:
        out = re.sub(r"\$\s*$", "", text, count=1, flags=re.M)
        desc += " block not closed"
    elif kind < 86:
        # several series under each ITER
        it = rnd.choice(["1", "2", "3"])
        rec = set_key(rnd.choice(recs), "ITER", it)
        out = rec * rnd.choice([2, 3]) + (rnd.choice(recs) if rnd.random() < 0.5 else "")
        desc += " ITER=%s repeated" % it
    else:
        out = text
        desc += " files damaged"
        return out, fixtures, desc, rnd.randrange(1 << 30)
    out, desc = other_line_ends(rnd, out, desc, 0.05, 0.05)
    return out, fixtures, desc, None


def batch_case(rnd, srcs):
    """A damaged input between two good series; its blocks carry ITER=3."""
    text, fixtures, desc, damage = mutate(rnd, srcs)
    # Whatever its line ends: a block without ITER keeps the ITER=3 of GOODA's.
    text = re.sub(r"(?i)\bITER\s*=\s*[^,\s$&/]*", "ITER=3", text)
    if not text.endswith("\n"):
        text += "\n"
    return good_record(GOOD_NAMES[0]) + text + good_record(GOOD_NAMES[1]), fixtures, "batch: " + desc, damage


def lost_good(work):
    """The good series of a batch without their block in SERIE.KUV."""
    p = os.path.join(work, "SERIE.KUV")
    # A card: the first 8 title characters, six blanks and the codes.
    cards = [l[:8].split()[0] for l in read(p).split("\n")
             if len(l) == 26 and l[8:14] == "      " and l[:8].strip()] if os.path.exists(p) else []
    return [n for n in GOOD_NAMES if n not in cards]


# A field that is a NaN or an infinity as a number is written (fields are
# separated by blanks; a text of the input echoed in the listing, such as a
# folder line, is one field with the rest of its text).
NONFINITE = re.compile(r"(^|\s)[-+]?(nan|inf|infinity)(\s|$)", re.I)
FIXED = re.compile(r"fixed array: .*")


# Records that echo a text of the input (a title, a folder line, a path),
# which may hold anything.
ECHOES = (" OR THE SERIES CANNOT BE READ FROM ", " THE MODEL CANNOT BE IMPORTED FROM ", "NERFA OUTPUT ",
          " THE SERIES IS NOT FILTERED", " THE RUN ENDS AT THE SERIES", " THE FILE ",
          " THE SERIES OF THE IMPORTED MODEL CANNOT BE READ", " THE INPUT FILE SERIE ")


# A field of asterisks where a number belongs; the program's own texts marked
# by asterisks ("********** ERROR IN THE TITLE **********") are left out.
STAR_FIELD = re.compile(r"\*\*")
OWN_STARS = re.compile(r"\*{3,} [A-Z][^*]* \*{3,}|^\s*\*+\s*$|\"[^\"]*\"")  # and texts of the input in quotes


def scan(work, before, pattern=None):
    """The first record with a NaN or infinity in a file that GOLVA wrote
    (with pattern: the first record with a field of asterisks)."""
    for r, _, fs in os.walk(work):
        for f in fs:
            p = os.path.join(r, f)
            if p in before or f in ("SERIE", "SERIE.YOX"):
                continue
            for n, line in enumerate(read(p).split("\n")):
                if line.startswith(ECHOES) or (f.endswith(".GLV") and n == 0):
                    continue
                if f == "SERIE.KUV" and not re.match(r" [ 0-9]{4} ", line):
                    continue  # the option card and the title record hold the title
                if pattern is None and NONFINITE.search(line) or \
                        pattern is not None and pattern.search(OWN_STARS.sub("", line)):
                    return "%s:%d: %s" % (os.path.relpath(p, work), n + 1, line[:100])
    return ""


def run_case(exe, case, workroot):
    text, fixtures, _, damage = case
    d = tempfile.mkdtemp(dir=workroot)
    try:
        for src, dst in fixtures:
            target = os.path.join(d, dst)
            if os.path.isdir(src):
                shutil.copytree(src, target, dirs_exist_ok=True)
            else:
                shutil.copy(src, target)
        # the input files of an earlier run are inputs here; GOLVA's own files are not
        for sub in ("GNUPLOT", "gnuplot", "matlab"):
            shutil.rmtree(os.path.join(d, sub), ignore_errors=True)
        for f in ("SERIE.KUV", "SERIE.YOX"):
            if os.path.exists(os.path.join(d, f)):
                os.remove(os.path.join(d, f))
        for sub in FOLDERS:
            os.makedirs(os.path.join(d, sub), exist_ok=True)
        for g in glob.glob(os.path.join(d, "OUTPUT", "*.GLV")):
            os.remove(g)
        extra = ""
        if damage is not None:
            extra = mutate_files(random.Random(damage), fixtures, d)
        before = {os.path.join(r, f) for r, _, fs in os.walk(d) for f in fs}
        with open(os.path.join(d, "SERIE"), "wb") as f:
            f.write(text.encode("latin-1", "replace"))
        rc, out, timed_out = run_limited([exe], d, TIME_LIMIT)
        bad = "" if timed_out else scan(d, before)
        asterisks = "" if timed_out else scan(d, before, STAR_FIELD)
        listings = " ".join(read(g) for g in glob.glob(os.path.join(d, "OUTPUT", "*.GLV")))
        ended = "THERE IS NO TRANSITORY COMPONENT" in listings or "THERE IS A NON-STATIONARY AUTOREGRESSIVE" in listings
        lost = lost_good(d) if GOOD_NAMES[0] in text[:len(GOOD_NAMES[0])] else None
        # what the files showed, behind the console output for the classification
        out += extra + ("\n@@NONFINITE " + bad if bad else "") + ("\n@@ENDED" if ended else "") + \
            ("\n@@ASTERISKS " + asterisks if asterisks else "")
        if lost is not None:
            out += "\n@@LOST " + " ".join(lost)
            if re.search(r"^\*\*\*", text, re.M):
                out += "\n@@STARS"
        return rc, out, timed_out
    finally:
        shutil.rmtree(d, ignore_errors=True)


# Good series of the batch cases: how many ran, and the lost ones by how the
# run ended.
BATCH = {"cases": 0, "good": 0}
LOST = {}
LOCK = threading.Lock()


def lost_cause(rc, out, stars):
    """How a run that lost a good series ended."""
    if stars:
        return "named: a title beginning with *** ends the input"
    if "THE RUN ENDS AT THE SERIES" in out:
        return "named: the run ends at a series whose values cannot be read past"
    if "BEFORE THE BLOCK INPUT WERE PASSED OVER" in out or "BEFORE THE BLOCK INPUT WAS PASSED OVER" in out:
        return "named: a series took the block of the next one (records passed over)"
    if rc == 1 and "PROGRAM ABORTED" in out:
        for text, what in (("ERROR IN THE NAMELIST", "a block that cannot be read"),
                           ("A NUMBER CANNOT BE READ IN THE LISTING", "a number of an imported listing"),
                           ("THE COUNT LINE", "a count line that cannot be read"),
                           ("ERROR IN THE TITLE", "a title that cannot name a file"),
                           ("FILE OR FOLDER NAME IS EXPECTED", "the end of the file at a file name")):
            if text in out:
                return "named: PROGRAM ABORTED after " + what
        return "named: PROGRAM ABORTED after its message"
    if re.search(r"^\*\*\*", out, re.M) or "PROCESSING COMPLETED" in out:
        return "unnamed: the run ended normally before the good series"
    return "unnamed: exit %d" % rc


def classify(rc, out, timed_out):
    m = re.search(r"\n@@NONFINITE (.*)", out)
    bad = m.group(1) if m else ""
    m = re.search(r"\n@@ASTERISKS (.*)", out)
    asterisks = m.group(1) if m else ""
    ended = "\n@@ENDED" in out
    m = re.search(r"\n@@LOST ?(.*)", out)
    lost = m.group(1).split() if m else None
    stars = "\n@@STARS" in out
    out = out.split("\n@@")[0]
    if lost is not None:
        cause = lost_cause(rc, out, stars) if lost else ""
        with LOCK:
            BATCH["cases"] += 1
            BATCH["good"] += len(GOOD_NAMES)
            if lost:
                LOST[cause] = LOST.get(cause, 0) + len(lost)
        if lost and cause.startswith("unnamed") and not timed_out and rc in (0, 1):
            return "lost", "%s: %s" % (" ".join(lost), cause)
    fault = program_fault(rc, out, timed_out, ("golva", "common", "zevro"), FIXED)
    if fault:
        return fault
    if bad:
        return "nonfinite", re.sub(r"[-+]?\d+(\.\d+)?([eEdD][-+]?\d+)?", "N", bad)[:160]
    if asterisks:
        return "asterisks", re.sub(r"[-+]?\d+(\.\d+)?([eEdD][-+]?\d+)?", "N", asterisks)[:160]
    lines = [l.strip() for l in out.split("\n") if l.strip()]
    if rc == 0 and "PROCESSING COMPLETED" in out:
        return "completed", ""
    if rc == 0 and ended:
        return "ended", ""
    reasons = [l for l in lines if l not in ("PROGRAM ABORTED", "PROCESSING COMPLETED")]
    if rc == 1 and reasons:
        return "stopped", ""
    return "silent", "silent exit %d: %s" % (rc, " | ".join(lines[-2:])[:80])


class Text(str):
    """The input text of a case, with the case's number."""

    def __new__(cls, text, i):
        t = super().__new__(cls, text)
        t.i = i
        return t


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cases", type=int, default=5000)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "test", "golva"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "golva_mutation"))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--batch", type=float, default=0.3)
    args = ap.parse_args()

    rnd = random.Random(args.seed)
    srcs = example_sources() + import_sources() + chain_sources()
    cases = []
    for _ in range(args.cases):
        if rnd.random() < args.batch:
            out, fixtures, desc, damage = batch_case(rnd, srcs)
        else:
            out, fixtures, desc, damage = mutate(rnd, srcs)
        cases.append((out, fixtures, desc, damage))
    texts = [(Text(c[0], i), c[2]) for i, c in enumerate(cases)]

    def one(text, workroot):
        return run_case(args.exe, cases[text.i], workroot)

    print("%d sources (%d chains)" % (len(srcs), len(chain_sources())))
    status = campaign(texts, one, classify,
                      good=("completed", "stopped", "ended"),
                      bad=("silent", "nonfinite", "asterisks", "sanitizer", "crash", "hang", "lost"),
                      out_dir=args.out, suffix=".SERIE", jobs=min(args.jobs, 3), progress_every=250,
                      keep_output=4000, title="seed %d" % args.seed)
    if BATCH["cases"]:
        print("\nbatches: %d, good series %d, lost %d" % (BATCH["cases"], BATCH["good"], sum(LOST.values())))
        for cause, n in sorted(LOST.items()):
            print("  %6d  %s" % (n, cause))
    return status


if __name__ == "__main__":
    sys.exit(main())
