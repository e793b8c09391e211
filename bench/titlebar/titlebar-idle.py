#!/usr/bin/env python3
"""What the title-bar clock costs an idle desktop: CPU, wake-ups and X requests, beside xclock.

Usage: titlebar-idle.py [path/to/horavox] [--seconds N]

Runs, one after another on one Xvfb display with openbox: Hora Vox with the title bar off, with the
title-bar clock alone (resources off, seconds off), with the default settings (clock and resources;
the clock's own window is the active one, so it carries the suffix), the same with the clock
minimized once it is up (no window is active, so nothing is written and only the following of the
free memory each second is left), with seconds on and the title bar off, and `xclock -digital -update 1`. Each runs twice for N
seconds (default 60) after it has settled: once on the display for the CPU time (the program's and the
X server's) and the wake-ups (voluntary context switches: of the main thread, and of all threads, which
include the toolkit's thread that reads X events), once through xtrace for the X requests it sends,
counted in all, as title writes (ChangeProperty), and away from the minute boundaries (more than two
seconds from a whole minute, where nothing the clock shows changes). The free memory of a busy machine
moves, and every change of its whole percent is written into the title: how often it changed is shown.
Then the ratios for the goals.
"""
import argparse
import os
import re
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "system"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from harness import Display, titled  # noqa: E402
from procfigures import cpu_seconds, free_percent, start_and_wait, wakeups  # noqa: E402

# label, settings, whether the clock is minimized once it is up
CONFIGS = [
    ("title bar off", "Title Bar Clock=False\nTitle Bar Res=False\nShow Sec=False\n", False),
    ("title-bar clock only", "Title Bar Clock=True\nTitle Bar Res=False\nShow Sec=False\n", False),
    ("default (clock + resources)", "", False),
    ("default, no active window", "", True),
    ("seconds on, title bar off", "Title Bar Clock=False\nTitle Bar Res=False\nShow Sec=True\n", False),
]
REQUEST = re.compile(r"^\d+:<:[0-9a-f]+: *\d+: .*Request\(")
TITLE_WRITE = re.compile(r"^\d+:<:[0-9a-f]+: *\d+: Request\(18\): ChangeProperty")


def near_minute(t):
    s = t % 60
    return s < 2.5 or s > 59.5


def free_display(display):
    n = int(display.name[1:]) + 1
    while os.path.exists(f"/tmp/.X11-unix/X{n}") or os.path.exists(f"/tmp/.X{n}-lock"):
        n += 1
    return f":{n}"


