"""The clock on a real Wayland compositor: weston's headless backend with XWayland, the clock started
through XWayland (the default on a Wayland session) and then natively (QT_QPA_PLATFORM=wayland) on the
same data folder, with the desktop's portal for the hot key. Each time: the window up, a minute
announcement in the capture, the hot key through the portal, Alarm Setup and the options opened and
closed, and the files saved at the close. The windows are reached through the accessibility bus, as
no X11 tool reaches a native Wayland window. With HORAVOX_WESTON_SHOTS set to a folder, the screen is
saved there at each step, to look at."""
import glob
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

import portal_desktop
from harness import Clock, VoiceClips, stop_processes, wait_for, xserver_start_turn
from portal_desktop import PortalDesktop, SessionBus

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
HERE = os.path.dirname(os.path.abspath(__file__))
SHOTS = os.environ.get("HORAVOX_WESTON_SHOTS")


class Weston:
    """weston on the headless backend (drawing with pixman, so that the screen can be saved), XWayland on
    the first X11 client."""

    def __init__(self):
        with xserver_start_turn():
            self.start()

    def start(self):
        self.folder = tempfile.mkdtemp(prefix="horavox-weston-")
        self.runtime = os.path.join(self.folder, "run")
        os.makedirs(self.runtime, mode=0o700)
        self.log = os.path.join(self.folder, "weston.log")
        env = dict(os.environ, XDG_RUNTIME_DIR=self.runtime)
        for name in ("WAYLAND_DISPLAY", "DISPLAY", "QT_QPA_PLATFORM"):
            env.pop(name, None)
        # --debug lets a client save the screen.
        self.proc = subprocess.Popen(["weston", "--backend=headless-backend.so", "--use-pixman", "--xwayland",
                                      "--socket=horavox", "--width=1024", "--height=768", "--idle-time=0",
                                      "--debug", "--log=" + self.log], env=env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        socket = os.path.join(self.runtime, "horavox")
        listening = wait_for(lambda: os.path.exists(socket) and self.x_display(), 30)
        if not listening:
            said = self.log_text()
            self.close()
            raise AssertionError("weston did not start: " + said)
        # The socket by its full path: the clock runs with a runtime folder of its own.
        self.env = dict(env, WAYLAND_DISPLAY=socket, DISPLAY=self.x_display(), XDG_SESSION_TYPE="wayland")

    def log_text(self):
        try:
            with open(self.log) as f:
                return f.read()
        except OSError:
            return ""

    def x_display(self):
        for line in self.log_text().splitlines():
            if "xserver listening on display" in line:
                return line.split()[-1]
        return None

    def screenshot(self, name):
        if not SHOTS:
            return
        os.makedirs(SHOTS, exist_ok=True)
        work = tempfile.mkdtemp(dir=self.folder)
        subprocess.run(["weston-screenshooter"], cwd=work, env=self.env, timeout=20,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        for shot in glob.glob(os.path.join(work, "*.png")):
            shutil.move(shot, os.path.join(SHOTS, name + ".png"))

    def close(self):
        stop_processes(self.proc)
        shutil.rmtree(self.folder, ignore_errors=True)


@unittest.skipUnless(shutil.which("weston") and os.path.exists(portal_desktop.BUS_LAUNCHER) and
                     portal_desktop.available(), "weston, the accessibility bus or the portal is missing")
class WaylandTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.weston = Weston()
        cls.clips = VoiceClips()

    @classmethod
    def tearDownClass(cls):
        cls.weston.close()

    def setUp(self):
        self.clock = None
        self.home = tempfile.mkdtemp(prefix="horavox-home-")
        self.addCleanup(shutil.rmtree, self.home, ignore_errors=True)
        self.bus = SessionBus(self.weston.env, accessibility=True)
        self.addCleanup(self.bus.close)
        self.portal = PortalDesktop(self.bus)
        self.addCleanup(self.portal.close)

    def tearDown(self):
        if self.clock:
            self.clock.stop()

    def windows(self):
        """The names of the clock's windows that show."""
        return self.bus.accessible(os.path.join(HERE, "atspi_act.py"), "windows").splitlines()

    def press(self, window, button):
        self.assertEqual(self.bus.accessible(os.path.join(HERE, "atspi_act.py"), "press", window, button).strip(),
                         "pressed", "no button %s in %s; log:\n%s" % (button, window, self.clock.log_text()))

    def open_and_close(self, button, title, close, shot):
        self.press("Hora Vox", button)
        self.assertTrue(wait_for(lambda: title in self.windows(), 30), "%s did not open" % title)
        self.weston.screenshot(shot)
        self.press(title, close)
        self.assertTrue(wait_for(lambda: title not in self.windows(), 30), "%s did not close" % title)

    def said(self, clip="WAVEFILE_7"):
        return self.clips.count(self.clock.audio(), clip)

    def run_clock(self, mode, env):
        """One run of the clock on the shared data folder."""
        self.clock = Clock(PROGRAM, self.weston, home=self.home, faketime="2026-03-04 07:04:00",
                           extra_env=dict(self.bus.program_env, **env))
        # Stay on top: the desktop may refuse it, and the clock must go on regardless. Seconds shown: the
        # clock then wakes each second, and so sees the minute the test moves its clock to (asleep
        # until the next whole minute, it would wake by the real clock). The second run reads what the
        # first one saved.
        if not os.path.exists(os.path.join(self.home, "Horavox.ini")):
            self.clock.write_file("Horavox.ini", "[Voice]\nHowOften=1\n[Options]\nStay On Top=True\nShow Sec=True\n")
        self.clock.start()
        self.assertTrue(wait_for(lambda: "Hora Vox" in self.windows(), 60),
                        "the clock's window did not show; log:\n" + self.clock.log_text())
        self.clock.move_clock_to("2026-03-04 07:04:58")
        self.assertTrue(wait_for(lambda: self.said() >= 1 and self.said("WAVEFILE_5") >= 1, 30),
                        "no announcement at 7:05; log:\n" + self.clock.log_text())
        self.assertTrue(self.clock.wait_until_quiet())
        self.weston.screenshot(mode + "-main")
        # The hot key through the portal.
        self.assertTrue(self.portal.expect("bound"), "%s\nlog:\n%s\nportal:\n%s" % (
            self.portal.lines, self.clock.log_text(), self.portal.log_text()))
        self.portal.send("press announce-time")
        self.portal.send("release announce-time")
        self.assertTrue(wait_for(lambda: self.said() == 2, 20), "the hot key did not speak")
        self.assertTrue(self.clock.wait_until_quiet())
        self.open_and_close("Alarms", "Alarm Setup", "OK", mode + "-alarm-setup")
        self.open_and_close("Preferences", "Program Options", "Cancel", mode + "-options")
        for name in ("Horavox.ini", "Alarm.REc"):
            if os.path.exists(os.path.join(self.home, name)):
                os.remove(os.path.join(self.home, name))
        self.press("Hora Vox", "Exit")
        self.assertEqual(self.clock.proc.wait(30), 0)
        ini = self.clock.read_file("Horavox.ini")
        self.assertIn("HowOften=1", ini)
        self.assertIn("[Main]", ini, "the window's place was not kept")
        self.assertEqual(len(self.clock.read_file("Alarm.REc", "rb")), 50 * 261)
        self.assertNotIn("does not work", self.clock.log_text())

    def test_through_xwayland_then_natively(self):
        # Through XWayland first: the native run then restores the place that run saved.
        # weston's headless backend has no seat, and Qt 6.4's Wayland input method then reads a seat that
        # is not there as soon as a text field has the focus; a desktop always has a seat, so the test
        # asks for the toolkit's own compose input method instead.
        native = {"QT_QPA_PLATFORM": "wayland", "QT_IM_MODULE": "compose"}
        for mode, env in (("xwayland", {}), ("native", native)):
            with self.subTest(mode):
                self.run_clock(mode, env)


if __name__ == "__main__":
    unittest.main()
