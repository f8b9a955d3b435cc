#!/usr/bin/env python3
"""Mutation campaign for ZEVRO: runs the program on many damaged inputs and
classifies how each run ends.

    python3 bench/mutation_campaign.py [--cases N] [--jobs J] [--exe PATH] [--out DIR] [--seed S]
                                       [--nonfinite-share F]

The cases are built from the inputs in examples/, bench/data/SERIES and
tests/data/bad_input: every INPUT key at and beyond its bounds (alone and in
pairs), wrong counts, years and periods on the count line, non-numbers among
the values, truncated files, long and binary lines, blocks without their '$',
REG blocks with bad counts, series of every length from 1 to 700, constant and
all-missing series, several series under each ITER, and CR and CR LF line
ends. A share of the cases (--nonfinite-share, half by default) comes from
the generators of values without room for the computation: constant series
under every path, observations near the limits of double precision, ARMA and
regression coefficients and other real keys far outside their use, trading-
day intervals that cannot determine the regressors, and input files from
which no series can be read. Another share (--batch-share) are files of
several series in which one bad series stands among good ones (AirPassengers
under GOOD<n> titles with a hand-over to NERFA, ITER 3; a bad series that
sets a mode of the whole run, KLUDAR 1, is left out): each class of bad
series that once ended a whole run (too short, constant, mostly zero, longer
than the arrays, keys or REG contents that cannot be mended, a title that
cannot name a file, trading days on too short an interval, values that are
not numbers: a letter, inf, nan), every record of
the inputs of ../shared/bad-inputs/zevro, and series of 1E9 and more; after
such a run every good series must have its listing and its hand-over record.
Each case runs in a fresh folder (with OUTPUT
and GRAPH/...) under a time limit, against the sanitizer build by default
(build/test/zevro, as `make test` builds it); after the run every file it
wrote is scanned for NaN and Infinity (texts in double quotes, echoes of the
input, are passed over). A run ends as one of:

    completed   exit 0 with "PROCESSING COMPLETED"
    refused     a series passed over with its reason on the console
    stopped     exit 1 after a message on the console
    silent      a series not treated without a console message, or a run
                that writes no listing and says nothing on the console
    nonfinite   a run that ends with NaN or Infinity in a file it wrote
    asterisks   a plot-data file with a value record of asterisks only
    lost        a good series of a batch case without its listing or hand-over
    caught      a failed index check caught by the series loop (a fault to mend)
    sanitizer   a sanitizer report (undefined behaviour, address error)
    abort       an uncaught index check, a formatter abort, any other signal
    hang        the time limit was reached

The summary counts each class and, for the batch cases, the good series that
got no listing or no hand-over record; DIR/faults/ keeps one input per distinct fault
(caught, sanitizer, abort, hang, silent, nonfinite), named by a hash of its
signature, with the output beside it. Exit status 0 when no case ends in the
last six classes.
"""

import argparse
import itertools
import os
import random
import re
import sys
import threading

from mutation_common import (ROOT, SANITIZER, airline_values, campaign, normal, other_line_ends, read, run_in_folder,
                             set_key)

INT_KEYS = [
    "LAM", "IMEAN", "D", "BD", "P", "BP", "Q", "BQ", "PG", "MQ", "INIT", "IREG", "ITRAD", "IEAST", "IDUR", "M",
    "INCON", "NBACK", "NPRED", "INTERP", "NERFA", "IFILT", "IDENSC", "IROOT", "IQM", "IGRBAR", "INIC", "ICONCE",
    "ICDET", "IATIP", "IMVX", "IDIF", "ITER", "AIO", "OUT", "NBAL", "FULL", "INT1", "INT2", "RSA", "QMAX", "AGGR",
    "LOGN", "ISTDV", "NOADMISS", "BIAS", "CRMEAN", "SMTR", "INTD1", "INTD2", "KLUDAR", "SENS", "SIMUL",
]
REAL_KEYS = ["VA", "TOL", "UB1", "UB2", "UBP", "PC", "FCT", "CANCEL", "XL", "UR", "TSIG", "DVA", "PCR", "DELTATC",
             "HS", "EPSPHI", "THTR", "RMOD", "MAXBIAS", "K1", "K2"]
ARRAY_KEYS = ["PHI", "BPHI", "TH", "BTH", "RG", "JPR", "JPS", "JQR", "JQS"]

INT_VALUES = [-2147483648, -2147483647, -65536, -32769, -32768, -1000, -100, -13, -7, -6, -3, -2, -1, 0, 1, 2, 3,
              4, 5, 6, 7, 8, 9, 11, 12, 13, 23, 24, 25, 36, 50, 63, 64, 65, 100, 149, 150, 151, 600, 620, 625, 626,
              688, 689, 690, 9999, 32767, 32768, 65535, 65536, 2147483647]
ODD_VALUES = ["2147483648", "-2147483649", "1E2", "0.5", "-0.5", "1e308", "-1e308", "NaN", "ABC", "''", "3*",
              "1D400", "+", "-", ".", "1.E", "99999999999999999999"]
