"""What a process costs, read from /proc: CPU time, wake-ups and memory; and starting a program on a
display until its window is mapped. Shared by the whole-program benchmarks."""
import os
import shutil
import signal
import subprocess
import time

from harness import titled  # the benches put tests/system on the path first


def _tasks(pid):
    try:
        return os.listdir(f"/proc/{pid}/task")
    except OSError:
        return []


def cpu_seconds(pid):
    """CPU time of all the process's threads, in nanosecond resolution (schedstat), as seconds."""
    total = 0
    for task in _tasks(pid):
        try:
            with open(f"/proc/{pid}/task/{task}/schedstat") as f:
                total += int(f.read().split()[0])
        except OSError:
            pass
    return total / 1e9


def wakeups(pid, thread=None):
    """How often the process's threads (or only the one given: the main thread's id is the pid) have
    been put to sleep and woken (voluntary context switches)."""
    total = 0
    for task in _tasks(pid) if thread is None else [str(thread)]:
        try:
            with open(f"/proc/{pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        except OSError:
            pass
    return total


def free_percent():
    """The machine's free memory as the clock shows it: MemAvailable / MemTotal in whole percent."""
    values = {}
    with open("/proc/meminfo") as f:
        for line in f:
            name, rest = line.split(":", 1)
            values[name] = int(rest.split()[0])
    return values["MemAvailable"] * 100 // values["MemTotal"]


def memory_kib(pid):
    rss = pss = 0
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                rss = int(line.split()[1])
    try:
        with open(f"/proc/{pid}/smaps_rollup") as f:
            for line in f:
                if line.startswith("Pss:"):
                    pss = int(line.split()[1])
    except OSError:
        pass
    return rss, pss


def visible_windows(display, name):
    return display.run(["xdotool", "search", "--onlyvisible", "--name", name]).split()


def find_map_wait(program):
    """The map-wait helper built beside the program (build/bench/support/map_wait), if there is one."""
    candidate = os.environ.get("HORAVOX_MAP_WAIT") or os.path.join(os.path.dirname(os.path.abspath(program)),
                                                                   "bench", "support", "map_wait")
    return candidate if os.access(candidate, os.X_OK) else None


class Started:
    """A program started on a display: its process id, the seconds until its window was mapped, and how
    to end it."""

    def __init__(self, pid, took, waiter):
        self.pid = pid
        self.took = took
        self._waiter = waiter

    def stop(self):
        try:
            os.kill(self.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        self._waiter.wait(10)


def start_and_wait(display, label, argv, window_name, env, map_wait=None):
    """Starts the program and waits until its window (titled exactly window_name) is mapped.

    With map-wait the time is the X server's MapNotify; without it, the first time xdotool finds the
    window, which adds the few milliseconds each look takes."""
    if map_wait:
        waiter = subprocess.Popen([map_wait, window_name, "30"] + list(argv), env=env, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True)
        fields = waiter.stdout.readline().split()
        if len(fields) != 2 or fields[1] == "timeout":
            waiter.kill()
            raise SystemExit(f"{label}: no window after 30 s")
        return Started(int(fields[0]), float(fields[1]) / 1000, waiter)
    # The title-bar clock may have decorated the title by the time it is looked for.
    pattern = titled(window_name)
    before = set(visible_windows(display, pattern))
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not (set(visible_windows(display, pattern)) - before):
        if time.monotonic() - start > 30:
            proc.kill()
            raise SystemExit(f"{label}: no window after 30 s")
        time.sleep(0.002)
    return Started(proc.pid, time.monotonic() - start, proc)


class SessionBus:
    """A session bus of its own, as a desktop session has one: without it the toolkit's accessibility
    bridge starts dbus-launch at every start (xclock has no such bridge)."""

    def __init__(self):
        self.address = None
        self.pid = None
        if not shutil.which("dbus-daemon"):
            return
        out = subprocess.run(["dbus-daemon", "--session", "--fork", "--print-address=1", "--print-pid=1"],
                             capture_output=True, text=True).stdout.split()
        if len(out) >= 2:
            self.address, self.pid = out[0], int(out[1])

    def env(self, env):
        return dict(env, DBUS_SESSION_BUS_ADDRESS=self.address) if self.address else env

    def close(self):
        if self.pid:
            try:
                os.kill(self.pid, signal.SIGTERM)
            except ProcessLookupError:
                pass
