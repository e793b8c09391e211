"""Each run of an alarm is made once, whatever starts the clock again within its minute: a DOS line's
restart, a close and a start, a kill; an alarm whose run was not made runs once at a start in its minute."""
import datetime
import os
import signal
import stat
import sys
import time
import unittest

from harness import RECORD, ClockTestCase, Clock, alarm_file, counted, daily, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"

MONDAY = 45418  # 6 May 2024
NINE = MONDAY + 9 / 24.0
# Seconds shown: the clock then wakes every second and sees at once where the test moves its clock.
EVERY_SECOND = "[Options]\nShow Sec=True\n"


def alarm(text, kind, hour=9, minute=0, once_date=0.0, which=1, recurs_days=1, every=(1, 1, 1), next_run=0.0):
    """An alarm record of any kind; every = (count, unit, days)."""
    return RECORD.pack(*counted(text), *counted("NONE"), (hour * 60 + minute) / 1440.0, 0, 0.5, 0, kind,
                       once_date, which, recurs_days, *every, next_run, 0.0, 1, 0, 0)


class RunOnceTest(ClockTestCase):
    def setUp(self):
        super().setUp()
        self.restarted = None

    def tearDown(self):
        if self.restarted and os.path.exists("/proc/%d" % self.restarted):
            os.kill(self.restarted, signal.SIGTERM)
            wait_for(lambda: not os.path.exists("/proc/%d" % self.restarted), 15)
        for w in self.display.windows(titled("Message Alarm!")):
            self.display.run(["xdotool", "windowkill", str(w)])
        super().tearDown()

    def counting_program(self, seconds=0):
        """A program that writes its argument to the file "runs" of the clock's folder, then waits."""
        path = os.path.join(self.clock.home, "count")
        with open(path, "w") as f:
            f.write('#!/bin/sh\necho "$1" >> "%s"\nsleep %d\n' % (os.path.join(self.clock.home, "runs"), seconds))
        os.chmod(path, stat.S_IRWXU)
        return path

    def runs(self):
        try:
            return self.clock.read_file("runs").split()
        except OSError:
            return []

    def window_pid(self, window):
        out = self.display.run(["xprop", "-id", str(window), "_NET_WM_PID"])
        return int(out.split("=")[1]) if "=" in out else None

    def start_again_within_the_minute(self):
        """Starts the clock again and lets it check the rest of 9:00 up to 9:01, when a message alarm
        (the last slot) shows that it has checked."""
        self.clock.log.close()
        self.clock.start()
        self.clock.main_window()
        self.clock.move_clock_to("2024-05-06 09:00:56")
        self.assertTrue(wait_for(lambda: self.display.windows(titled("Message Alarm!")), 20), self.clock.log_text())

    def test_a_dos_line_whose_program_ends_at_once_runs_once(self):
        self.clock = Clock(PROGRAM, self.display, faketime="2024-05-06 08:59:56")
        count = self.counting_program(seconds=1)
        self.clock.write_file("Alarm.REc", alarm_file([daily("DOS %s dos" % count, 9, 0), daily("Checked", 9, 1)]),
                              "wb")
        self.clock.write_file("Horavox.ini", EVERY_SECOND)
        self.clock.start()
        first = self.window_pid(self.clock.main_window())
        self.assertEqual(self.clock.proc.wait(30), 0, self.clock.log_text())
        self.assertTrue(wait_for(lambda: self.runs() == ["dos"], 20), self.runs())
        # The waiter runs the program in a terminal, then starts the clock: seconds on a busy machine.
        again = wait_for(lambda: [w for w in self.clock.main_windows() if self.window_pid(w) != first], 90)
        self.assertTrue(again, self.display.window_list() + "\nlog:\n" + self.clock.log_text())
        self.restarted = self.window_pid(again[0])
        # Still 9:00 for the restarted clock; at 9:01 it has checked the rest of the minute.
        self.clock.move_clock_to("2024-05-06 09:00:56")
        self.assertTrue(wait_for(lambda: self.display.windows(titled("Message Alarm!")), 20),
                        self.display.window_list())
        self.assertEqual(self.runs(), ["dos"])
        self.assertEqual(len(self.clock.main_windows()), 1)
        self.assertTrue(os.path.exists("/proc/%d" % self.restarted))

    def kinds(self, count):
        return [daily(count + " daily", 9, 0),
                alarm(count + " every", 3, every=(5, 1, 8)),
                alarm(count + " recurs", 2, which=1, recurs_days=2),
                alarm(count + " once", 1, once_date=MONDAY)]

    def run_the_four_kinds(self):
        """A clock started just before 9:00 has run one alarm of each kind at 9:00; returns the program."""
        self.clock = Clock(PROGRAM, self.display, faketime="2024-05-06 08:59:57")
        count = self.counting_program()
        self.clock.write_file("Alarm.REc", alarm_file(self.kinds(count) + [daily("Checked", 9, 1)]), "wb")
        self.clock.write_file("Horavox.ini", EVERY_SECOND)
        self.clock.start()
        self.clock.main_window()
        self.assertTrue(wait_for(lambda: len(self.runs()) == 4, 20), self.runs())
        return count

    def test_closed_and_started_again_within_the_minute_nothing_runs_again(self):
        self.run_the_four_kinds()
        self.assertEqual(self.clock.close_through_wm(), 0)
        self.start_again_within_the_minute()
        self.assertEqual(sorted(self.runs()), ["daily", "every", "once", "recurs"])

    def test_killed_after_the_runs_and_started_within_the_minute_runs_only_what_had_not_run(self):
        count = self.run_the_four_kinds()
        # The runs are in the file a moment after they were made: the Daily alarm's next run is tomorrow.
        next_run = lambda: RECORD.unpack(self.clock.read_file("Alarm.REc", "rb")[:261])[-5]
        self.assertTrue(wait_for(lambda: abs(next_run() - (NINE + 1)) < 1e-6, 5), next_run())
        self.clock.proc.send_signal(signal.SIGKILL)
        self.clock.proc.wait(10)

        # Meanwhile another alarm of 9:00 was put in whose run is still to be made.
        data = bytearray(self.clock.read_file("Alarm.REc", "rb"))
        data[5 * 261:6 * 261] = alarm(count + " fresh", 4, next_run=NINE)
        self.clock.write_file("Alarm.REc", bytes(data), "wb")
        self.start_again_within_the_minute()
        self.assertEqual(sorted(self.runs()), ["daily", "every", "fresh", "once", "recurs"])