REAL_VALUES = ["0", "-1", "1", "1e-300", "1e300", "-1e300", "0.999999", "1.0", "1.000001", "-0.999", "2", "100",
               "NaN", "Inf", "1D2", "1Q2", "X"]

TIME_LIMIT = 10.0

LENGTHS = itertools.cycle(range(1, 631))


def sources():
    """Whole input files; each one a starting point for mutations."""
    files = [os.path.join(ROOT, "examples", n) for n in ("SERIE", "SINGLE", "ERRORS")]
    files.append(os.path.join(ROOT, "bench", "data", "SERIES"))
    bad = os.path.join(ROOT, "tests", "data", "bad_input")
    if os.path.isdir(bad):
        files += sorted(os.path.join(bad, n) for n in os.listdir(bad) if n.endswith(".SERIE"))
    out = []
    for p in files:
        if os.path.exists(p):
            text = normal(read(p))
            out.append((os.path.basename(p), text))
    return out


def series_records(text):
    """Splits a file into its series records (title .. INPUT block and what follows up to the next title)."""
    lines = text.split("\n")
    recs, cur, seen_block = [], [], False
    for line in lines:
        if seen_block and not line.strip().startswith("$") and re.match(r"^\s*[A-Za-z*]", line) and \
                not re.match(r"^\s*\$?(REG|INPUT)", line, re.I) and cur:
            # a title after a block starts the next record unless REG data follow
            if not re.match(r"^\s*[-+0-9.]", line):
                recs.append("\n".join(cur))
                cur, seen_block = [], False
        cur.append(line)
        if "$INPUT" in line.upper() or "&INPUT" in line.upper():
            seen_block = True
    if cur and any(c.strip() for c in cur):
        recs.append("\n".join(cur))
    return recs


def synthetic(n, mq=12, year=1990, period=1, block=" $INPUT $", kind="airline", rnd=None):
    vals = airline_values()
    if kind == "constant":
        v = ["100"] * n
    elif kind == "missing":
        v = ["-99999"] * n
    elif kind == "somemissing":
        v = [vals[i % len(vals)] if rnd.random() > 0.15 else "-99999" for i in range(n)]
    else:
        v = [vals[i % len(vals)] for i in range(n)]
    body = "\n".join(" ".join(v[i:i + 12]) for i in range(0, len(v), 12))
    return "SYN%d\n%d %d %d\n%s\n%s\n" % (n, n, year, period, body, block.replace("$INPUT", "$INPUT MQ=%d," % mq, 1))


