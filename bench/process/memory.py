#!/usr/bin/env python3
"""Peak resident memory of the app tour (tests/e2e/app-tour.quill, headless, development
backend on loopback), beside an empty Qt app's. Budget: 80 MB.

    bench/process/memory.py [--runs 3]"""

import argparse
import os
import shutil
import subprocess
import tempfile

import procbench as pb

BUDGET_MB = 80
TOUR = os.path.join(pb.ROOT, "tests", "e2e", "app-tour.quill")


def peak_mb(argv, env):
    """Peak resident memory of the process in MB (the kernel's high-water mark)."""
    p = subprocess.Popen(argv, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = p.stdout.read()
    _, status, usage = os.wait4(p.pid, 0)
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        raise SystemExit(f"{argv[0]} failed ({pb.ended(p.returncode)}):\n"
                         f"{out.decode(errors='replace')}")
    return usage.ru_maxrss / 1024


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    pb.check_built(pb.APP, pb.SERVER, pb.EMPTY_QT_APP)
    server = pb.Server()
    env = pb.app_env(False)
    env.pop("QUILLORA_FRAME_LOG")
    tour, empty = [], []
    try:
        for _ in range(args.runs):
            data = pb.data_dir(server)
            shots = tempfile.mkdtemp(prefix="qv-bench-shots-")
            try:
                tour.append(peak_mb([pb.APP, "--headless", "--script", TOUR, "--shots", shots,
                                     "--data-dir", data, "--server", server.url], env))
            finally:
                shutil.rmtree(data, ignore_errors=True)
                shutil.rmtree(shots, ignore_errors=True)
            empty.append(peak_mb([pb.EMPTY_QT_APP], env))
    finally:
        server.close()
    peak = pb.median(tour)
    ok = peak <= BUDGET_MB
    print(f"app tour peak RSS {peak:.1f} MB (runs {min(tour):.1f}-{max(tour):.1f}), empty Qt app "
          f"{pb.median(empty):.1f} MB, budget {BUDGET_MB} MB: {'within' if ok else 'OVER'}")
    return 0 if ok else 1


if __name__ == "__main__":
    raise SystemExit(main())
