"""The spoken time from the real program: the right clips at the announcing minute, silence at the others,
and a second copy making it speak at once. Sound is captured with SDL's disk driver."""
import sys
import time
import unittest

from harness import VoiceTestCase, Clock, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"


class VoiceTest(VoiceTestCase):
    def spoken(self):
        """The clips found in the capture, in the order they were played."""
        return self.clips.spoken(self.clock.audio())

    def test_speaks_the_right_clips_at_the_announcing_minute_only(self):
        self.clock = Clock(PROGRAM, self.display, faketime="2026-03-04 10:11:00")
        # Seconds shown: the tick comes every second, so it sees the fake clock move (the time library's
        # move is no real change of the clock, of which the clock would be told at once).
        self.clock.write_file("Horavox.ini", "[Options]\nShow Sec=True\n[Voice]\nHowOften=15\n")
        self.clock.start()
        self.clock.main_window()
        self.clock.move_clock_to("2026-03-04 10:14:56")
        # 10:14 is no announcing minute: nothing is said until 10:15.
        time.sleep(2)
        self.assertEqual(self.spoken(), [])
        self.assertTrue(wait_for(lambda: self.spoken() == ["WAVEFILE_10", "WAVEFILE_15"], 12),
                        self.spoken())

    def test_second_copy_makes_it_speak_at_once(self):
        self.clock = Clock(PROGRAM, self.display, faketime="2026-03-04 07:05:10")
        self.clock.write_file("Horavox.ini", "[Voice]\nHowOften=60\n")
        self.clock.start()
        self.clock.main_window()
        time.sleep(1)
        self.assertEqual(self.spoken(), [])
        self.assertEqual(self.clock.start_second(), 0)
        started = time.monotonic()  # the request has been handed over when the second copy has ended
        self.assertTrue(wait_for(lambda: self.spoken()[:1] == ["WAVEFILE_7"], 5), self.spoken())
        first_word = time.monotonic() - started
        self.assertTrue(wait_for(lambda: self.spoken() == ["WAVEFILE_7", "WAVEFILE_0", "WAVEFILE_5"], 5),
                        self.spoken())
        # Within a second of the request: the tick that speaks is the next whole second's.
        self.assertLess(first_word, 1.25)


if __name__ == "__main__":
    unittest.main(verbosity=2)
