#!/usr/bin/env python3
"""Every standing figure of the clock in one run, each beside what it is held against, with the ratios
and the machine's load while they were taken.

Usage: all-figures.py [path/to/horavox] [--seconds N] [--rounds R] [--starts S] [--presses P] [--skip PART...]

Build with -DHORAVOX_BENCH=ON (RelWithDebInfo or Release for the figures); the helpers are looked for
beside the program (build/bench/...). On one Xvfb display with openbox and a session bus of its own:

idle      the clock idle for N seconds (default 20) per run, in R interleaved rounds (default 2), each
          ratio taken within its round: the title bar off (the floor; seconds off), the default settings
          (title-bar clock and free resources, the clock's own window active), the same with no active
          window, the title-bar clock alone and the title bar off with another program's window active,
          seconds on beside `xclock -digital -update 1` (program and X server), analog beside
          `xclock -update 1` (program alone), and `xclock -digital`. CPU is all the program's threads;
          wake-ups are voluntary context switches, of the main thread and of all threads. How often the
          machine's whole free-memory percent changed meanwhile is shown, since each change is a title
          write.
hog       the default settings beside a memory hog that changes the free-memory percent every second:
          CPU, wake-ups, title writes, and the time from each change to the title showing it.
focus     20 windows of another program whose focus moves every 100 ms: the title bar off, the
          title-bar clock alone, the default settings, and `xclock -digital`; wake-ups per focus change.
timers    one running count-down timer and ten, with the title bar off: CPU and wake-ups.
startup   to the first mapped window (the X server's MapNotify): the clock, a bare Qt Widgets program
          showing one label (bench/support/bare_label, same build type), `xclock -digital`; the median
          of S starts each (default 9), taking turns, after one that warms the caches.
memory    private memory (Private_Clean + Private_Dirty), RSS and PSS: at rest, after an announcement
          (through a PulseAudio server of its own once the clock has let the device go, else SDL's disk
          driver), with ten count-down timers open, and with the CD player playing a disc image.
hotkey    the hot key to the first sample of speech (bench/hotkey/speech-latency), P presses (default 30).
"""
import argparse
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "system"))
sys.path.insert(0, os.path.join(HERE, "support"))
import harness  # noqa: E402
from harness import Display, SoundServer, maps_library, titled, wait_for  # noqa: E402
from procfigures import SessionBus, cpu_seconds, free_percent, start_and_wait, wakeups  # noqa: E402

MIB = 1024.0
PARTS = ["idle", "hog", "focus", "timers", "startup", "memory", "hotkey"]
OFF = "Title Bar Clock=False\nTitle Bar Res=False\n"


# --- the machine -------------------------------------------------------------------------------------

class Load:
    """The machine's load while the figures are taken: the one-minute load average and the share of all
    cores that were busy, between marks."""

    def __init__(self):
        self.marks = []

    @staticmethod
    def _busy():
        with open("/proc/stat") as f:
            fields = [int(v) for v in f.readline().split()[1:]]
        idle = fields[3] + fields[4]
        return sum(fields) - idle, sum(fields)

    def mark(self, label):
        with open("/proc/loadavg") as f:
            average = float(f.read().split()[0])
        self.marks.append((label, average, self._busy()))

    def report(self):
        lines = []
        for (label, average, (b0, t0)), (_, _, (b1, t1)) in zip(self.marks, self.marks[1:]):
            busy = 100.0 * (b1 - b0) / (t1 - t0) if t1 > t0 else float("nan")
            lines.append(f"  {label:10s} load average {average:5.1f}   cores busy {busy:5.1f} %")
        averages = [m[1] for m in self.marks]
        (b0, t0), (b1, t1) = self.marks[0][2], self.marks[-1][2]
        lines.append(f"  whole run  load average {min(averages):.1f} to {max(averages):.1f} on {os.cpu_count()} cores, "
                     f"cores busy {100.0 * (b1 - b0) / max(1, t1 - t0):.1f} %")
        return lines


