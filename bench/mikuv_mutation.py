#!/usr/bin/env python3
"""Mutation campaign for MIKUV: runs the program on files of several series in
which one damaged block stands among good ones, and counts the good series
that the damaged block costs.

    python3 bench/mikuv_mutation.py [--cases N] [--jobs J] [--exe PATH] [--out DIR] [--seed S]

The good blocks come from MIKUV's example (examples/MIKUV.KUV), the SERIE.KUV
fixtures of tests/data/mikuv and the real series of bench/data/SERIES written
as SERIE.KUV blocks (ratio to the trend and difference from it, first trend
estimated). Each is first run alone: a block that is dated alone is a good
block, and its result files (the .DAT and .FEK files) are what it must give in
every case. A case is two to four good blocks with one damaged block among
them (first, between two good ones, or last). The damage: option codes and
year counts of every value (refused codes, non-digits, asterisks), year
records dropped, doubled or added, values that are not numbers or beyond
single precision, whole series scaled by powers of ten from 1e-45 to 1e40
(some negated), flat series (with turning points given), turning-point records
(unordered, outside the series, periods that no year has, unreadable, a
continuation mark without continuation), blocks without option card or title
(as GOLVA writes a series of a frequency other than 12 or 4), a block cut
anywhere (last in the file), zeros and negative values, first years blank or
far away, binary and long lines, CR and CR LF line ends. Each case runs in a
fresh folder (OUTKUV, FDESC) under a time limit, against the sanitizer build
by default (build/test/mikuv, as `make test` builds it). A run ends as one of:

    dated       the damaged block was dated too, no console line
    refused     the damaged block was named on the console
    undated     the damaged block got no dating and no console line (its
                listing says why: too few turns, a first trend too short)
    lost        a good series got no dating
    changed     a good series was dated otherwise than alone
    nonfinite   a NaN or an infinity in a file that MIKUV wrote
    stars       a field of asterisks in a file that MIKUV wrote (its own texts
                marked by asterisks aside)
    status      an exit status other than 0 (MIKUV always ends with 0)
    sanitizer   a sanitizer report (undefined behaviour, address error)
    crash       a failed index check, any other signal
    hang        the time limit was reached

The summary counts each class and the good series lost or changed over all
cases; DIR/faults/ keeps one input per distinct fault (lost, changed,
nonfinite, status, sanitizer, crash, hang), named by a hash of its
signature, with the output beside it. Exit status 0 when no case ends in
those classes.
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

from mutation_common import ROOT, campaign, fresh_folder, normal, program_fault, read, run_limited

FOLDERS = ("OUTKUV", "FDESC")
TIME_LIMIT = 20.0
CARD = re.compile(r"^.{13} \d \d \d \d \d .\S")
FIXED = re.compile(r"fixed array: .*")
NONFINITE = re.compile(r"(^|[\s=])[-+]?(nan|inf|infinity)(\s|$)", re.I)
# A field of asterisks where a number belongs; the program's own texts marked
# by asterisks ("********* ERROR INPUT TURNING POINTS ... ********") are left out.
STARS = re.compile(r"\*\*")
OWN_STARS = re.compile(r"\*{3,} [A-Z][^*]* \*{3,}|^\s*\*+\s*$|\"[^\"]*\"")  # and texts of the input in quotes


def blocks_of(text):
    """The blocks of a SERIE.KUV text, each from its option card on."""
    out, cur = [], []
    for line in normal(text).split("\n"):
        if CARD.match(line) and cur:
            out.append(cur)
            cur = []
        if line or cur:
            cur.append(line)
    if cur:
        out.append(cur)
    out = [b[:max(i + 1 for i, l in enumerate(b) if l.strip())] for b in out]
    return [b for b in out if b and CARD.match(b[0])]


def year_records(values, p, first_year, fmt="%15.6f"):
    return [" %4d " % (first_year + r) + "".join(fmt % v for v in values[r * p:(r + 1) * p])
            for r in range((len(values) + p - 1) // p)]


def kuv_block(name, period, deviation, tpinput, detrending, printopt, title, values, first_year, turns=(),
              fmt="%15.6f"):
    p = 4 if period == 2 else 12
    recs = year_records(values, p, first_year, fmt)
    card = "%-13.13s %d %d %d %d %d %2d" % (name, period, deviation, tpinput, detrending, printopt, len(recs))
    return [card, title] + list(turns) + recs


def series_blocks():
    """The real series of bench/data/SERIES as SERIE.KUV blocks from their first period 1."""
    text = normal(read(os.path.join(ROOT, "bench", "data", "SERIES")))
    out = []
    for m in re.finditer(r"^(\S[^\n]*)\n\s*(\d+)\s+(\d+)\s+(\d+)[^\n]*\n(.*?)\$INPUT([^$]*)\$", text, re.M | re.S):
        title, n, year, start, body, keys = m.group(1), int(m.group(2)), int(m.group(3)), int(m.group(4)), \
            m.group(5), m.group(6)
        mq = int(re.search(r"MQ\s*=\s*(\d+)", keys).group(1))
        if mq not in (12, 4):
            continue
        vals = [float(v) for v in body.split()][:n]
        skip = (mq - start + 1) % mq
        vals = vals[skip:]
        year += 1 if skip else 0
        name = title.split()[0][:8]
        for dev in (0, 1):
            out.append(("SERIES %s dev %d" % (name, dev),
                        kuv_block(name, 1 if mq == 12 else 2, dev, 1, 0, 1, title[:64], vals, year)))
    return out


def sources():
    out = []
    for path in [os.path.join(ROOT, "examples", "MIKUV.KUV")] + sorted(glob.glob(
            os.path.join(ROOT, "tests", "data", "mikuv", "*.kuv"))):
        for b in blocks_of(read(path)):
            out.append(("%s %s" % (os.path.relpath(path, ROOT), b[0][:13].strip()), b))
    return out + series_blocks()


def renamed(block, name):
    return ["%-13.13s" % name + block[0][13:]] + block[1:]


def run_text(exe, text, workroot):
    """Runs MIKUV on the text; (exit status, console, timed out, {file: content} of OUTKUV and FDESC)."""
    d = fresh_folder(workroot, FOLDERS, "SERIE.KUV", text)
    try:
        rc, out, timed_out = run_limited([exe], d, TIME_LIMIT)
        files = {}
        for sub in FOLDERS:
            for f in os.listdir(os.path.join(d, sub)):
                files[sub + "/" + f] = read(os.path.join(d, sub, f))
        return rc, out, timed_out, files
    finally:
        shutil.rmtree(d, ignore_errors=True)


def results(files, name):
    """The result files of a series: (.DAT, .FEK); None when the files are missing."""
    dat, fek = files.get("OUTKUV/%s.DAT" % name), files.get("FDESC/%s.FEK" % name)
    return None if fek is None else (dat, fek)


def values_of_block(block):
    """(period, first year, values) of a well-formed block."""
    p = 4 if block[0][14] == "2" else 12
    recs = [l for l in block[2:] if re.match(r" [ \d]{4} ", l) and len(l) > 6]
    vals = []
    for r in recs:
        for k in range(p):
            f = r[6 + 15 * k:21 + 15 * k].strip()
            if f:
                vals.append(float(f.replace("D", "E")))
    first = int(recs[0][1:5]) if recs and recs[0][1:5].strip() else 1970
    return p, first, vals


def set_card_field(card, col, width, text):
    card = card.ljust(26)
    return card[:col - 1] + text.rjust(width)[:width] + card[col - 1 + width:]


def mutate_block(rnd, block):
    """A damaged copy of a block (a list of records) and its description; cut: whether it must be last."""
    b = list(block)
    kind = rnd.randrange(100)
    p, first, vals = values_of_block(b)
    head = 2 + (1 if b[0][18] == "0" and b[0][20] != "1" and len(b) > 2 and not re.match(r" \d{4} ", b[2]) else 0)
    if kind < 18:
        col = rnd.choice([15, 17, 19, 21, 23])
        val = rnd.choice("0123456789" + " x-*")
        b[0] = set_card_field(b[0], col, 1, val)
        desc = "card col %d = %r" % (col, val)
        if rnd.random() < 0.3:
            col2 = rnd.choice([15, 17, 19, 21, 23])
            val2 = rnd.choice("0123456789")
            b[0] = set_card_field(b[0], col2, 1, val2)
            desc += ", col %d = %r" % (col2, val2)
        return b, desc, False
    if kind < 28:
        n = len(b) - head
        val = rnd.choice([str(v) for v in (0, 1, 2, 3, n - 2, n - 1, n + 1, n + 2, n + 10, 49, 50, 99)] +
                         ["**", "  ", "-1", " x", "1 ", "1x"])
        b[0] = set_card_field(b[0], 25, 2, val)
        return b, "years %r" % val, False
    if kind < 38:
        if len(b) <= head:
            return b, "unchanged", False
        i = rnd.randrange(head, len(b))
        what = rnd.randrange(4)
        if what == 0:
            del b[i]
        elif what == 1:
            b.insert(i, b[i])
        elif what == 2:
            b.insert(i, rnd.choice(["", "   ", "*" * 15, "\x00\x01\xff" * 5, "A" * 3000, b[0]]))
        else:
            b[i] = b[i][:rnd.randrange(len(b[i]) + 1)]
        return b, "record %d %s" % (i, ("dropped", "doubled", "inserted", "cut")[what]), False
    if kind < 48:
        if len(b) <= head:
            return b, "unchanged", False
        i = rnd.randrange(head, len(b))
        k = rnd.randrange(p)
        val = rnd.choice(["X", "1.0.0", "1e39", "-1e39", "1e-50", "NaN", "Inf", "*" * 15, "0", "-0", "1D5",
                          "3.4e38", "-3.4e38", "1e21", "9.99999e20", "1e30", "-1e25", "1e-13", "1e-40", "-5"])
        rec = b[i].ljust(6 + 15 * p)
        b[i] = rec[:6 + 15 * k] + val.rjust(15)[:15] + rec[21 + 15 * k:]
        return b, "value %d/%d = %s" % (i, k, val), False
    if kind < 58 and vals:
        e = rnd.randrange(-45, 41)
        fmt = "%15.6e"
        sign = -1.0 if rnd.random() < 0.2 else 1.0
        scaled = [sign * v * 10.0 ** e for v in vals]
        b = b[:head] + year_records(scaled, p, first, fmt)
        return b, "scaled by %s1e%d" % ("-" if sign < 0 else "", e), False
    if kind < 64 and vals:
        c = rnd.choice([0.0, 1.0, 100.0, -3.0, 1e-30])
        turns = []
        if rnd.random() < 0.6:
            turns = ["TPIN" + "".join("%2d%2d" % (rnd.randrange(1, p + 1), (first - 1900 + 2 * j) % 100)
                                      for j in range(1, 11)).ljust(70)]
            b[0] = set_card_field(set_card_field(b[0], 19, 1, "0"), 21, 1, "0")
        b = [b[0], b[1]] + turns + year_records([c] * len(vals), p, first, "%15.5f")
        return b, "flat %g%s" % (c, " with turns" if turns else ""), False
    if kind < 72 and vals:
        b[0] = set_card_field(set_card_field(b[0], 19, 1, "0"), 21, 1, rnd.choice("01"))
        n = rnd.choice([0, 1, 3, 4, 6, 10, 17, 20])
        pairs = sorted((first - 1900 + rnd.randrange(len(vals) // p + 3) - 1, rnd.randrange(1, p + 1))
                       for _ in range(n))
        if rnd.random() < 0.3:
            rnd.shuffle(pairs)
        if pairs and rnd.random() < 0.25:
            # A period that no year has: 0 before the last pair, p + 1, 13, 99, -1.
            k = rnd.randrange(len(pairs))
            pairs[k] = (pairs[k][0], rnd.choice([0, p + 1, 13, 99, -1]))
        text = "".join("%2d%2d" % (q, y % 100) for y, q in pairs[:17])
        recs = [rnd.choice(["P   ", "T   ", "TPIN"]) + text.ljust(68) + " " + (
            "&" if len(pairs) > 17 or rnd.random() < 0.2 else " ")]
        if len(pairs) > 17:
            recs.append(" " + "".join("%2d%2d" % (q, y % 100) for y, q in pairs[17:]))
        if rnd.random() < 0.2:
            i = rnd.randrange(4, len(recs[0]))
            recs[0] = recs[0][:i] + rnd.choice("x*-.") + recs[0][i + 1:]
        if rnd.random() < 0.15:
            recs = []
        b = [b[0], b[1]] + recs + b[head:]
        return b, "turns %s" % " | ".join(recs), False
    if kind < 80:
        what = rnd.randrange(4)
        if what == 0:
            b = b[1:]
        elif what == 1:
            b = [b[0]] + b[2:]
        elif what == 2:
            b = b[head:]
        elif vals:
            m = rnd.choice([1, 2, 3, 6, 7, 11])
            b = year_records(vals, m, first, "%15.6g")
        return b, ("no card", "no title", "year records only", "records of another frequency")[what], False
    if kind < 86:
        lines = "\n".join(b)
        cut = rnd.randrange(len(lines) + 1)
        return lines[:cut].split("\n"), "cut at %d" % cut, True
    if kind < 92 and vals:
        v = list(vals)
        what = rnd.randrange(3)
        if what == 0:
            v[len(v) - 1 - rnd.randrange(min(p, len(v)))] = 0.0
            if len(v) % p:
                v += [0.0]
        elif what == 1:
            for _ in range(rnd.randrange(1, 5)):
                v[rnd.randrange(len(v))] = rnd.choice([0.0, -1.0, -1e6, -1e20])
        else:
            v = [x - 2 * max(vals) for x in v]
        b = b[:head] + year_records(v, p, first)
        return b, ("zero in the last year", "zeros and negatives", "all negative")[what], False
    if kind < 97 and len(b) > head:
        val = rnd.choice(["    ", "   0", "1800", "1899", "2100", "9999", "  -1", "19x0"])
        b[head] = b[head][:1] + val + b[head][5:]
        return b, "first year %r" % val, False
    return b, "unchanged", False


class Case(str):
    """The input text of a case, with its good blocks (names) and its damaged block's name."""

    def __new__(cls, text, good, bad):
        t = super().__new__(cls, text)
        t.good, t.bad = good, bad
        return t


