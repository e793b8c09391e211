"""The hot key on a Wayland session, through the desktop's global shortcuts: the real xdg-desktop-portal
on a session bus of its own, with a backend of ours standing for the desktop (portal_backend.py). The
clock runs through XWayland's stand-in here, Xvfb, with XDG_SESSION_TYPE=wayland. Bound with the
chosen key and spoken once per press; the key the desktop chose shown in the options and not stored; a
desktop that refuses, a portal that goes away and no portal at all each fall back to the X11 grab with
one message."""
import configparser
import json
import os
import sys
import time
import unittest

import portal_desktop
from harness import Clock, VoiceTestCase, titled, wait_for
from portal_desktop import PortalDesktop, SessionBus

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
HERE = os.path.dirname(os.path.abspath(__file__))

START = "2026-03-04 07:05:00"
HOUR_CLIP = "WAVEFILE_7"
SHORTCUT = "announce-time"
FALLBACK = "works only while an X11 window has the focus"


@unittest.skipUnless(portal_desktop.available(), "xdg-desktop-portal, dbus-daemon or python3-dbus missing")
class PortalHotKeyTest(VoiceTestCase):
    def setUp(self):
        super().setUp()
        self.bus = self.portal = None

    def tearDown(self):
        # The clock first, then what it talks to; a failing step of the clock's still lets these go.
        try:
            super().tearDown()
        finally:
            if self.portal:
                self.portal.close()
            if self.bus:
                self.bus.close()

    def start(self, backend_args=None, accessibility=False):
        """The bus, the portal with our backend unless backend_args is None, and the clock on them."""
        self.bus = SessionBus(self.display.env, accessibility)
        if backend_args is not None:
            self.portal = PortalDesktop(self.bus, backend_args)
        self.clock = Clock(PROGRAM, self.display, faketime=START,
                           extra_env=dict(self.bus.program_env, XDG_SESSION_TYPE="wayland"))
        # Spoken on the hour only: nothing but the hot key speaks in these minutes. No title-bar clock:
        # the windows keep the titles the tests look for.
        self.clock.write_file("Horavox.ini",
                              "[Voice]\nHowOften=60\n[Options]\nTitle Bar Clock=False\nTitle Bar Res=False\n")
        self.clock.start()
        return self.clock.main_window()

    def said(self):
        return self.clips.count(self.clock.audio(), HOUR_CLIP)

    def boxes(self):
        return self.display.dialogs(titled("Hora Vox"))

    def log_says(self, text):
        return self.clock.log_text().count(text)

    def press_through_x11(self):
        """Ctrl+Alt+T on the X server, to the clock's own window (the only X11 window here)."""
        self.display.run(["xdotool", "key", "ctrl+alt+t"])

    def assert_falls_back_once(self, why):
        """One box says the hot key now works only while an X11 window has the focus, and why; the X11
        grab then speaks."""
        self.assertTrue(wait_for(lambda: self.log_says(FALLBACK) == 1, 20),
                        "no message about the X11 grab; log:\n" + self.clock.log_text())
        self.assertIn(why, self.clock.log_text())
        self.assertTrue(wait_for(lambda: len(self.boxes()) == 1, 10), "the error box did not open")
        self.display.answer_boxes(titled("Hora Vox"))
        self.assertTrue(wait_for(lambda: not self.boxes(), 10))
        before = self.said()
        main = self.clock.main_window()
        self.assertTrue(self.display.activate(main))
        self.press_through_x11()
        self.assertTrue(wait_for(lambda: self.said() > before, 10), "the X11 grab did not speak")
        self.assertTrue(self.clock.wait_until_quiet())
        self.assertEqual(self.said(), before + 1)
        self.assertEqual(self.log_says(FALLBACK), 1, "said more than once")
        self.assertFalse(self.boxes())

    def test_bound_with_the_chosen_key_and_spoken_once_per_press(self):
        main = self.start([])
        self.assertEqual(self.portal.expect("bound"), "bound %s CTRL+ALT+t" % SHORTCUT)
        # Pressed and held: the desktop says Activated again for each repeat, then Deactivated.
        for _ in range(4):
            self.portal.send("press " + SHORTCUT)
        self.portal.send("release " + SHORTCUT)
        self.assertTrue(wait_for(lambda: self.said() == 1, 10), self.clock.log_text())
        self.assertTrue(self.clock.wait_until_quiet())
        self.portal.send("press " + SHORTCUT)
        self.portal.send("release " + SHORTCUT)
        self.assertTrue(wait_for(lambda: self.said() == 2, 10))
        self.assertTrue(self.clock.wait_until_quiet())
        self.assertEqual(self.said(), 2)
        # The desktop's shortcut is the only road: the key on the X server is not grabbed as well.
        self.assertTrue(self.display.activate(main))
        before = len(self.clock.audio())
        self.press_through_x11()
        self.assertTrue(self.clock.wait_until_quiet())
        self.assertFalse(self.clock.sound_after(before))
        self.assertFalse(self.boxes())
        self.assertEqual(self.log_says(FALLBACK), 0)

    def test_the_key_the_desktop_chose_is_shown_in_the_options_and_not_stored(self):
        main = self.start(["--trigger", "Ctrl+Alt+H"], accessibility=True)
        self.assertTrue(self.portal.expect("bound"))
        self.display.run(["xdotool", "mousemove", "--window", str(main), "13", "13", "click", "1"])
        dialog = wait_for(lambda: self.display.windows(titled("Program Options")), 15)
        self.assertTrue(dialog, self.clock.log_text())
        wanted = "Announce Time: Ctrl+Alt+H, set by the desktop"

        def labels():
            out = self.bus.accessible(os.path.join(HERE, "atspi_tree.py"))
            return [json.loads(line)["name"] for line in out.splitlines() if line.strip()]
        self.assertTrue(wait_for(lambda: wanted in labels(), 20), labels())
        # OK with the same key keeps the desktop's binding: nothing is asked again.
        self.assertTrue(self.display.activate(dialog[0]))
        self.display.run(["xdotool", "key", "Return"])
        self.assertTrue(wait_for(lambda: not self.display.windows(titled("Program Options")), 10))
        # The settings are written once the main window has taken them, after the dialog has gone.
        self.assertTrue(wait_for(lambda: "HotKey=" in self.clock.read_file("Horavox.ini"), 10),
                        self.clock.read_file("Horavox.ini"))
        ini = configparser.ConfigParser(interpolation=None)
        ini.read_string(self.clock.read_file("Horavox.ini"))
        self.assertEqual(ini["Voice"]["HotKey"], "852", "the desktop's key was stored")
        self.portal.send("press " + SHORTCUT)
        self.assertTrue(wait_for(lambda: self.said() == 1, 10))
        self.assertIsNone(self.portal.expect("bound", 1), self.portal.lines)

    def test_a_desktop_that_refuses_falls_back_to_the_x11_grab(self):
        self.start(["--refuse"])
        self.assertTrue(self.portal.expect("refused"))
        self.assert_falls_back_once("the desktop refused the shortcut")

    def test_a_portal_that_goes_away_falls_back_to_the_x11_grab(self):
        self.start([])
        self.assertTrue(self.portal.expect("bound"))
        self.portal.send("press " + SHORTCUT)
        self.assertTrue(wait_for(lambda: self.said() == 1, 10))
        self.assertTrue(self.clock.wait_until_quiet())
        self.assertTrue(self.portal.vanish())
        self.assert_falls_back_once("the desktop's portal has gone away")

    def test_no_portal_at_all_falls_back_to_the_x11_grab(self):
        self.start(None)
        self.assert_falls_back_once("the desktop offers no global shortcuts")


if __name__ == "__main__":
    unittest.main()
