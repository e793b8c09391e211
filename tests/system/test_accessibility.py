"""The clock as a screen reader and a keyboard meet it, on Xvfb with openbox and the accessibility bus:
every control named, the clocks read as the time they show, every window without an unnamed control,
and the main window worked with the keyboard alone."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

from harness import ClockTestCase, Clock, AccessibilityBus, alarm_file, daily, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
HERE = os.path.dirname(os.path.abspath(__file__))

# Roles of the nodes a user works with: each must have a name to be read out.
CONTROLS = {"push button", "toggle button", "check box", "radio button", "combo box", "text", "spin button",
            "list", "menu item", "page tab", "slider", "password text", "entry", "table", "tree table"}


def unnamed_controls(nodes):
    """The controls that would be read without a name, each with the names of the nodes it lies in."""
    by_path = {tuple(n["path"]): n for n in nodes}
    found = []
    for n in nodes:
        if n["role"] in CONTROLS and not n["name"].strip() and n["showing"]:
            within = [by_path[tuple(n["path"][:i])]["name"] for i in range(1, len(n["path"]))
                      if tuple(n["path"][:i]) in by_path]
            found.append(" / ".join(within + [n["role"]]))
    return found


@unittest.skipUnless(AccessibilityBus.available(), "the accessibility bus or pyatspi is not installed")
class AccessibilityTest(ClockTestCase):

    def start(self, ini="", when="2026-03-04 05:58:00", alarms=None):
        self.bus = AccessibilityBus(self.display.env)
        self.clock = Clock(PROGRAM, self.display, faketime=when,
                           extra_env={"DBUS_SESSION_BUS_ADDRESS": self.bus.address, "QT_ACCESSIBILITY": "1",
                                      "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
        self.clock.write_file("Horavox.ini", "[Voice]\nPlay Voice=False\nUseHotKey=False\n" + ini)
        if alarms:
            self.clock.write_file("Alarm.REc", alarm_file(alarms), "wb")
        self.clock.start()
        self.window = self.clock.main_window()
        self.assertTrue(wait_for(lambda: any(n["role"] == "push button" for n in self.bus.tree()), 30),
                        "the clock never appeared on the accessibility bus")

    def tearDown(self):
        super().tearDown()
        if getattr(self, "bus", None):
            self.bus.close()

    def clock_names(self):
        return [n["name"] for n in self.bus.tree() if n["role"] == "label" and n["showing"]]

    def keys(self, *keys):
        for key in keys:
            self.display.run(["xdotool", "key", "--clearmodifiers", key])
            time.sleep(0.15)

    def test_the_main_window_reads_its_buttons_and_the_time(self):
        self.start()
        nodes = self.bus.tree()
        buttons = [n["name"] for n in nodes if n["role"] == "push button"]
        self.assertEqual(buttons, ["Preferences", "Alarms", "CD Player", "Timers", "About Hora Vox", "Help", "Exit"])
        self.assertIn("5:58 AM", self.clock_names())
        self.assertEqual(unnamed_controls(nodes), [])
        # At the next minute the name changes with the time shown. With nothing shown each second the
        # clock wakes at the minute it is armed for, so it may see the moved clock only a minute on.
        self.clock.move_clock_to("2026-03-04 06:00:00")
        self.assertTrue(wait_for(lambda: "6:00 AM" in self.clock_names(), 75), self.clock_names())

    def test_the_analog_clock_reads_the_time_too(self):
        self.start("[Display]\nDigital=False\n")
        self.assertTrue(wait_for(lambda: "5:58 AM" in self.clock_names(), 15), self.clock_names())

    def test_the_keyboard_alone_works_the_main_window(self):
        self.start()
        self.assertTrue(self.display.activate(self.window))
        # Tab to the Alarms button, Return: the alarm editor opens.
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            focused = [n["name"] for n in self.bus.tree() if n["focused"]]
            if "Alarms" in focused:
                break
            self.keys("Tab")
        self.assertIn("Alarms", [n["name"] for n in self.bus.tree() if n["focused"]])
        self.keys("Return")
        self.assertTrue(wait_for(lambda: self.display.windows(titled("Alarm Setup")), 15))
        nodes = self.bus.tree()
        self.assertEqual(unnamed_controls(nodes), [], "alarm editor")
        self.keys("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Alarm Setup")), 15))

        # Shift+F10 opens the context menu, which a screen reader sees with its items.
        self.assertTrue(self.display.activate(self.window))
        self.keys("shift+F10")
        self.assertTrue(wait_for(lambda: any(n["role"] == "menu item" and n["name"] == "Options" and n["showing"]
                                             for n in self.bus.tree()), 15),
                        [(n["role"], n["name"]) for n in self.bus.tree()])
        self.keys("Escape")

        # Space on the focused clock hides the speed bar, and again shows it.
        while time.monotonic() < deadline + 20:
            if any(n["focused"] and n["role"] == "label" for n in self.bus.tree()):
                break
            self.keys("Tab")
        self.keys("space")
        self.assertTrue(wait_for(lambda: not any(n["role"] == "push button" and n["showing"]
                                                 for n in self.bus.tree()), 10))
        self.keys("space")
        self.assertTrue(wait_for(lambda: any(n["role"] == "push button" and n["showing"]
                                             for n in self.bus.tree()), 10))

    def test_every_window_names_every_control(self):
        self.start()
        self.assertTrue(self.display.activate(self.window))
        windows = [
            ("Options", ["alt+F4"], titled("Program Options"), lambda: self.click_button(1)),
            ("About", ["Escape"], titled("About Hora Vox"), lambda: self.click_button(5)),
        ]
        for label, close, title, opener in windows:
            opener()
            self.assertTrue(wait_for(lambda: self.display.windows(title), 15), label)
            time.sleep(0.5)
            self.assertEqual(unnamed_controls(self.bus.tree()), [], label)
            self.assertTrue(self.display.activate(self.display.windows(title)[0]))
            self.keys(*close)
            wait_for(lambda: not self.display.windows(title), 10)

        # The timers, from the Timers button's menu.
        for item, keys in (("Up", ["Down", "Return"]), ("Down", ["Down", "Down", "Return"])):
            self.click_button(4)
            time.sleep(0.5)
            self.keys(*keys)
            self.assertTrue(wait_for(lambda: self.display.windows(titled(item)), 15), item)
        time.sleep(0.5)
        self.assertEqual(unnamed_controls(self.bus.tree()), [], "timers")

        # A message alarm, and the help window.
        self.click_button(6)
        self.assertTrue(wait_for(lambda: self.display.windows("Help"), 15))
        time.sleep(0.5)
        self.assertEqual(unnamed_controls(self.bus.tree()), [], "help")

    def test_the_cd_player_and_its_editors_name_every_control(self):
        images = tempfile.TemporaryDirectory(prefix="horavox-cd-")
        self.addCleanup(images.cleanup)
        cue = os.path.join(images.name, "two.cue")
        subprocess.run([sys.executable, os.path.join(HERE, "..", "..", "tools", "make-cd-image"), cue, "20", "20"],
                       check=True)
        self.start("[CD]\nDevice=%s\n" % cue)
        self.click_button(3)
        self.assertTrue(wait_for(lambda: self.display.windows(titled("CD Player")), 15))
        # The read-outs are read as what they show.
        self.assertTrue(wait_for(lambda: {"Track 01", "Time 00:00", "Loop", "Unknown"} <=
                                 {n["name"] for n in self.bus.tree()}, 15), self.bus.tree())
        self.assertEqual(unnamed_controls(self.bus.tree()), [], "CD player")
        self.assertTrue(self.display.activate(self.display.windows(titled("CD Player"))[0]))
        self.keys("alt+p")
        self.assertTrue(wait_for(lambda: self.display.windows(titled("Play List")), 15))
        time.sleep(0.5)
        self.assertEqual(unnamed_controls(self.bus.tree()), [], "play list editor")
        self.keys("alt+n")
        self.assertTrue(wait_for(lambda: self.display.windows(titled("Edit Name")), 15))
        time.sleep(0.5)
        self.assertEqual(unnamed_controls(self.bus.tree()), [], "name editor")
        self.assertIn("Track 1 Name", {n["name"] for n in self.bus.tree() if n["role"] == "text"})
        # Its text field answers a reader's look-ups at every offset, and the clock goes on.
        self.assertIn("Track 1 Name", {n["name"] for n in self.bus.script("atspi_text_probe.py", timeout=120)})
        self.clock.move_clock_to("2026-03-04 06:00:00")
        self.assertTrue(wait_for(lambda: any(n.startswith("6:0") for n in self.clock_names()), 75),
                        self.clock_names())

    def test_text_lookups_at_every_offset_never_stop_the_clock(self):
        # A screen reader moving by word asks for the word at the end of the text: the toolkit's own
        # answer never returned, and the clock stood still for good.
        self.start(alarms=[daily("Tea time", 14, 0)])
        asked = []

        def probe(label):
            nodes = self.bus.script("atspi_text_probe.py", timeout=120)
            self.assertTrue(nodes, label + ": no text field was asked")
            asked.extend((label, n["role"], n["name"], n["count"]) for n in nodes)

        # The windows that stay open beside the clock: the timers and the help window with a search.
        for keys in (["Down", "Return"], ["Down", "Down", "Return"]):
            self.click_button(4)
            time.sleep(0.5)
            self.keys(*keys)
        self.click_button(6)
        self.assertTrue(wait_for(lambda: self.display.windows(titled("Up")) and self.display.windows(titled("Down"))
                                 and self.display.windows("Help"), 15))
        time.sleep(0.5)
        probe("timers and help")
        # The dialogs, one at a time.
        for label, button, title in (("Alarm Setup", 2, "Alarm Setup"), ("Options", 1, "Program Options")):
            self.assertTrue(self.display.activate(self.window))
            self.click_button(button)
            self.assertTrue(wait_for(lambda: self.display.windows(titled(title)), 15), label)
            time.sleep(0.5)
            probe(label)
            self.assertTrue(self.display.activate(self.display.windows(titled(title))[0]))
            self.keys("Escape")
            self.assertTrue(wait_for(lambda: not self.display.windows(titled(title)), 15), label)
        self.assertTrue(any(a[0] == "Alarm Setup" and a[3] == 8 for a in asked), asked)
        # The clock still ticks: the minute it is moved to shows (by the next whole minute at the latest).
        self.clock.move_clock_to("2026-03-04 06:00:00")
        self.assertTrue(wait_for(lambda: any(n.startswith("6:0") for n in self.clock_names()), 75),
                        self.clock_names())

    def click_button(self, n):
        x = 1 + 26 * (n - 1) + 12
        self.display.run(["xdotool", "mousemove", "--window", str(self.window), str(x), "13", "click", "1"])


if __name__ == "__main__":
    unittest.main(verbosity=2)
