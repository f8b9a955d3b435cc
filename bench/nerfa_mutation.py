#!/usr/bin/env python3
"""Mutation campaign for NERFA: runs the program on many damaged inputs and
classifies how each run ends.

    python3 bench/nerfa_mutation.py [--cases N] [--jobs J] [--exe PATH] [--out DIR] [--seed S]

The cases start from the hand-over files NERFA.ITR of tests/data/nerfa, those
that `make run` leaves in build/run/*/, the fixtures of tests/data/nerfa/bad_input
and series read directly with an INPUT block of their own (the airline values
of examples/SINGLE). The mutations: INPUT keys at and beyond their bounds
(alone and in groups), wrong counts on the count line, non-numbers among the
values or the effect rows, effect rows missing or extra, files cut anywhere
(a NERFA.ITR cut in the middle of its values, its block or its effects), long
and binary lines, blocks without their '$', several series under each ITER,
and CR and CR LF line ends. Each case runs in a fresh folder (with OUTPUT and
GRAPH/...) under a time limit, against the sanitizer build by default
(build/test/nerfa, as `make test` builds it). A run ends as one of:

    completed   exit 0 with "PROCESSING COMPLETED"
    stopped     exit 1 after a message on the console
    silent      exit 1, or exit 0 without "PROCESSING COMPLETED", and no message
    sanitizer   a sanitizer report (undefined behaviour, address error)
    crash       a failed index check, a formatter abort, any other signal
    hang        the time limit was reached

The summary counts each class; DIR/faults/ keeps one input per distinct fault
(silent, sanitizer, crash, hang), named by a hash of its signature, with the
output beside it. Exit status 0 when no case ends in the last five classes.

Two kinds of cases are not mutations but what a user runs: plausible key
sets on the real series of bench/data/SERIES and examples/ (cut short,
with small multiplicative noise, MQ 1, 2, 4 or 12 with RSA 0 or 1, given
coefficients on and beyond the unit circle, INIT 0, 1 or 2, L -2, 0, 12
or 45), and unmodified chains: ZEVRO's automatic procedure
(build/test/zevro unless --zevro) on the real series with noise of a few
per cent, cut to various lengths, and NERFA
on the series of the hand-over file it writes, as they stand. After every
run the listing and every file it wrote are read:

    badfield    a NaN or Infinity, or a field of asterisks, that no record of
                the program calls for
    badgrowth   the same in the growth-rate files TRATE.T and SARATE.T only

is a fault as well, except where every such field is a key of the table of
input parameters given beyond the width of its field (the value as read):

    keyecho     counted apart, not a fault

A fourth kind of case holds the series that once gave NaN or Infinity, or
ended the whole run: residuals without variance (values alternating about a
level under an AR(1) that fits them exactly, a straight line differenced
twice) and squared residuals of one size (+-a under the noise model), a mean
correction under a given AR factor 1 - B, TYPE outside 0 and 1, MQ out of
range on a series read directly, a count line that promises more values than
stand before the block, a last value keyed ten or a hundred times too large
under P=3 and a long forecast, keys inside their values but wider than their
field, M below MQ, and a value or an effect row that is not a number in a
series whose own block follows its values. Most of them, and a share of the key mutations, stand
between two sound series (the airline values in logs and in levels, each
with ITER=3) in one file:

    lostgood    a sound series of such a file is not decomposed (its listing
                lacks the third part); the summary counts the lost series
    blockstop   the same after a block that cannot be read, which ends the
                run as specified: counted apart, not a fault
"""

import argparse
import glob
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile

from mutation_common import (ROOT, airline_values, campaign, fresh_folder, normal, other_line_ends, program_fault, read,
                             run_limited, set_key)

INT_KEYS = ["LAM", "IMEAN", "D", "BD", "P", "BP", "Q", "BQ", "PG", "MQ", "MODEL", "INIT", "ZEVRO", "INTERP",
            "NOUTR", "NOUIR", "NEAST", "NPATD", "NPAREG", "CRMEAN", "OUT", "RSA", "QMAX", "NOADMISS", "BIAS",
            "SMTR", "IQM", "ITER", "NOSERIE", "TYPE", "NOSERIE", "MAXIT", "FH", "NFCAST", "NOBS", "ILS", "IDUR", "L"]
REAL_KEYS = ["BLQT", "HS", "EPSPHI", "THTR", "RMOD", "MAXBIAS", "XL", "EPSIV", "DELTATC"]
ARRAY_KEYS = ["PHI", "BPHI", "TH", "BTH"]

INT_VALUES = [-2147483648, -2147483647, -65536, -32768, -1000, -100, -13, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7,
              11, 12, 13, 24, 25, 27, 50, 64, 65, 100, 149, 150, 151, 600, 9999, 32767, 32768, 65536, 2147483647]
