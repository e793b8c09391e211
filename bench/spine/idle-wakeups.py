#!/usr/bin/env python3
"""How often an idle clock wakes, and what it costs, when nothing it shows changes between minutes.

Usage: idle-wakeups.py [path/to/horavox] [--seconds N]

Runs on one Xvfb display with openbox, one after another: Hora Vox with the digital display, seconds
off and both title-bar options (clock and free resources) off, then `xclock -digital` (which updates
once a minute), each for N idle seconds (default 60) after it has settled. Prints for each the wake-ups
(voluntary context switches of all its threads) and the CPU time per minute, and the X server's CPU
time over the same window.
"""
import argparse
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "system"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import Display  # noqa: E402
from procfigures import cpu_seconds, start_and_wait, wakeups  # noqa: E402


def measure(display, label, argv, window_name, env, seconds):
    proc = start_and_wait(display, label, argv, window_name, env)
    time.sleep(5)  # start-up work, the first tick and the window manager settle
    cpu0, wake0, x0 = cpu_seconds(proc.pid), wakeups(proc.pid), cpu_seconds(display.xvfb.pid)
    time.sleep(seconds)
    cpu1, wake1, x1 = cpu_seconds(proc.pid), wakeups(proc.pid), cpu_seconds(display.xvfb.pid)
    proc.stop()
    per_minute = 60.0 / seconds
    figures = ((wake1 - wake0) * per_minute, (cpu1 - cpu0) * per_minute * 1000, (x1 - x0) * per_minute * 1000)
    print(f"{label:48s} {figures[0]:6.1f} wake-ups/min   CPU {figures[1]:6.2f} ms/min   X server {figures[2]:6.2f} ms/min",
          flush=True)
    return figures


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                                   "build", "horavox"))
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    display = Display()
    try:
        home = tempfile.mkdtemp(prefix="horavox-bench-")
        os.makedirs(os.path.join(home, "run"), mode=0o700)
        with open(os.path.join(home, "Horavox.ini"), "w") as f:
            f.write("[Options]\nShow Sec=False\nTitle Bar Clock=False\nTitle Bar Res=False\n"
                    "[Voice]\nPlay Voice=False\n[Display]\nDigital=True\n")
        env = dict(display.env, HORAVOX_HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"),
                   SDL_AUDIODRIVER="dummy")
        ours = measure(display, "Hora Vox, seconds and title-bar options off", [args.program], "Hora Vox", env,
                       args.seconds)
        theirs = measure(display, "xclock -digital (once a minute)", ["xclock", "-digital"], "xclock", display.env,
                         args.seconds)
        print(f"goals: at most 2 wake-ups per idle minute (measured {ours[0]:.1f}), at most 1 ms of CPU per idle "
              f"minute (measured {ours[1]:.2f}); xclock -digital: {theirs[0]:.1f} wake-ups, {theirs[1]:.2f} ms")
    finally:
        display.close()


if __name__ == "__main__":
    main()