def make_cases(rnd, pool, all_blocks, n):
    cases = []
    for _ in range(n):
        k = rnd.choice([2, 2, 3, 4])
        goods = [rnd.choice(pool) for _ in range(k)]
        where = rnd.choice(["between"] * 6 + ["first", "last"])
        src_desc, src = rnd.choice(all_blocks)
        bad, desc, cut = mutate_block(rnd, renamed(src, "BADBLOCK"))
        at = {"first": 0, "last": k}.get(where, rnd.randrange(1, k))
        if cut:
            at = k
        recs, good = [], []
        for i, (gdesc, gblock, _) in enumerate(goods):
            if i == at:
                recs += bad
            name = "G%d%s" % (i, gblock[0][:13].strip()[:10])
            recs += renamed(gblock, name)
            good.append((name, gdesc))
        if at == k:
            recs += bad
        text = "\n".join(recs) + ("" if cut else "\n")
        r = rnd.random()
        if r < 0.04:
            text, desc = text.replace("\n", "\r\n"), desc + " CRLF"
        elif r < 0.06:
            text, desc = text.replace("\n", "\r"), desc + " CR"
        cases.append((Case(text, good, "BADBLOCK"), "%s: %s (at %d of %d)" % (src_desc, desc, at, k)))
    return cases


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--cases", type=int, default=5000)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--exe", default=os.path.join(ROOT, "build", "test", "mikuv"))
    ap.add_argument("--out", default=os.path.join(ROOT, "build", "mikuv_mutation"))
    ap.add_argument("--seed", type=int, default=1)
    args = ap.parse_args()

    workroot = tempfile.mkdtemp(prefix="mikuv_base_")
    all_blocks, pool, expected = sources(), [], {}
    try:
        for desc, block in all_blocks:
            rc, out, _, files = run_text(args.exe, "\n".join(block) + "\n", workroot)
            name = block[0][:13].strip()
            res = results(files, name)
            if rc == 0 and res and res[1] and out.strip() == "KUV":
                pool.append((desc, block, res))
                expected[desc] = res
    finally:
        shutil.rmtree(workroot, ignore_errors=True)
    print("%d blocks, %d dated alone (the good blocks)" % (len(all_blocks), len(pool)))
    if not pool:
        return 1

    rnd = random.Random(args.seed)
    cases = make_cases(rnd, pool, all_blocks, args.cases)
    totals = {"good": 0, "lost": 0, "changed": 0}
    lock = threading.Lock()

    def one(text, root):
        rc, out, timed_out, files = run_text(args.exe, text, root)
        lost = changed = 0
        for name, desc in text.good:
            res = results(files, name)
            if res is None or not res[1]:
                lost += 1
            elif res != expected[desc]:
                changed += 1
        with lock:
            totals["good"] += len(text.good)
            totals["lost"] += lost
            totals["changed"] += changed
        bad = stars = ""
        for f, content in sorted(files.items()):
            for n, line in enumerate(content.split("\n")):
                # the first two records of a listing echo the option card and the title
                if f.endswith(".TXT") and n < 2:
                    continue
                if NONFINITE.search(line):
                    bad = "%s:%d: %s" % (f, n + 1, line[:100])
                    break
                if not stars and STARS.search(OWN_STARS.sub("", line)):
                    stars = "%s:%d: %s" % (f, n + 1, line[:100])
            if bad:
                break
        dated = bool((results(files, text.bad) or (None, ""))[1])
        out += "\n@@LOST %d\n@@CHANGED %d\n@@DATED %d" % (lost, changed, dated)
        if bad:
            out += "\n@@NONFINITE " + bad
        if stars:
            out += "\n@@STARS " + stars
        return rc, out, timed_out

    def classify(rc, out, timed_out):
        tags = dict(re.findall(r"\n@@(\w+) ([^\n]*)", out))
        console = out.split("\n@@")[0]
        fault = program_fault(rc, console, timed_out, ("mikuv", "common"), FIXED)
        if fault:
            return fault
        if rc != 0:
            return "status", "exit %d" % rc
        if "NONFINITE" in tags:
            return "nonfinite", re.sub(r"[-+]?\d+(\.\d+)?([eEdD][-+]?\d+)?", "N", tags["NONFINITE"])[:160]
        if "STARS" in tags:
            return "stars", re.sub(r"[-+]?\d+(\.\d+)?([eEdD][-+]?\d+)?", "N", tags["STARS"])[:160]
        lines = [l for l in console.split("\n") if l.strip() and l != " KUV "]
        if int(tags.get("LOST", 0)):
            return "lost", "lost after: %s" % re.sub(r"\d+", "N", " | ".join(lines)[:160])
        if int(tags.get("CHANGED", 0)):
            return "changed", "changed after: %s" % re.sub(r"\d+", "N", " | ".join(lines)[:160])
        if lines:
            return "refused", ""
        return ("dated", "") if tags.get("DATED") == "1" else ("undated", "")

    status = campaign(cases, one, classify,
                      good=("dated", "refused", "undated"),
                      bad=("lost", "changed", "nonfinite", "stars", "status", "sanitizer", "crash", "hang"),
                      out_dir=args.out, suffix=".KUV", jobs=min(args.jobs, 3), progress_every=500,
                      keep_output=4000, title="seed %d" % args.seed)
    print("good series: %d, lost %d, dated otherwise than alone %d" %
          (totals["good"], totals["lost"], totals["changed"]))
    return status


if __name__ == "__main__":
    sys.exit(main())
