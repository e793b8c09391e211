"""The installed clock: `cmake --install` puts the program, its waiter, the desktop file, the icons and the
software-centre entry where the freedesktop conventions say, the desktop's own checkers accept them, the
manual page renders cleanly, the desktop file's Exec line starts the clock, and that clock finds its waiter; --help and --version answer
without reaching a clock; F1 in Alarm Setup opens its topic in a help window that can be scrolled while
the editor stays open."""
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import unittest

from harness import ClockTestCase, titled, wait_for
from installed import APP_ID, InstalledClock

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
CMAKE = sys.argv.pop(1) if len(sys.argv) > 1 else "cmake"
BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.dirname(PROGRAM)

ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


class InstallTest(InstalledClock, ClockTestCase):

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

    def test_manual_page_renders_without_a_warning_and_names_every_option(self):
        page = self.path("share", "man", "man1", "horavox.1.gz")
        source = run(["zcat", page]).stdout
        checked = run(["groff", "-ww", "-z", "-man"], input=source)
        self.assertEqual((checked.returncode, checked.stderr), (0, ""))
        shown = run(["man", "-l", page], env=dict(os.environ, MANWIDTH="80"))
        self.assertEqual((shown.returncode, shown.stderr), (0, ""))
        synopsis = shown.stdout.split("SYNOPSIS")[1].split("DESCRIPTION")[0]
        # The options the program's own usage lists, each in the synopsis.
        usage = run([self.installed, "--help"], env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0")).stdout
        options = [line.split()[0] for line in usage.splitlines() if line.startswith("  -")]
        self.assertEqual(sorted(options), ["--help", "--version", "-iconic"])
        for option in options:
            self.assertIn(option, synopsis)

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

    def desktop_file(self):
        return self.path("share", "applications", APP_ID + ".desktop")

    def test_exec_line_starts_the_clock_and_it_finds_its_waiter(self):
        self.assert_dos_alarm_restarts(self.desktop_file(), self.installed, path=self.path("bin"))

    def pixels(self, window):
        return subprocess.run(["import", "-window", str(window), "rgb:-"], env=self.display.env,
                              capture_output=True).stdout

    def keys(self, *names):
        self.display.run(["xdotool", "key", "--clearmodifiers", *names])

    def activate(self, window):
        self.assertTrue(self.display.activate(window))

    def test_f1_in_the_alarm_editor_opens_its_topic_which_scrolls_while_the_editor_is_open(self):
        main = self.start_from_exec_line(self.desktop_file(), "2024-05-06 10:10:00", path=self.path("bin"))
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
