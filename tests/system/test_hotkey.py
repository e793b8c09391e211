"""The global hot key in the real program: Ctrl+Alt+T speaks the time from any window, and the window that
has the focus never gets the key; in every state of the lock keys; once for a key held down; a key
chosen in the options dialog in its place. A key another program holds is said (at start-up, where the
alarms still fire, and after OK in the options dialog) and becomes the clock's once that program ends."""
import os
import select
import subprocess
import sys
import time
import unittest

from harness import VoiceTestCase, Clock, alarm_file, daily, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
GRAB_HELPER = sys.argv.pop(1) if len(sys.argv) > 1 else "hotkey_grab_helper"

# At 7:05 the clock says "seven oh five"; every announcement has the hour's clip once.
START = "2026-03-04 07:05:00"
HOUR_CLIP = "WAVEFILE_7"
MARK = "done"


class HotKeyTest(VoiceTestCase):
    def setUp(self):
        super().setUp()
        self.others = []

    def tearDown(self):
        for proc in self.others:
            proc.terminate()
            proc.wait(10)
            if proc.stdout:
                proc.stdout.close()
        super().tearDown()

    def start_clock(self, faketime=START):
        # Speaking on the hour only: nothing but the hot key speaks in these minutes.
        self.clock = Clock(PROGRAM, self.display, faketime=faketime)
        self.clock.write_file("Horavox.ini", "[Voice]\nHowOften=60\n")
        self.clock.start()
        return self.clock.main_window()

    def start_typist(self):
        """An xterm that writes what is typed into it to a file, with the focus."""
        self.typed_file = os.path.join(self.clock.home, "typed.txt")
        open(self.typed_file, "w").close()
        self.others.append(subprocess.Popen(
            ["xterm", "-T", "typist", "-e", "sh", "-c", 'exec cat > "$0"', self.typed_file],
            env=self.display.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        found = wait_for(lambda: self.display.windows(titled("typist")), 15)
        self.assertTrue(found, "the xterm did not open")
        self.typist = found[0]
        self.focus_typist()

    def focus_typist(self):
        self.assertTrue(self.display.activate(self.typist))
        self.assertTrue(wait_for(lambda: self.active() == self.typist, 5), "the xterm has not got the focus")

    def active(self):
        out = self.display.run(["xdotool", "getactivewindow"]).strip()
        return int(out) if out else None

    def typed(self):
        with open(self.typed_file, "rb") as f:
            return f.read()

    def typed_before_mark(self):
        """What the xterm got before a line typed now (the terminal hands on whole lines): whatever
        reached it since the last line, and proof that typing there works."""
        before = self.typed()
        self.display.run(["xdotool", "type", MARK])
        self.display.run(["xdotool", "key", "Return"])
        mark = MARK.encode() + b"\n"
        self.assertTrue(wait_for(lambda: self.typed().endswith(mark), 10), self.typed())
        return self.typed()[len(before):-len(mark)]

    def said(self, hour_clip=HOUR_CLIP):
        """How many announcements the clock has made in that hour."""
        return self.clips.count(self.clock.audio(), hour_clip)

    def press(self, key):
        self.display.run(["xdotool", "key", key])

    def lock(self, name):
        """Whether that lock key's light is on."""
        for line in self.display.run(["xset", "q"]).splitlines():
            if name + ":" in line:
                return line.split(name + ":")[1].split()[0] == "on"
        self.fail("no %s light" % name)

    def focus_the_chooser(self, window):
        """Opens the options dialog from the clock's speed bar and moves to the hot-key chooser: the
        control before the speech button, so back from the first page's "Minute intervals" past its
        check box, the page tabs, the buttons after Help and the speech button."""
        self.display.run(["xdotool", "mousemove", "--window", str(window), "13", "13", "click", "1"])
        dialog = wait_for(lambda: self.display.windows(titled("Program Options")), 15)
        self.assertTrue(dialog, "the options dialog did not open; log:\n" + self.clock.log_text())
        self.assertTrue(self.display.activate(dialog[0]))
        self.assertTrue(wait_for(lambda: self.active() == dialog[0], 5))
        for key in ["alt+m"] + ["shift+Tab"] * 7:
            self.press(key)

    def press_ok(self):
        """Enter in the chooser presses OK."""
        self.press("Return")
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Program Options")), 10))

    def start_grab_helper(self):
        """Another program that holds Ctrl+Alt+T; it says "pressed" on its output for each press."""
        helper = subprocess.Popen([GRAB_HELPER], env=self.display.env, stdout=subprocess.PIPE, text=True)
        self.others.append(helper)
        self.assertEqual(self.helper_says(helper), "grabbed")
        return helper

    def helper_says(self, helper):
        self.assertTrue(select.select([helper.stdout], [], [], 10)[0], "the other program said nothing")
        return helper.stdout.readline().strip()

    def assert_speaks_once(self, key):
        before = self.said()
        self.press(key)
        self.assertTrue(wait_for(lambda: self.said() > before, 10),
                        "%s did not make the clock speak; log:\n%s" % (key, self.clock.log_text()))
        self.assertTrue(self.clock.wait_until_quiet())
        self.assertEqual(self.said(), before + 1)

    def assert_silent(self, key):
        before = len(self.clock.audio())
        self.press(key)
        self.assertTrue(self.clock.wait_until_quiet())
        self.assertFalse(self.clock.sound_after(before), "%s made the clock speak" % key)

    def test_speaks_in_every_lock_state_and_the_focused_window_never_gets_the_key(self):
        self.start_clock()
        self.start_typist()
        for light, key in ((None, None), ("Caps Lock", "Caps_Lock"), ("Num Lock", "Num_Lock")):
            with self.subTest(lock=light):
                if key:
                    self.press(key)
                    self.assertTrue(wait_for(lambda: self.lock(light), 5))
                self.assert_speaks_once("ctrl+alt+t")
                if key:
                    self.press(key)
                    self.assertTrue(wait_for(lambda: not self.lock(light), 5))
                self.assertEqual(self.typed_before_mark(), b"")
        self.assertEqual(self.clips.spoken(self.clock.audio()), [HOUR_CLIP, "WAVEFILE_0", "WAVEFILE_5"])

    def test_a_key_held_down_speaks_once(self):
        self.start_clock()
        self.start_typist()
        # The server repeats a key held down, as a keyboard does.
        self.display.run(["xdotool", "keydown", "x"])
        time.sleep(1)
        self.display.run(["xdotool", "keyup", "x"])
        self.assertGreater(self.typed_before_mark().count(b"x"), 3)

        self.display.run(["xdotool", "keydown", "ctrl+alt+t"])
        time.sleep(1)
        self.display.run(["xdotool", "keyup", "ctrl+alt+t"])
        self.assertTrue(wait_for(lambda: self.said() >= 1, 10), self.clock.log_text())
        self.assertTrue(self.clock.wait_until_quiet())
        self.assertEqual(self.said(), 1)
        self.assertEqual(self.typed_before_mark(), b"")

    def test_a_key_chosen_in_the_options_dialog_takes_the_place_of_the_old_one(self):
        window = self.start_clock()
        self.start_typist()
        self.assert_speaks_once("ctrl+alt+t")

        self.focus_the_chooser(window)
        self.press("ctrl+alt+y")
        self.press_ok()
        self.assertTrue(wait_for(lambda: "HotKey=857" in self.clock.read_file("Horavox.ini"), 5),
                        self.clock.read_file("Horavox.ini"))

        self.focus_typist()
        self.assert_silent("ctrl+alt+t")
        self.assertNotEqual(self.typed_before_mark(), b"", "the old key did not reach the xterm")
        self.assert_speaks_once("ctrl+alt+y")
        self.assertEqual(self.typed_before_mark(), b"")

    def test_a_key_another_program_holds_is_said_the_alarms_still_fire_and_it_works_once_freed(self):
        helper = self.start_grab_helper()

        # Well before the minute: a first start on a fresh machine can take seconds.
        self.clock = Clock(PROGRAM, self.display, faketime="2024-05-06 08:55:00")
        self.clock.write_file("Alarm.REc", alarm_file([daily("Meeting at nine", 9, 0)]), "wb")
        self.clock.write_file("Horavox.ini", "[Voice]\nHowOften=60\n")
        self.clock.start()
        self.clock.main_window()
        self.assertTrue(wait_for(lambda: self.display.dialogs(titled("Hora Vox")), 15), self.display.window_list())
        self.assertEqual(self.clock.log_text().count("Another program holds the key Ctrl+Alt+T"), 1,
                         self.clock.log_text())

        self.clock.move_clock_to("2024-05-06 08:59:57")
        self.assertTrue(wait_for(lambda: self.display.windows(titled("Message Alarm!")), 15), self.clock.log_text())
        # The key is still the other program's; once that program has ended, it is the clock's.
        self.press("ctrl+alt+t")
        self.assertEqual(self.helper_says(helper), "pressed")
        helper.terminate()
        helper.wait(10)
        # Nine o'clock has been said on the hour; the key says it again.
        self.assertTrue(wait_for(lambda: self.said("WAVEFILE_9") == 1, 10))
        self.assertTrue(wait_for(lambda: self.press("ctrl+alt+t") or self.said("WAVEFILE_9") > 1, 15, step=0.5),
                        "the key did not become the hot key; log:\n" + self.clock.log_text())

    def test_ok_says_so_when_another_program_took_the_key_while_the_chooser_had_it(self):
        window = self.start_clock()
        # The clock lets go of its key while the chooser has the focus, and another program takes it.
        self.focus_the_chooser(window)
        self.start_grab_helper()
        self.press_ok()
        self.assertTrue(wait_for(lambda: self.display.dialogs(titled("Hora Vox")), 10),
                        "no message; log:\n" + self.clock.log_text())
        self.assertIn("Another program holds the key Ctrl+Alt+T", self.clock.log_text())


if __name__ == "__main__":
    unittest.main(verbosity=2)