ODD_VALUES = ["2147483648", "-2147483649", "1E2", "0.5", "-0.5", "1e308", "NaN", "ABC", "''", "3*", "1D400",
              "+", "-", ".", "1.E", "99999999999999999999"]
REAL_VALUES = ["0", "-1", "1", "1e-300", "1e300", "-1e300", "0.999999", "1.0", "1.000001", "-0.999", "2", "100",
               "NaN", "Inf", "1D2", "X", "-0.0"]

TIME_LIMIT = 20.0

# Tokens that are not numbers, as a keying slip or another program leaves them
NON_NUMBERS = ["ABC", "NaN", "Infinity", "1.2.3", "16O4", "X", "1..2", "--3", "1E", "nan", "-Inf", "0x10"]


def sources():
    """Whole input files; each one a starting point for mutations."""
    files = sorted(glob.glob(os.path.join(ROOT, "tests", "data", "nerfa", "*.ITR")))
    files += sorted(glob.glob(os.path.join(ROOT, "build", "run", "*", "NERFA.ITR")))
    files += sorted(glob.glob(os.path.join(ROOT, "tests", "data", "nerfa", "bad_input", "*")))
    out = []
    for p in files:
        if os.path.isfile(p) and read(p).strip():  # an empty hand-over file has no series to mutate
            out.append((os.path.relpath(p, ROOT), normal(read(p))))
    return out


DIRECT_BLOCKS = [
    "MQ=12", "MQ=12, LAM=0", "MQ=12, LAM=1", "MQ=12, OUT=1", "MQ=12, OUT=2", "MQ=12, NOADMISS=1",
    "MQ=12, NOADMISS=1, P=3, Q=1, TH(1)=-0.9, PHI(1)=0.2", "MQ=12, RSA=1", "MQ=12, SMTR=1", "MQ=12, BIAS=-1",
    "MQ=12, BIAS=0", "MQ=4", "MQ=4, LAM=0, INIT=2, TH(1)=-0.4, BTH(1)=-0.6", "MQ=1, BD=0, BQ=0",
    "MQ=12, INIT=2, TH(1)=-0.4, BTH(1)=-0.6, LAM=0", "MQ=12, ZEVRO=1", "MQ=12, P=1, PHI(1)=-0.5",
    "MQ=12, BP=1, BPHI(1)=-0.3", "MQ=6", "MQ=2", "MQ=3", "MQ=12, IMEAN=1", "MQ=12, D=2, BD=0, BQ=0",
]


def direct(rnd, n=None, block=None, effects=None):
    """A series read directly, with its own INPUT block (and ZEVRO effect rows when asked)."""
    vals = airline_values()
    if n is None:
        n = rnd.choice([144] * 4 + [rnd.randrange(1, 200), 36, 48, 60, 12, 24, 600, 601, 1000])
    v = [vals[i % len(vals)] for i in range(n)]
    if block is None:
        block = rnd.choice(DIRECT_BLOCKS)
    body = "\n".join(" ".join(v[i:i + 12]) for i in range(0, len(v), 12))
    text = "DIRECT%d\n %d 1990 1\n%s\n $INPUT %s $\n" % (n, n, body, block)
    if effects or "ZEVRO=1" in block:
        text += "".join(" %s 1.0 1.0 1.0 1.0\n" % v[i] for i in range(n))
    return text, "direct n=%d %s" % (n, block)


# Blocks of the series that once gave NaN or ended the run, by class; each
# value is (class, values, block). The values are a list of floats.
def alternating(n, level, a):
    return [level + (a if t % 2 else -a) for t in range(n)]


