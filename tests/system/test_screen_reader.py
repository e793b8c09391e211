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

    def wait_to_say(self, *phrases, timeout=15):
        """Waits until Orca has said each phrase (a part of one utterance) since the step began."""
        def heard():
            said = self.said_since_mark()
            return all(any(p in s for s in said) for p in phrases)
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

    def tearDown(self):
        for step, said in self.steps:
            print("%-40s %s" % (step, " | ".join(said)))
        super().tearDown()

    def step(self, name, keys, *phrases, timeout=15):
        """Presses the keys and checks that Orca says each phrase."""
        self.orca.start_step()
        for key in keys:
            self.display.run(["xdotool", "key", "--clearmodifiers", key])
            time.sleep(0.2)
        heard = self.orca.wait_to_say(*phrases, timeout=timeout)
        self.steps.append((name, self.orca.said_since_mark()))
        self.assertTrue(heard, "%s: Orca said %r, not all of %r" % (name, self.orca.said_since_mark(), phrases))

    def tab_to(self, phrase, limit=30):
        """Tabs until Orca says the phrase."""
        for _ in range(limit):
            self.orca.start_step()
            self.display.run(["xdotool", "key", "--clearmodifiers", "Tab"])
            if self.orca.wait_to_say(phrase, timeout=3):
                self.steps.append(("Tab to " + phrase, self.orca.said_since_mark()))
                return
        self.fail("Tab never reached %r; Orca said %r" % (phrase, self.orca.speech()[-20:]))

    def test_every_window_by_keyboard_as_orca_reads_it(self):
        self.assertTrue(wait_for(lambda: "Screen reader on." in self.orca.speech(), 60), "Orca did not start")
        self.assertTrue(self.display.activate(self.window))  # what Orca says of it may come before this returns
        self.assertTrue(self.orca.wait_to_say("Hora Vox frame", "push button"), self.orca.speech())
        self.steps.append(("main window", self.orca.said_since_mark()))
        # The speed bar is a tool bar; the clock reads as the time it shows.
        self.tab_to("5:58 AM")

        # Alarm Setup: its value labels with their captions, the text field with its alarm.
        self.tab_to("Alarms push button")
        self.step("Return on Alarms", ["Return"], "Alarm Setup dialog", "Wave file: NONE",
                  "File Name / Message / Program Command text")
        # Moving by word to the end of the text: the clock answers (this once froze it for good).
        self.step("Home, Ctrl+Right twice", ["Home", "ctrl+Right", "ctrl+Right"], "time")
        self.step("Escape", ["Escape"], "Hora Vox frame")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Alarm Setup")), 10))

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

        # Help: a link says itself when Tab reaches it.
        self.step("F1", ["F1"], "Hora Vox Help", "Help topic")
        self.step("Tab to a link", ["Tab"], "Link ")
        # A search's results are read as the page opens.
        self.tab_to("Search: text")
        self.step("alarm, Return", ["a", "l", "a", "r", "m", "Return"], "topics holding alarm")
        self.step("Escape closes help", ["Escape"], "Hora Vox frame")

        # A message alarm reads its message as it appears; Return closes it.
        self.orca.start_step()
        self.clock.move_clock_to("2026-03-04 14:00:00")
        # (The clock notices a moved clock by the next whole minute at the latest.)
        self.assertTrue(self.orca.wait_to_say("Message Alarm!", "Tea time", "OK push button", timeout=75),
                        self.orca.said_since_mark())
        self.steps.append(("message alarm at 2:00 PM", self.orca.said_since_mark()))
        self.step("Return", ["Return"], "Hora Vox frame")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Message Alarm!")), 10))


if __name__ == "__main__":
    unittest.main(verbosity=2)
