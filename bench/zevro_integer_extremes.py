#!/usr/bin/env python3
"""Integer keys of ZEVRO at their extremes: every integer key of the INPUT
block (and of the REG block) set, one at a time, to -2^31, 2^31-1, 0 and to
each bound of its range and one past it, in a few base inputs; then the keys
that enter sums with the series length in pairs at the two extremes.

    python3 bench/zevro_integer_extremes.py [--jobs J] [--exe PATH] [--out DIR] [--nerfa PATH]

With --nerfa (the NERFA program, build/test/nerfa for the sanitizer build)
the cases whose series go to NERFA are run as a chain instead: ZEVRO, then
NERFA on the hand-over file ZEVRO wrote. A NERFA that cannot read a block of
the file ("ERROR IN THE NAMELIST") is then a fault as well (unreadable).

The base inputs are the airline series with the default model, under the
automatic procedure (RSA 4) with the hand-over to NERFA, with the run tables
(switch -t and OUT=-1), under ITER 1, 2 and 3, KLUDAR 1, AGGR 1 and 3, with
missing observations, a quarterly series with NERFA 2, and with one REG block
of each kind (for the REG keys, and for the INPUT keys of a series that reads
REG blocks). Further classes: the count line at its extremes, and the keys
that meet the series length in sums at their extremes in a series passed over
for its start period, before their own check. Each case runs in a fresh folder
against the sanitizer build by default (build/test/zevro) and is classified as
by bench/mutation_campaign.py (completed, refused, stopped; silent, caught,
sanitizer, abort and hang are faults). The list of cases is fixed (no random
choice): the same build gives the same summary. Exit status 0 when no case is
a fault; DIR/faults/ keeps one input per distinct fault.
"""

import argparse
import itertools
import os
import re
import sys
import tempfile

import mutation_campaign
from mutation_campaign import INT_KEYS, airline_values
from mutation_common import ROOT, campaign, run_in_folder, set_key

INT_MIN, INT_MAX = -2147483648, 2147483647
SHORT_MIN, SHORT_MAX = -32768, 32767

# The range of each key as the key checks and presets take it (lowest, highest);
# keys not listed have the range of the values that the program distinguishes.
BOUNDS = {
    "LAM": (-1, 1), "IMEAN": (0, 1), "D": (-4, 3), "BD": (0, 2), "P": (0, 12), "BP": (0, 2), "Q": (0, 12),
    "BQ": (0, 2), "PG": (0, 1), "MQ": (1, 24), "INIT": (0, 2), "IREG": (-64, 64), "ITRAD": (-7, 7),
    "IEAST": (-1, 1), "IDUR": (0, 25), "M": (0, 150), "INCON": (0, 1), "NBACK": (-72, 72), "NPRED": (0, 689),
    "INTERP": (0, 2), "NERFA": (0, 2), "IFILT": (1, 4), "IDENSC": (0, 1), "IROOT": (0, 2), "IQM": (0, 150),
    "IGRBAR": (0, 1), "INIC": (-1, 4), "ICONCE": (0, 1), "ICDET": (0, 1), "IATIP": (0, 1), "IMVX": (0, 1),
    "IDIF": (0, 5), "ITER": (0, 3), "AIO": (1, 3), "OUT": (-2, 3), "NBAL": (0, 1), "FULL": (0, 1),
    "INT1": (1, 144), "INT2": (-144, 144), "RSA": (0, 8), "QMAX": (-9, 99), "AGGR": (0, 12), "LOGN": (0, 1),
    "ISTDV": (0, 1), "NOADMISS": (-9, 99), "BIAS": (-9, 99), "CRMEAN": (-9, 99), "SMTR": (0, 1),
    "INTD1": (1, 689), "INTD2": (-1, 689), "KLUDAR": (0, 1), "SENS": (0, 1), "SIMUL": (0, 1),
}
# 2-byte flags, one per coefficient of the model's orders.
FLAG_KEYS = ["JPR", "JPS", "JQR", "JQS"]
REG_KEYS = {"ID1DS": (0, 1), "IUSER": (-3, 2), "ISEQ": (0, 150), "ILONG": (0, 689), "NSER": (0, 64),
            "REGEFF": (0, 5)}
# Keys that meet the series length or one another in sums.
SUM_KEYS = ["NPRED", "NBACK", "INTD1", "INTD2", "INT1", "INT2", "AGGR", "M", "IQM", "IREG", "MQ", "P", "Q", "D"]


def extremes(lo, hi, low=INT_MIN, high=INT_MAX):
    vals = {low, high, 0, lo - 1, lo, hi, hi + 1}
    return sorted(v for v in vals if low <= v <= high)


def airline(block, title="AIRLINE", extra=""):
    vals = airline_values()
    body = "\n".join(" ".join(vals[i:i + 12]) for i in range(0, len(vals), 12))
    if block and not block.endswith("\n"):
        block += "\n"
    return "%s\n%d 1949 1\n%s\n%s%s" % (title, len(vals), body, block, extra)