def reproducer(rnd, series):
    """A series of one of the classes of the docstring's fourth kind; returns
    (text, description)."""
    kind = rnd.choice(["zerores", "zerores", "sqconst", "meanunit", "meanunit", "type", "mqdirect", "shortcount",
                       "fcover", "fcover", "widekey", "widekey", "msmall", "nonnum", "nonnum", "effnonnum",
                       "effnonnum"])
    title, count_extra = kind.upper()[:8], 0
    if kind in ("nonnum", "effnonnum"):
        # a value or an effect row that is not a number, in a series whose
        # own block follows its values and whose effect rows have a fixed count
        v, mq, desc = noisy_cut(rnd, series, [1000])
        junk = rnd.choice(NON_NUMBERS)
        block = "MQ=%d" % mq + (", ZEVRO=1" if kind == "effnonnum" else "") + rnd.choice(["", ", LAM=0", ", LAM=1"])
        cells = ["%.6g" % x for x in v]
        where = rnd.randrange(len(cells))
        if kind == "nonnum":
            cells[where] = junk
        body = "\n".join(" ".join(cells[i:i + 8]) for i in range(0, len(cells), 8))
        text = "%s %s\n %d 1990 1\n%s\n $INPUT %s $\n" % (title, kind, len(v), body, block)
        if kind == "effnonnum":
            # the observations and the max(2 MQ, 8) forecast rows ZEVRO hands over
            rows = [[c, "1.0", "1.0", "1.0", "1.0"] for c in cells]
            rows += [[cells[-1], "1.0", "1.0", "1.0", "1.0"] for _ in range(max(2 * mq, 8))]
            rows[rnd.randrange(len(rows))][rnd.randrange(5)] = junk
            text += "".join(" " + " ".join(r) + "\n" for r in rows)
        return text, "n18 %s n=%d %r at %d %s" % (kind, len(v), junk, where + 1, block)
    if kind == "zerores":
        n = rnd.choice([24, 36, 48, 60, 96, 144])
        if rnd.random() < 0.7:
            v = alternating(n, rnd.choice([1000.0, 1.0, 50.0, 1e6]), rnd.choice([1.0, 0.5, 10.0]))
            block = "P=1, D=0, BD=0, Q=0, BQ=0" + rnd.choice(["", ", INIT=2, PHI=1", ", LAM=1", ", MQ=4"])
        else:
            v = [rnd.choice([10.0, 100.0]) + rnd.choice([0.5, 2.0]) * t for t in range(n)]
            block = "D=2, BD=0, Q=0, BQ=0, LAM=1" + rnd.choice(["", ", IMEAN=0", ", Q=1"])
    elif kind == "sqconst":
        n = rnd.choice([24, 36, 48, 72])
        v = alternating(n, 0.0, rnd.choice([10.0, 1.0, 0.001]))
        block = "P=0, D=0, BD=0, Q=0, BQ=0, BP=0, LAM=1" + rnd.choice(["", ", IMEAN=0", ", MQ=4"])
    elif kind == "meanunit":
        v, mq, desc = noisy_cut(rnd, series)
        ar = rnd.choice(["P=1, PHI=-1", "P=1, PHI=-1.0", "P=2, PHI=-1,0", "BP=1, BPHI=-1, BD=0"])
        block = "MQ=%d, INIT=2, %s, TA=%s, D=%d%s" % (mq, ar, rnd.choice(["0.1", "0.5", "1", "-1"]),
                                                   rnd.choice([0, 0, 1]), rnd.choice(["", ", Q=0", ", LAM=1"]))
        title = "MEANUNIT"
    elif kind in ("type", "mqdirect", "msmall", "widekey"):
        v, mq, desc = noisy_cut(rnd, series, [1000])
        keys = {"type": ["TYPE=%d" % rnd.choice([2, 3, -1, 100, 2147483647])],
                "mqdirect": ["MQ=%d" % rnd.choice([0, -1, -12, 601, 1000, -2147483648, 2147483647])],
                "msmall": ["MQ=%d" % mq, "M=%d" % rnd.choice([1, 2, max(1, mq - 1)])],
                "widekey": ["MQ=%d" % mq] + rnd.sample(["MAXBIAS=10000", "HS=20000", "SEK=100", "BIAS=100",
                                                        "EPSIV=10000", "MAXBIAS=99999", "BIAS=-100", "SEK=-50",
                                                        "RMOD=1000", "CRMEAN=5000"], rnd.choice([1, 1, 2, 4]))}[kind]
        block = ", ".join(keys + rnd.choice([[], ["LAM=0"], ["LAM=1"]]))
    elif kind == "shortcount":
        v, mq, desc = noisy_cut(rnd, series, [1000])
        count_extra = rnd.choice([1, 2, 12, 100, 400])
        block = "MQ=%d" % mq
    else:  # fcover
        _, mq, desc = noisy_cut(rnd, series, [1000])
        v, mq, desc = noisy_cut(rnd, series, [44, 60, 96, 1000])
        v[-1] *= rnd.choice([10.0, 100.0, 0.1])
        block = "MQ=%d, P=3, L=%d" % (rnd.choice([2, 4, 12]), rnd.choice([24, 36, 45, -1]))
    body = "\n".join(" ".join("%.6g" % x for x in v[i:i + 8]) for i in range(0, len(v), 8))
    text = "%s %s\n %d 1990 1\n%s\n $INPUT %s $\n" % (title, kind, len(v) + count_extra, body, block)
    return text, "n18 %s n=%d %s" % (kind, len(v), block)


GOOD_TITLES = ("GOODLOGS", "GOODLEVS")


def among_good(rec):
    """The record between two sound series (the airline values in logs and in
    levels), each series with ITER=3; the titles of the sound ones come back
    with the text."""
    vals = airline_values()
    body = "\n".join(" ".join(vals[i:i + 12]) for i in range(0, len(vals), 12))
    good = ["%s sound\n %d 1949 1\n%s\n $INPUT ITER=3, LAM=%d $\n" % (t, len(vals), body, lam)
            for t, lam in zip(GOOD_TITLES, (0, 1))]
    rec = set_key(rec if rec.endswith("\n") else rec + "\n", "ITER", "3")
    return good[0] + rec + good[1]


