"""Bad input at the edges a user reaches: each file of the data folder replaced by a folder, a FIFO, a
symbolic link that names itself, a file nobody may read and a file of random bytes; HORAVOX_HOME naming a
file; a data folder the user may not write. Each gives a clear message or the defaults, nothing hangs,
the clock still closes, and what was stored is left as it was. What each gave is printed at the end."""
import os
import random
import signal
import stat
import subprocess
import sys
import time
import unittest

from harness import ClockTestCase, Clock, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
NOBODY = 65534
FILES = ("Horavox.ini", "Alarm.REc")
SEED = int(os.environ.get("HORAVOX_BAD_INPUT_SEED", "20"))
RESULTS = []


def random_bytes(name):
    return random.Random(f"{SEED}-{name}").randbytes(13050 if name == "Alarm.REc" else 700)


def used_texts(records):
    """The texts of the used slots of an alarm file, in their order (a slot is used when its kind is not 0)."""
    texts = []
    for k in range(len(records) // 261):
        rec = records[k * 261:(k + 1) * 261]
        if rec[221:223] != b"\0\0":
            texts.append(rec[1:1 + min(rec[0], 100)])
    return texts


class BadInputTest(ClockTestCase):

    def run_clock(self, prepare, unprivileged=False, expect_window=True, startup_box=False):
        """Starts the clock on a data folder that prepare() spoiled; returns (messages, exit code, home).
        With startup_box, the clock is expected to say something in a box at start-up, which is waited for
        and answered before the window is closed."""
        self.clock = Clock("setpriv" if unprivileged else PROGRAM, self.display,
                           args=(["--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups", "--", PROGRAM]
                                 if unprivileged else ()))
        clock = self.clock
        clock.env["SDL_AUDIODRIVER"] = "dummy"
        prepare(clock)
        if unprivileged:
            # Root reads and writes through permission bits: the folder belongs to an ordinary user.
            for name in os.listdir(clock.home) + ["."]:
                os.lchown(os.path.join(clock.home, name), NOBODY, NOBODY)
            os.lchown(clock.runtime, NOBODY, NOBODY)
            if hasattr(clock, "after_chown"):
                clock.after_chown()
        clock.start()
        if expect_window:
            clock.main_window()
        else:
            self.assertTrue(wait_for(lambda: clock.display.dialogs(titled("Hora Vox")) or clock.proc.poll() is not None, 60))
        if startup_box:
            self.assertTrue(wait_for(lambda: self.display.dialogs(titled("Hora Vox")), 60),
                            "no box at start-up; log:\n" + clock.log_text())
        else:
            # Room for a notice nobody expects, which the assertions on the messages then find.
            time.sleep(1.5)
        self.display.answer_boxes(titled("Hora Vox"))
        # A close asked for while a box is still up is refused by the box's modality, as for any program.
        self.assertTrue(wait_for(lambda: not self.display.dialogs(titled("Hora Vox")), 20))
        if expect_window:
            for window in clock.main_windows():
                self.display.run(["wmctrl", "-i", "-c", hex(window)])
        # What the close could not save is said in a box, and the clock ends once it is answered.
        def ended():
            self.display.answer_boxes(titled("Hora Vox"))
            return clock.proc.poll() is not None
        wait_for(ended, 20, 0.5)
        try:
            code = clock.proc.wait(1)
        except subprocess.TimeoutExpired:
            clock.proc.send_signal(signal.SIGTERM)
            clock.proc.wait(10)
            self.fail("the clock did not close; log:\n" + clock.log_text())
        messages = [line[len("horavox: "):] for line in clock.log_text().splitlines() if line.startswith("horavox: ")]
        return messages, code, clock.home

    def record(self, what, messages, code, quiet="nothing said: the defaults"):
        said = messages[0] if messages else f"({quiet})"
        RESULTS.append((what, said, code))

    def check_case(self, name, kind):
        path = lambda clock: os.path.join(clock.home, name)

        def prepare(clock):
            p = path(clock)
            if kind == "folder":
                os.mkdir(p)
            elif kind == "FIFO":
                os.mkfifo(p)
            elif kind == "link loop":
                os.symlink(name, p)
            elif kind == "unreadable":
                with open(p, "wb") as f:
                    f.write(b"[Voice]\nHowOften=15\n" if name == "Horavox.ini" else bytes(13050))
                os.chmod(p, 0o200)
            elif kind == "random bytes":
                with open(p, "wb") as f:
                    f.write(random_bytes(name))

        reason = {"folder": "Is a directory", "FIFO": "it is a FIFO, not a regular file",
                  "link loop": "Too many levels of symbolic links", "unreadable": "Permission denied"}.get(kind)
        messages, code, home = self.run_clock(prepare, unprivileged=kind == "unreadable",
                                              startup_box=reason is not None)
        self.record(f"{name} is {'a ' if kind in ('folder', 'FIFO', 'link loop') else ''}{kind}", messages, code,
                    quiet="nothing said: the defaults" if name == "Horavox.ini" else
                    "nothing said: the records loaded as alarms")
        self.assertEqual(code, 0, messages)
        p = os.path.join(home, name)
        if reason:
            # Said once at start-up naming the file and the cause; the close goes on.
            self.assertIn(reason, messages[0] if messages else "", messages)
            self.assertIn(p, messages[0])
            self.assertLessEqual(len(messages), 2, messages)
        else:
            self.assertEqual(messages, [])
        # What was there is still there.
        st = os.lstat(p)
        if kind == "folder":
            self.assertTrue(stat.S_ISDIR(st.st_mode))
        elif kind == "FIFO":
            self.assertTrue(stat.S_ISFIFO(st.st_mode))
        elif kind == "link loop":
            self.assertEqual(os.readlink(p), name)
        elif kind == "unreadable":
            with open(p, "rb") as f:
                self.assertEqual(f.read(), b"[Voice]\nHowOften=15\n" if name == "Horavox.ini" else bytes(13050))
        elif name == "Horavox.ini":
            # Random lines are kept as they were, the settings written after them.
            with open(p, "rb") as f:
                saved = f.read()
            self.assertTrue(saved.startswith(random_bytes(name)))
            self.assertIn(b"[Display]", saved)
        else:
            # Random records are alarms like any other: the used ones stay, in their order.
            with open(p, "rb") as f:
                saved = f.read()
            self.assertEqual(len(saved), 13050)
            self.assertEqual(used_texts(saved), used_texts(random_bytes(name)))
        # The other file was made and saved, and no temporary file is left.
        other = [n for n in FILES if n != name][0]
        self.assertTrue(os.path.isfile(os.path.join(home, other)))
        self.assertEqual([n for n in os.listdir(home) if ".tmp-" in n], [])

    def test_the_data_folder_is_a_file(self):
        def prepare(clock):
            plain = os.path.join(clock.home, "plain")
            with open(plain, "w") as f:
                f.write("mine")
            clock.env["HORAVOX_HOME"] = plain

        messages, code, home = self.run_clock(prepare, expect_window=False)
        self.record("HORAVOX_HOME names a file", messages, code)
        self.assertEqual(code, 1)
        self.assertIn("that is a file, not a folder", messages[0])
        with open(os.path.join(home, "plain")) as f:
            self.assertEqual(f.read(), "mine")

    def test_a_read_only_data_folder_with_its_files(self):
        def prepare(clock):
            clock.write_file("Horavox.ini", "[Voice]\nHowOften=15\n[Mine]\nkept=1\n")
            clock.write_file("Alarm.REc", "\0" * 13050)
            clock.after_chown = lambda: os.chmod(clock.home, 0o500)

        messages, code, home = self.run_clock(prepare, unprivileged=True)
        self.record("read-only data folder holding both files", messages, code,
                    quiet="nothing to say: both files rewritten in place")
        os.chmod(home, 0o700)
        self.assertEqual((messages, code), ([], 0))
        # Written in place: every key saved, the other lines kept, nothing left beside them.
        ini = self.clock.read_file("Horavox.ini")
        self.assertIn("HowOften=15", ini)
        self.assertIn("[Mine]\nkept=1", ini)
        self.assertIn("SpeedBar=True", ini)
        self.assertEqual(len(self.clock.read_file("Alarm.REc", "rb")), 13050)
        self.assertEqual(sorted(n for n in os.listdir(home) if n not in ("run", "clock.log")),
                         ["Alarm.REc", "Horavox.ini"])

    def test_a_read_only_empty_data_folder(self):
        def prepare(clock):
            clock.after_chown = lambda: os.chmod(clock.home, 0o500)

        messages, code, home = self.run_clock(prepare, unprivileged=True, startup_box=True)
        self.record("read-only data folder without its files", messages, code)
        os.chmod(home, 0o700)
        self.assertEqual(code, 0)
        self.assertIn("Alarm.REc could not be created: Permission denied", messages[0])
        self.assertTrue(any("settings could not be saved" in m and "Permission denied" in m for m in messages),
                        messages)
        self.assertEqual(sorted(os.listdir(home)), ["clock.log", "run"])

    @classmethod
    def tearDownClass(cls):
        super().tearDownClass()
        print("\nbad input -> what the clock said (exit code):", file=sys.stderr)
        for what, said, code in RESULTS:
            print(f"  {what} -> {said} ({code})", file=sys.stderr)


class FontStyleTest(ClockTestCase):
    """A "Style" that is none of the four leaves the designed bold: the panel looks as with "Bold"."""

    def panel_pixels(self, style):
        self.clock = Clock(PROGRAM, self.display, faketime="2024-05-06 10:10:00")
        self.clock.write_file("Horavox.ini", "[Font]\nStyle=%s\n[Options]\nTitle Bar Clock=False\n"
                              "Title Bar Res=False\nShow Hints=False\n" % style)
        self.clock.start()
        window = self.clock.main_window()
        # The window settled and painted: the same picture twice in a row.
        grab = lambda: subprocess.run(["import", "-window", str(window), "rgb:-"], env=self.display.env,
                                      capture_output=True).stdout
        last = [None]

        def settled():
            now = grab()
            same = now and now == last[0]
            last[0] = now
            return same
        self.assertTrue(wait_for(settled, 20, 0.3), style)
        pixels = last[0]
        self.clock.cleanup()
        self.clock = None
        return pixels

    def test_an_unknown_style_keeps_the_designed_bold(self):
        bold = self.panel_pixels("Bold")
        self.assertEqual(self.panel_pixels("Nonsense"), bold)
        self.assertNotEqual(self.panel_pixels("Regular"), bold)


for _name in FILES:
    for _kind in ("folder", "FIFO", "link loop", "unreadable", "random bytes"):
        def _test(self, name=_name, kind=_kind):
            self.check_case(name, kind)
        setattr(BadInputTest, "test_%s_%s" % (_name.replace(".", "_"), _kind.replace(" ", "_")), _test)


if __name__ == "__main__":
    unittest.main(verbosity=2)
