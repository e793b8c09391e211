#!/usr/bin/env python3
"""Start-up time, idle CPU and memory of the clock next to xclock, on one virtual display.

Usage: idle-startup.py [path/to/horavox] [--seconds N]

Runs, one after another on the same Xvfb display with openbox: Hora Vox with seconds off, with
seconds on, and in analog mode, then `xclock -digital -update 1` and `xclock -update 1`. For each it prints the time from start to the first
mapped window (the median of five starts after a warm-up start), the CPU time (user + system) of the program and of the X server over N idle seconds
(default 60), and the program's RSS and PSS at the end.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "system"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import Display, titled  # noqa: E402
from procfigures import cpu_seconds, memory_kib, start_and_wait  # noqa: E402



def measure(display, label, argv, window_name, env, seconds, startups=5):
    # Start-up: the median of a few starts after a first one that warms the file caches.
    times = []
    for _ in range(startups + 1):
        proc, took = start_and_wait(display, label, argv, window_name, env)
        times.append(took)
        proc.terminate()
        proc.wait(10)
    startup = sorted(times[1:])[len(times[1:]) // 2]
    proc, _ = start_and_wait(display, label, argv, window_name, env)
    time.sleep(3)  # let start-up work settle
    cpu0, x0 = cpu_seconds(proc.pid), cpu_seconds(display.xvfb.pid)
    time.sleep(seconds)
    cpu1, x1 = cpu_seconds(proc.pid), cpu_seconds(display.xvfb.pid)
    rss, pss = memory_kib(proc.pid)
    proc.terminate()
    proc.wait(10)
    per_minute = 60.0 / seconds
    print(f"{label:28s} start-up {startup * 1000:7.1f} ms   CPU {(cpu1 - cpu0) * per_minute * 1000:7.1f} ms/min"
          f"   X server {(x1 - x0) * per_minute * 1000:7.1f} ms/min   RSS {rss / 1024:6.1f} MiB   PSS {pss / 1024:6.1f} MiB",
          flush=True)
    return startup, (cpu1 - cpu0) * per_minute


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                                   "build", "horavox"))
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    display = Display()
    try:
        results = {}
        for label, show_sec, digital in (("Hora Vox, seconds off", "False", "True"),
                                         ("Hora Vox, seconds on", "True", "True"),
                                         ("Hora Vox, analog", "False", "False")):
            home = tempfile.mkdtemp(prefix="horavox-bench-")
            os.makedirs(os.path.join(home, "run"), mode=0o700)
            with open(os.path.join(home, "Horavox.ini"), "w") as f:
                # A silent clock, so the figures are the clock's own and not the voice's.
                f.write(f"[Options]\nShow Sec={show_sec}\n[Voice]\nPlay Voice=False\n[Display]\nDigital={digital}\n")
            env = dict(display.env, HORAVOX_HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"),
                       SDL_AUDIODRIVER="dummy")
            results[label] = measure(display, label, [args.program], titled("Hora Vox"), env, args.seconds)
        results["xclock"] = measure(display, "xclock -digital -update 1", ["xclock", "-digital", "-update", "1"],
                                    "^xclock$", display.env, args.seconds)
        results["xclock analog"] = measure(display, "xclock -update 1", ["xclock", "-update", "1"],
                                           "^xclock$", display.env, args.seconds)
        ours, xclock = results["Hora Vox, seconds on"], results["xclock"]
        if xclock[1] > 0:
            print(f"seconds on / xclock -digital: CPU {ours[1] / xclock[1]:.2f}x   start-up {ours[0] / xclock[0]:.2f}x")
        analog, xanalog = results["Hora Vox, analog"], results["xclock analog"]
        if xanalog[1] > 0:
            print(f"analog / xclock: CPU {analog[1] / xanalog[1]:.2f}x")
    finally:
        display.close()


if __name__ == "__main__":
    main()