# Base inputs of the INPUT keys: (name, text, command-line switches).
def input_bases():
    second = airline(" $INPUT ITER=3 $\n", "SECOND")
    vals = airline_values()
    gaps = vals[:]
    for t in (5, 40, 41, 100):
        gaps[t] = "-99999"
    body = "\n".join(" ".join(gaps[i:i + 12]) for i in range(0, len(gaps), 12))
    missing = "MISSING\n%d 1949 1\n%s\n $INPUT INTERP=2 $\n" % (len(gaps), body)
    quarterly = "QUARTERLY\n48 1949 1\n%s\n $INPUT MQ=4, NERFA=2 $\n" % " ".join(vals[:48])
    return [
        ("default", airline(" $INPUT $\n"), []),
        ("rsa4-nerfa1", airline(" $INPUT RSA=4, NERFA=1 $\n"), []),
        ("tables", airline(" $INPUT OUT=-1, NPRED=12 $\n"), ["-t"]),
        ("iter3", airline(" $INPUT ITER=3 $\n") + second, []),
        ("iter1", airline(" $INPUT ITER=1 $\n") + " $INPUT P=1 $\n", []),
        ("iter2", airline(" $INPUT ITER=2 $\n") + airline("", "SECOND"), []),
        ("kludar1", airline(" $INPUT KLUDAR=1 $\n"), []),
        ("aggr1", airline(" $INPUT AGGR=1, NERFA=1 $\n"), ["-t"]),
        ("aggr3", airline(" $INPUT AGGR=3 $\n"), []),
        ("missing", missing, []),
        ("quarterly-nerfa2", quarterly, []),
    ]


# The data file of a REG block of kind -1: two columns of 160 rows.
DATA_FILE = os.path.join(tempfile.gettempdir(), "zevro_integer_extremes_regdata.txt")


def write_data_file():
    with open(DATA_FILE, "w") as f:
        for t in range(160):
            f.write("%d %d\n" % (t % 5, (t * t) % 11))


# Base inputs of the REG keys: one REG block of each kind (the value under test
# goes into the REG block, the data after it are those of the kind).
def reg_bases():
    n = len(airline_values())
    inline = " ".join(str(i % 7) for i in range(n))
    return [
        ("reg-inline", " $INPUT IREG=1, NPRED=12 $\n", " $REG IUSER=1, ILONG=%d $\n%s\n" % (n, inline), ["-t"]),
        ("reg-inline-aggr1", " $INPUT IREG=1, AGGR=1, NERFA=1 $\n", " $REG IUSER=1, ILONG=%d $\n%s\n" % (n, inline),
         []),
        ("reg-ranges", " $INPUT IREG=1 $\n", " $REG ISEQ=2 $\n 10 3 100 5\n", []),
        ("reg-outliers", " $INPUT IREG=1 $\n", " $REG IUSER=2, NSER=2 $\n 30 LS 60 AO\n", []),
        ("reg-holidays", " $INPUT IREG=1, ITRAD=1 $\n", " $REG IUSER=-3, NSER=1, ILONG=%d $\n 1 0 0 0\n 25 12\n" % n, []),
        ("reg-file", " $INPUT IREG=2 $\n", " $REG IUSER=-1, NSER=2, ILONG=%d $\n%s\n" % (n + 12, DATA_FILE), []),
    ]


def set_reg_key(reg, key, value):
    head, rest = reg.split("$REG", 1)
    body, tail = rest.split("$", 1)
    items = [i for i in body.replace(",", " ").split() if not i.upper().startswith(key + "=")]
    return head + "$REG " + ", ".join(items + ["%s=%d" % (key, value)]) + " $" + tail


def count_line(text, field, value):
    lines = text.split("\n")
    parts = lines[1].split()
    parts[field] = str(value)
    lines[1] = " ".join(parts)
    return "\n".join(lines)


