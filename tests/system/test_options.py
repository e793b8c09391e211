"""The options dialog in the real program: chosen with the keyboard, OK puts it into effect on the clock
window in place, Cancel changes nothing."""
import configparser
import os
import subprocess
import sys
import time
import unittest

from harness import Clock, ClockTestCase, geometry, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"

FACE = (0x30, 0x80, 0xC0)
SPEED_BAR = 28


def settings(clock):
    ini = configparser.ConfigParser(interpolation=None)
    ini.optionxform = str
    ini.read_string(clock.read_file("Horavox.ini"))
    return {s: dict(ini[s]) for s in ini.sections() if s != "Option"}


class StructureWatch:
    """Records the window's structure events (map, unmap, configure) while it runs."""

    def __init__(self, display, window, folder):
        self.events = None
        self.path = os.path.join(folder, "xev-%d.log" % window)
        self.out = open(self.path, "w")
        self.proc = subprocess.Popen(["stdbuf", "-oL", "xev", "-id", str(window), "-event", "structure"],
                                     env=display.env, stdout=self.out, stderr=subprocess.DEVNULL)
        wait_for(lambda: os.path.getsize(self.path) > 0 or self.proc.poll() is not None, 2)

    def stop(self):
        if self.events is None:
            self.proc.terminate()
            self.proc.wait(5)
            self.out.close()
            with open(self.path) as f:
                self.events = f.read()
        return self.events