class PercentWatch:
    """Counts the changes of the whole free-memory percent, looking four times a second."""

    def __init__(self):
        self.changes = 0
        self._stop = threading.Event()
        self._thread = threading.Thread(target=self._run, daemon=True)
        self._thread.start()

    def _run(self):
        last = free_percent()
        while not self._stop.wait(0.25):
            now = free_percent()
            self.changes += now != last
            last = now

    def stop(self):
        self._stop.set()
        self._thread.join()
        return self.changes


def memory(pid):
    """RSS, PSS and private memory (Private_Clean + Private_Dirty) in MiB, and the number of threads."""
    figures = {"rss": 0, "pss": 0, "private": 0}
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            name, _, rest = line.partition(":")
            if name == "Rss":
                figures["rss"] = int(rest.split()[0]) / MIB
            elif name == "Pss":
                figures["pss"] = int(rest.split()[0]) / MIB
            elif name in ("Private_Clean", "Private_Dirty"):
                figures["private"] += int(rest.split()[0]) / MIB
    figures["threads"] = len(os.listdir(f"/proc/{pid}/task"))
    return figures


def memory_text(m):
    return (f"private {m['private']:5.2f} MiB   RSS {m['rss']:5.1f} MiB   PSS {m['pss']:5.1f} MiB   "
            f"threads {m['threads']}")


# --- the programs ------------------------------------------------------------------------------------

