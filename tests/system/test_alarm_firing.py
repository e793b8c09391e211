"""Alarms firing in the real program: a program started and closed again, a message window, a CMD line."""
import configparser
import os
import sys
import unittest

from harness import RECORD, ClockTestCase, Clock, alarm_file, daily, geometry, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"


class AlarmFiringTest(ClockTestCase):
    def tearDown(self):
        super().tearDown()
        for w in self.display.windows(titled("alarmprog")):
            self.display.run(["xdotool", "windowkill", str(w)])

    def test_program_message_and_cmd_line(self):
        # Well before the minute: a first start on a fresh machine can take seconds.
        self.clock = Clock(PROGRAM, self.display, faketime="2024-05-06 08:55:00")
        records = [
            daily("/usr/bin/xmessage -name alarmprog started by an alarm", 9, 0, stop=(9, 1)),
            daily("Meeting at ten", 9, 0),
            daily("CMD 15MIN", 9, 0),
        ]
        self.clock.write_file("Alarm.REc", alarm_file(records), "wb")
        # Seconds shown, so that the clock wakes each second and sees the move of its clock at once.
        self.clock.write_file("Horavox.ini", "[Voice]\nHowOften=60\n[Options]\nShow Sec=True\n")
        self.clock.start()
        self.clock.main_window()
        self.clock.move_clock_to("2024-05-06 08:59:57")

        # 9:00: the program starts and the message window opens.
        self.assertTrue(wait_for(lambda: self.display.windows(titled("alarmprog")), 15), self.clock.log_text())
        self.assertTrue(wait_for(lambda: self.display.windows(titled("Message Alarm!")), 5), self.clock.log_text())

        # 9:01, the stop time: the program's window is asked to close, and it does.
        self.clock.move_clock_to("2024-05-06 09:00:58")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("alarmprog")), 15), self.clock.log_text())
        self.assertTrue(self.display.windows(titled("Message Alarm!")))

        # The CMD line's interval is in the settings file after closing.
        self.assertEqual(self.clock.close_through_wm(), 0)
        ini = configparser.ConfigParser(interpolation=None)
        ini.optionxform = str
        ini.read_string(self.clock.read_file("Horavox.ini"))
        self.assertEqual(ini["Voice"]["HowOften"], "15")
        # The run's bookkeeping is in the alarm file: the next run is tomorrow 9:00, the instance kept.
        data = self.clock.read_file("Alarm.REc", "rb")
        first = RECORD.unpack(data[:261])
        self.assertGreaterEqual(first[-1], 32)
        self.assertAlmostEqual(first[-5], 45419 + 9 / 24.0, places=6)  # 7 May 2024 9:00

    def test_program_names_with_quotes_and_blanks_and_a_program_that_cannot_start(self):
        self.clock = Clock(PROGRAM, self.display, faketime="2024-05-06 08:59:55")
        home = self.clock.home
        self.clock.env["HOME"] = home
        ran = os.path.join(home, "ran")
        for folder in ("q'uo\"te", "sp ace"):
            os.makedirs(os.path.join(home, "bin", folder))
            path = os.path.join(home, "bin", folder, "prog")
            with open(path, "w") as f:
                f.write('#!/bin/sh\necho "$0 $*" >> "%s"\n' % ran)
            os.chmod(path, 0o755)
        broken = os.path.join(home, "bin", "broken")
        with open(broken, "wb") as f:
            f.write(b"\x7fELF not really")
        os.chmod(broken, 0o755)
        records = [daily("~/bin/q'uo\"te/prog one", 9, 0), daily('"~/bin/sp ace/prog" two', 9, 0),
                   daily("~/bin/broken three", 9, 0)]
        self.clock.write_file("Alarm.REc", alarm_file(records), "wb")
        self.clock.start()
        self.clock.main_window()

        # Both programs run with their arguments; the one that cannot start is said, with its path.
        expected = sorted([os.path.join(home, "bin", "q'uo\"te", "prog") + " one",
                           os.path.join(home, "bin", "sp ace", "prog") + " two"])
        def lines():
            if not os.path.exists(ran):
                return []
            with open(ran) as f:
                return sorted(f.read().splitlines())
        self.assertTrue(wait_for(lambda: lines() == expected, 20), (lines(), self.clock.log_text()))
        box = wait_for(lambda: self.display.dialogs(titled("Hora Vox")), 10)
        self.assertTrue(box, self.clock.log_text())
        self.assertIn("The alarm's program %s could not be started: " % broken, self.clock.log_text())
        self.assertEqual(self.clock.log_text().count("could not be started"), 1, self.clock.log_text())
        self.assertFalse(self.display.windows(titled("Message Alarm!")))

    def test_message_alarms_of_one_minute_cascade(self):
        self.clock = Clock(PROGRAM, self.display, faketime="2024-05-06 08:59:56")
        self.clock.write_file("Alarm.REc", alarm_file([daily("First", 9, 0), daily("Second", 9, 0),
                                                       daily("Third", 9, 0)]), "wb")
        self.clock.start()
        self.clock.main_window()
        windows = wait_for(lambda: len(self.display.windows(titled("Message Alarm!"))) == 3 and
                           self.display.windows(titled("Message Alarm!")), 20)
        self.assertTrue(windows, self.display.window_list())
        # Each one a title bar's height down and right of the one before, all on the screen.
        places = sorted(geometry(self.display, w)[:2] for w in windows)
        title_bar = self.display.frame_extents(windows[0])[2]
        self.assertGreater(title_bar, 10)
        for (x0, y0), (x1, y1) in zip(places, places[1:]):
            self.assertEqual((x1 - x0, y1 - y0), (title_bar, title_bar), places)


if __name__ == "__main__":
    unittest.main(verbosity=2)
