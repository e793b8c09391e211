#!/usr/bin/env python3
"""Start-up time, idle CPU and memory of the clock next to xclock, all in one run on one virtual display.

Usage: idle-startup.py [path/to/horavox] [--seconds N] [--repeats R] [--starts S] [--no-session-bus]

On one Xvfb display with openbox, with the clock's voice and both title-bar options (clock and free
resources) off:
- idle CPU (user + system) of the program and of the X server over N idle seconds (default 60) after
  the program has settled: Hora Vox with seconds shown beside `xclock -digital -update 1`, Hora Vox
  analog beside `xclock -update 1`, Hora Vox with seconds off beside `xclock -digital`; the runs are
  interleaved and the round repeated R times (default 3), and each ratio is taken within one round;
- start-up to the first mapped window (the X server's MapNotify, seen by bench/support/map_wait
  beside the program; xdotool's look otherwise), Hora Vox against `xclock -digital`, the median of S
  starts each (default 7) after one that warms the file caches, the two programs taking turns;
- the clock's RSS and PSS at rest, and after an announcement (the voice on for that run, the hot key
  pressed): through SDL's disk driver writing to /dev/null, which the clock keeps open, and, when
  PulseAudio is installed, through a PulseAudio server of its own: the most while it speaks, and once it
  has let the sound device and its libraries go again.

Unless told --no-session-bus, the display gets a session bus of its own, as a desktop session has one:
without one, the toolkit's accessibility bridge starts dbus-launch at each start of the clock.
Goals: seconds on, program and X server together, at most 1.5x xclock -digital -update 1; analog, the
program alone, at most 1.5x xclock -update 1; start-up at most 2x xclock -digital; RSS under 32 MiB
after an announcement.
"""
import argparse
import os
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tests", "system"))
sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "support"))
from harness import Display, SoundServer, maps_library, wait_for  # noqa: E402
from procfigures import SessionBus, cpu_seconds, find_map_wait, memory_kib, start_and_wait, wakeups  # noqa: E402

MIB = 1024.0


def clock_home(show_sec, digital, voice):
    home = tempfile.mkdtemp(prefix="horavox-bench-")
    os.makedirs(os.path.join(home, "run"), mode=0o700)
    with open(os.path.join(home, "Horavox.ini"), "w") as f:
        # A silent clock (but for the announcement's run), so the figures are the clock's own.
        f.write(f"[Options]\nShow Sec={show_sec}\nTitle Bar Clock=False\nTitle Bar Res=False\n"
                f"[Voice]\nPlay Voice={voice}\nHowOften=60\n[Display]\nDigital={digital}\n")
    return home