class Bench:
    def __init__(self, args):
        self.program = os.path.abspath(args.program)
        build = os.path.dirname(self.program)
        # The helpers beside the program, else in this bench's own build (a program built elsewhere).
        support = os.path.join(build, "bench", "support")
        if not os.access(os.path.join(support, "focus_mover"), os.X_OK):
            support = os.path.join(HERE, "..", "build", "bench", "support")
        self.map_wait = os.path.join(support, "map_wait")
        self.mover = os.path.join(support, "focus_mover")
        self.bare = os.path.join(support, "bare_label")
        self.speech = os.path.join(HERE, "hotkey", "speech-latency")
        for helper in (self.map_wait, self.mover, self.bare):
            if not helper or not os.access(helper, os.X_OK):
                raise SystemExit(f"{helper}: not built (cmake -DHORAVOX_BENCH=ON, then cmake --build)")
        # A file just written by the linker has dirty pages in the page cache, which a process mapping it
        # counts as its own written memory until they reach the disk.
        for path in filter(None, (self.program, args.baseline)):
            fd = os.open(path, os.O_RDONLY)
            os.fsync(fd)
            os.close(fd)
        self.seconds = args.seconds
        self.baseline = os.path.abspath(args.baseline) if args.baseline else None
        self.display = Display()
        self.bus = SessionBus()
        self.env = self.bus.env(self.display.env)
        self.homes = []
        self._held = None
        self._can_hold = False

    def close(self):
        self.bus.close()
        self.display.close()

    def home(self, options="", voice="False", digital="True", extra=""):
        home = tempfile.mkdtemp(prefix="horavox-bench-")
        os.makedirs(os.path.join(home, "run"), mode=0o700)
        with open(os.path.join(home, "Horavox.ini"), "w") as f:
            f.write(f"[Options]\n{options}[Voice]\nPlay Voice={voice}\nHowOften=60\n"
                    f"[Display]\nDigital={digital}\n{extra}")
        return home

    def clock_env(self, home, **extra):
        return dict(self.env, HORAVOX_HOME=home, XDG_RUNTIME_DIR=os.path.join(home, "run"),
                    SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="/dev/null", **extra)

    def clock(self, options="", program=None, **kw):
        return [program or self.program], "Hora Vox", self.clock_env(self.home(options, **kw))

    def held(self, run):
        """The same run with the free memory held: the clock sees a copy of /proc/meminfo taken now, put
        over the real one in a mount namespace of its own (the busy machine's percent otherwise moves
        every few seconds). Reading the copy costs a little less than the kernel's file. None where a
        mount namespace cannot be made."""
        argv, name, env = run
        if self._held is None:
            self._held = tempfile.mkstemp(prefix="horavox-bench-meminfo-")[1]
            with open("/proc/meminfo") as src, open(self._held, "w") as dst:
                dst.write(src.read())
            probe = subprocess.run(["unshare", "-m", "sh", "-c", f"mount --bind {self._held} /proc/meminfo"],
                                   capture_output=True)
            self._can_hold = probe.returncode == 0
        if not self._can_hold:
            return None
        script = f'mount --bind {self._held} /proc/meminfo && exec "$0" "$@"'
        return ["unshare", "-m", "sh", "-c", script] + argv, name, env

    def start(self, label, run):
        """Starts a program and waits for its window. The title-bar clock may decorate the clock's own
        title before the window maps, so such a window is looked for by xdotool, not map-wait."""
        argv, name, env = run
        exact = "HORAVOX_HOME" not in env or "Title Bar Clock=False\nTitle Bar Res=False" in open(
            os.path.join(env["HORAVOX_HOME"], "Horavox.ini")).read()
        return start_and_wait(self.display, label, argv, name, env, self.map_wait if exact else None)

    def mover_start(self, windows, interval):
        mover = subprocess.Popen([self.mover, str(windows), str(interval)], env=self.display.env,
                                 stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        if mover.stdout.readline().strip() != "ready":
            mover.kill()
            raise SystemExit("focus-mover: its window never became active")
        return mover

    @staticmethod
    def mover_stop(mover):
        mover.terminate()
        mover.wait(10)

    def minimize(self, name):
        for window in self.display.windows(titled(name)):
            self.display.run(["xdotool", "windowminimize", str(window)])
        wait_for(lambda: not self.display.run(["xdotool", "getactivewindow"]).strip(), 10)

    def measure(self, proc, seconds=None, during=None):
        """CPU (ms/min, the program's and the X server's) and wake-ups per minute over the idle time."""
        seconds = seconds or self.seconds
        watch = PercentWatch()
        pid, xpid = proc.pid, self.display.xvfb.pid
        cpu0, x0, main0, all0 = cpu_seconds(pid), cpu_seconds(xpid), wakeups(pid, pid), wakeups(pid)
        started = time.monotonic()
        if during:
            during()
        time.sleep(max(0.0, seconds - (time.monotonic() - started)))
        took = time.monotonic() - started
        cpu1, x1, main1, all1 = cpu_seconds(pid), cpu_seconds(xpid), wakeups(pid, pid), wakeups(pid)
        per = 60.0 / took
        return {"cpu": (cpu1 - cpu0) * per * 1000, "x": (x1 - x0) * per * 1000, "main": (main1 - main0) * per,
                "all": (all1 - all0) * per, "changes": watch.stop(), "seconds": took}


def line(label, f):
    return (f"  {label:44s} CPU {f['cpu']:6.2f} ms/min   X {f['x']:6.2f} ms/min   wake-ups/min main "
            f"{f['main']:6.1f} all {f['all']:6.1f}   free-memory changes {f['changes']}")


def spread(values, fmt="{:.2f}"):
    values = [v for v in values if v == v]
    if not values:
        return "n/a"
    return (fmt + " (" + fmt + " to " + fmt + ")").format(statistics.median(values), min(values), max(values))


# --- the parts ---------------------------------------------------------------------------------------

def idle_part(b, rounds, results):
    runs = [
        ("title bar off", b.clock(OFF), None),
        ("default settings", b.clock(), None),
        ("default settings, free memory held", b.held(b.clock()), None),
        ("default settings, no active window", b.clock(), "minimize"),
        ("title bar off, another window active", b.clock(OFF), "other"),
        ("title-bar clock alone, another window active",
         b.clock("Title Bar Clock=True\nTitle Bar Res=False\n"), "other"),
        ("seconds on", b.clock(OFF + "Show Sec=True\n"), None),
        ("xclock -digital -update 1", (["xclock", "-digital", "-update", "1"], "xclock", b.env), None),
        ("analog", b.clock(OFF, digital="False"), None),
        ("xclock -update 1", (["xclock", "-update", "1"], "xclock", b.env), None),
        ("xclock -digital", (["xclock", "-digital"], "xclock", b.env), None),
    ]
    if b.baseline:
        # The same clock configurations of another build, in the same rounds.
        runs += [("before: " + label, b.held(b.clock(*option, program=b.baseline, **kw)) if how == "held" else
                  b.clock(*option, program=b.baseline, **kw), None if how == "held" else how)
                 for label, option, kw, how in [
                     ("title bar off", (OFF,), {}, None),
                     ("default settings", ("",), {}, None),
                     ("default settings, free memory held", ("",), {}, "held"),
                     ("default settings, no active window", ("",), {}, "minimize"),
                     ("title bar off, another window active", (OFF,), {}, "other"),
                     ("title-bar clock alone, another window active",
                      ("Title Bar Clock=True\nTitle Bar Res=False\n",), {}, "other")]]
    runs = [run for run in runs if run[1]]
    # Each build's run beside the other's.
    order = [label for label, _, _ in runs]
    runs.sort(key=lambda run: order.index(run[0].removeprefix("before: ")))
    all_rounds = []
    for r in range(rounds):
        print(f"idle, round {r + 1} of {rounds}, {b.seconds:.0f} s each:", flush=True)
        figures = {}
        for label, run, how in runs:
            proc = b.start(label, run)
            mover = None
            try:
                settle = 3  # start-up work, the first tick and the window manager settle
                if how == "minimize":
                    b.minimize("Hora Vox")
                    # The free memory's thread ends 10 s after no window shows it; a thread that ends
                    # takes its CPU time out of the process's sum.
                    settle = 12
                elif how == "other":
                    mover = b.mover_start(1, 0)
                time.sleep(settle)
                # The title-bar clock writes once a minute: a whole minute holds exactly one write.
                figures[label] = b.measure(proc, max(b.seconds, 60) if how == "other" else None)
            finally:
                if mover:
                    b.mover_stop(mover)
                proc.stop()
            print(line(label, figures[label]), flush=True)
        all_rounds.append(figures)
    results["idle"] = all_rounds


def hog_part(b, results):
    """The default settings while a hog takes and gives back memory every second."""
    total = 0
    with open("/proc/meminfo") as f:
        for entry in f:
            if entry.startswith("MemTotal:"):
                total = int(entry.split()[1]) * 1024
    size = int(total * 0.03)  # three per cent: the whole percent changes at every step
    proc = b.start("default settings", b.clock())
    toggles = []
    titles = []
    stop = threading.Event()

    def hog():
        held = None
        while not stop.is_set():
            held = None if held else b"\x01" * size  # written, so the pages are really taken
            toggles.append((time.monotonic(), free_percent()))
            stop.wait(1.0)

    window = b.display.windows(titled("Hora Vox"))[0]
    spy = subprocess.Popen(["xprop", "-spy", "-id", str(window), "_NET_WM_NAME"], env=b.display.env,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)

    def read_titles():
        for text in spy.stdout:
            found = re.search(r"\((\d+)%\)", text)
            if found:
                titles.append((time.monotonic(), int(found.group(1))))

    reader = threading.Thread(target=read_titles, daemon=True)
    hogger = threading.Thread(target=hog, daemon=True)
    try:
        time.sleep(3)
        reader.start()
        figures = b.measure(proc, during=hogger.start)
    finally:
        stop.set()
        hogger.join()
        proc.stop()
        spy.terminate()
        spy.wait(10)
    # Each step's delay: from the end of the step (its pages written or given back) to the first title
    # showing the percent read then.
    delays = []
    for (at, percent), (until, _) in zip(toggles, toggles[1:] + [(float("inf"), None)]):
        shown = [t for t, p in titles if at - 0.5 <= t < until + 1.0 and p == percent]
        if shown:
            delays.append(max(0.0, shown[0] - at) * 1000)
    figures["steps"] = len(toggles)
    figures["writes"] = len(titles) * 60.0 / figures["seconds"]
    figures["delays"] = delays
    print(line("default settings, memory hog beside it", figures), flush=True)
    print(f"    {len(toggles)} steps of the hog, {len(delays)} of them shown in the title; title changes "
          f"{figures['writes']:.0f}/min; from a step to its title: {spread(delays, '{:.0f}')} ms", flush=True)
    results["hog"] = figures


def focus_part(b, results):
    runs = [("title bar off", b.clock(OFF)),
            ("title-bar clock alone", b.clock("Title Bar Clock=True\nTitle Bar Res=False\n")),
            ("default settings", b.clock()),
            ("xclock -digital", (["xclock", "-digital"], "xclock", b.env))]
    if b.baseline:
        runs += [("before: title bar off", b.clock(OFF, program=b.baseline)),
                 ("before: title-bar clock alone",
                  b.clock("Title Bar Clock=True\nTitle Bar Res=False\n", program=b.baseline))]
    print(f"focus: 20 windows of another program, the focus moving every 100 ms, {b.seconds:.0f} s each:",
          flush=True)
    figures = {}
    for label, run in runs:
        proc = b.start(label, run)
        mover = b.mover_start(20, 100)
        try:
            time.sleep(3)
            figures[label] = b.measure(proc)
        finally:
            b.mover_stop(mover)
            proc.stop()
        f = figures[label]
        f["per_move"] = f["main"] / 600.0  # 600 focus changes a minute
        print(line(label, f) + f"   main wake-ups per focus change {f['per_move']:.2f}", flush=True)
    results["focus"] = figures


def open_count_down(b, start_it=True):
    before = set(b.display.windows(titled("Down")))
    main = b.display.windows(titled("Hora Vox"))[0]
    b.display.activate(main)
    b.display.run(["xdotool", "mousemove", "--window", str(main), "100", "80", "click", "3"])
    time.sleep(0.3)
    b.display.run(["xdotool", "key", "t", "d"])
    new = wait_for(lambda: set(b.display.windows(titled("Down"))) - before, 10)
    if not new:
        raise SystemExit("no count-down window opened")
    window = new.pop()
    if start_it:
        # An hour: "1" into the hours, which have the focus, then on to the start button.
        b.display.activate(window)
        b.display.run(["xdotool", "type", "1"])
        b.display.run(["xdotool", "key", "--delay", "50", "Tab", "Tab", "Tab", "space"])
    return window


def timers_part(b, results):
    figures = {}
    print(f"timers: running count-down timers, the title bar off, {b.seconds:.0f} s each:", flush=True)
    for count in (1, 10) if not b.baseline else (1, 10, "before: 1", "before: 10"):
        program = b.baseline if isinstance(count, str) else None
        n = int(str(count).split()[-1])
        proc = b.start("Hora Vox", b.clock(OFF, program=program))
        try:
            rest = memory(proc.pid)
            for _ in range(n):
                open_count_down(b)
            time.sleep(3)
            label = ("before: " if program else "") + f"{n} running count-down timer" + ("s" if n > 1 else "")
            figures[count] = b.measure(proc)
            figures[count]["memory"] = memory(proc.pid)
            figures[count]["rest"] = rest
        finally:
            proc.stop()
        print(line(label, figures[count]), flush=True)
        print(f"    memory: at rest {memory_text(figures[count]['rest'])}; with them {memory_text(figures[count]['memory'])}",
              flush=True)
    results["timers"] = figures


def startup_part(b, starts, results):
    runs = [("Hora Vox", b.clock(OFF)),
            ("bare Qt label", ([b.bare], "Bare Label", b.env)),
            ("xclock -digital", (["xclock", "-digital"], "xclock", b.env))]
    times = {label: [] for label, _ in runs}
    for i in range(starts + 1):
        for label, run in runs:
            proc = b.start(label, run)
            if i > 0:
                times[label].append(proc.took * 1000)
            proc.stop()
    medians = {label: statistics.median(t) for label, t in times.items()}
    print(f"start-up to the first mapped window, median of {starts}: " +
          ", ".join(f"{label} {medians[label]:.1f} ms ({min(t):.1f} to {max(t):.1f})" for label, t in times.items()),
          flush=True)
    results["startup"] = medians


def memory_part(b, results):
    figures = {}
    # At rest and after an announcement; through a sound server of its own where there is one.
    home = b.home(OFF, voice="True")
    if SoundServer.available():
        server = SoundServer()
        try:
            env = dict(b.clock_env(home), SDL_AUDIODRIVER="pulseaudio", PULSE_SERVER=server.address)
            env.pop("SDL_DISKAUDIOFILE", None)
            proc = b.start("Hora Vox, voice on", ([b.program], "Hora Vox", env))
            try:
                time.sleep(3)
                figures["at rest"] = memory(proc.pid)
                b.display.run(["xdotool", "key", "ctrl+alt+t"])
                wait_for(lambda: server.streams() != [], 10)
                let_go = wait_for(lambda: server.streams() == [] and not maps_library(proc.pid, "libSDL2"), 40)
                figures["after an announcement"] = memory(proc.pid)
                if not let_go:
                    print("  the clock did not let the sound device go", flush=True)
            finally:
                proc.stop()
        finally:
            server.close()
        how = "through PulseAudio, once the device is let go"
    else:
        proc = b.start("Hora Vox, voice on", ([b.program], "Hora Vox", b.clock_env(home)))
        try:
            time.sleep(3)
            figures["at rest"] = memory(proc.pid)
            b.display.run(["xdotool", "key", "ctrl+alt+t"])
            time.sleep(8)
            figures["after an announcement"] = memory(proc.pid)
        finally:
            proc.stop()
        how = "through SDL's disk driver, which is kept open"
    # Ten count-down timers open (not started).
    proc = b.start("Hora Vox", b.clock(OFF))
    try:
        for _ in range(10):
            open_count_down(b, start_it=False)
        time.sleep(2)
        figures["ten timers open"] = memory(proc.pid)
    finally:
        proc.stop()
    # The CD player playing a disc image.
    images = tempfile.mkdtemp(prefix="horavox-bench-cd-")
    cue = os.path.join(images, "disc.cue")
    subprocess.run([sys.executable, os.path.join(HERE, "..", "tools", "make-cd-image"), cue, "60", "60"],
                   check=True)
    proc = b.start("Hora Vox", b.clock(OFF, extra=f"[CD]\nDevice={cue}\n"))
    try:
        main = b.display.windows(titled("Hora Vox"))[0]
        b.display.run(["xdotool", "mousemove", "--window", str(main), "66", "14", "click", "1"])
        player = wait_for(lambda: b.display.windows(titled("CD Player")), 30)
        if player:
            player = player[0]

            def identified():
                if b.display.windows(titled("Play List")):
                    return True
                b.display.activate(player, 5)
                b.display.run(["xdotool", "key", "alt+p"])
                return False
            wait_for(identified, 30, 1.0)
            for editor in b.display.windows(titled("Play List")):
                b.display.activate(editor, 5)
                b.display.run(["xdotool", "key", "Escape"])
            wait_for(lambda: not b.display.windows(titled("Play List")), 10)
            b.display.run(["xdotool", "mousemove", "--window", str(player), "18", "55", "click", "1"])
            time.sleep(8)
            figures["CD player playing"] = memory(proc.pid)
        else:
            print("  no CD player window", flush=True)
    finally:
        proc.stop()
    print(f"memory ({how} for the announcement):", flush=True)
    for label, m in figures.items():
        print(f"  {label:24s} {memory_text(m)}", flush=True)
    results["memory"] = figures


def hotkey_part(b, presses, results):
    out = subprocess.run([sys.executable, b.speech, b.program, "--presses", str(presses)], capture_output=True,
                         text=True).stdout
    found = re.search(r"median ([\d.]+) ms +95% ([\d.]+) ms +max ([\d.]+) ms", out)
    print("hot key to speech: " + (" ".join(out.split()) if out else "no result"), flush=True)
    results["hotkey"] = [float(v) for v in found.groups()] if found else None


# --- the table ---------------------------------------------------------------------------------------

def table(results, load):
    print("\nfigures and goals (ratios within a round: median (lowest to highest)):")

    def row(what, figure, goal):
        print(f"  {what:66s} {figure:34s} {goal}")

    if "idle" in results:
        rounds = results["idle"]

        def each(label, key):
            return [r[label][key] for r in rounds]

        def ratio(a, b, key):
            return [r[a][key] / r[b][key] if r[b][key] > 0 else float("nan") for r in rounds]

        row("default settings: CPU ms/min", spread(each("default settings", "cpu")), "<= 2")
        row("default settings: main-thread wake-ups/min", spread(each("default settings", "main"), "{:.1f}"),
            "<= 6 while the percent holds")
        row("  free-memory changes in those runs", spread(each("default settings", "changes"), "{:.0f}"), "")
        if "default settings, free memory held" in rounds[0]:
            row("default settings, free memory held: CPU ms/min",
                spread(each("default settings, free memory held", "cpu")), "<= 2")
            row("default settings, free memory held: main-thread wake-ups/min",
                spread(each("default settings, free memory held", "main"), "{:.1f}"), "<= 6")
        row("default, no active window: CPU ms/min", spread(each("default settings, no active window", "cpu")),
            "")
        row("default, no active window: main-thread wake-ups/min",
            spread(each("default settings, no active window", "main"), "{:.1f}"), "")
        row("title-bar clock alone / title bar off, another window active: CPU",
            spread(ratio("title-bar clock alone, another window active", "title bar off, another window active",
                         "cpu")) + "x", "<= 1.2x")
        row("  main-thread wake-ups/min, clock alone : off",
            spread(each("title-bar clock alone, another window active", "main"), "{:.1f}") + " : " +
            spread(each("title bar off, another window active", "main"), "{:.1f}"), "")
        both = [(r["seconds on"]["cpu"] + r["seconds on"]["x"]) /
                (r["xclock -digital -update 1"]["cpu"] + r["xclock -digital -update 1"]["x"]) for r in rounds]
        row("seconds on / xclock -digital -update 1, program + X server", spread(both) + "x", "<= 1.5x")
        row("analog / xclock -update 1, program alone", spread(ratio("analog", "xclock -update 1", "cpu")) + "x",
            "<= 1.5x")
        row("seconds off (title bar off): CPU ms/min", spread(each("title bar off", "cpu")), "<= 1")
        row("seconds off (title bar off): main-thread wake-ups/min", spread(each("title bar off", "main"), "{:.1f}"),
            "<= 2")
        if "before: default settings" in rounds[0]:
            for label in ("default settings", "default settings, free memory held", "default settings, no active window",
                          "title-bar clock alone, another window active"):
                row(f"before: {label}: CPU ms/min, main wake-ups/min",
                    spread(each("before: " + label, "cpu")) + ", " + spread(each("before: " + label, "main"), "{:.0f}"),
                    "")
    if "hog" in results:
        h = results["hog"]
        row("default settings, memory hog: CPU ms/min, main wake-ups/min", f"{h['cpu']:.2f}, {h['main']:.1f}", "")
        row("  from a change of the percent to the title: median, max ms",
            f"{spread(h['delays'], '{:.0f}')}" if h["delays"] else "n/a", "within 1000")
    if "focus" in results:
        f = results["focus"]
        row("focus moving: title bar off, main wake-ups/min (CPU ms/min)",
            f"{f['title bar off']['main']:.0f} ({f['title bar off']['cpu']:.1f})", "no wake from focus changes")
        row("focus moving: xclock -digital, wake-ups/min (CPU ms/min)",
            f"{f['xclock -digital']['main']:.0f} ({f['xclock -digital']['cpu']:.1f})", "")
        for label in ("title-bar clock alone", "default settings", "before: title-bar clock alone",
                      "before: title bar off"):
            if label in f:
                row(f"focus moving: {label}, main wake-ups per focus change",
                    f"{f[label]['per_move']:.2f} ({f[label]['cpu']:.1f} ms/min)", "<= 3" if "before" not in label else "")
    if "timers" in results:
        t = results["timers"]
        if "before: 1" in t:
            row("before: ten running count-down timers / one, CPU", f"{t['before: 10']['cpu'] / t['before: 1']['cpu']:.2f}x "
                f"({t['before: 10']['cpu']:.1f} / {t['before: 1']['cpu']:.1f} ms/min)", "")
        row("ten running count-down timers / one, CPU", f"{t[10]['cpu'] / t[1]['cpu']:.2f}x "
            f"({t[10]['cpu']:.1f} / {t[1]['cpu']:.1f} ms/min)" if t[1]["cpu"] else "n/a", "<= 3x")
        row("  main-thread wake-ups/min, ten : one", f"{t[10]['main']:.0f} : {t[1]['main']:.0f}", "")
    if "startup" in results:
        s = results["startup"]
        row("start-up / bare Qt label", f"{s['Hora Vox'] / s['bare Qt label']:.2f}x "
            f"({s['Hora Vox']:.1f} / {s['bare Qt label']:.1f} ms)", "<= 1.1x")
        row("start-up / xclock -digital", f"{s['Hora Vox'] / s['xclock -digital']:.2f}x "
            f"({s['xclock -digital']:.1f} ms)", "")
    if "memory" in results:
        for label, m in results["memory"].items():
            goal = "<= 5" if label in ("at rest", "after an announcement") else "<= 8"
            row(f"private memory, {label} (RSS, PSS)", f"{m['private']:.2f} MiB ({m['rss']:.1f}, {m['pss']:.1f})",
                goal + " MiB")
    if results.get("hotkey"):
        median, p95, top = results["hotkey"]
        row("hot key to speech: median, 95 %, max", f"{median:.1f}, {p95:.1f}, {top:.1f} ms", "<= 30 ms")
    print("load of the machine during the run:")
    for text in load.report():
        print(text)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("program", nargs="?", default=os.path.join(HERE, "..", "build", "horavox"))
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--starts", type=int, default=9)
    parser.add_argument("--presses", type=int, default=30)
    parser.add_argument("--skip", nargs="*", default=[], choices=PARTS)
    parser.add_argument("--baseline", help="another build of the clock, measured beside it in the idle, focus and "
                        "timers parts")
    args = parser.parse_args()
    # Stopped from outside, the display, its window manager and the programs still go.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    load = Load()
    results = {}
    b = Bench(args)
    try:
        parts = {"idle": lambda: idle_part(b, args.rounds, results), "hog": lambda: hog_part(b, results),
                 "focus": lambda: focus_part(b, results), "timers": lambda: timers_part(b, results),
                 "startup": lambda: startup_part(b, args.starts, results), "memory": lambda: memory_part(b, results),
                 "hotkey": lambda: hotkey_part(b, args.presses, results)}
        for name in PARTS:
            if name in args.skip:
                continue
            load.mark(name)
            parts[name]()
        load.mark("end")
    finally:
        b.close()
    table(results, load)


if __name__ == "__main__":
    main()
