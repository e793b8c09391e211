"""Balloon hints on a real X server and window manager: where the balloon stands, its dithered shadow over
the screen beneath, and the mouse moves that hide it."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest

from harness import Display, geometry, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "balloon_demo"
HINT = "Preferences"
SHADOW = 8


def screen_pixels(display):
    """The root window as a function (x, y) -> (r, g, b), read from xwd's dump."""
    data = subprocess.run(["xwd", "-root", "-silent"], env=display.env, capture_output=True, check=True).stdout
    h = struct.unpack(">25I", data[:100])
    header_size, width, byte_order, bits_per_pixel, bytes_per_line = h[0], h[4], h[7], h[11], h[12]
    masks, ncolors = h[14:17], h[19]
    assert bits_per_pixel in (24, 32), bits_per_pixel
    size = bits_per_pixel // 8
    start = header_size + 12 * ncolors
    order = "little" if byte_order == 0 else "big"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    def pixel(x, y):
        assert 0 <= x < width
        at = start + y * bytes_per_line + size * x
        value = int.from_bytes(data[at:at + size], order)
        return tuple(channel(value, m) for m in masks)

    return pixel


class Demo:
    """The demo window with one hinted speed button; its reports are read from its output."""

    def __init__(self, display, at):
        self.display = display
        self.folder = tempfile.mkdtemp(prefix="horavox-balloon-")
        self.out_path = os.path.join(self.folder, "out.txt")
        self.out = open(self.out_path, "w")
        env = dict(display.env, XDG_RUNTIME_DIR=self.folder)
        env["ASAN_OPTIONS"] = (env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")
        self.err_path = os.path.join(self.folder, "err.txt")
        self.err = open(self.err_path, "w")
        self.proc = subprocess.Popen([PROGRAM, "--at", str(at[0]), str(at[1]), "--hint", HINT], env=env,
                                     stdout=self.out, stderr=self.err)
        try:
            # A first start under the sanitizers on a busy machine can take many seconds.
            found = wait_for(lambda: display.windows(titled("Balloon demo")), 60)
            assert found, ("the demo window did not appear; it says:\n" + open(self.err_path).read() +
                           "\nexit: " + str(self.proc.poll()) + "\nwindows:\n" + display.window_list())
            self.window = found[0]
            assert display.activate(self.window), ("the demo window never became active; active: " +
                                                   str(display.active_window()) + ", " + display.wm_report() +
                                                   "\nwindows:\n" + display.window_list())
        except BaseException:
            self.cleanup()
            raise

    def lines(self):
        with open(self.out_path) as f:
            return f.read().splitlines()

    def moves(self):
        return sum(1 for line in self.lines() if line.startswith("move "))

    def shown(self):
        """The balloons reported so far, as (x, y, w, h, corner)."""
        return [tuple(int(v) for v in line.split()[1:]) for line in self.lines() if line.startswith("shown ")]

    def button_centre(self):
        x, y, _, _ = geometry(self.display, self.window)
        return x + 13, y + 13

    def frame(self):
        """The window with the window manager's frame, as (left, top, right, bottom), right and bottom outside."""
        x, y, w, h = geometry(self.display, self.window)
        out = self.display.run(["xprop", "-id", str(self.window), "_NET_FRAME_EXTENTS"])
        left, right, top, bottom = (int(v) for v in out.split("=")[1].split(","))
        return x - left, y - top, x + w + right, y + h + bottom

    def close(self):
        self.display.run(["wmctrl", "-c", "Balloon demo"])
        try:
            return self.proc.wait(30)
        finally:
            self.out.close()

    def cleanup(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        self.out.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class BalloonCase(unittest.TestCase):
    """One display for the test class, white all over, and the demo started by each test."""
    SIZE = "1024x768"

    @classmethod
    def setUpClass(cls):
        cls.display = Display(cls.SIZE)
        cls.display.run(["xsetroot", "-solid", "white"], check=True)

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def start(self, at):
        demo = Demo(self.display, at)
        self.addCleanup(demo.cleanup)
        return demo

    def balloons(self):
        return self.display.windows(titled(HINT))

    def rest_on_button(self, demo):
        px, py = demo.button_centre()
        self.display.run(["xdotool", "mousemove", str(px), str(py)])
        self.assertTrue(wait_for(lambda: len(demo.shown()) == 1 and self.balloons(), 30), demo.lines())
        found = self.balloons()
        self.assertEqual(len(found), 1)
        return (px, py), found[0]

    def shadow_strip(self, demo, balloon):
        """The pixels right of the body that only the shadow covers, outside the demo window's frame."""
        bx, by, bw, bh = geometry(self.display, balloon)
        left, top, right, bottom = demo.frame()
        return [(x, y) for y in range(by + SHADOW + 10, by + bh - 19 - 10) for x in range(bx + bw - SHADOW, bx + bw)
                if not (left <= x < right and top <= y < bottom)]

    def assert_dithered_white(self, strip):
        pixel = screen_pixels(self.display)
        self.assertGreater(len(strip), 50)
        self.assertEqual({pixel(x, y) for x, y in strip}, {(0, 0, 0), (255, 255, 255)})
        parity = {(x + y) % 2 for x, y in strip if pixel(x, y) == (0, 0, 0)}
        self.assertEqual(len(parity), 1, "black pixels side by side")
        return pixel

    def map_state(self, window):
        for line in self.display.run(["xwininfo", "-id", str(window)]).splitlines():
            if "Map State:" in line:
                return line.split(":")[1].strip()
        return ""


class BalloonTest(BalloonCase):

    def test_balloon_beside_the_pointer_with_a_dithered_shadow(self):
        demo = self.start((300, 300))
        (px, py), balloon = self.rest_on_button(demo)
        bx, by, bw, bh = geometry(self.display, balloon)
        self.assertEqual(demo.shown()[0], (bx, by, bw, bh, 1))
        # Above and to the right: the window's bottom-left corner at the pointer.
        self.assertEqual((bx, by + bh), (px, py))
        self.assertGreaterEqual(bw, 61)
        self.assertGreater(bh, 48)

        # Right of the body lies only shadow: over the white screen every other pixel black, the rest white.
        pixel = self.assert_dithered_white(self.shadow_strip(demo, balloon))
        # Beyond the shadow the screen is untouched.
        self.assertEqual(pixel(bx + bw + 2, by + bh // 2), (255, 255, 255))

        # The first move of the pointer leaves the balloon...
        moves = demo.moves()
        self.display.run(["xdotool", "mousemove_relative", "1", "0"])
        self.assertTrue(wait_for(lambda: demo.moves() == moves + 1, 30), demo.lines())
        self.assertEqual(self.map_state(balloon), "IsViewable")
        # ...the second hides it.
        self.display.run(["xdotool", "mousemove_relative", "1", "0"])
        self.assertTrue(wait_for(lambda: "hidden" in demo.lines(), 30), demo.lines())
        state = self.map_state(balloon)
        # Resting there again brings a new balloon after a while; until then the old one is gone.
        if len(demo.shown()) == 1:
            self.assertEqual(state, "IsUnMapped")
        self.assertEqual(demo.close(), 0)

    def test_top_right_corner_turns_the_balloon_below_and_left(self):
        demo = self.start((980, 0))
        (px, py), balloon = self.rest_on_button(demo)
        bx, by, bw, bh = geometry(self.display, balloon)
        self.assertEqual(demo.shown()[0][4], 2)
        # Below and to the left: the window's top-right corner at the pointer.
        self.assertEqual((bx + bw, by), (px, py))
        self.assertEqual(demo.close(), 0)


class TwoScreensTest(BalloonCase):
    """Two screens side by side, 800 pixels wide each, on one X screen."""
    SIZE = "1600x600"

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        for name, x in (("left", 0), ("right", 800)):
            cls.display.run(["xrandr", "--setmonitor", name, f"800/211x600/158+{x}+0", "none"], check=True)

    def test_balloon_stays_on_the_screen_of_the_pointer(self):
        # At the left screen's right edge the balloon turns left rather than reach onto the right screen.
        demo = self.start((760, 300))
        (px, py), balloon = self.rest_on_button(demo)
        bx, by, bw, bh = geometry(self.display, balloon)
        self.assertEqual(demo.shown()[0][4], 0)
        self.assertEqual((bx + bw, by + bh), (px, py))
        self.assertEqual(demo.close(), 0)

    def test_shadow_on_the_second_screen_is_read_from_under_the_balloon(self):
        # The left screen covered in black: a shadow read from the wrong screen would come out all black.
        cover = subprocess.Popen(["xclock", "-geometry", "800x600+0+0", "-bg", "black", "-update", "3600"],
                                 env=self.display.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(cover.wait)
        self.addCleanup(cover.terminate)
        self.assertTrue(wait_for(lambda: self.display.windows(titled("xclock")), 30))
        demo = self.start((1200, 300))
        _, balloon = self.rest_on_button(demo)
        self.assert_dithered_white(self.shadow_strip(demo, balloon))
        self.assertEqual(demo.close(), 0)


if __name__ == "__main__":
    unittest.main()
