"""An installed clock as the desktop starts it, for the tests of `cmake --install` and of the package: the
desktop entry's Exec line, and a DOS alarm that closes the clock and has the installed waiter start it
again."""
import configparser
import os
import shlex
import signal
import tempfile

from harness import RECORD, Clock, daily, wait_for

APP_ID = "org.horavox.HoraVox"

# The titles stay the windows' own, and the clock says nothing: only what is looked for happens.
QUIET = "[Options]\nTitle Bar Clock=False\nTitle Bar Res=False\n[Voice]\nPlay Voice=False\n"


def exec_line(desktop_file):
    """The words of a desktop entry's Exec line (an entry of ours has no field codes)."""
    entry = configparser.ConfigParser(interpolation=None)
    entry.optionxform = str
    entry.read(desktop_file)
    return shlex.split(entry["Desktop Entry"]["Exec"])


class InstalledClock:
    """A mixin for a ClockTestCase: self.display, self.clock."""

    def start_from_exec_line(self, desktop_file, faketime, alarms=b"", path=None):
        """A clock started as the desktop starts it: the Exec line, the program found on PATH (`path`
        in front of it when given)."""
        command = exec_line(desktop_file)
        env = {"PATH": path + os.pathsep + os.environ["PATH"]} if path else None
        self.clock = Clock(command[0], self.display, faketime=faketime, args=command[1:], extra_env=env)
        self.clock.write_file("Horavox.ini", QUIET)
        if alarms:
            self.clock.write_file("Alarm.REc", alarms + bytes(RECORD.size * 49), "wb")
        self.clock.start()
        return self.clock.main_window()

    def window_pid(self, window):
        out = self.display.run(["xprop", "-id", str(window), "_NET_WM_PID"])
        return int(out.split("=")[1]) if "=" in out else None

    def assert_dos_alarm_restarts(self, desktop_file, program, path=None):
        """A DOS line at 9:00 closes the clock started from the entry, runs its program through the
        waiter installed with it, and the waiter starts `program` again."""
        marker = os.path.join(tempfile.gettempdir(), "horavox-dos-%d" % os.getpid())
        window = self.start_from_exec_line(desktop_file, "2024-05-06 08:59:50",
                                           daily("DOS /usr/bin/touch " + marker, 9, 0), path)
        first = self.window_pid(window)
        self.assertEqual(os.path.realpath("/proc/%d/exe" % first), os.path.realpath(program))
        restarted = None
        try:
            self.assertEqual(self.clock.proc.wait(60), 0, self.clock.log_text())
            self.assertTrue(wait_for(lambda: os.path.exists(marker), 60), self.clock.log_text())
            again = wait_for(lambda: [w for w in self.clock.main_windows() if self.window_pid(w) != first], 60)
            self.assertTrue(again, self.display.window_list())
            restarted = self.window_pid(again[0])
            self.assertEqual(os.path.realpath("/proc/%d/exe" % restarted), os.path.realpath(program))
        finally:
            if restarted:
                os.kill(restarted, signal.SIGTERM)
                wait_for(lambda: not os.path.exists("/proc/%d" % restarted), 15)
            if os.path.exists(marker):
                os.remove(marker)