def mutate(rnd, srcs):
    name, text = rnd.choice(srcs)
    recs = series_records(text) or [text]
    rec = rnd.choice(recs)
    kind = rnd.randrange(100)
    desc = name
    if kind < 40:
        # one or two keys at and beyond their bounds
        for _ in range(rnd.choice([1, 1, 1, 2, 2, 3])):
            r = rnd.random()
            if r < 0.65:
                key = rnd.choice(INT_KEYS)
                val = str(rnd.choice(INT_VALUES)) if rnd.random() < 0.85 else rnd.choice(ODD_VALUES)
            elif r < 0.8:
                key = rnd.choice(REAL_KEYS)
                val = rnd.choice(REAL_VALUES)
            else:
                key = rnd.choice(ARRAY_KEYS) + ("(%d)" % rnd.choice([0, 1, 2, 3, 12, 13, 64, 65, -1])
                                                if rnd.random() < 0.5 else "")
                val = rnd.choice(["1", "0", "2", "-1", "32768", "1.0", "-1.0", "0.5", "3*1", "64*1", "65*1", "X"])
            rec = set_key(rec, key, val)
            desc += " %s=%s" % (key, val)
        out = rec
    elif kind < 44:
        # the model at and just beyond the largest orders and frequency that the key checks let through
        out = rec
        for key, vals in (("MQ", ["24", "25", "12", "4", "1"]), ("P", ["12", "13", "0"]), ("Q", ["12", "13", "0"]),
                          ("BP", ["2", "3", "0"]), ("BQ", ["2", "3", "0"]), ("BD", ["2", "3", "1"]),
                          ("D", ["3", "4", "-4", "-5", "0"]), ("M", ["150", "151", "0"]), ("IQM", ["150", "151"]),
                          ("AGGR", ["0", "2", "24"]), ("RSA", ["0", "3", "4"])):
            if rnd.random() < 0.6:
                v = rnd.choice(vals)
                out = set_key(out, key, v)
                desc += " %s=%s" % (key, v)
    elif kind < 50:
        # the count line
        lines = rec.split("\n")
        if len(lines) > 1:
            parts = lines[1].split()
            while len(parts) < 3:
                parts.append("1")
            i = rnd.randrange(3)
            parts[i] = rnd.choice(["0", "-1", "1", "2", "13", "5", "99", "626", "690", "100000", "2147483647",
                                   "-2147483648", "X", "1.5", str(int(parts[0]) + 1) if parts[0].isdigit() else "1",
                                   str(int(parts[0]) - 1) if parts[0].isdigit() else "1"])
            lines[1] = " ".join(parts)
            desc += " count=" + lines[1]
        out = "\n".join(lines)
    elif kind < 56:
        # non-numbers among the values
        lines = rec.split("\n")
        if len(lines) > 3:
            i = rnd.randrange(2, len(lines) - 1)
            lines[i] = lines[i] + " " + rnd.choice(["X", "1..2", "--3", "1E", "*", "$", "/", "NaN", "1,,2"])
        out = "\n".join(lines)
        desc += " non-number"
    elif kind < 62:
        cut = rnd.randrange(1, max(2, len(rec)))
        out = rec[:cut]
        desc += " truncated at %d" % cut
    elif kind < 66:
        lines = rec.split("\n")
        i = rnd.randrange(len(lines))
        junk = rnd.choice(["9 " * 6000, "A" * 20000, "".join(chr(rnd.randrange(1, 256)) for _ in range(300)),
                           "\x00\x01\x02\xff" * 50])
        lines.insert(i, junk)
        out = "\n".join(lines)
        desc += " long/binary line at %d" % i
    elif kind < 70:
        out = rec.replace("$", "", rnd.choice([1, 2])) if "$" in rec else rec
        desc += " missing $"
    elif kind < 76:
        # REG blocks with bad counts
        ireg = rnd.choice([1, 2, 3, -1, -2, 64, 65])
        reg = rnd.choice([" $REG ISEQ=%d $\n 1 2 3 4\n" % rnd.choice([0, 1, 2, 151, -1]),
                          " $REG IUSER=1 NSER=%d ILONG=%d $\n" % (rnd.choice([0, 1, 2, 63, 64, -1]),
                                                                 rnd.choice([0, 1, 10, 144, 689, 690])) +
                          " ".join(str(rnd.randrange(9)) for _ in range(rnd.choice([1, 10, 150]))) + "\n",
                          " $REG IUSER=2 NSER=%d $\n 3 LS\n 5 XX\n" % rnd.choice([0, 1, 2, 151]),
                          " $REG IUSER=-3 NSER=1 ILONG=%d $\n 1 0 0 0\n" % rnd.choice([12, 24, 144]),
                          ""])
        out = set_key(rec, "IREG", str(ireg)) + "\n" + reg * rnd.choice([1, 1, 2])
        desc += " IREG=%d REG" % ireg
    elif kind < 86:
        # series of every length, constant and all-missing series
        # the lengths run through 1 .. 630 in turn, so that every length up to the limit is tried
        n = next(LENGTHS)
        k = rnd.choice(["airline"] * 6 + ["constant", "missing", "somemissing", "somemissing"])
        mq = rnd.choice([12, 12, 12, 4, 4, 1, 2, 6, 3])
        block = rnd.choice([" $INPUT $", " $INPUT RSA=4 $", " $INPUT RSA=3 $", " $INPUT RSA=1 $", " $INPUT INTERP=1 $",
                            " $INPUT AGGR=1 $", " $INPUT AGGR=3 $", " $INPUT KLUDAR=1 $", " $INPUT NBACK=-3 $",
                            " $INPUT IDIF=3, INIC=3 $", " $INPUT NERFA=1 $", " $INPUT ITRAD=-7, IEAST=-1 $",
                            " $INPUT P=2, Q=0, BP=1, BQ=0 $", " $INPUT LAM=-1, IATIP=1 $"])
        period = rnd.choice([1, 1, 1, mq, min(6, mq)])
        out = synthetic(n, mq, rnd.choice([1990, 1985, 85]), period, block, k, rnd)
        desc = "synthetic n=%d %s MQ=%d period=%d %s" % (n, k, mq, period, block.strip())
    else:
        # several series under each ITER
        it = rnd.choice([0, 1, 2, 3, 4, -1])
        parts = [set_key(rnd.choice(recs), "ITER", str(it))]
        for _ in range(rnd.choice([1, 2])):
            if it == 1:
                parts.append(rnd.choice([" $INPUT $", " $INPUT RSA=4 $", " $INPUT MQ=4, AGGR=1, ITRAD=1 $",
                                         " $INPUT P=2, Q=0 $", " $INPUT INIT=2, P=1, PHI=-0.5 $", " $INPUT IREG=1 $"]))
            else:
                other = rnd.choice(recs) if rnd.random() < 0.5 else synthetic(rnd.randrange(8, 120), rnd=rnd)
                parts.append(set_key(other, "ITER", str(it)) if it == 3 else other)
        out = "\n".join(parts)
        desc += " ITER=%d x%d" % (it, len(parts))
    return other_line_ends(rnd, out, desc, 0.07, 0.07)