class Bench:
    def __init__(self, program, display, env, map_wait, seconds):
        self.program = program
        self.display = display
        self.env = env
        self.map_wait = map_wait
        self.seconds = seconds

    def clock_env(self, home):
        return dict(self.env, HORAVOX_HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"),
                    SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null")

    def start(self, label, argv, name, env):
        return start_and_wait(self.display, label, argv, name, env, self.map_wait)

    def idle(self, label, argv, name, env):
        """CPU of the program and the X server per minute, and wake-ups per minute, over the idle time."""
        proc = self.start(label, argv, name, env)
        time.sleep(3)  # start-up work, the first tick and the window manager settle
        cpu0, x0, wake0 = cpu_seconds(proc.pid), cpu_seconds(self.display.xvfb.pid), wakeups(proc.pid)
        time.sleep(self.seconds)
        cpu1, x1, wake1 = cpu_seconds(proc.pid), cpu_seconds(self.display.xvfb.pid), wakeups(proc.pid)
        rss, pss = memory_kib(proc.pid)
        proc.stop()
        per_minute = 60.0 / self.seconds
        figures = {"cpu": (cpu1 - cpu0) * per_minute * 1000, "x": (x1 - x0) * per_minute * 1000,
                   "wakeups": (wake1 - wake0) * per_minute, "rss": rss / MIB, "pss": pss / MIB}
        print(f"  {label:30s} CPU {figures['cpu']:6.1f} ms/min   X server {figures['x']:6.1f} ms/min   "
              f"wake-ups {figures['wakeups']:5.1f}/min   RSS {figures['rss']:5.1f} MiB   PSS {figures['pss']:5.1f} MiB",
              flush=True)
        return figures

    def startups(self, runs, starts):
        """Start-up times in ms, the programs taking turns; the first start of each warms the caches."""
        times = {label: [] for label, _, _, _ in runs}
        for i in range(starts + 1):
            for label, argv, name, env in runs:
                proc = self.start(label, argv, name, env)
                if i > 0:
                    times[label].append(proc.took * 1000)
                proc.stop()
        return {label: statistics.median(t) for label, t in times.items()}

    def announcement(self, home):
        """RSS and PSS in MiB at rest, and after one announcement has played."""
        env = self.clock_env(home)
        proc = self.start("Hora Vox, voice on", [self.program], "Hora Vox", env)
        time.sleep(3)
        rest = memory_kib(proc.pid)
        self.display.run(["xdotool", "key", "ctrl+alt+t"])
        time.sleep(8)  # the announcement is a few seconds long
        after = memory_kib(proc.pid)
        proc.stop()
        return [v / MIB for v in rest], [v / MIB for v in after]

    def announcement_through_server(self, home):
        """RSS and PSS in MiB at rest, the most RSS while an announcement plays through a PulseAudio
        server, and RSS and PSS once the clock has let the device go; None without PulseAudio."""
        if not SoundServer.available():
            return None
        server = SoundServer()
        try:
            env = dict(self.clock_env(home), SDL_AUDIODRIVER="pulseaudio", PULSE_SERVER=server.address)
            env.pop("SDL_DISKAUDIOFILE", None)
            proc = self.start("Hora Vox, voice on", [self.program], "Hora Vox", env)
            time.sleep(3)
            rest = memory_kib(proc.pid)
            self.display.run(["xdotool", "key", "ctrl+alt+t"])
            peak = rest[0]

            def let_go():
                nonlocal peak
                peak = max(peak, memory_kib(proc.pid)[0])
                return server.streams() == [] and not maps_library(proc.pid, "libSDL2")
            wait_for(lambda: server.streams() != [], 10)
            released = wait_for(let_go, 40)
            after = memory_kib(proc.pid)
            proc.stop()
            if not released:
                print("  the clock did not let the sound device go", flush=True)
            return [v / MIB for v in rest], peak / MIB, [v / MIB for v in after]
        finally:
            server.close()


def spread(values, fmt="{:.2f}"):
    return (fmt + " (" + fmt + " to " + fmt + ")").format(statistics.median(values), min(values), max(values))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?", default=os.path.join(os.path.dirname(__file__), "..", "..",
                                                                   "build", "horavox"))
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--repeats", type=int, default=3)
    parser.add_argument("--starts", type=int, default=7)
    parser.add_argument("--no-session-bus", action="store_true")
    args = parser.parse_args()
    map_wait = find_map_wait(args.program)
    display = Display()
    bus = None if args.no_session_bus else SessionBus()
    env = bus.env(display.env) if bus else dict(display.env)
    print(f"start-up measured by {'map_wait (MapNotify)' if map_wait else 'xdotool (looking every 2 ms)'}; "
          f"{'a session bus of its own' if bus and bus.address else 'no session bus'}", flush=True)
    try:
        bench = Bench(os.path.abspath(args.program), display, env, map_wait, args.seconds)
        homes = {"off": clock_home("False", "True", "False"), "on": clock_home("True", "True", "False"),
                 "analog": clock_home("False", "False", "False")}
        clock = lambda key: ([bench.program], "Hora Vox", bench.clock_env(homes[key]))  # noqa: E731
        idle_runs = [("Hora Vox, seconds on", *clock("on")),
                     ("xclock -digital -update 1", ["xclock", "-digital", "-update", "1"], "xclock", env),
                     ("Hora Vox, analog", *clock("analog")),
                     ("xclock -update 1", ["xclock", "-update", "1"], "xclock", env),
                     ("Hora Vox, seconds off", *clock("off")),
                     ("xclock -digital", ["xclock", "-digital"], "xclock", env)]
        rounds = []
        for r in range(args.repeats):
            print(f"round {r + 1} of {args.repeats}, {args.seconds:.0f} s idle each:", flush=True)
            rounds.append({label: bench.idle(label, argv, name, run_env) for label, argv, name, run_env in idle_runs})

        startup = bench.startups([("Hora Vox", *clock("off")),
                                  ("xclock -digital", ["xclock", "-digital"], "xclock", env)], args.starts)
        print(f"start-up to the first mapped window: Hora Vox {startup['Hora Vox']:.1f} ms, "
              f"xclock -digital {startup['xclock -digital']:.1f} ms", flush=True)
        rest, after = bench.announcement(clock_home("False", "True", "True"))
        print(f"Hora Vox, voice on, disk driver: RSS {rest[0]:.1f} MiB (PSS {rest[1]:.1f}) at rest, "
              f"{after[0]:.1f} MiB (PSS {after[1]:.1f}) after an announcement (the disk driver is kept open)",
              flush=True)
        served = bench.announcement_through_server(clock_home("False", "True", "True"))
        if served:
            print(f"Hora Vox, voice on, PulseAudio: RSS {served[0][0]:.1f} MiB (PSS {served[0][1]:.1f}) at rest, "
                  f"{served[1]:.1f} MiB at most while speaking, {served[2][0]:.1f} MiB (PSS {served[2][1]:.1f}) "
                  f"once the device is let go", flush=True)

        def ratio(ours, theirs, key):
            return [rd[ours][key] / rd[theirs][key] for rd in rounds if rd[theirs][key] > 0]

        seconds_on = [(rd["Hora Vox, seconds on"]["cpu"] + rd["Hora Vox, seconds on"]["x"]) /
                      (rd["xclock -digital -update 1"]["cpu"] + rd["xclock -digital -update 1"]["x"]) for rd in rounds]
        analog = ratio("Hora Vox, analog", "xclock -update 1", "cpu")
        off_wakeups = [rd["Hora Vox, seconds off"]["wakeups"] for rd in rounds]
        off_cpu = [rd["Hora Vox, seconds off"]["cpu"] for rd in rounds]
        print("ratios, each within one round: median (lowest to highest)")
        print(f"  seconds on / xclock -digital -update 1, program + X server: {spread(seconds_on)}x   (goal <= 1.5)")
        print(f"  analog / xclock -update 1, program alone:                   {spread(analog)}x   (goal <= 1.5)")
        print(f"  start-up / xclock -digital:                                 "
              f"{startup['Hora Vox'] / startup['xclock -digital']:.2f}x   (goal <= 2)")
        print(f"  RSS after an announcement: {after[0]:.1f} MiB through the disk driver"
              + (f", {served[2][0]:.1f} MiB through PulseAudio once the device is let go" if served else "")
              + "   (goal < 32)")
        print(f"  seconds off: {spread(off_wakeups, '{:.1f}')} wake-ups/min, {spread(off_cpu)} ms CPU/min")
    finally:
        if bus:
            bus.close()
        display.close()


if __name__ == "__main__":
    main()
