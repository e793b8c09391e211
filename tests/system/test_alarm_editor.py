"""The alarm editor in the real program: an alarm typed into it runs while it is still open, is in the
alarm file after it closes, and is shown again by the next run of the clock."""
import os
import sys
import unittest

from harness import RECORD, ClockTestCase, Clock, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"

MAY_6_2024 = 45418  # days since 30 December 1899


class AlarmEditorTest(ClockTestCase):
    def keys(self, *names):
        self.display.run(["xdotool", "key", "--clearmodifiers", *names])

    def type(self, text):
        self.display.run(["xdotool", "type", "--delay", "30", text])

    def activate(self, window):
        self.assertTrue(self.display.activate(window))

    def open_editor(self, clock):
        main = clock.main_window()
        # The speed bar's Alarms button.
        self.display.run(["xdotool", "mousemove", "--window", str(main), "39", "13", "click", "1"])
        found = wait_for(lambda: self.display.windows(titled("Alarm Setup")), 20)
        self.assertTrue(found, "the alarm editor did not open; log:\n" + clock.log_text())
        self.activate(found[0])
        return found[0]

    def copied(self, expected):
        """Copies the focused field's text and reads it from the clipboard until it is the expected one."""
        def clipboard():
            self.keys("ctrl+a", "ctrl+c")
            return self.display.run(["xclip", "-o", "-selection", "clipboard"])
        return wait_for(lambda: clipboard() == expected, 10) and expected

    def alarm_file_size(self, clock):
        try:
            return os.path.getsize(os.path.join(clock.home, "Alarm.REc"))
        except OSError:
            return -1

    def test_typed_alarm_runs_while_the_editor_is_open_and_is_kept(self):
        self.clock = Clock(PROGRAM, self.display, faketime="2024-05-06 08:50:00")
        # Seconds shown: the clock ticks every second, so a clock set forward is seen at once.
        self.clock.write_file("Horavox.ini", "[Options]\nShow Sec=True\n[Voice]\nHowOften=60\n")
        self.clock.start()
        editor = self.open_editor(self.clock)

        # A message alarm for 8:59 AM today, typed: the text has the focus when the editor opens,
        # Alt+A goes to the start hour, Tab on to the minutes and AM/PM, Alt+S saves.
        self.type("Meeting in five")
        self.keys("alt+a")
        self.type("8")
        self.keys("Tab")
        self.type("59")
        self.keys("Tab")
        self.type("AM")
        self.keys("alt+s")
        # Browse, which opens its chooser only after the save before it has been made; closed again.
        self.keys("alt+b")
        chooser = wait_for(lambda: self.display.windows(titled("Open")), 20)
        self.assertTrue(chooser, self.clock.log_text())
        self.keys("Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Open")), 10))

        # 5 seconds before 8:59: the alarm runs at its minute, the editor still open.
        self.clock.move_clock_to("2024-05-06 08:58:55")
        self.assertTrue(wait_for(lambda: self.display.windows(titled("Message Alarm!")), 30), self.clock.log_text())
        self.assertTrue(self.display.windows(titled("Alarm Setup")))
        # Made empty at start-up; the run's bookkeeping is written right after the run, with the typed
        # alarm the editor saved.
        self.assertTrue(wait_for(lambda: self.alarm_file_size(self.clock) == 13050, 20), self.clock.log_text())

        # Closing the editor (Return is its OK) runs the save point: all 50 slots.
        self.activate(editor)
        self.keys("Return")
        self.assertTrue(wait_for(lambda: self.alarm_file_size(self.clock) == 13050, 20), self.clock.log_text())
        self.assertFalse(self.display.windows(titled("Alarm Setup")))
        with open(os.path.join(self.clock.home, "Alarm.REc"), "rb") as f:
            data = f.read()
        first = RECORD.unpack(data[:261])
        self.assertEqual(first[1][:first[0]], b"Meeting in five")
        self.assertEqual(first[8], 1)  # Once
        self.assertAlmostEqual(first[4], (8 * 60 + 59) / 1440.0, places=9)
        self.assertAlmostEqual(first[15], MAY_6_2024 + (8 * 60 + 59) / 1440.0, places=6)
        self.assertEqual(RECORD.unpack(data[261:522])[8], 0)  # slot 2 free
        self.assertEqual(self.clock.close_through_wm(), 0)

        # The next run of the clock shows the alarm in its editor.
        home = self.clock.home
        self.clock.stop()
        self.clock = Clock(PROGRAM, self.display, home=home, faketime="2024-05-06 09:05:00")
        self.clock.start()
        self.open_editor(self.clock)
        self.assertEqual(self.copied("Meeting in five"), "Meeting in five")
        self.keys("alt+a")
        self.assertEqual(self.copied("08"), "08")


if __name__ == "__main__":
    unittest.main(verbosity=2)
