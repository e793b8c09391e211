"""The count-down timer in the real program: a minimized one comes back to the front when its time is up,
blinks, and sounds its wave on five seconds in a row; two that are up at once blink each on its own.
The windows are read back with xwd and the sound is captured with SDL's disk driver."""
import os
import random
import struct
import subprocess
import sys
import time
import unittest
import wave

from harness import ClockTestCase, Clock, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"

def write_wave(path, seconds=0.25):
    """A short burst of noise: no stretch of it is found anywhere else in the capture."""
    rng = random.Random(7)
    frames = b"".join(struct.pack("<h", rng.randint(-9000, 9000)) for _ in range(int(44100 * seconds)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(44100)
        w.writeframes(frames)
    # As the device plays it: each sample on both channels. A stretch from the middle has no ramp in it.
    stereo = b"".join(frames[i:i + 2] * 2 for i in range(0, len(frames), 2))
    middle = len(stereo) // 2 // 4 * 4
    return stereo[middle:middle + 4410 * 4]


def found_at(data, sample):
    """Where a sample sits in the capture, in bytes."""
    places = []
    start = data.find(sample)
    while start >= 0:
        places.append(start)
        start = data.find(sample, start + 1)
    return places


def window_pixels(display, window):
    """The window's contents as (width, height, rows of (r, g, b)), or None while it cannot be read."""
    r = subprocess.run(["xwd", "-id", str(window), "-silent"], env=display.env, capture_output=True)
    data = r.stdout
    if r.returncode != 0 or len(data) < 100:
        return None
    fields = struct.unpack(">25I", data[:100])
    header_size, width, height = fields[0], fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask, ncolors = fields[14], fields[15], fields[16], fields[19]
    if bits_per_pixel != 32:
        return None
    pixels = data[header_size + ncolors * 12:]
    fmt = "<I" if byte_order == 0 else ">I"

    def channel(value, mask):
        shift = (mask & -mask).bit_length() - 1
        return (value & mask) >> shift

    rows = []
    for y in range(height):
        line = pixels[y * bytes_per_line:y * bytes_per_line + width * 4]
        if len(line) < width * 4:
            return None
        row = []
        for x in range(width):
            (value,) = struct.unpack_from(fmt, line, x * 4)
            row.append((channel(value, red_mask), channel(value, green_mask), channel(value, blue_mask)))
        rows.append(row)
    return width, height, rows


def digits_shown(display, window):
    """Whether the window's display panel shows digits (dark pixels inside its frame), None if unreadable."""
    image = window_pixels(display, window)
    if not image:
        return None
    _, _, rows = image
    # Inside the panel's frame: it is at (4, 4), 178 × 36.
    dark = sum(1 for y in range(9, 36) for x in range(10, 176) if sum(rows[y][x]) < 300)
    return dark > 100


class CountDownTest(ClockTestCase):
    def open_count_down(self):
        before = set(self.display.windows(titled("Down")))
        main = self.clock.main_window()
        self.display.run(["xdotool", "mousemove", "--window", str(main), "100", "80", "click", "3"])
        # The context menu, then "&Timers" and "&Down Timer" by their letters.
        time.sleep(0.3)
        self.display.run(["xdotool", "key", "t", "d"])
        new = wait_for(lambda: set(self.display.windows(titled("Down"))) - before, 10)
        self.assertTrue(new, self.clock.log_text())
        window = new.pop()
        # Its fields take keys once it is the active window.
        self.assertTrue(self.display.activate(window))
        return window

    def set_seconds(self, window, seconds):
        """Types the seconds: Tab Tab goes from the hours to the seconds field, which selects its text."""
        self.assertTrue(self.display.activate(window))
        self.display.run(["xdotool", "key", "--delay", "50", "Tab", "Tab", "type", str(seconds)])
        self.display.run(["xdotool", "key", "--delay", "50", "Tab"])  # on to the start button

    def state(self, window):
        return self.display.run(["xprop", "-id", str(window), "_NET_WM_STATE", "WM_STATE"])

    def minimized(self, window):
        state = self.state(window)
        return "_NET_WM_STATE_HIDDEN" in state or "Iconic" in state

    def on_top(self, window):
        out = self.display.run(["xprop", "-root", "_NET_CLIENT_LIST_STACKING"])
        stack = [int(w, 16) for w in out.split("#", 1)[-1].replace(",", " ").split() if w.startswith("0x")]
        return bool(stack) and stack[-1] == window

    def test_minimized_count_down_comes_back_at_zero_blinks_and_sounds(self):
        # Started a few seconds before midnight, so the run crosses it.
        self.clock = Clock(PROGRAM, self.display, faketime="2026-03-07 23:59:58")
        bell = os.path.join(self.clock.home, "sounds", "bell.wav")
        os.makedirs(os.path.dirname(bell))
        sample = write_wave(bell)
        self.clock.start()
        window = self.open_count_down()

        # The wave is chosen with the button beside the start button (Tab, space) in the open dialog.
        before = set(int(w) for w in self.display.run(["xdotool", "search", "--onlyvisible", "--name", "."]).split())
        self.set_seconds(window, 3)
        self.display.run(["xdotool", "key", "Tab", "space"])
        dialog = wait_for(lambda: set(int(w) for w in self.display.run(
            ["xdotool", "search", "--onlyvisible", "--name", "."]).split()) - before - {window}, 10)
        self.assertTrue(dialog, self.clock.log_text())
        dialog = dialog.pop()
        self.assertTrue(self.display.activate(dialog))
        self.display.run(["xdotool", "type", "--delay", "20", bell])
        self.display.run(["xdotool", "key", "Return"])
        self.assertTrue(wait_for(lambda: dialog not in self.display.windows("."), 10))

        # Back on the wave button: shift+Tab to the start button, start, and minimize at once.
        self.assertTrue(self.display.activate(window))
        self.display.run(["xdotool", "key", "shift+Tab", "space", "windowminimize", str(window)])
        self.assertTrue(wait_for(lambda: self.minimized(window), 5), self.state(window))
        started = time.monotonic()

        # From here the window, its display and the capture are watched together. The device is paused
        # between sounds, so the capture holds them back to back: when each one came is seen as it grows.
        def plays():
            return len(found_at(self.clock.audio(), sample))
        came, blink, back = [], [], None
        deadline = started + 20
        while time.monotonic() < deadline and not (len(came) >= 5 and time.monotonic() > came[-1] + 2):
            while plays() > len(came):
                came.append(time.monotonic())
            if back is None and not self.minimized(window) and self.on_top(window):
                back = time.monotonic()
            if back is not None:
                shown = digits_shown(self.display, window)
                if shown is not None:
                    blink.append(shown)
            time.sleep(0.05)

        # At zero the window came back on top of the others, and blinks.
        self.assertIsNotNone(back, self.state(window))
        self.assertGreater(back - started, 1.5)
        self.assertIn(True, blink)
        self.assertIn(False, blink)
        # The wave on five seconds in a row, and not a sixth time.
        self.assertEqual(len(came), 5, came)
        gaps = [b - a for a, b in zip(came, came[1:])]
        for gap in gaps:
            self.assertGreater(gap, 0.5, gaps)
            self.assertLess(gap, 1.6, gaps)

    def test_two_count_downs_up_at_once_blink_each_on_their_own(self):
        self.clock = Clock(PROGRAM, self.display)
        self.clock.start()
        first = self.open_count_down()
        self.display.run(["xdotool", "windowmove", "--sync", str(first), "20", "420"])
        second = self.open_count_down()
        self.display.run(["xdotool", "windowmove", "--sync", str(second), "400", "420"])
        for window in (first, second):
            self.set_seconds(window, 1)
            self.display.run(["xdotool", "key", "space"])
        # Up: each window's display goes blank at its first blink off ...
        for window in (first, second):
            self.assertTrue(wait_for(lambda: digits_shown(self.display, window) is False, 10), window)
        # ... and each goes on blinking: digits and blank in turn, in both windows.
        patterns = {window: [] for window in (first, second)}
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline:
            for window in (first, second):
                shown = digits_shown(self.display, window)
                if shown is not None:
                    patterns[window].append(shown)
            time.sleep(0.1)
        for window, pattern in patterns.items():
            self.assertGreater(pattern.count(True), 3, (window, pattern))
            self.assertGreater(pattern.count(False), 3, (window, pattern))


if __name__ == "__main__":
    unittest.main(verbosity=2)
