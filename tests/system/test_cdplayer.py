"""The CD player in the real program, on a generated disc image of four tones: Single mode plays one
track, a CDROM SHUFFLE alarm plays every track once and its stop time stops the disc for good, and the
names typed in the name editor are kept in CDNames.REc for the next start. Then one disc of three
tones ripped the ways other programs rip it (one FLAC file, a WAV file per track, a .bin with a cue
sheet of another name, shntool's joined file and sheet): each plays its tracks, and shows the names
of the sheet and those typed while the first rip played."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import wave

from harness import ClockTestCase, Clock, AccessibilityBus, alarm_file, daily, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
MAKE_IMAGE = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "make-cd-image")
TONES = [440, 660, 880, 1100]  # track k is 220 * (k + 1) Hz
TRACK_SECONDS = 3

# One disc record: 1161 bytes.
DISC = struct.Struct("<hII51s1020s80s")


def name_of(field):
    return field[1:1 + field[0]].decode()


def tone_runs(capture):
    """The tones heard, in order, as (frequency, seconds) runs; silence and anything else are left out."""
    window = 2205  # 50 ms of 44100 Hz stereo frames
    samples = struct.unpack("<%dh" % (len(capture) // 2), capture[:len(capture) // 4 * 4])
    left = samples[0::2]
    runs = []
    for start in range(0, len(left) - window, window):
        part = left[start:start + window]
        if max(abs(v) for v in part) < 2000:
            tone = None
        else:
            crossings = sum(1 for a, b in zip(part, part[1:]) if a < 0 <= b)
            freq = crossings * 44100 / window
            tone = next((t for t in TONES if abs(freq - t) <= t * 0.05), None)
        if tone is None:
            continue
        if runs and runs[-1][0] == tone and runs[-1][2] == start - window:
            runs[-1] = (tone, runs[-1][1] + 0.05, start)
        else:
            runs.append((tone, 0.05, start))
    # Runs shorter than a few windows are the edges of a sound, not a track.
    return [(tone, round(seconds, 2)) for tone, seconds, _ in runs if seconds >= 0.2]


RIP_TONES = [440, 660, 880]
RIP_FRAMES = 75  # each track's tone: one second
PREGAP_FRAMES = 40  # the silence before tracks 2 and 3, which a rip keeps as INDEX 00


def msf(frames, minute_digits=2):
    return "%0*d:%02d:%02d" % (minute_digits, frames // 4500, frames // 75 % 60, frames % 75)


def tone(freq, frames):
    import math
    n = frames * 588
    out = bytearray(4 * n)
    for i in range(n):
        v = int(round(8192 * math.sin(2 * math.pi * freq * i / 44100)))
        struct.pack_into("<hh", out, 4 * i, v, v)
    return bytes(out)


def write_wav(path, pcm):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(44100)
        w.writeframes(pcm)


def make_rips(folder):
    """One disc of three tones ripped four ways; returns the sheets by kind."""
    silence = bytes(4 * 588 * PREGAP_FRAMES)
    # Each track's stretch from its INDEX 01 to the next track's: its tone, then the next one's pregap.
    stretches = [tone(RIP_TONES[0], RIP_FRAMES) + silence, tone(RIP_TONES[1], RIP_FRAMES) + silence,
                 tone(RIP_TONES[2], RIP_FRAMES)]
    starts = [0, RIP_FRAMES + PREGAP_FRAMES, 2 * (RIP_FRAMES + PREGAP_FRAMES)]
    titles = ["Low", "Middle", "High"]

    def tracks(with_titles=True):
        lines = []
        for n, start in enumerate(starts, 1):
            lines.append("  TRACK %02d AUDIO" % n)
            if with_titles:
                lines += ['    TITLE "%s"' % titles[n - 1], '    PERFORMER "The Sines"']
            if n > 1:
                lines.append("    INDEX 00 " + msf(start - PREGAP_FRAMES))
            lines.append("    INDEX 01 " + msf(start))
        return lines

    def sheet(name, lines):
        with open(os.path.join(folder, name), "w", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        return os.path.join(folder, name)

    sheets = {}
    # A ripper's one FLAC file for the disc, with the disc's names.
    whole = os.path.join(folder, "whole.wav")
    write_wav(whole, b"".join(stretches))
    subprocess.run(["flac", "--silent", "-o", os.path.join(folder, "The Sines - Three Tones.flac"), whole],
                   check=True)
    os.remove(whole)
    sheets["flac"] = sheet("The Sines - Three Tones.cue",
                           ['REM GENRE "Test"', 'REM DATE 2024', 'PERFORMER "The Sines"', 'TITLE "Three Tones"',
                            'FILE "The Sines - Three Tones.flac" WAVE'] + tracks())
    # One WAV file per track, each pregap at the end of the track before, as rippers append gaps.
    per_track = os.path.join(folder, "tracks")
    os.makedirs(per_track)
    names = ["%02d - %s.wav" % (n, titles[n - 1]) for n in (1, 2, 3)]
    for name, pcm in zip(names, stretches):
        write_wav(os.path.join(per_track, name), pcm)
    lines = ['FILE "%s" WAVE' % names[0], "  TRACK 01 AUDIO", "    INDEX 01 00:00:00",
             "  TRACK 02 AUDIO", "    INDEX 00 " + msf(RIP_FRAMES), 'FILE "%s" WAVE' % names[1],
             "    INDEX 01 00:00:00", "  TRACK 03 AUDIO", "    INDEX 00 " + msf(RIP_FRAMES),
             'FILE "%s" WAVE' % names[2], "    INDEX 01 00:00:00"]
    sheets["wav"] = sheet(os.path.join("tracks", "tracks.cue"), lines)
    # A .bin of the disc's raw samples, its sheet named otherwise.
    with open(os.path.join(folder, "image.bin"), "wb") as f:
        f.write(b"".join(stretches))
    sheets["bin"] = sheet("Three Tones.cue", ['FILE "image.bin" BINARY'] + tracks(with_titles=False))
    # shntool's sheet of the per-track files, and the file it joins them into.
    joined = os.path.join(folder, "shntool")
    os.makedirs(joined)
    paths = [os.path.join(per_track, n) for n in names]
    subprocess.run(["shntool", "join", "-q", "-O", "always", "-d", joined] + paths, check=True)
    cue = subprocess.run(["shntool", "cue"] + paths, check=True, capture_output=True, text=True).stdout
    with open(os.path.join(joined, "joined.cue"), "w") as f:
        f.write(cue)
    sheets["shntool"] = os.path.join(joined, "joined.cue")
    return sheets


class CdPlayerTest(ClockTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.images = tempfile.TemporaryDirectory(prefix="horavox-cd-")
        cls.cue = os.path.join(cls.images.name, "four.cue")
        subprocess.run([sys.executable, MAKE_IMAGE, cls.cue] + [str(TRACK_SECONDS)] * 4, check=True)

    @classmethod
    def tearDownClass(cls):
        cls.images.cleanup()
        super().tearDownClass()

    def settings(self):
        # Seconds shown: the tick comes every second, so it sees the fake clock move (the time library's
        # move is no real change of the clock, of which the clock would be told at once).
        return "[CD]\nDevice=%s\n[Options]\nShow Sec=True\n[Voice]\nPlay Voice=False\nHowOften=60\n" % self.cue

    def player(self, timeout=30):
        found = wait_for(lambda: self.display.windows(titled("CD Player")), timeout)
        self.assertTrue(found, "no CD player window; log:\n" + self.clock.log_text())
        return found[0]

    def open_player(self):
        # The main window's CD Player button (the third of the speed bar).
        self.display.run(["xdotool", "mousemove", "--window", str(self.clock.main_window()), "66", "14",
                          "click", "1"])
        return self.player()

    def open_play_list(self, player):
        """Opens the play list editor with its key. Its button works once the disc has been read and
        identified, so the key is pressed again until the editor comes."""
        def opened():
            found = self.display.windows(titled("Play List"))
            if not found:
                self.keys(player, "alt+p")
            return found
        editor = wait_for(opened, 30, 1.0)
        self.assertTrue(editor, "the play list never opened; log:\n" + self.clock.log_text())
        return editor[0]

    def wait_for_disc(self, player):
        """Waits until the player has identified its disc: its play list opens (and is closed again)."""
        self.keys(self.open_play_list(player), "Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Play List")), 10))

    def click(self, window, x, y):
        self.display.run(["xdotool", "mousemove", "--window", str(window), str(x), str(y), "click", "1"])

    def keys(self, window, *keys):
        self.assertTrue(self.display.activate(window))
        for key in keys:
            self.display.run(["xdotool", "key", key])
            time.sleep(0.2)

    def play(self, player):
        self.click(player, 18, 55)

    def runs(self):
        return tone_runs(self.clock.audio())

    def labels(self):
        return {n["name"] for n in self.bus.tree() if n["role"] == "label" and n["showing"]}

    def select_track_two(self, player):
        """Next or Prev until track 2 shows (the transport works once the player has shown the disc
        stopped, and a track played out leaves the next one shown)."""
        def on_track_two():
            shown = self.labels()
            if "Middle" in shown:
                return True
            self.click(player, 130 if "High" in shown else 102, 55)
            return False
        self.assertTrue(wait_for(on_track_two, 15, 0.2), self.labels())

    def heard_since(self, offset):
        return [tone for tone, _ in tone_runs(self.clock.audio()[offset:])]

    @unittest.skipUnless(shutil.which("flac") and shutil.which("shntool"), "flac or shntool is not installed")
    @unittest.skipUnless(AccessibilityBus.available(), "the accessibility bus or pyatspi is not installed")
    def test_rips_play_their_tracks_and_keep_the_names_of_the_disc(self):
        """The player's labels are read from the accessibility bus."""
        rips = make_rips(tempfile.mkdtemp(dir=self.images.name))
        self.bus = AccessibilityBus(self.display.env)
        self.addCleanup(self.bus.close)
        home = None
        for kind in ("flac", "wav", "bin", "shntool"):
            with self.subTest(kind):
                if self.clock:
                    self.clock.stop()
                    os.remove(self.clock.audio_file)  # each run's sound device starts it anew
                self.clock = Clock(PROGRAM, self.display, home=home,
                                   extra_env={"DBUS_SESSION_BUS_ADDRESS": self.bus.address, "QT_ACCESSIBILITY": "1",
                                              "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1"})
                home = self.clock.home
                self.clock.write_file("Horavox.ini", "[CD]\nDevice=%s\n[Voice]\nPlay Voice=False\n" %
                                      rips[kind])
                self.clock.start()
                player = self.open_player()
                # The first rip shows the sheet's names; the others the name typed while it played.
                disc = "The Sines - Three Tones" if kind == "flac" else "Tones Typed"
                self.assertTrue(wait_for(lambda: {disc, "Low"} <= self.labels(), 30),
                                "%s\n%s" % (self.labels(), self.clock.log_text()))

                # Single on track 2 plays its tone alone, to the start of track 3.
                self.keys(player, "alt+m", "alt+m")  # Loop, Shuffle, Single

                self.select_track_two(player)
                heard = len(self.clock.audio()) // 4 * 4
                self.play(player)
                self.assertTrue(wait_for(lambda: self.clock.sound_after(heard), 10), self.clock.log_text())
                self.assertTrue(self.clock.wait_until_quiet(1.5), self.clock.log_text())
                self.assertEqual(self.heard_since(heard), [660], self.clock.log_text())

                # Played again, Next moves on to track 3's tone.
                self.select_track_two(player)
                heard = len(self.clock.audio()) // 4 * 4
                self.play(player)
                self.assertTrue(wait_for(lambda: self.heard_since(heard) == [660], 10))
                self.click(player, 102, 55)
                self.assertTrue(wait_for(lambda: self.heard_since(heard) == [660, 880], 10),
                                self.heard_since(heard))
                self.assertTrue(wait_for(lambda: "High" in self.labels(), 10), self.labels())

                if kind == "flac":
                    # A name typed for the disc, which every other rip of it finds.
                    editor = self.open_play_list(player)
                    self.keys(editor, "alt+c")
                    names = wait_for(lambda: self.display.windows(titled("Edit Name")), 10)
                    self.assertTrue(names)
                    self.display.run(["xdotool", "type", "--delay", "30", "Tones Typed"])
                    self.keys(names[0], "Return")
                    self.assertTrue(wait_for(lambda: not self.display.windows(titled("Edit Name")), 10))
                    self.keys(editor, "Escape")
                    self.assertTrue(wait_for(lambda: not self.display.windows(titled("Play List")), 10))
                    self.assertTrue(wait_for(lambda: "Tones Typed" in self.labels(), 10), self.labels())
                self.assertNotIn("cannot", self.clock.log_text())
        data = self.clock.read_file("CDNames.REc", "rb")
        self.assertEqual(len(data), DISC.size, "every rip is the one disc")

    def test_a_device_changed_while_the_clock_runs_is_the_one_the_player_opens(self):
        self.clock = Clock(PROGRAM, self.display)
        self.clock.write_file("Horavox.ini", self.settings().replace(self.cue, self.cue + ".gone"))
        self.clock.start()
        self.clock.main_window()
        self.clock.write_file("Horavox.ini", self.settings())
        self.wait_for_disc(self.open_player())

    def test_single_mode_plays_track_two_only(self):
        self.clock = Clock(PROGRAM, self.display)
        self.clock.write_file("Horavox.ini", self.settings())
        self.clock.start()
        player = self.open_player()
        self.wait_for_disc(player)
        self.keys(player, "alt+m", "alt+m")  # Loop, Shuffle, Single
        self.click(player, 102, 55)  # Next: track 2
        self.play(player)
        self.assertTrue(wait_for(lambda: sum(s for _, s in self.runs()) >= TRACK_SECONDS - 0.3, 20),
                        "%s\n%s" % (self.runs(), self.clock.log_text()))
        time.sleep(3)
        runs = self.runs()
        self.assertEqual([tone for tone, _ in runs], [660], runs)
        self.assertAlmostEqual(runs[0][1], TRACK_SECONDS, delta=0.3)

    def test_shuffle_alarm_plays_each_track_once_and_its_stop_time_stops_the_disc(self):
        self.clock = Clock(PROGRAM, self.display, faketime="2024-05-06 08:55:00")
        self.clock.write_file("Alarm.REc", alarm_file([daily("CDROM SHUFFLE", 9, 0, stop=(9, 2))]), "wb")
        self.clock.write_file("Horavox.ini", self.settings())
        self.clock.start()
        self.clock.main_window()
        self.clock.move_clock_to("2024-05-06 08:59:57")

        player = self.player()
        self.assertTrue(wait_for(lambda: len(self.runs()) >= 4, 40), "%s\n%s" % (self.runs(), self.clock.log_text()))
        time.sleep(3)
        runs = self.runs()
        self.assertEqual(sorted(tone for tone, _ in runs), TONES, runs)
        for _, seconds in runs:
            self.assertAlmostEqual(seconds, TRACK_SECONDS, delta=0.3)

        # Playing again when the stop time comes: the disc stops.
        heard = len(self.clock.audio())
        self.play(player)
        self.assertTrue(wait_for(lambda: self.clock.sound_after(heard), 10), self.clock.log_text())
        self.clock.move_clock_to("2024-05-06 09:01:58")
        # The stop comes with the minute two seconds on; once it has, the device writes nothing more.
        self.clock.wait_until_quiet()
        quiet = len(self.clock.audio())
        time.sleep(5)
        self.assertFalse(self.clock.sound_after(quiet), "the disc played on after the stop time")

        # It stays stopped when the player is closed and opened again: no start is left waiting.
        self.keys(player, "alt+d")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("CD Player")), 10))
        self.open_player()
        time.sleep(4)
        self.assertFalse(self.clock.sound_after(quiet), "the disc started again when the player opened")
        self.assertNotIn("could not", self.clock.log_text())

    def test_names_typed_in_the_name_editor_are_kept_for_the_next_start(self):
        self.clock = Clock(PROGRAM, self.display)
        self.clock.write_file("Horavox.ini", self.settings())
        self.clock.start()
        player = self.open_player()
        editor = [self.open_play_list(player)]
        self.keys(editor[0], "alt+c")
        names = wait_for(lambda: self.display.windows(titled("Edit Name")), 10)
        self.assertTrue(names)
        self.display.run(["xdotool", "type", "--delay", "30", "Evening Tones"])
        self.keys(names[0], "Return")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Edit Name")), 10))
        self.keys(editor[0], "alt+n")  # the first track, which has the focus
        names = wait_for(lambda: self.display.windows(titled("Edit Name")), 10)
        self.assertTrue(names)
        self.display.run(["xdotool", "type", "--delay", "30", "First Light"])
        self.keys(names[0], "alt+n")
        self.display.run(["xdotool", "type", "--delay", "30", "Second Wind"])
        self.keys(names[0], "Return")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Edit Name")), 10))
        self.keys(editor[0], "Escape")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Play List")), 10))
        self.keys(player, "alt+d")
        self.assertEqual(self.clock.close_through_wm(), 0)

        data = self.clock.read_file("CDNames.REc", "rb")
        self.assertEqual(len(data), DISC.size)
        tracks, _, _, disc_name, track_names, _ = DISC.unpack(data)
        self.assertEqual(tracks, 4)
        self.assertEqual(name_of(disc_name), "Evening Tones")
        self.assertEqual(name_of(track_names[0:51]), "First Light")
        self.assertEqual(name_of(track_names[51:102]), "Second Wind")
        self.assertEqual(name_of(track_names[102:153]), "Untitled 3")

        # The next start finds the disc in the catalogue: nothing new is written.
        self.clock.stop()
        self.clock = Clock(PROGRAM, self.display, home=self.clock.home)
        self.clock.start()
        self.wait_for_disc(self.open_player())
        shot = os.environ.get("HORAVOX_SCREENSHOT")
        if shot:
            self.display.run(["import", "-window", "root", shot])
        self.assertEqual(self.clock.read_file("CDNames.REc", "rb"), data)


if __name__ == "__main__":
    unittest.main(verbosity=2)
