"""Alarms firing in the real program: a program started and closed again, a message window, a CMD line."""
import configparser
import sys
import unittest

from harness import RECORD, ClockTestCase, Clock, alarm_file, daily, titled, wait_for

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
        # Seconds shown: the tick comes every second, so it sees the fake clock move (the time library's
        # move is no real change of the clock, of which the clock would be told at once).
        self.clock.write_file("Horavox.ini", "[Options]\nShow Sec=True\n[Voice]\nHowOften=60\n")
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


if __name__ == "__main__":
    unittest.main(verbosity=2)
