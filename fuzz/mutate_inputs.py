#!/usr/bin/env python3
"""Mutation run of whole inputs through a build of the runner (slow: not run
in CI). Every input data file of examples/ and tests/data/ is a seed; each
mutant changes one to three things of a seed (a number made extreme,
negative, zero or tiny, a line dropped or doubled, the file cut short, two
values swapped) and runs as a whole analysis in a folder of its own. A seed that solves a
flexible cap is also a seed of plate models: its model files are written
once (control item 4 set to 2), and each such mutant runs the seed with
one of them mutated beside it and no record of its writer, as a model the
user brought: the solving run reads it instead of writing it.

    fuzz/mutate_inputs.py [--count 4000] [--jobs 2] [--seed 1] [--korva PATH]
                          [--keep DIR] [--timeout 120]

Counted: exit statuses; crashes (a signal, or an exit status the runner does
not give); sanitizer reports (AddressSanitizer, LeakSanitizer, "runtime
error:") on standard error; status 0 with NaN or Infinity in a report, or
with a numeric field that overflowed (printed as asterisks) in a file of
results (not in the logs, nor on a line of the echo whose input value the
runtime file warns of); runs over the time limit. Inputs of the findings are kept in --keep.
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

TOP = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
NUMBER = re.compile(r"(?<![A-Za-z0-9_.])[-+]?(?:\d+\.?\d*|\.\d+)(?:[EeDd][-+]?\d+)?(?![A-Za-z0-9_.])")
EXTREMES = ["-1E308", "1E308", "0", "-1", "1E-300", "-1E-300", "2147483647", "-2147483648",
            "99999", "1E30", "-1E30", "0.0", "3", "1E-9", "7"]
NOT_FINITE = re.compile(r"\b(nan|inf|infinity)\b", re.IGNORECASE)
# A numeric field too narrow for its value prints asterisks. Asterisks also
# stand in headings and warnings ("* TABLE N *", "**** WARNING ****"), in
# separator lines and in unit powers ("IN**2"): those are taken out first,
# and a run of asterisks that is left counts as an overflowing field when
# the nearest character on either side belongs to a number or a value's
# label (a digit, a sign, a decimal point, "=" or ":"), or when it is three
# or more asterisks standing alone between words ("EVERY ***** NODE(S)") in
# a line that is not a separator of asterisks and blanks only.
UNIT_POWER = re.compile(r"\*\*\d")
HEADING = re.compile(r"\*+ +([^*]*?[A-Za-z][^*]*?) +\*+")
ASTERISKS = re.compile(r"\*+")
NUMBER_SIDE = set("0123456789.+-=:")
BINARY_SCRATCH = {"fort2", "fort3", "fort4"}
# Files whose asterisks lose no result: the runtime file (its trial,
# iteration and thread lines), the status, progress and debug files, the
# plate solution's trace. The runner names them by these endings.
LOGS = (".run", ".stat", ".prog", ".dbg", "fort.9")
# An echoed input value printed as asterisks is warned of on the runtime
# file with the line of the echo where it stands.
WARNED_LINE = re.compile(r"ON LINE (\d+) OF FILE '([^']*)': PRINTED AS ASTERISKS")
SANITIZER = re.compile(r"AddressSanitizer|LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer")


def overflowing_field(text, warned=frozenset()):
    """The first line of text that holds a numeric field of asterisks, other
    than the lines numbered in `warned`."""
    for number, line in enumerate(text.split("\n"), 1):
        if number in warned:
            continue
        bare = HEADING.sub(r"\1", UNIT_POWER.sub("", line))
        separator = not bare.replace("*", "").strip()
        for m in ASTERISKS.finditer(bare):
            left = bare[:m.start()].rstrip()
            right = bare[m.end():].lstrip()
            if (left and left[-1] in NUMBER_SIDE) or (right and right[0] in NUMBER_SIDE):
                return line
            alone = (m.start() == 0 or bare[m.start() - 1] == " ") and \
                (m.end() == len(bare) or bare[m.end()] == " ")
            if alone and len(m.group(0)) >= 3 and not separator:
                return line
    return None


def seeds():
    out = []
    for folder in ("examples", "tests/data"):
        d = os.path.join(TOP, folder)
        for name in sorted(os.listdir(d)):
            if name.endswith(".inp") and name != "group-400.inp":
                out.append(os.path.join(d, name))
    return out


def flexible_cap_solved(text):
    """Whether control item 4 (record 1 of section 1, the fourth line) asks
    for the flexible cap to be solved: a positive value other than 2."""
    lines = text.split("\n")
    items = lines[3].split() if len(lines) > 3 else []
    return len(items) > 3 and items[3].lstrip("+-").isdigit() and int(items[3]) > 0 and int(items[3]) != 2


def plate_models(korva, seed_path, text):
    """The plate model files (name, text) that the seed writes with control
    item 4 set to 2."""
    work = tempfile.mkdtemp(prefix="korva-models-")
    try:
        lines = text.split("\n")
        lines[3] = re.sub(r"^(\s*(?:\S+\s+){3})\S+", r"\g<1>2", lines[3])
        inp = os.path.join(work, "mutant.inp")
        with open(inp, "w") as f:
            f.write("\n".join(lines))
        subprocess.run([korva, inp], cwd=work, capture_output=True, timeout=600)
        out = []
        for name in sorted(os.listdir(work)):
            if name.startswith("flexcap-") and name.endswith(".dat"):
                with open(os.path.join(work, name)) as f:
                    out.append((name, f.read()))
        if not out:
            print("no plate model written by %s" % seed_path, file=sys.stderr)
        return out
    finally:
        shutil.rmtree(work, ignore_errors=True)


def mutate(text, rng, first=2):
    """One to three changes to text, none before line `first` (counted from
    0): the title lines of an input, the title line of a plate model."""
    lines = text.split("\n")
    for _ in range(rng.randint(1, 3)):
        kind = rng.random()
        if kind < 0.6:
            spots = [(i, m) for i, line in enumerate(lines) if i >= first
                     for m in NUMBER.finditer(line)]
            if not spots:
                continue
            i, m = rng.choice(spots)
            lines[i] = lines[i][:m.start()] + rng.choice(EXTREMES) + lines[i][m.end():]
        elif kind < 0.7 and len(lines) > first + 1:
            del lines[rng.randrange(first, len(lines))]
        elif kind < 0.8 and len(lines) > first + 1:
            i = rng.randrange(first, len(lines))
            lines.insert(i, lines[i])
        elif kind < 0.85:
            lines = lines[: rng.randrange(first, len(lines) + 1)]
        else:
            spots = [(i, m) for i, line in enumerate(lines) if i >= first
                     for m in NUMBER.finditer(line)]
            if len(spots) < 2:
                continue
            (i, a), (j, b) = rng.sample(spots, 2)
            if i == j:
                continue
            va, vb = a.group(0), b.group(0)
            lines[i] = lines[i][:a.start()] + vb + lines[i][a.end():]
            lines[j] = lines[j][:b.start()] + va + lines[j][b.end():]
    return "\n".join(lines)


def run_one(args, k, seed_path, text, model=None):
    work = tempfile.mkdtemp(prefix="korva-mutant-")
    try:
        inp = os.path.join(work, "mutant.inp")
        with open(inp, "w") as f:
            f.write(text)
        if model:
            # A model with no record of its writer is the user's: it is
            # read, not written again.
            name, model_text = model
            with open(os.path.join(work, name), "w") as f:
                f.write(model_text)
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:abort_on_error=0",
                   UBSAN_OPTIONS="print_stacktrace=1")
        try:
            p = subprocess.run([args.korva, inp], cwd=work, capture_output=True, text=True,
                               errors="replace", timeout=args.timeout, env=env)
            rc, err = p.returncode, p.stdout + p.stderr
        except subprocess.TimeoutExpired:
            rc, err = "timeout", ""
        finding = None
        if rc == "timeout":
            finding = "timeout"
        elif rc < 0 or rc > 255:
            finding = "crash"
        elif SANITIZER.search(err):
            finding = "sanitizer"
        elif rc == 0:
            warned = collections.defaultdict(set)
            runtime = [n for n in os.listdir(work) if n.endswith(".run")]
            for n in runtime:
                with open(os.path.join(work, n), encoding="latin-1") as f:
                    for m in WARNED_LINE.finditer(f.read()):
                        warned[os.path.basename(m.group(2))].add(int(m.group(1)))
            for name in sorted(os.listdir(work)):
                # Binary files (the curve export in records, the plate
                # solver's scratch records) may hold any bytes, "NaN" among
                # them; a curve export written as text is a report.
                if name == "mutant.inp" or name in BINARY_SCRATCH or (model and name == model[0]):
                    continue
                path = os.path.join(work, name)
                if not os.path.isfile(path):
                    continue
                with open(path, "rb") as f:
                    data = f.read()
                if b"\0" in data:
                    continue
                text = data.decode("latin-1")
                if NOT_FINITE.search(text):
                    finding = "nan-with-status-0"
                    break
                # The plate model files mark their comment lines with "*".
                if name.startswith("flexcap-") or name.endswith(LOGS):
                    continue
                if overflowing_field(text, warned[name]) is not None:
                    finding = "asterisks-with-status-0"
                    break
        if finding and args.keep:
            os.makedirs(args.keep, exist_ok=True)
            base = os.path.join(args.keep, "%05d-%s" % (k, finding))
            shutil.copy(inp, base + ".inp")
            if model:
                with open(base + "-" + model[0], "w") as f:
                    f.write(model[1])
            with open(base + ".txt", "w") as f:
                f.write("seed %s\nexit %s\n%s" % (seed_path, rc, err[-20000:]))
        return k, seed_path + (" (plate model %s)" % model[0] if model else ""), rc, finding
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--count", type=int, default=4000)
    ap.add_argument("--jobs", type=int, default=2)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--korva", default=os.path.join(TOP, "build", "checked", "korva"))
    ap.add_argument("--keep", default=os.path.join(TOP, "build", "mutants"))
    ap.add_argument("--timeout", type=float, default=120)
    args = ap.parse_args()
    rng = random.Random(args.seed)
    inputs = seeds()
    texts = {p: open(p).read() for p in inputs}
    # A seed is an input data file (None) or the plate models of one.
    pool = [(p, None) for p in inputs]
    for p in inputs:
        if flexible_cap_solved(texts[p]):
            models = plate_models(args.korva, p, texts[p])
            if models:
                pool.append((p, models))
    jobs = []
    for k in range(args.count):
        s, models = pool[k % len(pool)]
        if models is None:
            jobs.append((k, s, mutate(texts[s], rng), None))
        else:
            name, model_text = rng.choice(models)
            jobs.append((k, s, texts[s], (name, mutate(model_text, rng, first=1))))
    statuses = collections.Counter()
    findings = collections.Counter()
    families = collections.Counter()
    done = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as ex:
        futures = [ex.submit(run_one, args, k, s, t, m) for k, s, t, m in jobs]
        for fut in concurrent.futures.as_completed(futures):
            k, s, rc, finding = fut.result()
            statuses[rc] += 1
            families[os.path.basename(s.split(" ")[0])] += 1
            if finding:
                findings[finding] += 1
                print("finding %s: mutant %d of %s (exit %s)" % (finding, k, s, rc), flush=True)
            done += 1
            if done % 200 == 0:
                print("%d of %d run; exit statuses so far: %s; findings so far: %s"
                      % (done, args.count, dict(sorted(statuses.items(), key=lambda x: str(x[0]))),
                         dict(findings) or "none"), flush=True)
    print("mutants: %d from %d seeds (%d of them plate models)"
          % (args.count, len(pool), len(pool) - len(inputs)))
    print("exit statuses: " + ", ".join("%s: %d" % (k, v) for k, v in
                                        sorted(statuses.items(), key=lambda x: str(x[0]))))
    print("findings: " + (", ".join("%s: %d" % kv for kv in findings.items()) or "none"))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
