"""What the mutation campaigns share: reading inputs, the AirPassengers
values, putting a key into an INPUT block, running a case in a fresh folder
under a time limit, and the campaign loop that runs the cases side by side, counts how
they end and keeps one input per distinct fault.

Each campaign supplies its own sources, mutations and classification of a
run's end (the programs end their runs in different words).
"""

import hashlib
import os
import re
import shutil
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# A sanitizer's report: undefined behaviour, an address or a leak error.
SANITIZER = re.compile(r"runtime error:.*|ERROR: AddressSanitizer: \S+.*|ERROR: LeakSanitizer.*")


def program_fault(rc, out, timed_out, folders, fixed):
    """A hang, a sanitizer report or a crash of a run, as (class, signature);
    None for a run that ended by itself. folders: the source folders whose
    files name the place of a sanitizer report; fixed: the program's own
    fatal texts (an index check, a format error) that name a crash."""
    if timed_out:
        return "hang", "hang"
    m = SANITIZER.search(out)
    if m:
        # the place (file and line before "runtime error", or the first project
        # frame of an address report) and the kind, without the values
        names = "|".join(folders)
        place = re.search(r"(\S*/(%s)/[^\s:]+:\d+)(:\d+)?: runtime error" % names, out) or \
            re.search(r"#\d+ 0x[0-9a-f]+ in \S+ (\S*/(%s)/[^\s:]+:\d+)" % names, out)
        where = os.path.relpath(place.group(1), ROOT) if place else "?"
        kind = re.sub(r"-?\d+(\.\d+)?(e[-+]?\d+)?", "N", re.sub(r"0x[0-9a-f]+", "", m.group(0)))
        return "sanitizer", ("%s %s" % (where, kind))[:240]
    if rc not in (0, 1):
        m = fixed.search(out)
        return "crash", (re.sub(r"\d+", "N", m.group(0)) if m else "signal %d" % rc)[:200]
    return None


def read(path):
    with open(path, "rb") as f:
        return f.read().decode("latin-1")


def normal(text):
    """The text with LF line ends."""
    return text.replace("\r\n", "\n").replace("\r", "\n")


def airline_values():
    """The values of the series of examples/SINGLE (AirPassengers), as written there."""
    vals = []
    for line in normal(read(os.path.join(ROOT, "examples", "SINGLE"))).split("\n")[2:]:
        if "$" in line:
            break
        vals += line.split()
    return vals


def set_key(record, key, value):
    """Puts KEY=value into the first INPUT block of the record (replacing a given value)."""
    m = re.search(r"([$&]INPUT)(.*?)([$&/])", record, re.I | re.S)
    if not m:
        return record + "\n $INPUT %s=%s $\n" % (key, value)
    body = re.sub(r"\b%s\s*=\s*[^,\s$&/]*,?" % re.escape(key), "", m.group(2), flags=re.I)
    new = m.group(1) + " %s=%s," % (key, value) + body + m.group(3)
    return record[:m.start()] + new + record[m.end():]


def other_line_ends(rnd, text, desc, cr, crlf):
    """With probability cr the text's line ends become CR, with crlf CR LF."""
    r = rnd.random()
    if r < cr:
        return text.replace("\n", "\r"), desc + " CR"
    if r < cr + crlf:
        return text.replace("\n", "\r\n"), desc + " CRLF"
    return text, desc


def run_limited(cmd, cwd, time_limit):
    """Runs cmd in cwd under the time limit; returns (exit status, console
    output, whether the limit was hit)."""
    try:
        p = subprocess.run(cmd, cwd=cwd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, timeout=time_limit)
        return p.returncode, p.stdout.decode("latin-1"), False
    except subprocess.TimeoutExpired as e:
        return -9, (e.stdout or b"").decode("latin-1"), True


def fresh_folder(workroot, folders, input_name, text):
    """A new folder under workroot holding the given sub-folders and the input
    file with the text; the caller removes it."""
    d = tempfile.mkdtemp(dir=workroot)
    for sub in folders:
        os.makedirs(os.path.join(d, sub))
    with open(os.path.join(d, input_name), "wb") as f:
        f.write(text.encode("latin-1", "replace"))
    return d


def run_in_folder(exe, args, input_name, folders, text, workroot, time_limit):
    """Runs exe with args in a fresh folder holding the given sub-folders and the
    input file; returns (exit status, console output, whether the limit was hit)."""
    d = fresh_folder(workroot, folders, input_name, text)
    try:
        return run_limited([exe] + args, d, time_limit)
    finally:
        shutil.rmtree(d, ignore_errors=True)


def campaign(cases, run_case, classify, good, bad, out_dir, suffix, jobs, progress_every, keep_output,
             title):
    """Runs every (text, description) case through run_case(text, workroot) and
    classify(rc, out, timed_out) -> (class, signature), jobs at a time. A case of
    a class in bad is a fault: the first input of each distinct signature is kept
    in out_dir/faults as <class>-<hash><suffix>, its output (the last keep_output
    characters) beside it. Prints progress and a summary; returns the exit status
    of the campaign (1 when any case is a fault)."""
    os.makedirs(os.path.join(out_dir, "faults"), exist_ok=True)
    workroot = tempfile.mkdtemp(prefix="mutation_")
    counts, faults = {}, {}

    def one(i):
        text, _ = cases[i]
        rc, out, timed_out = run_case(text, workroot)
        return i, classify(rc, out, timed_out), out

    done = 0
    try:
        with ThreadPoolExecutor(max_workers=jobs) as pool:
            for i, (cls, sig), out in pool.map(one, range(len(cases))):
                counts[cls] = counts.get(cls, 0) + 1
                done += 1
                if cls in bad:
                    n, _, first = faults.get(sig, (0, cls, i))
                    faults[sig] = (n + 1, cls, first)
                    if n == 0:
                        h = hashlib.sha1(sig.encode()).hexdigest()[:10]
                        base = os.path.join(out_dir, "faults", "%s-%s" % (cls, h))
                        with open(base + suffix, "wb") as f:
                            f.write(cases[i][0].encode("latin-1", "replace"))
                        with open(base + ".txt", "w") as f:
                            f.write("case %d: %s\nsignature: %s\n\n%s" % (i, cases[i][1], sig, out[-keep_output:]))
                if done % progress_every == 0:
                    print("%6d cases: %s" % (done, ", ".join("%s %d" % kv for kv in sorted(counts.items()))),
                          flush=True)
    finally:
        shutil.rmtree(workroot, ignore_errors=True)

    print("\n%d cases (%s)" % (len(cases), title))
    for cls in tuple(good) + tuple(bad):
        print("  %-10s %6d" % (cls, counts.get(cls, 0)))
    print("distinct faults: %d (inputs in %s)" % (len(faults), os.path.join(out_dir, "faults")))
    for sig, (n, cls, i) in sorted(faults.items(), key=lambda kv: (kv[1][1], kv[1][2])):
        print("  %-9s x%-5d case %-6d %s" % (cls, n, i, sig))
    return 1 if any(counts.get(c, 0) for c in bad) else 0
