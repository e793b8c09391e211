"""The clock's failure paths on a real X server: files it cannot read or write, a bad setting, the
title bar kept hidden, places off the screen, the speed-bar toggle under two window managers, and
second copies that cannot use the usual channel or have no display."""
import configparser
import os
import signal
import sys
import time
import unittest

from harness import ClockTestCase, Clock, Display, geometry, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"


def placement(ini_text):
    ini = configparser.ConfigParser(interpolation=None)
    ini.optionxform = str
    ini.read_string(ini_text)
    return dict(ini["Main"]) if ini.has_section("Main") else None


class FailurePathTest(ClockTestCase):

    def test_a_folder_in_place_of_the_settings_file(self):
        self.clock = Clock(PROGRAM, self.display)
        os.mkdir(os.path.join(self.clock.home, "Horavox.ini"))
        self.clock.start()
        self.clock.main_window()
        # Said once, at start-up, naming the cause (in a box, and on standard error).
        self.assertTrue(wait_for(lambda: "Is a directory" in self.clock.log_text(), 20), self.clock.log_text())
        self.assertTrue(wait_for(lambda: self.display.dialogs(titled("Hora Vox")), 20), self.display.window_list())
        self.display.run(["xdotool", "key", "--window", str(self.display.dialogs(titled("Hora Vox"))[0]), "Return"])
        self.assertTrue(wait_for(lambda: not self.display.dialogs(titled("Hora Vox")), 10))
        # The clock closes, with no second message.
        self.assertEqual(self.clock.close_through_wm(), 0)
        self.assertEqual(self.clock.log_text().count("horavox:"), 1, self.clock.log_text())
        self.assertTrue(os.path.isdir(os.path.join(self.clock.home, "Horavox.ini")))
        self.assertEqual(len(self.clock.read_file("Alarm.REc", "rb")), 13050)

    def test_a_bad_colour_leaves_the_stored_place_alone(self):
        self.clock = Clock(PROGRAM, self.display)
        stored = ("[Font]\nColor=dark blue\n[Main]\nPlaceFlags=0\nPlaceShowCmd=1\nPlaceMinPosX=-1\nPlaceMinPosY=-1\n"
                  "PlaceMaxPosX=-1\nPlaceMaxPosY=-1\nPlaceNormPosL=500\nPlaceNormPosT=400\nPlaceNormPosR=700\n"
                  "PlaceNormPosB=520\n")
        self.clock.write_file("Horavox.ini", stored)
        self.clock.start()
        self.clock.main_window()
        self.assertTrue(wait_for(lambda: self.display.dialogs(titled("Hora Vox")), 20), self.clock.log_text())
        self.display.run(["xdotool", "key", "--window", str(self.display.dialogs(titled("Hora Vox"))[0]), "Return"])
        self.assertTrue(wait_for(lambda: not self.display.dialogs(titled("Hora Vox")), 10))
        self.assertEqual(self.clock.close_through_wm(), 0)
        self.assertEqual(placement(self.clock.read_file("Horavox.ini")), placement(stored))

    def test_no_title_bar_with_the_speed_bar_off_and_stay_on_top(self):
        self.clock = Clock(PROGRAM, self.display)
        self.clock.write_file("Horavox.ini", "[Display]\nSpeedBar=False\n[Options]\nStay On Top=True\n")
        self.clock.start()
        window = self.clock.main_window()
        state = lambda: self.display.run(["xprop", "-id", str(window), "_NET_WM_STATE"])
        self.assertTrue(wait_for(lambda: "_NET_WM_STATE_ABOVE" in state(), 10), state())
        # Only a border: the top of the frame is no taller than its sides, once the window has settled.
        only_border = lambda: (self.display.frame_extents(window) or (0, 0, 99, 0))[2] <= 4
        self.assertTrue(wait_for(only_border, 10), (self.display.frame_extents(window), self.display.run(
            ["xprop", "-id", str(window), "_MOTIF_WM_HINTS"])))
        # And it stays so.
        time.sleep(1)
        self.assertTrue(only_border(), self.display.frame_extents(window))

    def test_an_alarm_file_that_cannot_be_written_does_not_stop_a_signal(self):
        self.clock = Clock(PROGRAM, self.display).start()
        self.clock.main_window()
        alarm = os.path.join(self.clock.home, "Alarm.REc")
        wait_for(lambda: os.path.exists(alarm), 10)
        os.remove(alarm)
        os.mkdir(alarm)
        self.clock.proc.send_signal(signal.SIGTERM)
        self.assertEqual(self.clock.proc.wait(15), 0)
        self.assertIn("could not be written", self.clock.log_text())