class PassedOverTest(ClockTestCase):
    def tearDown(self):
        for w in self.display.windows(titled("Message Alarm!")):
            self.display.run(["xdotool", "windowkill", str(w)])
        super().tearDown()

    def test_once_only_alarms_passed_over_in_a_sleep_are_told_in_one_box(self):
        self.clock = Clock(PROGRAM, self.display, faketime="2024-05-06 08:59:57")
        self.clock.write_file("Alarm.REc", alarm_file([alarm("Dentist", 1, hour=10, once_date=MONDAY),
                                                       alarm("Call back", 1, hour=10, minute=15,
                                                             once_date=MONDAY),
                                                       daily("Awake", 9, 0)]), "wb")
        self.clock.write_file("Horavox.ini", EVERY_SECOND)
        self.clock.start()
        self.clock.main_window()
        # The clock has checked 9:00; then asleep until noon: its next check finds three hours gone.
        self.assertTrue(wait_for(lambda: self.display.windows(titled("Message Alarm!")), 20), self.clock.log_text())
        self.clock.move_clock_to("2024-05-06 12:00:05")
        box = wait_for(lambda: self.display.dialogs(titled("Hora Vox")), 20)
        self.assertTrue(box, self.clock.log_text())
        self.assertIn("These once-only alarms came while the computer slept and did not run:\n"
                      "10:00 AM  05/06/24  Dentist\n10:15 AM  05/06/24  Call back", self.clock.log_text())
        self.assertEqual(len(self.display.windows(titled("Message Alarm!"))), 1)

    def test_once_only_alarms_that_came_while_the_clock_was_not_running_are_told_at_start_up(self):
        # The real clock: the alarm file was last written two hours ago, the alarm was an hour ago.
        self.clock = Clock(PROGRAM, self.display)
        hour_ago = datetime.datetime.now() - datetime.timedelta(hours=1)
        day = (hour_ago.date() - datetime.date(1899, 12, 30)).days
        self.clock.write_file("Alarm.REc", alarm_file([alarm("Missed it", 1, hour=hour_ago.hour,
                                                             minute=hour_ago.minute, once_date=day)]), "wb")
        written = time.time() - 2 * 3600
        os.utime(os.path.join(self.clock.home, "Alarm.REc"), (written, written))
        self.clock.start()
        self.clock.main_window()
        box = wait_for(lambda: self.display.dialogs(titled("Hora Vox")), 30)
        self.assertTrue(box, self.clock.log_text())
        self.assertIn("This once-only alarm came while the clock was not running and did not run:\n" +
                      "%d:%02d %s  %s  Missed it" % ((hour_ago.hour + 11) % 12 + 1, hour_ago.minute,
                                                     "AM" if hour_ago.hour < 12 else "PM",
                                                     hour_ago.strftime("%m/%d/%y")), self.clock.log_text())
        # Said once: started again, nothing more.
        self.display.run(["xdotool", "key", "--window", str(box[0]), "Return"])
        self.assertEqual(self.clock.close_through_wm(), 0)
        self.clock.log.close()
        self.clock.start()
        self.clock.main_window()
        self.clock.start_second()  # a tick has run when the second copy is answered
        self.assertTrue(self.clock.wait_until_quiet(1.0))
        self.assertEqual(self.clock.log_text().count("did not run"), 0, self.clock.log_text())


if __name__ == "__main__":
    unittest.main(verbosity=2)
