"""The installed clock: `cmake --install` puts the program, its waiter, the desktop file, the icons and the
software-centre entry where the freedesktop conventions say, the desktop's own checkers accept them, the
desktop file's Exec line starts the clock, and that clock finds its waiter; --help and --version answer
without reaching a clock; F1 in Alarm Setup opens its topic in a help window that can be scrolled while
the editor stays open."""
import configparser
import os
import shlex
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import unittest

from harness import RECORD, Clock, ClockTestCase, daily, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
CMAKE = sys.argv.pop(1) if len(sys.argv) > 1 else "cmake"
BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.dirname(PROGRAM)

APP_ID = "org.horavox.HoraVox"
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)

# The titles stay the windows' own, and the clock says nothing: only what is looked for happens.
QUIET = "[Options]\nTitle Bar Clock=False\nTitle Bar Res=False\n[Voice]\nPlay Voice=False\n"


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


class InstallTest(ClockTestCase):

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.prefix = tempfile.mkdtemp(prefix="horavox-prefix-")
        result = run([CMAKE, "--install", BUILD, "--prefix", cls.prefix])
        assert result.returncode == 0, result.stdout + result.stderr
        cls.share = os.path.join(cls.prefix, "share")
        cls.installed = os.path.join(cls.prefix, "bin", "horavox")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.prefix, ignore_errors=True)
        super().tearDownClass()

    def path(self, *parts):
        return os.path.join(self.prefix, *parts)

    def test_installed_files_pass_the_desktop_checkers(self):
        for program in (self.installed, self.path("libexec", "horavox", "horavox-run-then-restart")):
            self.assertTrue(os.access(program, os.X_OK), program)
        desktop = self.path("share", "applications", APP_ID + ".desktop")
        metainfo = self.path("share", "metainfo", APP_ID + ".metainfo.xml")
        self.assertTrue(os.path.exists(self.path("share", "doc", "horavox", "COPYING")))

        result = run(["desktop-file-validate", desktop])
        self.assertEqual((result.returncode, result.stdout + result.stderr), (0, ""))
        result = run(["appstreamcli", "validate", "--no-net", metainfo])
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        with open(metainfo) as f:
            entry = f.read()
        self.assertIn("<project_license>GPL-3.0-or-later</project_license>", entry)
        version = run([self.installed, "--version"]).stdout.split()[-1]
        self.assertIn('<release version="%s"' % version, entry)

        # The icons of every size, and the scalable one drawn as the 64-pixel one is.
        icons = self.path("share", "icons", "hicolor")
        for size in ICON_SIZES:
            png = os.path.join(icons, "%dx%d" % (size, size), "apps", APP_ID + ".png")
            self.assertEqual(run(["identify", "-format", "%w %h", png]).stdout, "%d %d" % (size, size), png)
        svg = os.path.join(icons, "scalable", "apps", APP_ID + ".svg")
        drawn = os.path.join(self.prefix, "svg-64.png")
        self.assertEqual(run(["rsvg-convert", "-w", "64", "-h", "64", svg, "-o", drawn]).returncode, 0)
        differing = run(["compare", "-metric", "AE", "-fuzz", "25%", drawn,
                         os.path.join(icons, "64x64", "apps", APP_ID + ".png"), "null:"]).stderr
        self.assertLess(float(differing.split()[0]), 64 * 64 * 0.02, differing)

        with open(desktop) as f:
            self.assertIn("Icon=%s\n" % APP_ID, f.read())

    def test_help_and_version_answer_without_reaching_a_clock(self):
        # A listener where a running clock would be: a start that asks for a clock connects to it.
        home = tempfile.mkdtemp(prefix="horavox-home-")
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        env.update(HORAVOX_HOME=home, XDG_RUNTIME_DIR=home, ASAN_OPTIONS="detect_leaks=0")
        listener = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            listener.bind(os.path.join(home, "horavox.sock"))
            listener.listen(4)
            listener.setblocking(False)
            help_text = run([self.installed, "--help"], env=env, timeout=20)
            self.assertEqual(help_text.returncode, 0)
            self.assertTrue(help_text.stdout.startswith("Usage: horavox [-iconic]"), help_text.stdout)
            version = run([self.installed, "-iconic", "--version"], env=env, timeout=20)
            self.assertEqual(version.returncode, 0)
            self.assertRegex(version.stdout, r"^Hora Vox \d+\.\d+(\.\d+)?\n$")
            with self.assertRaises(BlockingIOError):
                listener.accept()
            # A plain start does reach it.
            run([self.installed], env=env, timeout=20)
            peer, _ = listener.accept()
            peer.close()
        finally:
            listener.close()
            shutil.rmtree(home, ignore_errors=True)

    def start_from_the_desktop_file(self, faketime, alarms=b""):
        """A clock started as the desktop starts it: the Exec line, the program found on PATH."""
        entry = configparser.ConfigParser(interpolation=None)
        entry.optionxform = str
        entry.read(self.path("share", "applications", APP_ID + ".desktop"))
        command = shlex.split(entry["Desktop Entry"]["Exec"])
        self.clock = Clock(command[0], self.display, faketime=faketime, args=command[1:],
                           extra_env={"PATH": self.path("bin") + os.pathsep + os.environ["PATH"]})
        self.clock.write_file("Horavox.ini", QUIET)
        if alarms:
            self.clock.write_file("Alarm.REc", alarms + bytes(RECORD.size * 49), "wb")
        self.clock.start()
        return self.clock.main_window()

    def window_pid(self, window):
        out = self.display.run(["xprop", "-id", str(window), "_NET_WM_PID"])
        return int(out.split("=")[1]) if "=" in out else None

    def test_exec_line_starts_the_clock_and_it_finds_its_waiter(self):
        # A DOS line at 9:00 closes the clock, runs its program through the installed waiter and starts
        # the installed clock again.
        marker = os.path.join(tempfile.gettempdir(), "horavox-dos-%d" % os.getpid())
        window = self.start_from_the_desktop_file("2024-05-06 08:59:50",
                                                  daily("DOS /usr/bin/touch " + marker, 9, 0))
        first = self.window_pid(window)
        self.assertEqual(os.path.realpath("/proc/%d/exe" % first), os.path.realpath(self.installed))
        restarted = None
        try:
            self.assertEqual(self.clock.proc.wait(60), 0, self.clock.log_text())
            self.assertTrue(wait_for(lambda: os.path.exists(marker), 60), self.clock.log_text())
            again = wait_for(lambda: [w for w in self.clock.main_windows() if self.window_pid(w) != first], 60)
            self.assertTrue(again, self.display.window_list())
            restarted = self.window_pid(again[0])
            self.assertEqual(os.path.realpath("/proc/%d/exe" % restarted), os.path.realpath(self.installed))
        finally:
            if restarted:
                os.kill(restarted, signal.SIGTERM)
                wait_for(lambda: not os.path.exists("/proc/%d" % restarted), 15)
            if os.path.exists(marker):
                os.remove(marker)

    def pixels(self, window):
        return subprocess.run(["import", "-window", str(window), "rgb:-"], env=self.display.env,
                              capture_output=True).stdout

    def keys(self, *names):
        self.display.run(["xdotool", "key", "--clearmodifiers", *names])

    def activate(self, window):
        self.assertTrue(self.display.activate(window))

    def test_f1_in_the_alarm_editor_opens_its_topic_which_scrolls_while_the_editor_is_open(self):
        main = self.start_from_the_desktop_file("2024-05-06 10:10:00")
        self.display.run(["xdotool", "mousemove", "--window", str(main), "39", "13", "click", "1"])
        editor = wait_for(lambda: self.display.windows(titled("Alarm Setup")), 20)
        self.assertTrue(editor, self.clock.log_text())
        self.activate(editor[0])

        # The alarm text has the focus: F1 opens the topic of the alarm texts, the Help button the editor's.
        self.keys("F1")
        help_window = wait_for(lambda: self.display.windows(titled("Hora Vox Help - Alarm texts")), 20)
        self.assertTrue(help_window, self.display.window_list())
        # The editor takes the keyboard once the toolkit has seen it activated, which on a busy machine
        # can come after xdotool's activation: press again until the topic shows (Help only shows it).
        def editor_help():
            if self.display.windows(titled("Hora Vox Help - Alarm Setup")):
                return True
            self.activate(editor[0])
            self.keys("alt+h")
            return False
        self.assertTrue(wait_for(editor_help, 30, 2.0), self.display.window_list())

        # Small enough for the topic to scroll; Page Down and the mouse wheel each move it on.
        help_window = help_window[0]
        self.display.run(["xdotool", "windowsize", "--sync", str(help_window), "420", "200"])
        self.activate(help_window)
        top = wait_for(lambda: self.pixels(help_window), 10)
        self.keys("Next")
        self.assertTrue(wait_for(lambda: self.pixels(help_window) != top, 10), "Page Down did not scroll")
        lower = self.pixels(help_window)
        self.display.run(["xdotool", "mousemove", "--window", str(help_window), "200", "120", "click", "5"])
        self.assertTrue(wait_for(lambda: self.pixels(help_window) != lower, 10), "the wheel did not scroll")

        # The editor is still open, and still answers: Return is its OK.
        self.assertEqual(self.display.windows(titled("Alarm Setup")), editor)
        self.activate(editor[0])
        self.keys("Return")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Alarm Setup")), 20))
        self.assertEqual(self.clock.close_through_wm(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