def clock_env(display, settings):
    home = tempfile.mkdtemp(prefix="horavox-bench-")
    os.makedirs(os.path.join(home, "run"), mode=0o700)
    with open(os.path.join(home, "Horavox.ini"), "w") as f:
        # A silent digital clock, so the figures are the clock's own and not the voice's.
        f.write("[Options]\n" + settings + "[Voice]\nPlay Voice=False\n[Display]\nDigital=True\n")
    return dict(display.env, HORAVOX_HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"), SDL_AUDIODRIVER="dummy")


def start(display, label, argv, window_name, env, minimized):
    """Starts the program and waits for its window; minimized: then minimizes it, and waits until no
    window is active."""
    proc = start_and_wait(display, label, argv, window_name, env)
    if minimized:
        for window in display.windows(titled(window_name)):
            display.run(["xdotool", "windowminimize", str(window)])
        deadline = time.monotonic() + 10
        while display.run(["xdotool", "getactivewindow"]).strip() and time.monotonic() < deadline:
            time.sleep(0.1)
    return proc


def stop(proc):
    """Ends a program from start() (a Started) or a helper process (a Popen)."""
    if hasattr(proc, "stop"):
        proc.stop()
    elif proc.poll() is None:
        proc.terminate()
        proc.wait(10)


def cpu_pass(display, label, argv, window_name, env, minimized, seconds):
    proc = start(display, label, argv, window_name, env, minimized)
    try:
        time.sleep(3)
        cpu0, x0 = cpu_seconds(proc.pid), cpu_seconds(display.xvfb.pid)
        w0 = wakeups(proc.pid, proc.pid), wakeups(proc.pid)
        time.sleep(seconds)
        cpu1, x1 = cpu_seconds(proc.pid), cpu_seconds(display.xvfb.pid)
        w1 = wakeups(proc.pid, proc.pid), wakeups(proc.pid)
        active = display.run(["xdotool", "getactivewindow", "getwindowname"]).strip()
    finally:
        stop(proc)
    per_minute = 60.0 / seconds
    return ((cpu1 - cpu0) * per_minute, (x1 - x0) * per_minute, (w1[0] - w0[0]) * per_minute,
            (w1[1] - w0[1]) * per_minute, active)


def request_pass(display, label, argv, window_name, env, minimized, seconds):
    """The requests sent through xtrace: per minute, and those away from the minute boundaries."""
    fake = free_display(display)
    handle, out = tempfile.mkstemp(prefix="horavox-xtrace-")
    os.close(handle)
    traced = dict(env, DISPLAY=fake)
    tracer = subprocess.Popen(["xtrace", "-n", "-d", display.name, "-D", fake, "-o", out, "-k"], env=display.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not os.path.exists(f"/tmp/.X11-unix/X{fake[1:]}"):
        time.sleep(0.05)
    proc = start(display, label, argv, window_name, traced, minimized)
    try:
        time.sleep(3)

        def count():
            try:
                with open(out, errors="replace") as f:
                    lines = f.readlines()
                return (sum(1 for line in lines if REQUEST.match(line)),
                        sum(1 for line in lines if TITLE_WRITE.match(line)))
            except OSError:
                return 0, 0

        samples = []
        changes, last = 0, None
        end = time.time() + seconds
        while time.time() < end:
            samples.append((time.time(), count()))
            p = free_percent()
            changes += last is not None and p != last
            last = p
            time.sleep(0.5)
        samples.append((time.time(), count()))
    finally:
        stop(proc)
        stop(tracer)
    os.unlink(out)
    total = samples[-1][1][0] - samples[0][1][0]
    writes = samples[-1][1][1] - samples[0][1][1]
    away = [(a, b) for a, b in zip(samples, samples[1:]) if not near_minute(a[0]) and not near_minute(b[0])]
    quiet = sum(b[1][0] - a[1][0] for a, b in away)
    quiet_seconds = sum(b[0] - a[0] for a, b in away)
    return total * 60.0 / seconds, writes * 60.0 / seconds, quiet, quiet_seconds, changes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?", default=os.path.join(HERE, "..", "..", "build", "horavox"))
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    # Stopped from outside, the display, its window manager and the program still go.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    display = Display()
    results = {}
    try:
        runs = [(label, [args.program], "Hora Vox", clock_env(display, settings), minimized)
                for label, settings, minimized in CONFIGS]
        runs.append(("xclock -digital -update 1", ["xclock", "-digital", "-update", "1"], "xclock", display.env,
                     False))
        print(f"{'':28s} {'CPU':>7s} {'X server':>9s} {'wake-ups/min':>13s} {'X requests':>11s} {'title':>7s} "
              f"{'away from the minute':>22s} {'free memory':>12s}")
        print(f"{'':28s} {'ms/min':>7s} {'ms/min':>9s} {'main':>6s} {'all':>6s} {'per min':>11s} {'writes':>7s} "
              f"{'requests in s':>22s} {'changes':>12s}")
        for label, argv, name, env, minimized in runs:
            cpu, xcpu, main_wake, wake, active = cpu_pass(display, label, argv, name, env, minimized, args.seconds)
            requests, writes, quiet, quiet_seconds, changes = request_pass(display, label, argv, name, env,
                                                                           minimized, args.seconds)
            results[label] = dict(cpu=cpu, main=main_wake, wake=wake, requests=requests, quiet=quiet)
            print(f"{label:28s} {cpu * 1000:7.1f} {xcpu * 1000:9.1f} {main_wake:6.0f} {wake:6.0f} {requests:11.1f} "
                  f"{writes:7.1f} {quiet:10d} in {quiet_seconds:4.0f} s {changes:12d}   active: {active!r}",
                  flush=True)
    finally:
        display.close()

    def ratio(a, b, key):
        return results[a][key] / results[b][key] if results[b][key] > 0 else float("nan")

    off, alone, default, unseen, seconds = (c[0] for c in CONFIGS)
    xclock = "xclock -digital -update 1"
    print(f"title-bar clock alone / title bar off: CPU {ratio(alone, off, 'cpu'):.2f}x (goal at most 1.2x), "
          f"main-thread wake-ups {ratio(alone, off, 'main'):.2f}x (goal the same)")
    print(f"default / seconds on with the title bar off: CPU {ratio(default, seconds, 'cpu'):.2f}x, "
          f"with no active window {ratio(unseen, seconds, 'cpu'):.2f}x (goal at most 0.33x)")
    print(f"X requests away from the minute: title-bar clock alone {results[alone]['quiet']}, "
          f"default {results[default]['quiet']}, with no active window {results[unseen]['quiet']} "
          f"(goal 0 while no window, title or free memory changed)")
    print(f"against xclock -digital -update 1: title-bar clock alone CPU {ratio(alone, xclock, 'cpu'):.2f}x, "
          f"X requests {ratio(alone, xclock, 'requests'):.2f}x; default CPU {ratio(default, xclock, 'cpu'):.2f}x, "
          f"X requests {ratio(default, xclock, 'requests'):.2f}x")


if __name__ == "__main__":
    main()
