#!/usr/bin/env python3
"""Mutation run of whole inputs through a build of the runner (slow: not run
in CI). Every input data file of examples/ and tests/data/ is a seed; each
mutant changes one to three things of a seed (a number made extreme,
negative, zero or tiny, a line dropped or doubled, the file cut short, two
values swapped) and runs as a whole analysis in a folder of its own.

    fuzz/mutate_inputs.py [--count 4000] [--jobs 2] [--seed 1] [--korva PATH]
                          [--keep DIR] [--timeout 120]

Counted: exit statuses; crashes (a signal, or an exit status the runner does
not give); sanitizer reports (AddressSanitizer, LeakSanitizer, "runtime
error:") on standard error; status 0 with NaN or Infinity in a report;
runs over the time limit. Inputs of the findings are kept in --keep.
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
SANITIZER = re.compile(r"AddressSanitizer|LeakSanitizer|runtime error:|UndefinedBehaviorSanitizer")


def seeds():
    out = []
    for folder in ("examples", "tests/data"):
        d = os.path.join(TOP, folder)
        for name in sorted(os.listdir(d)):
            if name.endswith(".inp") and name != "group-400.inp":
                out.append(os.path.join(d, name))
    return out


def mutate(text, rng):
    lines = text.split("\n")
    for _ in range(rng.randint(1, 3)):
        kind = rng.random()
        if kind < 0.6:
            spots = [(i, m) for i, line in enumerate(lines) if i >= 2
                     for m in NUMBER.finditer(line)]
            if not spots:
                continue
            i, m = rng.choice(spots)
            lines[i] = lines[i][:m.start()] + rng.choice(EXTREMES) + lines[i][m.end():]
        elif kind < 0.7 and len(lines) > 3:
            del lines[rng.randrange(2, len(lines))]
        elif kind < 0.8 and len(lines) > 3:
            i = rng.randrange(2, len(lines))
            lines.insert(i, lines[i])
        elif kind < 0.85:
            lines = lines[: rng.randrange(2, len(lines) + 1)]
        else:
            spots = [(i, m) for i, line in enumerate(lines) if i >= 2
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


def run_one(args, k, seed_path, text):
    work = tempfile.mkdtemp(prefix="korva-mutant-")
    try:
        inp = os.path.join(work, "mutant.inp")
        with open(inp, "w") as f:
            f.write(text)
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
            for name in os.listdir(work):
                if name == "mutant.inp" or name.endswith(".cexp"):
                    continue
                path = os.path.join(work, name)
                if os.path.isfile(path):
                    with open(path, errors="replace") as f:
                        if NOT_FINITE.search(f.read()):
                            finding = "nan-with-status-0"
                            break
        if finding and args.keep:
            os.makedirs(args.keep, exist_ok=True)
            base = os.path.join(args.keep, "%05d-%s" % (k, finding))
            shutil.copy(inp, base + ".inp")
            with open(base + ".txt", "w") as f:
                f.write("seed %s\nexit %s\n%s" % (seed_path, rc, err[-20000:]))
        return k, seed_path, rc, finding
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
    pool = seeds()
    texts = {p: open(p).read() for p in pool}
    jobs = []
    for k in range(args.count):
        s = pool[k % len(pool)]
        jobs.append((k, s, mutate(texts[s], rng)))
    statuses = collections.Counter()
    findings = collections.Counter()
    families = collections.Counter()
    done = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=args.jobs) as ex:
        futures = [ex.submit(run_one, args, k, s, t) for k, s, t in jobs]
        for fut in concurrent.futures.as_completed(futures):
            k, s, rc, finding = fut.result()
            statuses[rc] += 1
            families[os.path.basename(s)] += 1
            if finding:
                findings[finding] += 1
                print("finding %s: mutant %d of %s (exit %s)" % (finding, k, s, rc), flush=True)
            done += 1
            if done % 200 == 0:
                print("%d of %d run" % (done, args.count), flush=True)
    print("mutants: %d from %d seeds" % (args.count, len(pool)))
    print("exit statuses: " + ", ".join("%s: %d" % (k, v) for k, v in
                                        sorted(statuses.items(), key=lambda x: str(x[0]))))
    print("findings: " + (", ".join("%s: %d" % kv for kv in findings.items()) or "none"))
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
