"""Saving that cannot be cut in half: the real clock killed with SIGKILL at moments from a seeded
generator while it saves (each save widened by delays strace puts into fsync and rename), many times
over in one data folder, leaves Horavox.ini and Alarm.REc each as the old or the new version whole, and
no temporary files piling up; a save that fails for want of room (a file-size limit) keeps the old files
and tells the user, the clock not ended by the limit's signal."""
import os
import random
import shutil
import signal
import sys
import tempfile
import time
import unittest

from harness import ClockTestCase, Clock, alarm_file, daily, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
STRACE = shutil.which("strace")
ROUNDS = int(os.environ.get("HORAVOX_KILL_ROUNDS", "14"))
SEED = int(os.environ.get("HORAVOX_KILL_SEED", str(int(time.time()))))
# Each fsync and rename of the save is held up this long; two files, each synced, renamed and its
# folder synced, make a save of about a second.
FSYNC_DELAY_US = 150_000
RENAME_DELAY_US = 100_000

# Seconds shown: the tick comes every second, so it sees the fake clock move (the time library's move is
# no real change of the clock, of which the clock would be told at once).
OLD_INI = ("[Options]\nShow Sec=True\n[Voice]\nHowOften=60\nUseHotKey=False\n[Kept by hand]\nnote=mine\n[Main]\nPlaceNormPosL=300\n"
           "PlaceNormPosT=200\nPlaceNormPosR=600\nPlaceNormPosB=360\n")
OLD_ALARMS = alarm_file([daily("CMD 30MIN", 9, 0), daily("Crash test", 9, 0, stop=(23, 0))])


def restore_old_files(home):
    """The files as they were before the run that is about to start, each put in place whole."""
    for name, data in (("Horavox.ini", OLD_INI.encode()), ("Alarm.REc", OLD_ALARMS)):
        with open(os.path.join(home, name + ".new"), "wb") as f:
            f.write(data)
        os.replace(os.path.join(home, name + ".new"), os.path.join(home, name))


def leftovers(home):
    return sorted(n for n in os.listdir(home) if ".tmp-" in n)


def program_pid(parent):
    """The clock's process id below a wrapper (strace, a shell): the descendant running the program."""
    target = os.path.realpath(PROGRAM)

    def find(pid):
        try:
            with open(f"/proc/{pid}/task/{pid}/children") as f:
                children = [int(c) for c in f.read().split()]
        except OSError:
            return None
        for child in children:
            try:
                if os.readlink(f"/proc/{child}/exe") == target:
                    return child
            except OSError:
                pass
            found = find(child)
            if found:
                return found
        return None
    return wait_for(lambda: find(parent.pid), 30)