# Values without room for the computation, and values of the keys far
# outside their use.
EXTREME_VALUES = ["1e300", "-1e300", "1e308", "1.7976931348623157e308", "4.9e-324", "-4.9e-324", "2.2e-308",
                  "1e-300", "1e155", "1e101", "1e100", "1e-100", "1e-101", "1e71", "1e70", "1e-70", "1e-71", "1e50",
                  "1e-50", "1e30", "0"]
EXTREME_KEY_VALUES = ["1E10", "-1E10", "1e300", "-1e300", "INF", "-INF", "NaN", "Infinity", "1000", "1001",
                      "-1001", "4.9e-324", "1e100", "1e101"]
COEFFICIENT_KEYS = ["PHI", "BPHI", "TH", "BTH", "RG"]
NONFINITE_MARK = "NONFINITE IN "
NO_LISTING_MARK = "NO LISTING WRITTEN"
ASTERISKS_MARK = "ASTERISKS IN "
GOOD_LOST_MARK = "GOOD SERIES LOST: "
GOOD_TITLE = re.compile(r"^(GOOD\d+)(\s|$)")
NONFINITE = re.compile(r"(?<![A-Za-z])(NaN|-?Infinity|-?Inf)(?![A-Za-z])")


def scan_run(exe):
    """Runs exe in the working folder, then reports on stdout each file it wrote
    that holds NaN or Infinity outside double quotes, and whether no listing
    (OUTPUT/*.ZVR) was written; exits with the program's status."""
    import subprocess
    rc = subprocess.call([exe])
    sys.stdout.flush()
    listing = False
    for folder, _, names in os.walk("."):
        for n in names:
            path = os.path.join(folder, n)
            if path == os.path.join(".", "SERIE"):
                continue
            if folder.endswith("OUTPUT") and n.upper().endswith(".ZVR"):
                listing = True
            for line in read(path).split("\n"):
                if NONFINITE.search(re.sub(r'"[^"]*"', "", line)):
                    print(NONFINITE_MARK + path[2:])
                    break
    if not listing:
        print(NO_LISTING_MARK)
    for folder, _, names in os.walk("GRAPH"):
        for n in names:
            path = os.path.join(folder, n)
            if any(l.strip() and not l.strip().strip("*") for l in read(path).split("\n")):
                print(ASTERISKS_MARK + path)
    # The good series of a batch case: each must have its listing and its
    # hand-over record.
    good = [m.group(1) for m in (GOOD_TITLE.match(l) for l in normal(read("SERIE")).split("\n")) if m]
    if good:
        handed = set()
        if os.path.exists("NERFA.ITR"):
            handed = {m.group(1) for m in (GOOD_TITLE.match(l) for l in normal(read("NERFA.ITR")).split("\n")) if m}
        no_listing = sum(1 for g in good if not os.path.exists(os.path.join("OUTPUT", g + ".ZVR")))
        no_handover = sum(1 for g in good if g not in handed)
        print("%s%d %d %d" % (GOOD_LOST_MARK, len(good), no_listing, no_handover))
    return rc


def with_values(rec, change):
    """The record with its values (the lines after the count line up to the
    INPUT block) passed through change(list of value texts)."""
    lines = rec.split("\n")
    end = next((i for i, l in enumerate(lines) if "$" in l or "&" in l), len(lines))
    vals = " ".join(lines[2:end]).split()
    if not vals:
        return rec
    vals = change(vals)
    body = [" ".join(vals[i:i + 12]) for i in range(0, len(vals), 12)]
    return "\n".join(lines[:2] + body + lines[end:])


def mutate_constant(rnd):
    """A constant series under every path: its variances, correlations and
    t-values are 0/0."""
    n = rnd.choice([20, 30, 41, 48, 60, 100, 144])
    mq = rnd.choice([12, 12, 4, 1])
    value = rnd.choice(["100", "100", "5", "-3", "1e-5"])
    block = rnd.choice([" $INPUT $", " $INPUT LAM=1 $", " $INPUT INIT=2 $", " $INPUT INIT=2, LAM=1 $",
                        " $INPUT RSA=4 $", " $INPUT RSA=3 $", " $INPUT LAM=1, IMEAN=1, D=0, BD=0, Q=0, BQ=0 $",
                        " $INPUT IDIF=3, INIC=3 $", " $INPUT INIT=2, LAM=1, P=1, PHI=-0.5 $",
                        " $INPUT LAM=1, ITRAD=2, IEAST=1, INIT=2 $", " $INPUT LAM=1, IATIP=1, INIT=2 $"])
    body = "\n".join(" ".join([value] * min(12, n - i)) for i in range(0, n, 12))
    text = "CONSTANT%d\n%d 1990 1\n%s\n%s\n" % (n, n, body, block.replace("$INPUT", "$INPUT MQ=%d," % mq, 1))
    return text, "constant n=%d MQ=%d value=%s %s" % (n, mq, value, block.strip())


