#!/usr/bin/env python3
"""What the title-bar clock costs an idle desktop: CPU, wake-ups and X requests, beside xclock.

Usage: titlebar-idle.py [path/to/horavox] [--seconds N]

Runs, one after another on one Xvfb display with openbox: Hora Vox with the title bar off, with the
title-bar clock alone (resources off, seconds off), with the default settings (clock and resources),
with seconds on and the title bar off, and `xclock -digital -update 1`. Each runs twice for N seconds
(default 60) after it has settled: once on the display for the CPU time (the program's and the X
server's) and the wake-ups (voluntary context switches of all its threads), once through xtrace for the
X requests it sends, counted in all and away from the minute boundaries (more than two seconds from a
whole minute, where nothing the clock shows changes). Then the ratios for the goals.
"""
import argparse
import importlib.util
import os
import re
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "system"))
from harness import Display, titled  # noqa: E402

_spec = importlib.util.spec_from_file_location("idle_startup", os.path.join(HERE, "..", "spine", "idle-startup.py"))
idle_startup = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(idle_startup)
cpu_seconds, start_and_wait = idle_startup.cpu_seconds, idle_startup.start_and_wait

CONFIGS = [
    ("title bar off", "Title Bar Clock=False\nTitle Bar Res=False\nShow Sec=False\n"),
    ("title-bar clock only", "Title Bar Clock=True\nTitle Bar Res=False\nShow Sec=False\n"),
    ("default (clock + resources)", ""),
    ("seconds on, title bar off", "Title Bar Clock=False\nTitle Bar Res=False\nShow Sec=True\n"),
]
REQUEST = re.compile(r"^\d+:<:[0-9a-f]+: *\d+: .*Request\(")


def wakeups(pid):
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def free_percent():
    values = {}
    with open("/proc/meminfo") as f:
        for line in f:
            name, rest = line.split(":", 1)
            values[name] = int(rest.split()[0])
    return values["MemAvailable"] * 100 // values["MemTotal"]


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


def cpu_pass(display, label, argv, window_name, env, seconds):
    proc, _ = start_and_wait(display, label, argv, window_name, env)
    time.sleep(3)
    cpu0, x0, w0 = cpu_seconds(proc.pid), cpu_seconds(display.xvfb.pid), wakeups(proc.pid)
    time.sleep(seconds)
    cpu1, x1, w1 = cpu_seconds(proc.pid), cpu_seconds(display.xvfb.pid), wakeups(proc.pid)
    active = display.run(["xdotool", "getactivewindow", "getwindowname"]).strip()
    proc.terminate()
    proc.wait(10)
    per_minute = 60.0 / seconds
    return (cpu1 - cpu0) * per_minute, (x1 - x0) * per_minute, (w1 - w0) * per_minute, active


def request_pass(display, label, argv, window_name, env, seconds):
    """The requests sent through xtrace: per minute, and those away from the minute boundaries."""
    fake = free_display(display)
    out = tempfile.mktemp(prefix="horavox-xtrace-")
    traced = dict(env, DISPLAY=fake)
    tracer = subprocess.Popen(["xtrace", "-n", "-d", display.name, "-D", fake, "-o", out, "-k"], env=display.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not os.path.exists(f"/tmp/.X11-unix/X{fake[1:]}"):
        time.sleep(0.05)
    proc, _ = start_and_wait(display, label, argv, window_name, traced)
    time.sleep(3)

    def count():
        try:
            with open(out, errors="replace") as f:
                return sum(1 for line in f if REQUEST.match(line))
        except OSError:
            return 0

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
    proc.terminate()
    proc.wait(10)
    tracer.terminate()
    tracer.wait(10)
    os.unlink(out)
    total = samples[-1][1] - samples[0][1]
    quiet = sum(b[1] - a[1] for a, b in zip(samples, samples[1:]) if not near_minute(a[0]) and not near_minute(b[0]))
    quiet_seconds = sum(b[0] - a[0] for a, b in zip(samples, samples[1:]) if not near_minute(a[0]) and not near_minute(b[0]))
    return total * 60.0 / seconds, quiet, quiet_seconds, changes


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?", default=os.path.join(HERE, "..", "..", "build", "horavox"))
    parser.add_argument("--seconds", type=float, default=60)
    args = parser.parse_args()
    display = Display()
    results = {}
    try:
        runs = [(label, [args.program], titled("Hora Vox"), clock_env(display, settings)) for label, settings in CONFIGS]
        runs.append(("xclock -digital -update 1", ["xclock", "-digital", "-update", "1"], "^xclock$", display.env))
        for label, argv, name, env in runs:
            cpu, xcpu, wake, active = cpu_pass(display, label, argv, name, env, args.seconds)
            requests, quiet, quiet_seconds, changes = request_pass(display, label, argv, name, env, args.seconds)
            results[label] = (cpu, xcpu, wake, requests, quiet)
            print(f"{label:28s} CPU {cpu * 1000:7.1f} ms/min   X server {xcpu * 1000:7.1f} ms/min   "
                  f"wake-ups {wake:6.0f}/min   X requests {requests:7.1f}/min   "
                  f"away from the minute {quiet} in {quiet_seconds:.0f} s (free memory changed {changes} times)   "
                  f"active: {active!r}", flush=True)
    finally:
        display.close()

    def ratio(a, b, i):
        return results[a][i] / results[b][i] if results[b][i] > 0 else float("nan")

    off, alone, default, seconds = (c[0] for c in CONFIGS)
    xclock = "xclock -digital -update 1"
    print(f"title-bar clock alone / title bar off: CPU {ratio(alone, off, 0):.2f}x (goal at most 1.2x), "
          f"wake-ups {ratio(alone, off, 2):.2f}x (goal the same)")
    print(f"default / seconds on with the title bar off: CPU {ratio(default, seconds, 0):.2f}x (goal at most 0.33x)")
    print(f"X requests away from the minute: title-bar clock alone {results[alone][4]}, default {results[default][4]} "
          f"(goal 0 while no window, title or free memory changed)")
    print(f"against xclock -digital -update 1: title-bar clock alone CPU {ratio(alone, xclock, 0):.2f}x, "
          f"X requests {ratio(alone, xclock, 3):.2f}x; default CPU {ratio(default, xclock, 0):.2f}x, "
          f"X requests {ratio(default, xclock, 3):.2f}x")


if __name__ == "__main__":
    main()
