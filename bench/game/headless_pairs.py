#!/usr/bin/env python3
"""Headless runs as whole processes, paired build by build so that a shared machine's drift
falls on every build alike. Each round runs every build once per case, in turn, each with a
fresh data folder; wall time comes from a monotonic clock, CPU time (user + system) from the
operating system. One warm-up round is dropped. Prints the medians and, for two builds, the
median of the per-round ratios (second / first).

Usage: bench/game/headless_pairs.py [--rounds N] [--pin CPUS] [--case NAME] BINARY [BINARY...]
Cases: campaign (--campaign --seed 1), level1 (--demo 1 --seed 7 --test-ads)
"""
import argparse, os, shutil, statistics, subprocess, tempfile, time

CASES = {
    "campaign": ["--headless", "--campaign", "--seed", "1", "--quiet"],
    "level1": ["--headless", "--demo", "1", "--seed", "7", "--test-ads", "--quiet"],
}


def once(binary, args, pin, work):
    data = os.path.join(work, "data")
    shutil.rmtree(data, ignore_errors=True)
    os.makedirs(data)
    cmd = ([] if not pin else ["taskset", "-c", pin]) + [binary] + args + ["--data-dir", data]
    t0 = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.monotonic() - t0
    if os.waitstatus_to_exitcode(status) != 0:
        raise SystemExit(f"{binary} {' '.join(args)} failed with {status}")
    return wall, usage.ru_utime + usage.ru_stime


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--rounds", type=int, default=7)
    p.add_argument("--pin", default="0", help="cpus for taskset ('' for all cores)")
    p.add_argument("--case", action="append", choices=sorted(CASES))
    p.add_argument("binaries", nargs="+")
    a = p.parse_args()
    cases = a.case or ["campaign", "level1"]
    work = tempfile.mkdtemp(prefix="skyheadless.")
    try:
        for case in cases:
            times = {b: [] for b in a.binaries}
            for r in range(a.rounds + 1):
                for b in a.binaries:
                    t = once(b, CASES[case], a.pin, work)
                    if r > 0:
                        times[b].append(t)
            print(f"{case}: {' '.join(CASES[case])}, {a.rounds} rounds, pin {a.pin or 'none'}")
            for b in a.binaries:
                walls = [w for w, _ in times[b]]
                cpus = [c for _, c in times[b]]
                print(f"  {b}: wall median {statistics.median(walls):.3f} s "
                      f"(min {min(walls):.3f}, max {max(walls):.3f}), "
                      f"CPU median {statistics.median(cpus):.3f} s")
            if len(a.binaries) == 2:
                x, y = (times[b] for b in a.binaries)
                rw = statistics.median(q[0] / p_[0] for p_, q in zip(x, y))
                rc = statistics.median(q[1] / p_[1] for p_, q in zip(x, y))
                print(f"  second / first, median of rounds: wall {rw:.3f}, CPU {rc:.3f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