def mutate_extreme_values(rnd, rec):
    """Observations near the limits of double precision, alone or the whole
    series scaled."""
    v = rnd.choice(EXTREME_VALUES)
    if rnd.random() < 0.25:
        f = float(v)

        def scaled(x):
            try:
                return repr(float(x) * f) if x != "-99999" else x
            except ValueError:  # a text of a damaged source stays as it is
                return x
        return with_values(rec, lambda vals: [scaled(x) for x in vals]), " series scaled by %s" % v
    count = rnd.choice([1, 1, 2, 5])

    def change(vals):
        for _ in range(count):
            vals[rnd.randrange(len(vals))] = v
        return vals
    return with_values(rec, change), " %d observation(s)=%s" % (count, v)


def mutate_extreme_keys(rnd, rec):
    """Coefficients and other real keys far outside their use, with the
    model given (INIT 2) or estimated."""
    desc = ""
    for _ in range(rnd.choice([1, 1, 2])):
        key = rnd.choice(COEFFICIENT_KEYS * 3 + REAL_KEYS)
        if key in COEFFICIENT_KEYS and rnd.random() < 0.5:
            key += "(%d)" % rnd.choice([1, 1, 2, 12])
        val = rnd.choice(EXTREME_KEY_VALUES)
        rec = set_key(rec, key, val)
        desc += " %s=%s" % (key, val)
    for key, vals in (("INIT", ["0", "1", "2"]), ("LAM", ["0", "1"]), ("P", ["1", "2"]), ("Q", ["1", "2"]),
                      ("IREG", ["-1", "-2"])):
        if rnd.random() < 0.3:
            v = rnd.choice(vals)
            rec = set_key(rec, key, v)
            desc += " %s=%s" % (key, v)
    return rec, desc


def mutate_trading_interval(rnd, rec):
    """Trading-day regressors on intervals far outside their use."""
    itrad = rnd.choice(["1", "2", "6", "7", "-1", "-2", "-6", "-7"])
    intd1 = rnd.choice([1, 2, 10, 13, 50, 100, 130, 140, 144, 150, 200, 600, 689])
    intd2 = rnd.choice([-1, 1, 5, 10, 12, 100, 106, 111, 112, 143, 144, 150, 689])
    out = set_key(set_key(set_key(rec, "ITRAD", itrad), "INTD1", str(intd1)), "INTD2", str(intd2))
    desc = " ITRAD=%s INTD1=%d INTD2=%d" % (itrad, intd1, intd2)
    if rnd.random() < 0.4:
        extra = rnd.choice(["IEAST=1", "RSA=4", "RSA=8", "LAM=1", "IATIP=1", "INIT=2", "NPRED=24"])
        k, v = extra.split("=")
        out = set_key(out, k, v)
        desc += " " + extra
    return out, desc


def mutate_no_series(rnd, rec):
    """Input files from which no series can be read."""
    kind = rnd.randrange(7)
    if kind == 0:
        return "".join(chr(rnd.randrange(256)) for _ in range(rnd.choice([1, 10, 500, 5000]))), "binary junk"
    if kind == 1:
        return rnd.choice(["", "\n", "   \n\n"]), "empty or blank"
    if kind == 2:
        return rec.split("\n")[0] + "\n", "title only"
    if kind == 3:
        return "\n".join(rec.split("\n")[:2]) + "\n", "title and count line only"
    if kind == 4:
        lines = rec.split("\n")
        if len(lines) > 3:
            lines[2] = "X" + lines[2]
        return "\n".join(lines), "first value not a number"
    if kind == 5:
        return with_values(rec, lambda vals: ["0"] * len(vals)), "every value zero"
    return "TEXT WITHOUT A SERIES\nONE TWO THREE\n", "no count line"


def mutate_nonfinite(rnd, srcs):
    """One case of the classes that once gave NaN or Infinity in a listing or
    file, or a run that wrote nothing and said nothing."""
    name, text = rnd.choice(srcs)
    recs = series_records(text) or [text]
    rec = rnd.choice(recs)
    kind = rnd.randrange(100)
    if kind < 15:
        out, desc = mutate_constant(rnd)
        return other_line_ends(rnd, out, desc, 0.05, 0.05)
    if kind < 45:
        out, desc = mutate_extreme_values(rnd, rec)
    elif kind < 70:
        out, desc = mutate_extreme_keys(rnd, rec)
    elif kind < 88:
        out, desc = mutate_trading_interval(rnd, rec)
    else:
        out, desc = mutate_no_series(rnd, rec)
    return other_line_ends(rnd, out, name + desc, 0.05, 0.05)


