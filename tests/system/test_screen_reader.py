"""The clock with the Orca screen reader, on Xvfb with openbox, a session bus and an accessibility bus
of its own: the windows worked by keyboard alone, and what Orca says (its speech is read from its debug
log, no speech service being needed) checked at the steps a screen reader user relies on. One clock and
one Orca serve the whole walk."""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from harness import AccessibilityBus, ClockTestCase, Clock, alarm_file, daily, stop_processes, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
SYSTEM_PYTHON = AccessibilityBus.SYSTEM_PYTHON
HERE = os.path.dirname(os.path.abspath(__file__))


def orca_installed():
    return AccessibilityBus.available() and subprocess.run(
        [SYSTEM_PYTHON, "-c", "import orca.debug"], capture_output=True).returncode == 0


class Orca:
    """Orca on the given bus, its speech read back from its log."""

    def __init__(self, env):
        self.folder = tempfile.mkdtemp(prefix="horavox-orca-")
        self.log = os.path.join(self.folder, "debug.log")
        self.proc = subprocess.Popen([SYSTEM_PYTHON, os.path.join(HERE, "orca_headless.py"),
                                      os.path.join(self.folder, "prefs"), self.log],
                                     env=dict(env, HOME=self.folder), stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.mark = 0

    def speech(self):
        """Everything Orca has said so far, one utterance per item."""
        try:
            with open(self.log, errors="replace") as f:
                text = f.read()
        except OSError:
            return []
        return re.findall(r"SPEECH OUTPUT: '(.*?)'(?:\{| voice=|$)", text, re.M)

    def said_since_mark(self):
        return self.speech()[self.mark:]

    def start_step(self):
        self.mark = len(self.speech())

    def wait_to_say(self, *phrases, whole=None, timeout=15):
        """Waits until Orca has said each phrase (a part of one utterance), and the utterance whole
        when given, since the step began."""
        def heard():
            said = self.said_since_mark()
            return (all(any(p in s for s in said) for p in phrases) and
                    (whole is None or any(s.strip() == whole for s in said)))
        return wait_for(heard, timeout, 0.1)

    def close(self):
        stop_processes(self.proc)
        shutil.rmtree(self.folder, ignore_errors=True)


@unittest.skipUnless(orca_installed(), "Orca, pyatspi or the accessibility bus is not installed")
class ScreenReaderTest(ClockTestCase):

    def setUp(self):
        super().setUp()
        self.bus = AccessibilityBus(self.display.env)
        self.addCleanup(self.bus.close)
        self.clock = Clock(PROGRAM, self.display, faketime="2026-03-04 05:58:00",
                           extra_env={"DBUS_SESSION_BUS_ADDRESS": self.bus.address, "QT_ACCESSIBILITY": "1",
                                      "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        self.clock.write_file("Horavox.ini", "[Voice]\nPlay Voice=False\nUseHotKey=False\n")
        self.clock.write_file("Alarm.REc", alarm_file([daily("Tea time", 14, 0)]), "wb")
        self.clock.start()
        self.window = self.clock.main_window()
        self.orca = Orca(self.bus.env)
        self.addCleanup(self.orca.close)
        self.steps = []  # what Orca said at each step, printed at the end for the record
        self.started = time.monotonic()

    def tearDown(self):
        for step, said in self.steps:
            print("%-40s %s" % (step, " | ".join(said)))
        print("the walk took %.0f s" % (time.monotonic() - self.started))
        super().tearDown()

    def step(self, name, keys, *phrases, said=None, timeout=15):
        """Presses the keys and checks that Orca says each phrase (a part of an utterance), and the
        utterance said whole when given (a number, which a part would match too easily)."""
        self.orca.start_step()
        for key in keys:
            self.display.run(["xdotool", "key", "--clearmodifiers", key])
            time.sleep(0.2)
        heard = self.orca.wait_to_say(*phrases, whole=said, timeout=timeout)
        self.steps.append((name, self.orca.said_since_mark()))
        self.assertTrue(heard, "%s: Orca said %r, not all of %r %r" % (name, self.orca.said_since_mark(), phrases,
                                                                        said))

    def tab_to(self, *phrases, limit=30):
        """Tabs until Orca says the phrases (parts of one utterance)."""
        def heard():
            return any(all(p in s for p in phrases) for s in self.orca.said_since_mark())
        for _ in range(limit):
            self.orca.start_step()
            self.display.run(["xdotool", "key", "--clearmodifiers", "Tab"])
            # Once Orca speaks of the control reached, the rest of what it says of it follows at once:
            # a control that is not the one sought costs no more than that.
            wait_for(lambda: heard() or self.orca.said_since_mark(), 3, 0.05)
            if wait_for(heard, 1.0, 0.05):
                self.steps.append(("Tab to " + " ".join(phrases), self.orca.said_since_mark()))
                return
        self.fail("Tab never reached %r; Orca said %r" % (phrases, self.orca.speech()[-40:]))

    def test_every_window_by_keyboard_as_orca_reads_it(self):
        self.assertTrue(wait_for(lambda: "Screen reader on." in self.orca.speech(), 60), "Orca did not start")
        print("Orca started after %.0f s" % (time.monotonic() - self.started))
        self.assertTrue(self.display.activate(self.window))  # what Orca says of it may come before this returns
        self.assertTrue(self.orca.wait_to_say("Hora Vox frame", "push button"), self.orca.speech())
        self.steps.append(("main window", self.orca.said_since_mark()))
        # The speed bar is a tool bar; the clock reads as the time it shows.
        self.tab_to("5:58 AM")

        # Program Options: its pages, a check box, a combo box and the Parent Control group by name and
        # role; Escape is Cancel and leaves the settings as they were.
        def settings():  # the window's place is kept as it closes, whatever button closes it
            return [line for line in self.clock.read_file("Horavox.ini").splitlines()
                    if "=" in line and not line.startswith("Place")]
        before = settings()
        self.tab_to("Preferences push button")
        self.step("Return on Preferences", ["Return"], "Program Options dialog")
        self.tab_to("Play Voice check box")
        self.tab_to("combo box")
        self.step("Ctrl+Tab to Display", ["ctrl+Tab"], "Display page tab")
        self.step("Ctrl+Tab to Control", ["ctrl+Tab"], "Control page tab", "Stay on Top check box")
        self.step("Space", ["space"], said="checked")
        self.tab_to("Parent Control")
        self.step("Escape cancels Options", ["Escape"], "Hora Vox frame", "Preferences push button")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Program Options")), 10))
        self.assertEqual(settings(), before)

        # Alarm Setup: its value labels with their captions, the text field with its alarm.
        self.tab_to("Alarms push button")
        self.step("Return on Alarms", ["Return"], "Alarm Setup dialog", "Wave file: NONE",
                  "File Name / Message / Program Command text")
        # Moving by word to the end of the text: the clock answers (this once froze it for good).
        self.step("Home, Ctrl+Right twice", ["Home", "ctrl+Right", "ctrl+Right"], "time")
        # The Every spin button: its number as reached, and each step's new number.
        self.step("Alt+E", ["alt+e"], "Every")
        self.tab_to("Interval", "spin button")
        self.step("Up", ["Up"], said="2")
        self.step("Up", ["Up"], said="3")
        self.step("Down", ["Down"], said="2")
        # The change is asked about; No leaves it unsaved.
        self.step("Escape", ["Escape"], "Save Changes?")
        self.step("n", ["n"], "Hora Vox frame")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Alarm Setup")), 10))

        # The CD player, with no drive: it says so in a box of its own, and its buttons are read by name
        # and role.
        self.tab_to("CD Player push button")
        self.step("Return on CD Player", ["Return"], "CD Player frame", "Eject push button", "No CD drive was found.",
                  "OK push button")
        self.step("Return on OK", ["Return"], "CD Player frame")
        self.tab_to("CD Navigator")
        self.tab_to("Done push button")
        self.step("Escape closes the CD player", ["Escape"], "Hora Vox frame", "CD Player push button")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("CD Player")), 10))

        # The count-down timer: its fields are spin buttons whose every step is said.
        self.tab_to("Timers push button")
        self.step("Return, Down, Down, Return", ["Return", "Down", "Down", "Return"], "Down frame",
                  "Set hours 00 spin button")
        self.step("Up", ["Up"], "01")
        self.step("Up", ["Up"], "02")
        self.step("Down", ["Down"], "01")
        self.tab_to("Choose the alarm wave push button")
        self.step("Escape closes the timer", ["Escape"], "Hora Vox frame")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Down")), 10))
        # The count-up timer, from the same menu's first item.
        self.step("Return, Down on Timers", ["Return", "Down"], "Count up")
        self.step("Return on Count up", ["Return"], "Up frame")
        self.tab_to("Start timer")
        self.tab_to("Dollar Amount Per Hour")
        self.step("Escape closes the count-up", ["Escape"], "Hora Vox frame", "Timers push button")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Up")), 10))

        # The about box: its name, the version, and the data folder read with its caption.
        self.tab_to("About Hora Vox push button")
        self.step("Return on About", ["Return"], "About Hora Vox dialog", "Hora Vox version ", "Data folder: /",
                  "OK push button")
        self.step("Escape closes About", ["Escape"], "Hora Vox frame", "About Hora Vox push button")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("About Hora Vox")), 10))

        # Help: a link says itself when Tab reaches it.
        self.step("F1", ["F1"], "Hora Vox Help", "Help topic")
        self.step("Tab to a link", ["Tab"], "Link ")
        # A search's results are read as the page opens.
        self.tab_to("Search: text")
        self.step("alarm, Return", ["a", "l", "a", "r", "m", "Return"], "topics holding alarm")
        self.step("Escape closes help", ["Escape"], "Hora Vox frame")

        # A message alarm reads its message as it appears; Return closes it.
        self.orca.start_step()
        print("message alarm asked for after %.0f s" % (time.monotonic() - self.started))
        self.clock.move_clock_to("2026-03-04 14:00:00")
        # (The clock notices a moved clock by the next whole minute at the latest.)
        self.assertTrue(self.orca.wait_to_say("Message Alarm!", "Tea time", "OK push button", timeout=75),
                        self.orca.said_since_mark())
        self.steps.append(("message alarm at 2:00 PM", self.orca.said_since_mark()))
        self.step("Return", ["Return"], "Hora Vox frame")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Message Alarm!")), 10))


if __name__ == "__main__":
    unittest.main(verbosity=2)