class KillWhileSavingTest(ClockTestCase):

    @unittest.skipUnless(STRACE, "strace is not installed")
    def test_files_are_old_or_new_whole_after_a_kill_at_any_moment(self):
        print(f"\nkill test seed {SEED} (HORAVOX_KILL_SEED sets it), {ROUNDS} rounds", file=sys.stderr)
        rng = random.Random(SEED)
        home = tempfile.mkdtemp(prefix="horavox-kill-")
        try:
            new = {}  # the files a save without a kill writes, for each way of closing
            outcomes = {}
            killed = 0
            left_behind = 0  # rounds whose kill left a temporary file, until the next save removes it
            for round_ in range(ROUNDS + 2):
                how = ("window manager", "SIGTERM")[round_ % 2]
                reference = how not in new
                delay = None if reference else rng.uniform(0.0, 1.1)
                restore_old_files(home)
                tracer, pid = self.start_and_change(home)
                self.trigger(how, pid)
                if delay is not None:
                    time.sleep(delay)
                    if tracer.poll() is None:
                        os.kill(pid, signal.SIGKILL)
                code = tracer.wait(30)
                ini = self.clock.read_file("Horavox.ini")
                alarms = self.clock.read_file("Alarm.REc", "rb")
                context = f"round {round_}, {how}, kill after {delay} s; log:\n{self.clock.log_text()}"
                self.clock.stop()
                if reference:
                    self.assertEqual(code, 0, context)
                    self.assertNotEqual(ini, OLD_INI, context)
                    self.assertNotEqual(alarms, OLD_ALARMS, context)
                    self.assertIn("HowOften=30", ini)
                    self.assertIn("SpeedBar=False", ini)
                    new[how] = (ini, alarms)
                    continue
                self.assertIn(ini, (OLD_INI, new[how][0]), context)
                self.assertIn(alarms, (OLD_ALARMS, new[how][1]), context)
                # A kill can leave the temporary file of the save it cut off, never more than one a file.
                left = leftovers(home)
                self.assertLessEqual(len(left), 2, left)
                self.assertEqual(len({n.split(".tmp-")[0] for n in left}), len(left), left)
                left_behind += bool(left)
                if code == -signal.SIGKILL:
                    killed += 1
                    state = ("new" if ini != OLD_INI else "old") + " settings, " + \
                            ("new" if alarms != OLD_ALARMS else "old") + " alarms"
                else:
                    state = "saved and ended before the kill"
                outcomes[state] = outcomes.get(state, 0) + 1

            # The next save clears what the kills left.
            restore_old_files(home)
            tracer, pid = self.start_and_change(home)
            self.trigger("SIGTERM", pid)
            self.assertEqual(tracer.wait(30), 0)
            self.clock.stop()
            self.assertEqual(leftovers(home), [])
            print(f"kills survived: {killed} of {ROUNDS} rounds killed while saving, files whole every time; "
                  + ", ".join(f"{n} x {s}" for s, n in sorted(outcomes.items()))
                  + f"; {left_behind} rounds found a temporary file a kill had left", file=sys.stderr)
            self.assertGreater(killed, 0)
        finally:
            shutil.rmtree(home, ignore_errors=True)

    def start_and_change(self, home):
        """Starts the clock under strace; an alarm changes a setting and its own record, the speed bar
        is hidden; returns strace's process and the clock's process id."""
        strace = [STRACE, "-f", "-qq", "--seccomp-bpf", "-o", "/dev/null",
                  "-e", "trace=fsync,fdatasync,rename,renameat,renameat2",
                  "-e", f"inject=fsync,fdatasync:delay_enter={FSYNC_DELAY_US}",
                  "-e", f"inject=rename,renameat,renameat2:delay_enter={RENAME_DELAY_US}", "--", PROGRAM]
        self.clock = Clock(strace[0], self.display, home=home, faketime="2024-05-06 08:55:00", args=strace[1:])
        self.clock.env["SDL_AUDIODRIVER"] = "dummy"
        # No session bus: the toolkit would start one (dbus-launch), which outlives the clock and keeps
        # strace waiting for it.
        self.clock.env["DBUS_SESSION_BUS_ADDRESS"] = "disabled:"
        # The time library goes to the clock only: in strace it would upset the delays' own timers.
        self.clock.args[-2:-2] = ["-E", "LD_PRELOAD=" + self.clock.env.pop("LD_PRELOAD")]
        self.clock.start()
        window = self.clock.main_window()
        pid = program_pid(self.clock.proc)
        self.assertIsNotNone(pid)
        self.clock.move_clock_to("2024-05-06 08:59:58")
        # The CMD line runs before the message alarm in the same minute (it is in the slot before).
        self.assertTrue(wait_for(lambda: self.display.windows(titled("Message Alarm!")), 20), self.clock.log_text())
        # A click on the clock panel hides the speed bar, and the title bar with it.
        extents = lambda: self.display.frame_extents(window)
        self.assertTrue(wait_for(lambda: extents() and extents()[2] > 0, 10), extents())
        before = extents()[2]
        self.display.run(["xdotool", "mousemove", "--window", str(window), "150", "100", "click", "1"])
        self.assertTrue(wait_for(lambda: extents()[2] < before, 10), f"the speed bar did not hide: {extents()}")
        return self.clock.proc, pid

    def trigger(self, how, pid):
        if how == "SIGTERM":
            os.kill(pid, signal.SIGTERM)
        else:
            for window in self.clock.main_windows():
                self.display.run(["wmctrl", "-i", "-c", hex(window)])

    def tearDown(self):
        # The data folder is the test's own; the clock must not remove it.
        if self.clock:
            self.clock.stop()
        self.clock = None


class FullDiskTest(ClockTestCase):

    def test_a_save_that_finds_no_room_keeps_the_old_files_and_says_so(self):
        # Files may not grow past 200 bytes: the new settings and the alarm file do not fit. A full file
        # system gives the same error; mounting one needs privileges a CI container may not have. The
        # limit's signal is left as it is: the clock itself must not die of it.
        # (Standard error goes through a pipe, which the limit does not touch.)
        wrapper = 'set -o pipefail; prlimit --fsize=200 -- "$@" 2>&1 | cat'
        self.clock = Clock("bash", self.display, args=["-c", wrapper, "bash", PROGRAM])
        self.clock.env["SDL_AUDIODRIVER"] = "dummy"
        self.clock.write_file("Horavox.ini", OLD_INI)
        self.clock.write_file("Alarm.REc", OLD_ALARMS, "wb")
        self.clock.start()
        window = self.clock.main_window()
        self.display.run(["xdotool", "mousemove", "--window", str(window), "150", "100", "click", "1"])
        time.sleep(0.5)
        for w in self.clock.main_windows():
            self.display.run(["wmctrl", "-i", "-c", hex(w)])
        # Told in one box (and on standard error): the settings, then the alarms.
        self.assertTrue(wait_for(lambda: "Alarm.REc could not be written: File too large" in self.clock.log_text(),
                                 20), self.clock.log_text())
        self.assertIn("The settings could not be saved to " + os.path.join(self.clock.home, "Horavox.ini") +
                      ": File too large", self.clock.log_text())
        boxes = wait_for(lambda: self.display.dialogs(titled("Hora Vox")), 10)
        self.assertEqual(len(boxes), 1, self.display.window_list())
        # No alarm was changed, so nothing is lost by going: once the box is answered the clock ends.
        self.display.run(["xdotool", "key", "--window", str(boxes[0]), "Return"])
        self.assertEqual(self.clock.proc.wait(20), 0, self.clock.log_text())
        self.assertEqual(self.clock.log_text().count("Alarm.REc could not be written"), 1, self.clock.log_text())
        self.assertEqual(self.clock.read_file("Horavox.ini"), OLD_INI)
        self.assertEqual(self.clock.read_file("Alarm.REc", "rb"), OLD_ALARMS)
        self.assertEqual(leftovers(self.clock.home), [])

if __name__ == "__main__":
    unittest.main(verbosity=2)