def cases():
    out = []
    for (base, text, args), key in itertools.product(input_bases(), INT_KEYS):
        lo, hi = BOUNDS[key]
        for v in extremes(lo, hi):
            out.append(((set_key(text, key, str(v)), args), "%s %s=%d" % (base, key, v)))
    for (base, text, args), key in itertools.product(input_bases(), FLAG_KEYS):
        # the flags of the first coefficient of a model that has one of each
        model = set_key(set_key(set_key(set_key(text, "P", "1"), "BP", "1"), "Q", "1"), "BQ", "1")
        for v in extremes(0, 1, SHORT_MIN, SHORT_MAX) + [INT_MIN, INT_MAX]:
            out.append(((set_key(model, key + "(1)", str(v)), args), "%s %s(1)=%d" % (base, key, v)))
    for (base, block, reg, args), key in itertools.product(reg_bases(), REG_KEYS):
        lo, hi = REG_KEYS[key]
        for v in extremes(lo, hi):
            out.append(((airline(block, extra=set_reg_key(reg, key, v)), args), "%s %s=%d" % (base, key, v)))
    # the INPUT keys of a series with REG blocks: a series passed over reads its REG blocks
    for (base, block, reg, args), key in itertools.product(reg_bases(), INT_KEYS):
        lo, hi = BOUNDS[key]
        for v in extremes(lo, hi):
            out.append(((set_key(airline(block, extra=reg), key, str(v)), args), "%s %s=%d" % (base, key, v)))
    # a series passed over for its start period before the key's own check
    bases = [(b, t, a) for b, t, a in input_bases()[:4]] + [(b, airline(bl, extra=r), a) for b, bl, r, a in reg_bases()]
    for (base, text, args), key in itertools.product(bases, SUM_KEYS):
        lo, hi = BOUNDS[key]
        for v in extremes(lo, hi):
            out.append(((count_line(set_key(text, key, str(v)), 2, 13), args), "%s period 13 %s=%d" % (base, key, v)))
    # the count line: length, start year and start period
    for (base, text, args) in input_bases()[:4]:
        for field, (lo, hi) in enumerate(((1, 625), (0, 9999), (1, 12))):
            for v in extremes(lo, hi):
                out.append(((count_line(text, field, v), args), "%s count field %d=%d" % (base, field + 1, v)))
    for (base, text, args) in input_bases()[:3]:
        for k1, k2 in itertools.combinations(SUM_KEYS, 2):
            for v1, v2 in itertools.product((INT_MIN, INT_MAX), repeat=2):
                t = set_key(set_key(text, k1, str(v1)), k2, str(v2))
                out.append(((t, args), "%s %s=%d %s=%d" % (base, k1, v1, k2, v2)))
    return out


def classify(rc, out, timed_out):
    """As the mutation campaign classifies, with a sanitizer report told apart
    by its source line, so that each faulty sum is listed on its own."""
    cls, sig = mutation_campaign.classify(rc, out, timed_out)
    if cls == "sanitizer":
        m = re.search(r"([\w/.]+:\d+):\d+: runtime error", out)
        if m:
            sig = os.path.basename(m.group(1)) + ": " + sig
    return cls, sig


def classify_chain(rc, out, timed_out):
    """The chain's end: a block of the hand-over file that NERFA cannot read
    is a fault; otherwise as classify."""
    if 'ERROR IN THE NAMELIST "INPUT"' in out and "NERFA RUN" in out:
        return "unreadable", "NERFA cannot read the hand-over file"
    return classify(rc, out, timed_out)


def chain_script(zevro, nerfa):
    """A shell script that runs ZEVRO with its switches, then NERFA on NERFA.ITR when ZEVRO wrote one."""
    path = os.path.join(tempfile.gettempdir(), "zevro_integer_extremes_chain_%d.sh" % os.getpid())
    with open(path, "w") as f:
        f.write('#!/bin/sh\n"%s" "$@"\nrc=$?\n[ -s NERFA.ITR ] || exit $rc\necho NERFA RUN\n'
                'exec "%s" -i NERFA.ITR\n' % (zevro, nerfa))
    os.chmod(path, 0o755)
    return path


class Input(str):
    """An input text that carries the command-line switches of its run."""

    def __new__(cls, text, switches):
        s = super().__new__(cls, text)
        s.switches = switches
        return s


def run_case(exe, text, workroot):
    return run_in_folder(exe, getattr(text, "switches", []), "SERIE",
                         ("OUTPUT", "GRAPH/SERIES", "GRAPH/FORECAST", "GRAPH/ACF", "GRAPH/REGOUTSE", "GRAPH/SPECTRA",
                          "GRAPH/FILTERS"), text, workroot,
                         30.0)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "test", "zevro"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "integer_extremes"))
    ap.add_argument("--only", default="", help="runs only the cases whose description holds this text")
    ap.add_argument("--nerfa", default="", help="runs ZEVRO then this NERFA on the cases that hand series over")
    args = ap.parse_args()
    write_data_file()
    exe, judge, bad = args.exe, classify, ("silent", "caught", "sanitizer", "abort", "hang")
    if args.nerfa:
        exe, judge, bad = chain_script(args.exe, args.nerfa), classify_chain, bad + ("unreadable",)
    # A fault's description names its switches, since the kept input holds only the text.
    texts = [(Input(t, sw), d + (" (switches %s)" % " ".join(sw) if sw else "")) for (t, sw), d in cases()
             if args.only in d and (not args.nerfa or "NERFA" in t.upper().split("$INPUT", 1)[-1] or "RSA" in t)]
    return campaign(texts, lambda text, workroot: run_case(exe, text, workroot), judge,
                    good=("completed", "refused", "stopped"), bad=bad,
                    out_dir=args.out, suffix=".SERIE", jobs=args.jobs, progress_every=500, keep_output=3000,
                    title="integer extremes, %d cases" % len(texts))


if __name__ == "__main__":
    sys.exit(main())
