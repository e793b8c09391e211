"""A data folder the user cannot write, its files whole: the clock starts (its socket then has an abstract
name), wakes from a second copy, and a close that loses no change says so once and ends. Run as an
unprivileged user, since root writes anywhere."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

from harness import ClockTestCase, Clock, alarm_file, daily, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
NOBODY = ["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "--"]


@unittest.skipUnless(os.geteuid() == 0 and shutil.which("setpriv"), "needs root to become another user")
class ReadOnlyFolderTest(ClockTestCase):
    def test_a_read_only_folder_without_a_runtime_folder(self):
        self.clock = Clock(NOBODY[0], self.display, args=NOBODY[1:] + [os.path.abspath(PROGRAM)])
        self.clock.env.pop("XDG_RUNTIME_DIR", None)
        self.clock.env.pop("XAUTHORITY", None)
        self.clock.env["SDL_AUDIODRIVER"] = "dummy"
        # A home of its own, where the toolkit's caches can be kept.
        self.user_home = tempfile.mkdtemp(prefix="horavox-nobody-")
        os.chown(self.user_home, 65534, 65534)
        self.clock.env["HOME"] = self.user_home
        self.clock.write_file("Horavox.ini", "[Voice]\nHowOften=60\n")
        self.clock.write_file("Alarm.REc", alarm_file([daily("Meeting", 9, 0)]), "wb")
        shutil.rmtree(self.clock.runtime)
        for name in ("Horavox.ini", "Alarm.REc"):
            os.chmod(os.path.join(self.clock.home, name), 0o444)
        os.chown(self.clock.home, 65534, 65534)
        os.chmod(self.clock.home, 0o555)
        before = {name: self.clock.read_file(name, "rb") for name in ("Horavox.ini", "Alarm.REc")}

        self.clock.start()
        self.clock.main_window()
        # A second copy finds it and ends; no second window.
        run = subprocess.run(NOBODY + [os.path.abspath(PROGRAM)], env=self.clock.env, capture_output=True,
                             timeout=20)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(len(self.clock.main_windows()), 1)

        # Nothing changed: the close says once that the files could not be written, and ends.
        for w in self.clock.main_windows():
            self.display.run(["wmctrl", "-i", "-c", hex(w)])
        boxes = wait_for(lambda: self.display.dialogs(titled("Hora Vox")), 20)
        self.assertTrue(boxes, self.clock.log_text())
        self.assertIn("Alarm.REc could not be written: Permission denied", self.clock.log_text())
        self.display.run(["xdotool", "key", "--window", str(boxes[0]), "Return"])
        self.assertEqual(self.clock.proc.wait(20), 0, self.clock.log_text())
        self.assertEqual(self.clock.log_text().count("Alarm.REc could not be written"), 1, self.clock.log_text())
        for name, data in before.items():
            self.assertEqual(self.clock.read_file(name, "rb"), data)

    def tearDown(self):
        if self.clock:
            os.chmod(self.clock.home, 0o755)
            shutil.rmtree(self.user_home, ignore_errors=True)
        super().tearDown()


if __name__ == "__main__":
    unittest.main(verbosity=2)