class PlacementOffScreenTest(unittest.TestCase):
    """A stored place off the screen, with no window manager and under openbox."""

    def check(self, wm):
        display = Display(size="1280x800", wm=wm)
        clock = Clock(PROGRAM, display)
        try:
            clock.write_file("Horavox.ini", "[Main]\nPlaceNormPosL=3000\nPlaceNormPosT=200\nPlaceNormPosR=3204\n"
                                            "PlaceNormPosB=304\n")
            clock.start()
            window = clock.main_window()
            self.assertTrue(wait_for(lambda: geometry(display, window)[0] + geometry(display, window)[2] <= 1280
                                     and geometry(display, window)[0] >= 0, 10), geometry(display, window))
        finally:
            clock.cleanup()
            display.close()

    def test_without_a_window_manager(self):
        self.check(None)

    def test_under_openbox(self):
        self.check("openbox")


class SpeedBarToggleTest(unittest.TestCase):
    """Hiding and showing the speed bar keeps the clock where it is, and that place is what is saved."""

    def check(self, wm):
        display = Display(wm=wm)
        clock = Clock(PROGRAM, display)
        try:
            # (icewm holds Ctrl+Alt+T for itself: no hot key, so no message box comes up.)
            clock.write_file("Horavox.ini", "[Voice]\nUseHotKey=False\n[Options]\nStay On Top=True\n[Main]\n"
                                            "PlaceNormPosL=300\nPlaceNormPosT=200\nPlaceNormPosR=600\nPlaceNormPosB=360\n")
            clock.start()
            window = clock.main_window()
            self.assertTrue(wait_for(lambda: geometry(display, window)[:2] == (300, 200), 10),
                            geometry(display, window))
            before = geometry(display, window)
            for _ in range(2):
                # A click on the clock panel toggles the speed bar (and the title bar with it).
                display.run(["xdotool", "mousemove", "--window", str(window), "150", "100", "click", "1"])
                time.sleep(1.5)
                self.assertEqual(geometry(display, window), before)
            self.assertEqual(clock.close_through_wm(), 0)
            stored = placement(clock.read_file("Horavox.ini"))
            self.assertEqual((stored["PlaceNormPosL"], stored["PlaceNormPosT"]), ("300", "200"))
        finally:
            clock.cleanup()
            display.close()

    def test_under_openbox(self):
        self.check("openbox")

    def test_under_icewm(self):
        self.check("icewm")

    def test_a_move_right_after_the_toggle_is_kept(self):
        display = Display()
        clock = Clock(PROGRAM, display)
        try:
            clock.write_file("Horavox.ini", "[Main]\nPlaceNormPosL=300\nPlaceNormPosT=200\nPlaceNormPosR=600\n"
                                            "PlaceNormPosB=360\n")
            clock.start()
            window = clock.main_window()
            self.assertTrue(wait_for(lambda: geometry(display, window)[:2] == (300, 200), 10))
            display.run(["xdotool", "mousemove", "--window", str(window), "150", "100", "click", "1"])
            time.sleep(0.2)
            display.run(["xdotool", "windowmove", str(window), "420", "330"])
            time.sleep(1.5)
            x, y, _, _ = geometry(display, window)
            self.assertGreater(x, 380, geometry(display, window))
            self.assertGreater(y, 290, geometry(display, window))
        finally:
            clock.cleanup()
            display.close()


class SecondCopyTest(ClockTestCase):

    def test_a_data_folder_too_long_for_a_socket_and_no_runtime_folder(self):
        self.clock = Clock(PROGRAM, self.display)
        deep = os.path.join(self.clock.home, *(["a-rather-long-folder-name"] * 6))
        os.makedirs(deep)
        self.clock.env["HORAVOX_HOME"] = deep
        self.clock.env.pop("XDG_RUNTIME_DIR", None)
        self.clock.start()
        self.clock.main_window()
        self.assertEqual(self.clock.start_second(), 0)
        time.sleep(1)
        self.assertEqual(len(self.clock.main_windows()), 1)

    def test_a_second_copy_without_a_display_still_wakes_the_first(self):
        self.clock = Clock(PROGRAM, self.display)
        self.clock.write_file("Horavox.ini", "[Voice]\nHowOften=60\n")
        self.clock.start()
        self.clock.main_window()
        time.sleep(1)
        heard = len(self.clock.audio())
        env = dict(self.clock.env)
        env.pop("DISPLAY", None)
        import subprocess
        second = subprocess.run([PROGRAM], env=env, capture_output=True, timeout=20)
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertTrue(wait_for(lambda: self.clock.sound_after(heard), 10), "the first copy did not speak")


if __name__ == "__main__":
    unittest.main(verbosity=2)