def good_series(rnd, i):
    """AirPassengers (its last 72 to 144 values) as the good series GOOD<i>,
    under a few model choices, handed over to NERFA."""
    vals = airline_values()
    n = rnd.choice([72, 96, 120, 144, 144])
    v = vals[len(vals) - n:]
    body = "\n".join(" ".join(v[k:k + 12]) for k in range(0, n, 12))
    block = rnd.choice([" $INPUT ITER=3, RSA=4, NERFA=1 $", " $INPUT ITER=3, RSA=3, NERFA=1 $",
                        " $INPUT ITER=3, NERFA=1 $", " $INPUT ITER=3, LAM=0, NERFA=1, NPRED=24 $"])
    return "GOOD%d AIRLINE PASSENGERS\n%d %d 1\n%s\n%s\n" % (i, n, 1961 - n // 12, body, block)


def bad_input_records():
    """Every series record of the inputs of ../shared/bad-inputs/zevro (files and folders)."""
    root = os.path.join(ROOT, "..", "shared", "bad-inputs", "zevro")
    recs = []
    if not os.path.isdir(root):
        return recs
    for name in sorted(os.listdir(root)):
        path = os.path.join(root, name)
        files = [os.path.join(path, "SERIE")] if os.path.isdir(path) else [path] if name.endswith(".SERIE") else []
        for f in files:
            if os.path.exists(f):
                # a record of one INPUT block (further blocks of ITER 1 or 2
                # would be read as records of their own among the good series)
                for r in series_records(normal(read(f))):
                    if not r.lstrip().startswith("***") and len(re.findall(r"[$&]INPUT", r, re.I)) == 1:
                        recs.append((name, r))
    return recs


BAD_INPUT_RECORDS = None


def bad_series(rnd, srcs):
    """One series that ZEVRO cannot treat (or once could not), as (record, class)."""
    global BAD_INPUT_RECORDS
    vals = airline_values()
    kind = rnd.randrange(13)
    if kind == 0:
        n = rnd.choice([1, 2, 3, 5])
        return synthetic(n, 12, 1990, 1, " $INPUT RSA=4, NERFA=1 $"), "short n=%d" % n
    if kind == 1:
        text, desc = mutate_constant(rnd)
        return text, desc
    if kind == 2:
        n = rnd.choice([24, 48, 60])
        zero = rnd.randrange(n // 2 + 1, n + 1)
        v = ["0"] * zero + [str(rnd.randrange(1, 5)) for _ in range(n - zero)]
        rnd.shuffle(v)
        if rnd.random() < 0.3:  # a series in other units
            v = [repr(float(x) * 1e-10) for x in vals[:n]]
        body = "\n".join(" ".join(v[k:k + 12]) for k in range(0, n, 12))
        return "ZEROS\n%d 1990 1\n%s\n $INPUT RSA=4 $\n" % (n, body), "mostly zero n=%d" % n
    if kind == 3:
        n = rnd.choice([626, 650, 700])
        rec = synthetic(n, 12, 1950, 1, " $INPUT RSA=4 $", "airline", rnd)
        if rnd.random() < 0.5:
            rec = set_key(rec, "IREG", "1") + " $REG IUSER=1 ILONG=%d $\n%s\n" % (n, " ".join(["1"] * n))
        return rec, "too long n=%d" % n
    if kind == 4:
        return synthetic(600, 12, 1950, 1, " $INPUT NPRED=%d $" % rnd.choice([90, 100]), "airline", rnd), \
            "too many forecasts"
    if kind == 5:
        block = rnd.choice([" $INPUT INIT=2, INIC=3 $", " $INPUT IDIF=1, INIC=1 $", " $INPUT IDIF=0, INIC=3 $",
                            " $INPUT IREG=-1, RG=0.5, INTERP=1 $"])
        rec = synthetic(48, 12, 1990, 1, block, "somemissing" if "IREG" in block else "airline", rnd)
        return rec, "keys " + block.strip()
    if kind == 6:
        reg = rnd.choice([" $REG IUSER=2 NSER=1 $\n 200 LS\n", " $REG IUSER=2 NSER=1 $\n 5 XX\n",
                          " $REG IUSER=-1 NSER=2 $\n", " $REG ISEQ=1 $\n 300 2\n"])
        ireg = "2" if "NSER=2" in reg else "1"
        return set_key(synthetic(48, 12, 1990, 1, " $INPUT RSA=4 $", "airline", rnd), "IREG", ireg) + reg, \
            "REG contents " + reg.split("\n")[0].strip()
    if kind == 7:
        rec = synthetic(48, 12, 1990, 1, " $INPUT RSA=4 $", "airline", rnd)
        return rnd.choice(["A/B", "X:Y", "AB*"]) + rec[rec.index("\n"):], "invalid title"
    if kind == 8:
        rec = synthetic(36, 12, 1990, 1, " $INPUT ITRAD=%s, INTD1=%d $" % (rnd.choice(["7", "1", "-7"]),
                                                                           rnd.choice([31, 34, 36, 40])),
                        "airline", rnd)
        return rec, "trading-day interval"
    if kind == 9:
        v = [str(int(x) * 10000000) for x in vals]
        body = "\n".join(" ".join(v[k:k + 12]) for k in range(0, len(v), 12))
        return "UNITS\n144 1949 1\n%s\n $INPUT RSA=4 $\n" % body, "values of 1E9 and more"
    if kind == 10:
        if BAD_INPUT_RECORDS is None:
            BAD_INPUT_RECORDS = bad_input_records()
        if BAD_INPUT_RECORDS:
            name, rec = rnd.choice(BAD_INPUT_RECORDS)
            return rec, "bad-inputs " + name
    if kind == 11:
        return mutate_value_not_number(rnd)
    # values or keys without room for the computation (the inputs from which
    # no series can be read are left out: among good series they end the
    # input, as a record that cannot be read does)
    name, text = rnd.choice(srcs)
    recs = [r for r in series_records(text) if len(re.findall(r"[$&]INPUT", r, re.I)) == 1] or [synthetic(48, rnd=rnd)]
    rec = rnd.choice(recs)
    out, desc = rnd.choice([mutate_extreme_values, mutate_extreme_keys, mutate_trading_interval])(rnd, rec)
    return out, "nonfinite class: " + name + desc


NOT_NUMBERS = ["O", "X", "inf", "-inf", "Infinity", "nan", "NaN", "1..2", "--3", "1E", "1.5.", "12O", "*"]


def mutate_value_not_number(rnd):
    """AirPassengers with values that are not numbers: one or two tokens in
    place of values (the count still borne out up to the INPUT mark), or one
    more token than the count (the count not borne out)."""
    vals = airline_values()
    n = rnd.choice([48, 72, 144])
    v = list(vals[len(vals) - n:])
    how = rnd.randrange(3)
    for _ in range(1 if how == 0 else 2 if how == 1 else 1):
        token = rnd.choice(NOT_NUMBERS)
        i = rnd.randrange(n)
        if how == 2:
            v.insert(i, token)
        else:
            v[i] = token
    body = "\n".join(" ".join(v[k:k + 12]) for k in range(0, len(v), 12))
    block = rnd.choice([" $INPUT RSA=4 $", " $INPUT LAM=0, NERFA=1 $", " $INPUT $"])
    desc = "values not numbers (%s)" % ("one in place", "two in place", "one more than the count")[how]
    return "NOTNUM\n%d %d 1\n%s\n%s\n" % (n, 1961 - n // 12, body, block), desc


def whole_file_mode(rec):
    """A record that sets a mode of the whole run (KLUDAR 1 treats the rest of
    the file under its one saved block, as ITER 2 does), or one whose first
    INPUT block, as the program delimits it (up to the first $, & or /), does
    not hold the ITER=3 that mutate_batch puts in: a block left open by its
    damage ends at the $ of the block appended after it, and the run then
    treats one series only, as ITER 0 asks."""
    if re.search(r"KLUDAR\s*=\s*1\b", rec, re.I):
        return True
    m = re.search(r"[$&]INPUT(.*?)[$&/]", rec, re.I | re.S)
    return not (m and re.search(r"\bITER\s*=\s*3\b", m.group(1), re.I))


def mutate_batch(rnd, srcs):
    """A file of several good series with one bad series among them."""
    while True:
        bad, desc = bad_series(rnd, srcs)
        bad = set_key(normal(bad).rstrip("\n") + "\n", "ITER", "3")
        if not whole_file_mode(bad):
            break
    before, after = rnd.choice([(1, 1), (1, 2), (2, 1), (0, 2)])
    parts = [good_series(rnd, i + 1) for i in range(before)] + [bad] + \
        [good_series(rnd, before + i + 1) for i in range(after)]
    return "".join(parts), "batch %d good, %s, %d good" % (before, desc, after)


LOST_LOCK = threading.Lock()
# Of the batch cases: the good series, those without a listing in a run that
# went on to its end and in a run that stopped (a record that cannot be read,
# or a stop of a series), and those without a hand-over record.
LOST = {"cases": 0, "good": 0, "no_listing": 0, "no_listing_stopped": 0, "no_handover": 0}
# The good series without a listing or hand-over record, by what the console
# said last (the kind of stop): signature -> [cases, good series lost].
LOST_BY_STOP = {}


def classify(rc, out, timed_out):
    m = re.search(re.escape(GOOD_LOST_MARK) + r"(\d+) (\d+) (\d+)", out)
    if m:
        good, no_listing, no_handover = (int(g) for g in m.groups())
        out = "\n".join(l for l in out.split("\n") if not l.startswith(GOOD_LOST_MARK))
        cls, sig = classify_run(rc, out, timed_out)
        with LOST_LOCK:
            LOST["cases"] += 1
            LOST["good"] += good
            LOST["no_listing_stopped" if cls == "stopped" else "no_listing"] += no_listing
            LOST["no_handover"] += no_handover
        if cls in ("completed", "refused", "stopped") and (no_listing or no_handover):
            # what the console said last, without the numbers: the reason of
            # the stop or refusal, not the closing words, the titles or the
            # campaign's own marks
            said = [l.strip() for l in out.split("\n")
                    if l.strip() and l.strip() not in ("PROCESSING COMPLETED", "PROGRAM ABORTED", NO_LISTING_MARK)
                    and not (len(l) == 73 and l[0] == " ") and not l.strip().startswith("FOR THE SERIES")
                    and not l.strip().startswith("THE SERIES IS NOT TREATED")]
            last = re.sub(r'"[^"]*"', '"..."', said[-1]) if said else ""  # the record quoted, not its text
            sig = re.sub(r"[0-9]+", "#", "good series lost (%s): %s" % (cls, last))[:200]
            with LOST_LOCK:
                entry = LOST_BY_STOP.setdefault(sig, [0, 0])
                entry[0] += 1
                entry[1] += max(no_listing, no_handover)
            return "lost", sig
        return cls, sig
    return classify_run(rc, out, timed_out)


def classify_run(rc, out, timed_out):
    if timed_out:
        return "hang", "hang"
    m = SANITIZER.search(out)
    if m:
        sig = re.sub(r"0x[0-9a-f]+", "", m.group(0))
        return "sanitizer", sig[:200]
    if "INTERNAL ERROR" in out:
        line = next(l for l in out.split("\n") if "INTERNAL ERROR" in l)
        return "caught", line.strip()
    if rc not in (0, 1):
        m = re.search(r"fixed array:.*|format error:.*", out)
        return "abort", (m.group(0) if m else "signal %d" % rc)[:200]
    m = re.search(re.escape(NONFINITE_MARK) + r"(\S+)", out)
    if m:
        return "nonfinite", "NaN or Infinity in " + re.sub(r"[0-9]+", "#", m.group(1))
    m = re.search(re.escape(ASTERISKS_MARK) + r"(\S+)", out)
    if m:
        return "asterisks", "a value record of asterisks in " + re.sub(r"[0-9]+", "#", m.group(1))
    no_listing = NO_LISTING_MARK in out
    out = "\n".join(l for l in out.split("\n") if l != NO_LISTING_MARK)
    lines = [l for l in out.split("\n") if l.strip()]
    if "NOT TREATED" in out:
        return "refused", ""
    if rc == 0 and "PROCESSING COMPLETED" in out:
        if no_listing and all(l.strip() == "PROCESSING COMPLETED" for l in lines):
            return "silent", "no listing and no console message"
        return "completed", ""
    # exit 1: a stop; it must say why on the console, in a record other than
    # the series titles (a blank and 72 characters) and the line naming the series
    body = [l for l in lines if l.strip() != "PROGRAM ABORTED"]
    reasons = [l for l in body if not (len(l) == 73 and l[0] == " ") and not l.startswith("      FOR THE SERIES")]
    said = bool(reasons) or "PROGRAM ABORTED" in out
    if said:
        return "stopped", ""
    return "silent", "silent stop: " + (body[-1].strip()[:60] if body else "no output")


def run_case(exe, text, workroot):
    # The program runs under scan_run (this script with --scan-run), which
    # scans the files it wrote before the folder goes.
    return run_in_folder(sys.executable, [os.path.abspath(__file__), "--scan-run", exe], "SERIE",
                         ("OUTPUT", "GRAPH/SERIES", "GRAPH/FORECAST", "GRAPH/ACF", "GRAPH/REGOUTSE"),
                         text, workroot, TIME_LIMIT)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cases", type=int, default=20000)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "test", "zevro"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "mutation"))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--nonfinite-share", type=float, default=0.5,
                    help="share of the cases from the generators of values without room for the computation")
    ap.add_argument("--batch-share", type=float, default=0.2,
                    help="share of the cases that are files of good series with one bad series among them")
    ap.add_argument("--scan-run", metavar="EXE", help=argparse.SUPPRESS)
    args = ap.parse_args()
    if args.scan_run:
        return scan_run(args.scan_run)

    rnd = random.Random(args.seed)
    srcs = sources()
    def one_case():
        r = rnd.random()
        if r < args.batch_share:
            return mutate_batch(rnd, srcs)
        if r < args.batch_share + (1 - args.batch_share) * args.nonfinite_share:
            return mutate_nonfinite(rnd, srcs)
        return mutate(rnd, srcs)
    cases = [one_case() for _ in range(args.cases)]
    status = campaign(cases, lambda text, workroot: run_case(args.exe, text, workroot), classify,
                      good=("completed", "refused", "stopped"),
                      bad=("silent", "caught", "sanitizer", "abort", "hang", "nonfinite", "asterisks", "lost"),
                      out_dir=args.out, suffix=".SERIE", jobs=args.jobs, progress_every=1000, keep_output=3000,
                      title="seed %d" % args.seed)
    print("batch cases: %d, good series %d; without listing: %d in runs that ended normally, %d in runs that "
          "stopped; without hand-over: %d" % (LOST["cases"], LOST["good"], LOST["no_listing"],
                                              LOST["no_listing_stopped"], LOST["no_handover"]))
    for sig, (n, lost) in sorted(LOST_BY_STOP.items(), key=lambda kv: -kv[1][1]):
        print("  %5d good series in %4d cases: %s" % (lost, n, sig))
    return status


if __name__ == "__main__":
    sys.exit(main())