# Keys whose mutation changes where the next series stands or how the run
# names its listings: a good series after them may be lost by design.
LAYOUT_KEYS = ("ITER", "ZEVRO", "NPAREG", "OUT", "NOSERIE")


def records(text):
    """Splits a hand-over file into its series: a title, a count line, values, a block, effect rows."""
    lines = text.split("\n")
    recs, cur, after_block = [], [], False
    for line in lines:
        if after_block and re.match(r"^\s*[A-Za-z]", line) and not re.match(r"^\s*[$&]", line):
            recs.append("\n".join(cur))
            cur, after_block = [], False
        cur.append(line)
        if re.search(r"[$&/]\s*$", line) and not re.match(r"^\s*[$&]INPUT\s*$", line, re.I) and \
                any(re.match(r"^\s*[$&]INPUT", c, re.I) for c in cur):
            after_block = True
    if any(c.strip() for c in cur):
        recs.append("\n".join(cur))
    return recs


def block_span(lines):
    """The first and last line of the first INPUT block, or None."""
    start = next((i for i, l in enumerate(lines) if re.match(r"^\s*[$&]INPUT", l, re.I)), None)
    if start is None:
        return None
    for j in range(start, len(lines)):
        if re.search(r"[$&/]\s*$", lines[j]) and (j > start or lines[j].count("$") + lines[j].count("&") >= 2):
            return start, j
    return start, len(lines) - 1


