"""What a process costs, read from /proc: CPU time, wake-ups and memory; and starting a program on a
display until its window is mapped. Shared by the whole-program benchmarks."""
import os
import subprocess
import time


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


def start_and_wait(display, label, argv, window_name, env):
    """Starts the program; returns it and the time until its window was mapped."""
    before = set(visible_windows(display, window_name))
    start = time.monotonic()
    proc = subprocess.Popen(argv, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    while not (set(visible_windows(display, window_name)) - before):
        if time.monotonic() - start > 30:
            proc.kill()
            raise SystemExit(f"{label}: no window after 30 s")
        time.sleep(0.002)
    return proc, time.monotonic() - start
