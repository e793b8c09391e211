"""Starting at login, from the keyboard on the options' Control page: ticking "Start Hora Vox when I log in"
writes an autostart entry that desktop-file-validate accepts and that starts this program, "Start
minimized" adds -iconic, unticking removes it; an entry made by hand shows as ticked; in a read-only
autostart folder the failure is said in a box and the check box goes back."""
import contextlib
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from harness import Clock, ClockTestCase, titled, wait_for
from installed import APP_ID, exec_line

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"


class LoginStartTest(ClockTestCase):

    def setUp(self):
        super().setUp()
        self.config = tempfile.mkdtemp(prefix="horavox-config-")
        self.folder = os.path.join(self.config, "autostart")
        self.entry = os.path.join(self.folder, APP_ID + ".desktop")
        self.clock = Clock(PROGRAM, self.display, faketime="2024-05-06 10:10:00",
                           extra_env={"XDG_CONFIG_HOME": self.config})
        self.clock.write_file("Horavox.ini", "[Options]\nTitle Bar Clock=False\nTitle Bar Res=False\n")
        self.clock.start()
        self.window = self.clock.main_window()

    def tearDown(self):
        super().tearDown()
        shutil.rmtree(self.config, ignore_errors=True)

    def key(self, *keys):
        for k in keys:
            self.display.run(["xdotool", "key", "--clearmodifiers", k])
            time.sleep(0.15)

    def open_control_page(self):
        self.display.run(["xdotool", "mousemove", "--window", str(self.window), "13", "13", "click", "1"])
        dialog = wait_for(lambda: self.display.windows(titled("Program Options")), 15)
        self.assertTrue(dialog, self.clock.log_text())
        self.dialog = dialog[0]
        self.assertTrue(self.display.activate(self.dialog))
        self.key("ctrl+Tab", "ctrl+Tab")

    def close_dialog(self):
        self.key("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Program Options")), 10))

    def text(self):
        with open(self.entry) as f:
            return f.read()

    def assert_valid_entry(self, minimized):
        checked = subprocess.run(["desktop-file-validate", self.entry], capture_output=True, text=True)
        self.assertEqual((checked.returncode, checked.stdout + checked.stderr), (0, ""), self.text())
        words = exec_line(self.entry)
        self.assertEqual(os.path.realpath(words[0]), os.path.realpath(PROGRAM))
        self.assertEqual(words[1:], ["-iconic"] if minimized else [])

    def press_for_error(self, key, text):
        """Presses the key, and answers the error box it brings, which says `text` (also in the log)."""
        before = self.clock.log_text().count(text)
        self.key(key)
        self.assertTrue(wait_for(lambda: self.display.dialogs(titled("Hora Vox")), 20), self.clock.log_text())
        self.assertTrue(wait_for(lambda: self.clock.log_text().count(text) > before, 10), self.clock.log_text())
        self.display.answer_boxes(titled("Hora Vox"))
        self.assertTrue(wait_for(lambda: not self.display.dialogs(titled("Hora Vox")), 10))
        self.assertTrue(self.display.activate(self.dialog))

    @contextlib.contextmanager
    def read_only_folder(self):
        """The autostart folder made read-only: by its mode, or for root (whom modes do not stop) by the
        immutable flag."""
        if os.geteuid() != 0:
            os.chmod(self.folder, 0o555)
            undo = ["chmod", "755", self.folder]
        elif subprocess.run(["chattr", "+i", self.folder], capture_output=True).returncode == 0:
            undo = ["chattr", "-i", self.folder]
        else:
            self.skipTest("root is stopped by no folder mode, and this file system has no immutable flag")
        try:
            yield
        finally:
            subprocess.run(undo, check=True)

    def test_ticking_writes_a_valid_entry_minimized_adds_iconic_and_unticking_removes_it(self):
        self.open_control_page()
        self.key("alt+l")
        self.assertTrue(wait_for(lambda: os.path.exists(self.entry), 10), self.clock.log_text())
        self.assert_valid_entry(minimized=False)
        self.key("alt+m")
        self.assertTrue(wait_for(lambda: "-iconic" in self.text(), 10), self.text())
        self.assert_valid_entry(minimized=True)
        self.key("alt+l")
        self.assertTrue(wait_for(lambda: not os.path.exists(self.entry), 10), self.clock.log_text())
        self.close_dialog()

        # An entry made by hand counts: the box shows it ticked, so the same key removes it.
        os.makedirs(self.folder, exist_ok=True)
        with open(self.entry, "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Clock\nExec=%s -iconic\n" % shlex.quote(PROGRAM))
        self.open_control_page()
        self.key("alt+l")
        self.assertTrue(wait_for(lambda: not os.path.exists(self.entry), 10), self.clock.log_text())
        self.close_dialog()
        self.assertEqual(self.clock.close_through_wm(), 0)

    def test_a_read_only_folder_is_said_and_the_box_goes_back(self):
        os.makedirs(self.folder)
        with self.read_only_folder():
            self.open_control_page()
            # Ticked: the entry cannot be written; the box is unticked again, so ticking again tries again.
            for _ in range(2):
                self.press_for_error("alt+l", "cannot be set to start when you log in")
            self.assertFalse(os.path.exists(self.entry))
            self.close_dialog()

        # An entry there in a folder made read-only: unticking cannot remove it, and the box is ticked again.
        with open(self.entry, "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Clock\nExec=%s\n" % shlex.quote(PROGRAM))
        with self.read_only_folder():
            self.open_control_page()
            for _ in range(2):
                self.press_for_error("alt+l", "still starts when you log in")
            self.assertTrue(os.path.exists(self.entry))
            self.close_dialog()
        self.assertEqual(self.clock.close_through_wm(), 0)


if __name__ == "__main__":
    unittest.main(verbosity=2)