def mutate(rnd, srcs):
    if rnd.random() < 0.25:
        rec, desc = direct(rnd)
    else:
        name, text = rnd.choice(srcs)
        recs = records(text) or [text]
        rec = rnd.choice(recs)
        desc = name
    lines = rec.split("\n")
    span = block_span(lines)
    kind = rnd.randrange(100)
    if kind < 35:
        for _ in range(rnd.choice([1, 1, 1, 2, 2, 3])):
            r = rnd.random()
            if r < 0.65:
                key = rnd.choice(INT_KEYS)
                val = str(rnd.choice(INT_VALUES)) if rnd.random() < 0.85 else rnd.choice(ODD_VALUES)
            elif r < 0.8:
                key = rnd.choice(REAL_KEYS)
                val = rnd.choice(REAL_VALUES)
            else:
                key = rnd.choice(ARRAY_KEYS) + ("(%d)" % rnd.choice([0, 1, 2, 3, 4, 12, 13, 27, 28, -1])
                                                if rnd.random() < 0.5 else "")
                val = rnd.choice(["1", "0", "2", "-1", "-0.99999", "0.99", "1.0", "-1.0", "0.5", "3*1", "30*0.1",
                                  "X", "NaN"])
            rec = set_key(rec, key, val)
            desc += " %s=%s" % (key, val)
        out = rec
    elif kind < 45:
        # the count line: the number of observations, the first year and period, the values per row
        if len(lines) > 1:
            parts = lines[1].split()
            while len(parts) < 3:
                parts.append("1")
            i = rnd.randrange(len(parts))
            n0 = int(parts[0]) if parts[0].isdigit() else 10
            parts[i] = rnd.choice(["0", "-1", "1", "2", "13", "99", "600", "601", "100000", "2147483647",
                                   "-2147483648", "X", "1.5", str(n0 + 1), str(n0 - 1), str(n0 + 12),
                                   str(n0 // 2)])
            lines[1] = " ".join(parts)
            desc += " count=" + lines[1]
        out = "\n".join(lines)
    elif kind < 55:
        # non-numbers among the values, the block or the effect rows
        if len(lines) > 3:
            i = rnd.randrange(2, len(lines))
            w = lines[i].split()
            junk = rnd.choice(["X", "1..2", "--3", "1E", "*", "$", "/", "NaN", "Inf", "1,,2", "1e999", "-1e999",
                               "0x10", "1d5", "-99999"])
            if w and rnd.random() < 0.6:
                w[rnd.randrange(len(w))] = junk
                lines[i] = " " + " ".join(w)
            else:
                lines[i] += " " + junk
            desc += " non-number %r at line %d" % (junk, i + 1)
        out = "\n".join(lines)
    elif kind < 67:
        # effect rows missing or extra (after the block)
        if span:
            after = lines[span[1] + 1:]
            rows = [l for l in after if l.strip()]
            head = lines[:span[1] + 1]
            r = rnd.random()
            if not rows:
                n = rnd.choice([1, 5, 144, 200])
                rows = [" 100.0 1.0 1.0 1.0 1.0"] * n
                desc += " %d effect rows added" % n
            elif r < 0.35:
                k = rnd.choice([1, 2, 12, len(rows) // 2, len(rows) - 1, len(rows)])
                rows = rows[:len(rows) - k]
                desc += " %d effect rows dropped" % k
            elif r < 0.6:
                k = rnd.choice([1, 2, 12, 100, 500])
                rows = rows + [rows[-1]] * k
                desc += " %d effect rows extra" % k
            elif r < 0.8:
                i = rnd.randrange(len(rows))
                w = rows[i].split()
                w = w[:rnd.randrange(len(w))] if rnd.random() < 0.5 else w + ["1.0"] * rnd.choice([1, 3])
                rows[i] = " " + " ".join(w)
                desc += " effect row %d with %d fields" % (i + 1, len(w))
            else:
                i = rnd.randrange(len(rows))
                w = rows[i].split()
                if w:
                    w[rnd.randrange(len(w))] = rnd.choice(["0", "-1", "0.0", "1e308", "-1e-308", "NaN", "X"])
                rows[i] = " " + " ".join(w)
                desc += " effect row %d value" % (i + 1)
            out = "\n".join(head + rows) + "\n"
            if rnd.random() < 0.5:
                out = set_key(out, "ZEVRO", rnd.choice(["0", "1"]))
                desc += " ZEVRO toggled"
        else:
            out = rec
    elif kind < 82:
        # cut anywhere; most often in the middle of a hand-over file's values, block or effects
        r = rnd.random()
        if span and r < 0.3:
            cut = len("\n".join(lines[:rnd.randrange(span[0], span[1] + 1)])) + rnd.randrange(0, 30)
        elif span and r < 0.55:
            cut = len("\n".join(lines[:span[1] + 1])) + rnd.randrange(0, max(1, len(rec) - len(
                "\n".join(lines[:span[1] + 1]))))
        else:
            cut = rnd.randrange(1, max(2, len(rec)))
        out = rec[:cut]
        desc += " cut at %d of %d" % (cut, len(rec))
    elif kind < 86:
        i = rnd.randrange(len(lines))
        junk = rnd.choice(["9 " * 6000, "A" * 20000, "".join(chr(rnd.randrange(1, 256)) for _ in range(300)),
                           "\x00\x01\x02\xff" * 50])
        lines.insert(i, junk)
        out = "\n".join(lines)
        desc += " long/binary line at %d" % (i + 1)
    elif kind < 90:
        out = rec.replace("$", "", rnd.choice([1, 2])) if "$" in rec else rec
        desc += " missing $"
    else:
        # several series under each ITER
        it = rnd.choice([0, 1, 2, 3, 4, -1])
        parts = [set_key(rec, "ITER", str(it))]
        for _ in range(rnd.choice([1, 2])):
            if it == 1:
                parts.append(" $INPUT %s $" % rnd.choice(DIRECT_BLOCKS))
            elif it == 2:
                parts.append(direct(rnd)[0].split(" $INPUT")[0])
            else:
                other = direct(rnd)[0] if rnd.random() < 0.5 else rnd.choice(records(rnd.choice(srcs)[1]))
                parts.append(set_key(other, "ITER", str(it)) if it == 3 else other)
        out = "\n".join(parts)
        desc += " ITER=%d x%d" % (it, len(parts))
    return other_line_ends(rnd, out, desc, 0.05, 0.05)


def real_series():
    """The real series of bench/data/SERIES and examples/: (title, MQ, first year, values)."""
    out = []
    for rel in ("bench/data/SERIES", "examples/SERIE", "examples/NERFA_APPROXIMATION", "examples/NERFA_RSA"):
        lines = normal(read(os.path.join(ROOT, rel))).split("\n")
        i = 0
        while i + 1 < len(lines):
            head = lines[i + 1].split()
            if not lines[i].strip() or len(head) < 2 or not head[0].isdigit():
                i += 1
                continue
            n, vals, j = int(head[0]), [], i + 2
            while j < len(lines) and "$" not in lines[j]:
                vals += [float(v) for v in lines[j].split()]
                j += 1
            m = re.search(r"MQ\s*=\s*(\d+)", lines[j] if j < len(lines) else "")
            if len(vals) == n:
                out.append((lines[i].split()[0][:8], int(m.group(1)) if m else 12, int(head[1]), vals))
            i = j + 1
    return out


def noisy_cut(rnd, series, lengths=None):
    """A real series with multiplicative noise of a few per cent, cut to a length
    that is often short; returns (values, MQ, description)."""
    title, mq, _, vals = rnd.choice(series)
    sigma = rnd.choice([0.0, 0.005, 0.01, 0.02, 0.03, 0.05])
    if lengths is None:
        lengths = [len(vals)] * 3 + [3 * mq + 1, 2 * mq + 13, 37, 40, 48, 16, 20, 24, 30, 60, 72, 96, 120]
    n = min(rnd.choice(lengths), len(vals))
    first = rnd.randrange(0, len(vals) - n + 1)
    v = [max(x * (1.0 + sigma * rnd.gauss(0.0, 1.0)), 1e-3) for x in vals[first:first + n]]
    return v, mq, "%s n=%d from %d noise=%g" % (title, n, first + 1, sigma)


def series_text(title, v, year, period, block):
    body = "\n".join(" ".join("%.3f" % x for x in v[i:i + 8]) for i in range(0, len(v), 8))
    return "%s\n %d %d %d\n%s\n $INPUT %s $\n" % (title, len(v), year, period, body, block)


UNIT_CIRCLE = ["-1", "1", "-1.0", "1.0", "-0.99", "0.99", "-0.999", "1.05", "-1.05", "-1.2", "2", "-2", "0.5",
               "-0.5", "0", "0.9", "-0.9"]


def keyset(rnd, series):
    """A real series read directly with a plausible key set."""
    v, mq, desc = noisy_cut(rnd, series)
    keys = []
    r = rnd.random()
    mq = mq if r < 0.6 else rnd.choice([1, 2, 4, 12])
    keys.append("MQ=%d" % mq)
    if rnd.random() < 0.5:
        keys.append("RSA=%d" % rnd.choice([0, 1]))
    if rnd.random() < 0.6:
        p, q, d = rnd.choice([0, 0, 1, 2, 3]), rnd.choice([0, 1, 1, 2, 3]), rnd.choice([0, 1, 1, 2])
        bp, bq, bd = rnd.choice([0, 0, 1]), rnd.choice([0, 1, 1]), rnd.choice([0, 1, 1])
        if mq == 1 and rnd.random() < 0.7:
            bp = bq = bd = 0
        keys += ["P=%d" % p, "D=%d" % d, "Q=%d" % q, "BP=%d" % bp, "BD=%d" % bd, "BQ=%d" % bq]
        for name, order in (("PHI", p), ("TH", q), ("BPHI", bp), ("BTH", bq)):
            for k in range(1, order + 1):
                if rnd.random() < 0.6:
                    keys.append("%s(%d)=%s" % (name, k, rnd.choice(UNIT_CIRCLE)))
        keys.append("INIT=%d" % rnd.choice([0, 1, 1, 2, 2]))
    for key, values, prob in (("LAM", ["0", "1"], 0.5), ("NOADMISS", ["0", "1"], 0.3), ("IMEAN", ["0", "1"], 0.3),
                              ("OUT", ["0", "1", "2", "-1"], 0.2), ("SMTR", ["1"], 0.1), ("BIAS", ["-1", "0", "1"], 0.1),
                              ("NOSERIE", ["1"], 0.03), ("MAXIT", ["1", "2", "5"], 0.05), ("XL", ["0.999", "0.9"], 0.05),
                              ("L", ["-2", "-2", "0", "12", "45"], 0.1)):
        if rnd.random() < prob:
            keys.append("%s=%s" % (key, rnd.choice(values)))
    block = ", ".join(keys)
    return series_text("KEYSET", v, 1990, 1, block), "keyset %s %s" % (desc, block)


def zevro_chains(rnd, count, zevro, series):
    """Unmodified chains: ZEVRO's automatic procedure on noisy, cut real series,
    25 to a run; returns the series of the hand-over files it wrote, each as a
    case (text, description)."""
    cases, failed = [], 0
    work = tempfile.mkdtemp(prefix="nerfa_chains_")
    try:
        while len(cases) < count:
            group, descs, base = [], [], len(cases)
            for k in range(25):
                v, mq, desc = noisy_cut(rnd, series)
                block = "RSA=4, MQ=%d, NPRED=%d" % (mq, 2 * mq if mq < 12 else 12)
                if k == 0:
                    block = "ITER=3, " + block
                group.append(series_text("CH%06d" % (base + k), v, 1990, 1, block))
                descs.append(desc)
            d = os.path.join(work, "run")
            shutil.rmtree(d, ignore_errors=True)
            for sub in ("OUTPUT", "GRAPH/SERIES", "GRAPH/FORECAST", "GRAPH/ACF", "GRAPH/REGOUTSE"):
                os.makedirs(os.path.join(d, sub))
            with open(os.path.join(d, "SERIE"), "w") as f:
                f.write("".join(group))
            try:
                subprocess.run([zevro, "-t"], cwd=d, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               timeout=120)
            except subprocess.TimeoutExpired:
                failed += 1
                continue
            itr = os.path.join(d, "NERFA.ITR")
            recs = records(normal(read(itr))) if os.path.exists(itr) else []
            if not recs:
                failed += 1
            for rec in recs:
                m = re.match(r"CH(\d{6})", rec)
                k = int(m.group(1)) - base if m else -1
                cases.append((rec if rec.endswith("\n") else rec + "\n",
                              "chain %s" % (descs[k] if 0 <= k < len(descs) else "?")))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    if failed:
        print("ZEVRO left no hand-over file in %d of its runs" % failed, flush=True)
    return cases[:count]


# Texts of the program's own records that hold asterisks; a line keeps no other
# field of asterisks.
OWN_STARS = [re.compile(p) for p in (
    r"SE {7}= \*{7}",                              # the standard error of a given or changed model's mean
    r"^ {11}SE    = {4}(\*{5} *)+$",               # the standard errors of given parameters
    r"\*{4} BPHI IS POSITIVE, NO DECOMPOSITION IS PERFORMED \*{4}",
    r"^ *\*{29} *$", r"^ *\*{47} *$",              # the boxes of an approximated model and a seasonal reset
    r"\*{10} ERROR IN THE TITLE \*{10}",
    r"^ \*\* (ABNORMAL EXIT from RPQ|RPQ hard failure|RPQ soft failure)",
    r"ELAPSED TIME : \*{7}",
    r"ITERATIONS AND \*{3} FUNCTION VALUES",          # an evaluation count of 1000 or more
)]
NUMBER_FAULT = re.compile(r"(?<![A-Za-z])(-?nan|NaN|-?Infinity|-?inf|-?Inf)(?![A-Za-z])")
GROWTH_FILES = ("TRATE.T", "SARATE.T")
KEY_TABLE = re.compile(r"^  (BD=|EPSPHI=|MAXBIAS=|RMOD=|XL=)|^ +BIAS PARAMETER =")


def bad_fields(folder, input_name, title):
    """(file, line) of every NaN, Infinity or stray field of asterisks in the files of a run."""
    found = []
    for dirpath, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, folder)
            if rel == input_name:
                continue
            try:
                text = read(path)
            except OSError:
                continue
            for line in text.split("\n"):
                if title and title in line:
                    line = line.replace(title, "")
                rest = line
                for pat in OWN_STARS:
                    rest = pat.sub("", rest)
                if NUMBER_FAULT.search(line) or "**" in rest:
                    found.append((rel, line.rstrip()))
                    if len(found) > 20:
                        return found
    return found


def lost_good(folder):
    """The sound series of a file among good ones whose listing lacks the third part."""
    lost = []
    for t in GOOD_TITLES:
        path = os.path.join(folder, "OUTPUT", t + ".NRF")
        if not os.path.exists(path) or " THIRD PART:" not in read(path):
            lost.append(t)
    return lost


def run_scanned(exe, text, workroot, goods=False):
    """Runs NERFA on the text in a fresh folder; returns (status, console, timed
    out, bad fields, lost good series (with goods only))."""
    d = fresh_folder(workroot, ("OUTPUT", "GRAPH/SERIES", "GRAPH/FORECAST", "GRAPH/ACF", "GRAPH/SPECTRA",
                                "GRAPH/FILTERS"), "NERFA.ITR", text)
    try:
        rc, out, timed_out = run_limited([exe, "-i", "NERFA.ITR", "-t"], d, TIME_LIMIT)
        first = text.split("\n", 1)[0].strip()
        lost = lost_good(d) if goods else []
        return rc, out, timed_out, bad_fields(d, "NERFA.ITR", first if len(first) >= 3 else ""), lost
    finally:
        shutil.rmtree(d, ignore_errors=True)


def field_signature(found):
    """The first bad field as file kind and the line's text without its numbers."""
    rel, line = found[0]
    base = os.path.basename(rel)
    kind = os.path.join(os.path.dirname(rel), base if base.isupper() and "." in base and len(base) <= 12
                        and not re.match(r"(CH\d|KEYSET|DIRECT)", base) else "*" + os.path.splitext(base)[1])
    shape = re.sub(r"\s+", " ", re.sub(r"[-+]?\d+(\.\d*)?([ED][-+]?\d+)?", "N", line)).strip()
    shape = re.sub(r"(\S+)( \1(?=\s|$))+", r"\1 ...", shape)  # a row of N fields is one fault, whatever N
    return "%s: %s" % (kind, shape[:100])


FIXED = re.compile(r"fixed array:.*|format error:.*|terminate called.*|Assertion .*")


def classify(rc, out, timed_out, found=(), lost=(), desc=""):
    fault = program_fault(rc, out, timed_out, ("nerfa", "common"), FIXED)
    if fault:
        return fault
    if lost and 'ERROR IN THE NAMELIST "INPUT"' in out:
        # a block that cannot be read ends the run, as specified
        return "blockstop", ""
    if lost:
        return "lostgood", "lost %s after %s" % ("+".join(lost), " ".join(desc.split()[:2]))
    if found:
        # A key given beyond the width of its field in the table of input
        # parameters is the user's value as read, not a result: counted apart.
        if all(KEY_TABLE.match(line) for _, line in found):
            return "keyecho", field_signature(found)
        # The growth-rate files of a log decomposition are counted apart from
        # the other files, so that both kinds show in the summary.
        if all(os.path.basename(rel).upper() in GROWTH_FILES for rel, _ in found):
            return "badgrowth", field_signature(found)
        return "badfield", field_signature(found)
    lines = [l.strip() for l in out.split("\n") if l.strip()]
    if rc == 0 and "PROCESSING COMPLETED" in out:
        return "completed", ""
    reasons = [l for l in lines if l not in ("PROGRAM ABORTED", "PROCESSING COMPLETED")
               and not l.startswith("FOR THE SERIES")]
    if reasons:
        return "stopped", ""
    return "silent", "silent exit %d: %s" % (rc, " | ".join(lines[-2:])[:80])


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cases", type=int, default=3000)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "test", "nerfa"))
    ap.add_argument("--zevro", default=os.path.join(ROOT, "build", "test", "zevro"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "nerfa_mutation"))
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--mix", default="30,25,25,20",
                    help="per cent of mutated inputs, key sets on real series, unmodified ZEVRO chains and the "
                         "classes that once gave NaN or ended the run")
    args = ap.parse_args()
    # the programs run in folders of their own
    args.exe, args.zevro = os.path.abspath(args.exe), os.path.abspath(args.zevro)

    rnd = random.Random(args.seed)
    srcs = sources()
    series = real_series()
    shares = [int(x) for x in args.mix.split(",")]
    while len(shares) < 4:
        shares.append(0)
    n_mut = args.cases * shares[0] // sum(shares)
    n_key = args.cases * shares[1] // sum(shares)
    n_rep = args.cases * shares[3] // sum(shares)
    cases = [mutate(rnd, srcs) for _ in range(n_mut)]
    cases += [keyset(rnd, series) for _ in range(n_key)]
    # Every mutated case whose only change is a key set on a series read
    # directly that keeps its layout stands between two sound series.
    for i in range(n_mut):
        text, desc = cases[i]
        if " cut at " in desc or "missing $" in desc or " ITER=" in desc or "effect row" in desc or \
                any(" %s=" % k in desc for k in LAYOUT_KEYS) or "count=" in desc or "non-number" in desc or \
                "long/binary" in desc or desc.endswith(("CR", "CRLF")) or not desc.startswith("direct"):
            continue
        cases[i] = (among_good(text), "among " + desc)
    for _ in range(n_rep):
        text, desc = reproducer(rnd, series)
        cases.append((among_good(text), "among " + desc) if rnd.random() < 0.6 else (text, desc))
    cases += zevro_chains(rnd, args.cases - n_mut - n_key - n_rep, args.zevro, series)

    def kind(desc):
        words = desc.split()
        among = words[0] == "among"
        if among:
            words = words[1:]
        k = words[0] if words[0] in ("chain", "keyset", "n18") else "mutated"
        if k == "n18":
            k = words[1]
        return ("among-" if among else "") + k

    counts = {}
    for _, desc in cases:
        counts[kind(desc)] = counts.get(kind(desc), 0) + 1
    print("cases: %s" % ", ".join("%s %d" % kv for kv in sorted(counts.items())), flush=True)

    kind_of = {}
    for text, desc in cases:
        kind_of[text] = (kind(desc), desc)
    by_kind = {}
    lost_total = [0, 0]  # sound series lost, files among good ones

    def runner(text, workroot):
        # the bad fields, the lost series and the kind of case travel with the
        # time-out flag to the classification
        k, desc = kind_of.get(text, ("mutated", ""))
        goods = k.startswith("among-")
        rc, out, timed_out, found, lost = run_scanned(args.exe, text, workroot, goods)
        if found:
            out += "\n-- bad fields:\n" + "\n".join("%s: %s" % f for f in found)
        if lost:
            out += "\n-- sound series not decomposed: " + " ".join(lost)
        return rc, out, (timed_out, found, k, lost, desc, goods)

    def classified(rc, out, t):
        cls, sig = classify(rc, out, t[0], t[1], t[3], t[4])
        by_kind[(t[2], cls)] = by_kind.get((t[2], cls), 0) + 1
        if t[5]:
            lost_total[0] += len(t[3]) if cls == "lostgood" else 0
            lost_total[1] += 1
        return cls, sig

    status = campaign(cases, runner, classified, good=("completed", "stopped", "keyecho", "blockstop"),
                      bad=("silent", "sanitizer", "crash", "hang", "badfield", "badgrowth", "lostgood"),
                      out_dir=args.out,
                      suffix=".ITR",
                      jobs=min(args.jobs, 3), progress_every=250, keep_output=4000,
                      title="seed %d, mix %s" % (args.seed, args.mix))
    print("by kind of case:")
    for name in sorted({k for k, _ in by_kind}):
        print("  %-18s %s" % (name, ", ".join("%s %d" % (c, n) for (k, c), n in sorted(by_kind.items()) if k == name)))
    print("sound series lost (blockstop aside): %d of %d in %d files among good ones" %
          (lost_total[0], 2 * lost_total[1], lost_total[1]))
    return status


if __name__ == "__main__":
    sys.exit(main())
