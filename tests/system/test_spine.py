"""The clock window under a real X server and window manager: one copy, placement, stay on top, save on close."""
import configparser
import sys
import time
import unittest

from harness import ClockTestCase, Clock, Display, geometry, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"

SAVE_KEYS = {
    "Display": ["Digital", "Color", "FaceColor", "BevelOuter", "BevelInner", "BevelWidth", "BorderWidth", "SpeedBar"],
    "Voice": ["Play Voice", "HowOften", "UseHotkey", "HotKey", "Play Wave", "BeforeAfter", "WaveFile", "Speech",
              "Speech Language", "Speech Voice"],
    "Options": ["Auto Start", "Title Bar Clock", "Title Bar Res", "All Windows", "Show Sec", "Stay On Top",
                "Show Hints", "BHints"],
    "Font": ["Style", "Color", "Font Name"],
    "Quiet Hours": ["Quiet", "From", "To"],
}


class SpineTest(ClockTestCase):

    def test_single_copy_and_save_on_close(self):
        self.clock = Clock(PROGRAM, self.display).start()
        self.clock.main_window()
        self.assertEqual(self.clock.start_second(), 0)
        self.assertEqual(len(self.display.windows(titled("Hora Vox"))), 1)
        self.assertEqual(self.clock.close_through_wm(), 0)
        ini = configparser.ConfigParser(interpolation=None)
        ini.optionxform = str
        ini.read_string(self.clock.read_file("Horavox.ini"))
        for section, keys in SAVE_KEYS.items():
            self.assertEqual(list(ini[section].keys()), keys, section)
        self.assertEqual(ini["Display"]["Color"], "12632256")
        self.assertEqual(ini["Font"]["Font Name"], "Times New Roman")
        self.assertEqual(ini["Voice"]["HotKey"], "852")
        self.assertTrue(ini.has_section("Main"))
        # The alarm file is written whole: 50 records of 261 bytes.
        self.assertEqual(len(self.clock.read_file("Alarm.REc", "rb")), 13050)

    def test_stored_placement_is_restored(self):
        self.clock = Clock(PROGRAM, self.display)
        self.clock.write_file("Horavox.ini", "[Main]\nPlaceFlags=0\nPlaceShowCmd=1\nPlaceNormPosL=120\n"
                                             "PlaceNormPosT=90\nPlaceNormPosR=420\nPlaceNormPosB=250\n")
        self.clock.start()
        window = self.clock.main_window()
        self.assertTrue(wait_for(lambda: geometry(self.display, window) == (120, 90, 300, 160), 5),
                        geometry(self.display, window))

    def test_stay_on_top(self):
        self.clock = Clock(PROGRAM, self.display)
        self.clock.write_file("Horavox.ini", "[Options]\nStay On Top=True\n")
        self.clock.start()
        window = self.clock.main_window()
        state = lambda: self.display.run(["xprop", "-id", str(window), "_NET_WM_STATE"])
        self.assertTrue(wait_for(lambda: "_NET_WM_STATE_ABOVE" in state(), 5), state())

    def test_iconic_start_and_second_copy_restores(self):
        self.clock = Clock(PROGRAM, self.display, args=["-iconic"]).start()
        # The toolkit also names a hidden leader window "Hora Vox": the main window is the one the window
        # manager manages (it has a WM_STATE).
        def managed():
            for w in self.display.run(["xdotool", "search", "--name", titled("Hora Vox")]).split():
                if "WM_STATE(WM_STATE)" in self.display.run(["xprop", "-id", w, "WM_STATE"]):
                    return int(w)
            return None
        window = wait_for(managed, 10)
        self.assertTrue(window, self.clock.log_text())
        state = lambda: self.display.run(["xprop", "-id", str(window), "_NET_WM_STATE", "WM_STATE"])
        self.assertTrue(wait_for(lambda: "_NET_WM_STATE_HIDDEN" in state() or "Iconic" in state(), 5), state())
        self.assertEqual(self.clock.start_second(), 0)
        self.assertTrue(wait_for(lambda: window in self.display.windows(titled("Hora Vox")), 5), state())

    def test_signal_closes_through_the_save(self):
        self.clock = Clock(PROGRAM, self.display).start()
        self.clock.main_window()
        self.clock.proc.terminate()
        self.assertEqual(self.clock.proc.wait(10), 0)
        self.assertIn("[Voice]", self.clock.read_file("Horavox.ini"))
        self.assertEqual(len(self.clock.read_file("Alarm.REc", "rb")), 13050)

    def test_losing_the_display_still_saves(self):
        display = Display()
        try:
            self.clock = Clock(PROGRAM, display).start()
            window = self.clock.main_window()
            # Moved by the user, then the display goes: the last place is written with the settings.
            display.run(["xdotool", "windowmove", str(window), "400", "300"])
            self.assertTrue(wait_for(lambda: geometry(display, window)[:2] != (268, 144), 10))
            x, y, width, height = wait_for(lambda: geometry(display, window)[:2] == (400, 300) and
                                           geometry(display, window), 10) or geometry(display, window)
            # Nothing outside the clock shows that it has seen the move: give its event loop a moment.
            time.sleep(0.5)
            display.xvfb.kill()
            self.clock.proc.wait(10)
            ini = self.clock.read_file("Horavox.ini")
            self.assertIn("[Voice]", ini)
            self.assertEqual(len(self.clock.read_file("Alarm.REc", "rb")), 13050)
            self.assertIn("PlaceNormPosL=%d\n" % x, ini)
            self.assertIn("PlaceNormPosT=%d\n" % y, ini)
            self.assertIn("PlaceNormPosR=%d\n" % (x + width), ini)
        finally:
            display.close()


if __name__ == "__main__":
    unittest.main(verbosity=2)