class OptionsTest(ClockTestCase):

    def setUp(self):
        super().setUp()
        self.watches = []

    def tearDown(self):
        for watch in self.watches:
            watch.stop()
        super().tearDown()

    def watch(self, window):
        watch = StructureWatch(self.display, window, self.clock.home)
        self.watches.append(watch)
        return watch

    def key(self, *keys):
        for k in keys:
            self.display.run(["xdotool", "key", "--clearmodifiers", k])
            time.sleep(0.15)

    def options_dialog(self):
        found = wait_for(lambda: self.display.windows(titled("Program Options")), 15)
        self.assertTrue(found, "the options dialog did not open; log:\n" + self.clock.log_text())
        self.assertTrue(self.display.activate(found[0]))
        wait_for(lambda: self.display.run(["xdotool", "getactivewindow"]).strip() == str(found[0]), 5)
        return found[0]

    def open_with_speed_button(self, window):
        self.display.run(["xdotool", "mousemove", "--window", str(window), "13", "13", "click", "1"])
        return self.options_dialog()

    def face_pixels(self, window):
        """The share of face-coloured pixels in a block of the face's lower left, which no hand crosses
        at three o'clock but the second hand."""
        x, y, w, h = geometry(self.display, window)
        size = min(w, h - SPEED_BAR)
        cx, cy = x + w // 2, y + SPEED_BAR + (h - SPEED_BAR) // 2
        left, top = cx - size // 5 - 3, cy + size // 5 - 3
        out = subprocess.run(["import", "-window", "root", "-crop", "7x7+%d+%d" % (left, top),
                              "-depth", "8", "txt:-"],
                             env=self.display.env, capture_output=True, text=True).stdout
        pixels = [line.split("#")[1][:6] for line in out.splitlines()[1:] if "#" in line]
        return sum(1 for p in pixels if p.lower() == "%02x%02x%02x" % FACE) / max(len(pixels), 1)

    def wm_state(self, window):
        return self.display.run(["xprop", "-id", str(window), "_NET_WM_STATE"])

    def test_ok_puts_the_choice_into_effect_and_cancel_changes_nothing(self):
        self.clock = Clock(PROGRAM, self.display, faketime="1996-03-04 03:00:00").start()
        window = self.clock.main_window()
        place = geometry(self.display, window)

        self.open_with_speed_button(window)
        # The display page; from its tab the digital/analog buttons, then on to "Face" past the bevels.
        self.key("Right", "Tab", "Right")
        self.key(*["Tab"] * 7, "space")
        colors = wait_for(lambda: self.display.windows(titled("Select Color")), 10)
        self.assertTrue(colors, self.clock.log_text())
        self.assertTrue(self.display.activate(colors[0]))
        self.key("alt+h", "ctrl+a")
        self.display.run(["xdotool", "type", "#%02x%02x%02x" % FACE])
        self.key("Return")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Select Color")), 5))
        self.options_dialog()
        self.key("ctrl+Tab", "alt+t", "alt+s")

        watch = self.watch(window)
        self.key("Return")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Program Options")), 10))
        self.assertTrue(wait_for(lambda: "_NET_WM_STATE_ABOVE" in self.wm_state(window), 5), self.wm_state(window))
        self.assertTrue(wait_for(lambda: self.face_pixels(window) > 0.5, 5), self.face_pixels(window))
        time.sleep(0.5)
        events = watch.stop()
        self.assertNotIn("UnmapNotify", events)
        self.assertEqual(geometry(self.display, window), place)

        stored = settings(self.clock)
        self.assertEqual(stored["Display"]["Digital"], "False")
        self.assertEqual(stored["Display"]["FaceColor"], str(FACE[0] | FACE[1] << 8 | FACE[2] << 16))
        self.assertEqual(stored["Options"]["Stay On Top"], "True")
        self.assertEqual(stored["Options"]["Show Sec"], "True")
        colours = self.clock.read_file("CstmCol.Str").splitlines()
        self.assertEqual(len(colours), 16)
        self.assertEqual(colours[0], "ColorA=FFFFFFFF")

        # Opened again and cancelled: nothing changes.
        self.open_with_speed_button(window)
        self.key("ctrl+Tab", "ctrl+Tab", "alt+t", "Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Program Options")), 10))
        time.sleep(0.5)
        self.assertEqual(settings(self.clock), stored)
        self.assertIn("_NET_WM_STATE_ABOVE", self.wm_state(window))
        self.assertGreater(self.face_pixels(window), 0.5)
        self.assertEqual(geometry(self.display, window), place)

    def test_f1_on_the_page_tabs_gives_the_visible_page_and_leaves_the_dialog_open(self):
        self.clock = Clock(PROGRAM, self.display).start()
        self.open_with_speed_button(self.clock.main_window())
        # The focus is on the tabs as the dialog opens.
        for topic, keys in (("Options: Voice / Wav", ()), ("Options: Display", ("Right",)),
                            ("Options: Control", ("Right",))):
            dialog = self.options_dialog()
            self.key(*keys, "F1")
            help_window = wait_for(lambda: self.display.windows(titled("Hora Vox Help - " + topic)), 15)
            self.assertTrue(help_window, self.display.window_list())
            self.assertTrue(self.display.windows(titled("Program Options")))
            self.assertTrue(self.display.activate(dialog))
        self.assertFalse(self.display.windows(titled("Hora Vox Help - The clock window")))

    def test_stay_on_top_keeps_a_hidden_title_bar_hidden(self):
        self.clock = Clock(PROGRAM, self.display)
        self.clock.write_file("Horavox.ini", "[Display]\nSpeedBar=False\n[Options]\nStay On Top=True\n")
        self.clock.start()
        window = self.clock.main_window()
        hints = lambda: self.display.run(["xprop", "-id", str(window), "_MOTIF_WM_HINTS"])
        # Started on top without its title bar.
        self.assertTrue(wait_for(lambda: "0x2, 0x0, 0x2" in hints(), 5), hints())
        self.assertTrue(wait_for(lambda: "_NET_WM_STATE_ABOVE" in self.wm_state(window), 5), self.wm_state(window))
        place = geometry(self.display, window)
        for on_top in (False, True):
            # No speed bar: through the context menu.
            self.display.run(["xdotool", "mousemove", "--window", str(window), "20", "20", "click", "3"])
            time.sleep(0.5)
            self.key("o")
            self.options_dialog()
            watch = self.watch(window)
            self.key("ctrl+Tab", "ctrl+Tab", "alt+t", "Return")
            self.assertTrue(wait_for(lambda: ("_NET_WM_STATE_ABOVE" in self.wm_state(window)) == on_top, 5),
                            self.wm_state(window))
            time.sleep(0.5)
            self.assertNotIn("UnmapNotify", watch.stop())
            self.assertIn("0x2, 0x0, 0x2", hints())
            self.assertEqual(geometry(self.display, window), place)
            self.assertEqual(settings(self.clock)["Options"]["Stay On Top"], str(on_top))


if __name__ == "__main__":
    unittest.main(verbosity=2)
