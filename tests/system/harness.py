"""Runs the real clock on a virtual X display with a window manager, for the system tests."""
import contextlib
import fcntl
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import tempfile
import time
import unittest
import wave

VOICE_CLIPS = os.path.join(os.path.dirname(__file__), "..", "..", "resources", "voice")

FAKETIME_LIB = next((p for p in ("/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1",
                                 "/usr/lib/aarch64-linux-gnu/faketime/libfaketime.so.1")
                     if os.path.exists(p)), None)


# One alarm record: 261 bytes, packed, little-endian.
RECORD = struct.Struct("<B100sB100sdBdhhdhhhhhddBBH")
assert RECORD.size == 261


def counted(text):
    data = text.encode()
    return len(data), data.ljust(100, b"\0")


def daily(text, hour, minute, stop=None, wave="NONE"):
    """A Daily alarm at hour:minute, with a stop time when stop = (hour, minute)."""
    start = (hour * 60 + minute) / 1440.0
    stop_time = (stop[0] * 60 + stop[1]) / 1440.0 if stop else 0.5
    return RECORD.pack(*counted(text), *counted(wave), start, 1 if stop else 0, stop_time, 0, 4, 0.0,
                       1, 1, 1, 1, 1, 0.0, 0.0, 1, 0, 0)


def alarm_file(records):
    """The alarm file holding these records in its first slots, the other slots free."""
    empty = RECORD.pack(*counted(""), *counted(""), 0.0, 0, 0.0, 0, 0, 0.0, 0, 0, 0, 0, 0, 0.0, 0.0, 0, 0, 0)
    return b"".join(records) + empty * (50 - len(records))


# The title-bar clock (on by default) writes the time and the free memory after the title of the active
# window, the clock's own included: "Hora Vox - 3:45 PM (72%)".
TITLE_SUFFIX = r"( - [0-9]{1,2}:[0-9]{2}(:[0-9]{2})? [AP]M)?( \([0-9]{1,3}%\))?"


def titled(title):
    """An xdotool pattern for windows titled exactly `title`, with or without the clock's suffix."""
    return "^" + re.sub(r"([][.*+?(){}|^$\\])", r"\\\1", title) + TITLE_SUFFIX + "$"


def stop_processes(*processes):
    """Ends each process that was started (None for one that was not), killing one that will not end."""
    for p in processes:
        if p is None:
            continue
        p.terminate()
        try:
            p.wait(5)
        except subprocess.TimeoutExpired:
            p.kill()


def maps_library(pid, name):
    """Whether the process has a library of that name mapped now."""
    with open(f"/proc/{pid}/maps") as f:
        return name in f.read()


def wait_for(predicate, timeout=10.0, step=0.05):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = predicate()
        if value:
            return value
        time.sleep(step)
    return predicate()


@contextlib.contextmanager
def xserver_start_turn():
    """Starting X servers and window managers takes turns, whichever test run starts them: window
    managers that came up together on several displays now and then managed nothing. Once a server's
    window manager has managed a probe window the turn is over and the tests run side by side. The lock
    is the checkout's when ctest names one (several checkouts on one machine then test side by side),
    else the machine's."""
    with open(os.environ.get("HORAVOX_XSERVER_LOCK") or "/tmp/horavox-tests-xserver.lock", "a") as lock:
        fcntl.flock(lock, fcntl.LOCK_EX)
        yield


class Display:
    """An Xvfb display with a window manager on it (openbox unless another is named, None for none),
    1024 x 768 unless a size ("WxH") is given."""

    def __init__(self, size="1024x768", wm="openbox"):
        with xserver_start_turn():
            self.start(size, wm)

    def start(self, size, wm):
        # A display number nobody holds: a server may hold a socket whose lock file is not visible here,
        # so both are checked, and a server that does not come up moves on to the next number.
        # Tests running at the same time hold a lock of their own on the number they try, so two of them
        # never start servers on one number.
        # (Numbers from 1000 up: the desktop backend's own tests use those below.)
        first = 1000 + os.getpid() % 300
        for number in list(range(first, 1300)) + list(range(1000, first)):
            if os.path.exists(f"/tmp/.X{number}-lock") or os.path.exists(f"/tmp/.X11-unix/X{number}"):
                continue
            claim = open(f"/tmp/horavox-test-display-{number}.lock", "w")
            try:
                fcntl.flock(claim, fcntl.LOCK_EX | fcntl.LOCK_NB)
            except OSError:
                claim.close()
                continue
            # -noreset: a server resets when its last client leaves, and a client connecting during the
            # reset (the window manager after the first probe of the server) is turned away.
            self.xvfb = subprocess.Popen(["Xvfb", f":{number}", "-screen", "0", size + "x24", "-nolisten", "tcp",
                                          "-noreset"],
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if wait_for(lambda: os.path.exists(f"/tmp/.X11-unix/X{number}") or self.xvfb.poll() is not None, 10) \
                    and self.xvfb.poll() is None:
                self.claim = claim
                break
            self.xvfb.kill()
            claim.close()
        self.name = f":{number}"
        self.env = dict(os.environ, DISPLAY=self.name)
        # An X11 session, whatever the session running the tests is: the hot key takes the X11 grab.
        self.env.pop("WAYLAND_DISPLAY", None)
        self.env.pop("XDG_SESSION_TYPE", None)
        self.wm = None
        self.wm_log = None
        if wm:
            self.start_window_manager(wm)

    def start_window_manager(self, wm):
        """Starts the window manager and waits until it manages a window. One that is still starting up
        when a window maps now and then leaves that window unmanaged (under load, every time the probe
        comes at the same point of its start), so the probe is made again while the window manager runs;
        one that has ended is started again."""
        command = {"openbox": ["openbox", "--sm-disable"], "icewm": ["icewm"]}[wm]
        starts = 0
        deadline = time.monotonic() + 120
        while time.monotonic() < deadline:
            if self.wm is None or self.wm.poll() is not None:
                if starts == 3:
                    break
                starts += 1
                self.close_wm_log()
                self.wm_log = tempfile.TemporaryFile("w+")
                self.wm = subprocess.Popen(command, env=self.env, stdout=self.wm_log, stderr=subprocess.STDOUT)
                wait_for(lambda: self.wm.poll() is not None or
                         "window id" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"]), 30)
                continue
            if self.probe_is_managed():
                return
        report = self.wm_report()
        self.close()
        raise AssertionError(f"{wm} on {self.name} managed no window in {starts} starts; {report}")

    def probe_is_managed(self):
        """Maps a small window and waits until the window manager has taken it (it sets WM_STATE on the
        windows it manages; a window mapping itself without one would only be visible)."""
        probe = subprocess.Popen(["xeyes", "-name", "horavox-probe", "-geometry", "20x20+0+0"], env=self.env,
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def managed():
            return any("window state" in self.run(["xprop", "-id", w, "WM_STATE"])
                       for w in self.run(["xdotool", "search", "--classname", "horavox-probe"]).split())
        try:
            return wait_for(lambda: self.wm.poll() is not None or managed(), 10) and self.wm.poll() is None
        finally:
            probe.kill()
            probe.wait()
            wait_for(lambda: not self.run(["xdotool", "search", "--classname", "horavox-probe"]).strip(), 5)

    def wm_report(self):
        """What the window manager said and whether it has ended, for a failure message."""
        if self.wm is None:
            return "no window manager"
        said = ""
        if self.wm_log:
            self.wm_log.seek(0)
            said = self.wm_log.read()[-2000:].strip()
        return (f"window manager exit: {self.wm.poll()}, it said: " + (said or "nothing"))

    def close_wm_log(self):
        if self.wm_log:
            self.wm_log.close()
            self.wm_log = None

    def run(self, args, check=False):
        r = subprocess.run(args, env=self.env, capture_output=True, text=True, check=check)
        return r.stdout

    def windows(self, name):
        out = self.run(["xdotool", "search", "--onlyvisible", "--name", name])
        return [int(w) for w in out.split()]

    def window_type(self, window):
        return self.run(["xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE"])

    def is_dialog(self, window):
        """A message box or dialog: a window of the dialog type, or one kept above another."""
        out = self.run(["xprop", "-id", str(window), "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR"])
        return "_NET_WM_WINDOW_TYPE_DIALOG" in out or "window id #" in out

    def dialogs(self, name):
        """The visible dialog windows (message boxes) of that name."""
        return [w for w in self.windows(name) if self.is_dialog(w)]

    def active_window(self):
        out = self.run(["xdotool", "getactivewindow"]).strip()
        return int(out) if out.isdigit() else None

    def activate(self, window, timeout=30):
        """Brings the window to the front with the keyboard, as a click on it would, and waits until the
        window manager says it is active; the request is made again while it is not, since a window
        manager that is busy or still placing a new window now and then drops one. Returns whether the
        window became active."""
        def active():
            if self.active_window() == window:
                return True
            self.run(["xdotool", "windowactivate", str(window)])
            return False
        return wait_for(active, timeout, 0.25)

    def answer_boxes(self, name):
        """Answers each message box of that name as a user would: brings it to the front, presses Return."""
        for box in self.dialogs(name):
            if self.activate(box, 10):
                self.run(["xdotool", "key", "Return"])

    def window_list(self):
        """Every window with a name, for a failure message."""
        return "\n".join(line for line in self.run(["xwininfo", "-root", "-tree"]).splitlines() if '"' in line)

    def frame_extents(self, window):
        """left, right, top, bottom of the window manager's frame, or None when it says nothing."""
        out = self.run(["xprop", "-id", str(window), "_NET_FRAME_EXTENTS"])
        if "=" not in out:
            return None
        return tuple(int(v) for v in out.split("=")[1].split(","))

    def close(self):
        stop_processes(self.wm, self.xvfb)
        self.close_wm_log()
        self.claim.close()


class SoundServer:
    """A PulseAudio server of its own with one null sink, and if asked a recording of everything that sink
    plays."""

    SINK = "clock"

    @staticmethod
    def available():
        return bool(shutil.which("pulseaudio") and shutil.which("pactl") and shutil.which("parec"))

    def __init__(self, record=False):
        self.folder = tempfile.mkdtemp(prefix="horavox-pulse-")
        runtime = os.path.join(self.folder, "run")
        os.makedirs(runtime, mode=0o700)
        self.address = "unix:" + os.path.join(runtime, "native")
        self.env = dict(os.environ, HOME=self.folder, XDG_RUNTIME_DIR=runtime, PULSE_SERVER=self.address)
        self.env.pop("DBUS_SESSION_BUS_ADDRESS", None)
        self.log = open(os.path.join(self.folder, "server.log"), "w")
        self.server = subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no",
             "--disallow-module-loading", "--log-target=stderr",
             "-L", f"module-null-sink sink_name={self.SINK} rate=44100 channels=2 format=s16le",
             "-L", f"module-native-protocol-unix socket={os.path.join(runtime, 'native')} auth-anonymous=1"],
            env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        self.recorder = self._recording_out = None
        if not wait_for(lambda: self._pactl("info") is not None, 20):
            said = self.log_text()
            self.close()
            raise AssertionError("the sound server did not start: " + said)
        self.recording = os.path.join(self.folder, "recording.raw")
        if record:
            self._recording_out = open(self.recording, "wb")
            self.recorder = subprocess.Popen(
                ["parec", "--raw", "--format=s16le", "--rate=44100", "--channels=2", "--latency-msec=20",
                 "-d", self.SINK + ".monitor"], env=self.env, stdout=self._recording_out)

    def _pactl(self, *args):
        try:
            return subprocess.run(["pactl"] + list(args), env=self.env, capture_output=True, text=True,
                                  timeout=10, check=True).stdout
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
            return None

    def sink_state(self):
        for line in (self._pactl("list", "short", "sinks") or "").splitlines():
            fields = line.split("\t")
            if len(fields) >= 2 and fields[1] == self.SINK:
                return fields[-1]
        return None

    def streams(self):
        """The application names of the streams playing into the sink."""
        out = self._pactl("list", "sink-inputs") or ""
        return [line.split("=", 1)[1].strip().strip('"') for line in out.splitlines()
                if line.strip().startswith("application.name =")]

    def recorded(self):
        with open(self.recording, "rb") as f:
            return f.read()

    def log_text(self):
        with open(self.log.name) as f:
            return f.read()

    def close(self):
        stop_processes(self.recorder, self.server)
        if self._recording_out:
            self._recording_out.close()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class VoiceClips:
    """The voice clips as the device plays them, to find them sample for sample in a capture: a stretch
    from the middle of each, which is free of any ramp at the ends."""

    NAMES = ["WAVEFILE_%d" % n for n in list(range(0, 21)) + [30, 40, 50]] + ["WAVEFILE_OCLOCK"]

    def __init__(self, seconds=0.1):
        self.samples = {}
        for name in self.NAMES:
            data = self.as_output(name)
            n = int(44100 * seconds) * 4
            start = (len(data) // 2 - n // 2) // 4 * 4
            self.samples[name] = data[start:start + n]

    @staticmethod
    def as_output(name):
        """44100 Hz 16-bit mono clips come out as the same samples on both channels."""
        with wave.open(os.path.join(VOICE_CLIPS, name + ".wav")) as w:
            assert w.getframerate() == 44100 and w.getsampwidth() == 2 and w.getnchannels() == 1
            mono = w.readframes(w.getnframes())
        out = bytearray()
        for i in range(0, len(mono), 2):
            out += mono[i:i + 2] * 2
        return bytes(out)

    def spoken(self, capture):
        """The clips found in the capture, in the order they were first played."""
        found = [(capture.find(sample), name) for name, sample in self.samples.items() if sample in capture]
        return [name for _, name in sorted(found)]

    def count(self, capture, name):
        """How often the clip was played."""
        return capture.count(self.samples[name])


class AccessibilityBus:
    """A session bus of its own, with the accessibility bus started on it; tree() reads what the running
    "Hora Vox" offers a screen reader."""

    SYSTEM_PYTHON = "/usr/bin/python3"  # the one with the accessibility library
    LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

    @classmethod
    def available(cls):
        return (os.path.exists(cls.LAUNCHER) and shutil.which("dbus-daemon") is not None and
                subprocess.run([cls.SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True).returncode == 0)

    def __init__(self, env):
        self.daemon = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"], env=env,
                                       stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.daemon.stdout.readline().strip()
        self.env = dict(env, DBUS_SESSION_BUS_ADDRESS=self.address)
        self.launcher = subprocess.Popen([self.LAUNCHER, "--launch-immediately"], env=self.env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        # Ready once the launcher holds its name on the session bus (the clock asks it for the
        # accessibility bus at start-up).
        if not wait_for(self.launcher_ready, 30, 0.1):
            self.close()
            raise AssertionError("the accessibility bus launcher did not start")

    def launcher_ready(self):
        if self.launcher.poll() is not None:
            return False
        done = subprocess.run(["dbus-send", "--session", "--dest=org.freedesktop.DBus", "--print-reply",
                               "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
                              env=self.env, capture_output=True, text=True)
        return "boolean true" in done.stdout

    def tree(self):
        return self.script("atspi_tree.py")

    def script(self, name, timeout=60):
        """Runs one of the accessibility scripts on this bus; returns its JSON lines, raising when it fails."""
        done = subprocess.run([self.SYSTEM_PYTHON, os.path.join(os.path.dirname(os.path.abspath(__file__)), name)],
                              env=self.env, capture_output=True, text=True, timeout=timeout)
        if done.returncode != 0:
            raise AssertionError("%s failed:\n%s" % (name, done.stderr[-3000:]))
        return [json.loads(line) for line in done.stdout.splitlines() if line.strip()]

    def close(self):
        for p in (self.launcher, self.daemon):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()


class Clock:
    """One run of the program with a data folder of its own."""

    def __init__(self, program, display, home=None, faketime=None, extra_env=None, args=()):
        self.program = program
        self.display = display
        self.home = home or tempfile.mkdtemp(prefix="horavox-home-")
        self.runtime = os.path.join(self.home, "run")
        os.makedirs(self.runtime, mode=0o700, exist_ok=True)
        self.audio_file = os.path.join(self.home, "audio.raw")
        self.env = dict(display.env, HORAVOX_HOME=self.home, XDG_RUNTIME_DIR=self.runtime,
                        SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=self.audio_file)
        asan = self.env.get("ASAN_OPTIONS", "")
        self.env["ASAN_OPTIONS"] = (asan + ":" if asan else "") + "verify_asan_link_order=0:detect_leaks=0"
        if faketime:
            self.set_fake_time(faketime)
        if extra_env:
            self.env.update(extra_env)
        self.args = list(args)
        self.proc = None

    def set_fake_time(self, when):
        """Starts the clock at `when` ('YYYY-MM-DD hh:mm:ss'); move_clock_to() moves it while it runs."""
        assert FAKETIME_LIB, "libfaketime is not installed"
        self.time_file = os.path.join(self.home, "faketime")
        self.move_clock_to(when)
        self.env.update(LD_PRELOAD=FAKETIME_LIB, FAKETIME_TIMESTAMP_FILE=self.time_file,
                        FAKETIME_NO_CACHE="1", FAKETIME_DONT_FAKE_MONOTONIC="1",
                        FAKETIME_DONT_RESET="1")

    def move_clock_to(self, when):
        """Sets the program's clock to `when` ('YYYY-MM-DD hh:mm:ss', local time) from now on.

        The file holds an offset from the real clock, which the time library reads at every call: an
        absolute "@" time would count from the program's start instead."""
        target = time.mktime(time.strptime(when, "%Y-%m-%d %H:%M:%S"))
        with open(self.time_file + ".new", "w") as f:
            f.write("%+.3f\n" % (target - time.time()))
        os.replace(self.time_file + ".new", self.time_file)

    def write_file(self, name, data, mode="w"):
        with open(os.path.join(self.home, name), mode) as f:
            f.write(data)

    def read_file(self, name, mode="r"):
        with open(os.path.join(self.home, name), mode) as f:
            return f.read()

    def start(self):
        self.log = open(os.path.join(self.home, "clock.log"), "w")
        self.proc = subprocess.Popen([self.program] + self.args, env=self.env,
                                     stdout=self.log, stderr=subprocess.STDOUT)
        return self

    def start_second(self, timeout=10):
        """A second copy with the same folders; returns its exit code."""
        return subprocess.run([self.program], env=self.env, capture_output=True, timeout=timeout).returncode

    def main_windows(self):
        """The clock's visible main windows (not its message boxes, which are titled "Hora Vox" too)."""
        return [w for w in self.display.windows(titled("Hora Vox")) if not self.display.is_dialog(w)]

    def main_window(self, timeout=60):
        found = wait_for(self.main_windows, timeout)
        assert found, "the window 'Hora Vox' did not appear; log:\n" + self.log_text()
        return found[0]

    def audio(self):
        """The sound the program has played so far, as the disk driver wrote it (44100 Hz, S16, stereo)."""
        try:
            with open(self.audio_file, "rb") as f:
                return f.read()
        except OSError:
            return b""

    def sound_after(self, offset):
        """Whether anything but silence was played after that many bytes of the capture."""
        return any(self.audio()[offset:])

    def wait_until_quiet(self, seconds=2.5, timeout=30):
        """Waits until the sound device has written nothing for that long: the device is paused while
        nothing plays, so whatever was asked for has been said (a request made while the clock speaks
        is said at the next tick, well within that time)."""
        last, since = len(self.audio()), time.monotonic()
        deadline = since + timeout
        while time.monotonic() < deadline:
            time.sleep(0.1)
            now = len(self.audio())
            if now != last:
                last, since = now, time.monotonic()
            elif time.monotonic() - since >= seconds:
                return True
        return False

    def close_through_wm(self, timeout=10):
        for window in self.main_windows():
            self.display.run(["wmctrl", "-i", "-c", hex(window)])
        return self.proc.wait(timeout)

    def log_text(self):
        try:
            return self.read_file("clock.log")
        except OSError:
            return ""

    def stop(self):
        if self.proc and self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(10)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        if getattr(self, "log", None):
            self.log.close()

    def cleanup(self):
        self.stop()
        shutil.rmtree(self.home, ignore_errors=True)


def geometry(display, window):
    out = display.run(["xwininfo", "-id", str(window)])
    values = {}
    for line in out.splitlines():
        line = line.strip()
        for key in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"):
            if line.startswith(key + ":"):
                values[key] = int(line.split(":")[1])
    return (values["Absolute upper-left X"], values["Absolute upper-left Y"], values["Width"], values["Height"])


class ClockTestCase(unittest.TestCase):
    """A test case with one display for the whole class and a clock that each test starts (self.clock)."""

    @classmethod
    def setUpClass(cls):
        cls.display = Display()

    @classmethod
    def tearDownClass(cls):
        cls.display.close()

    def setUp(self):
        self.clock = None

    def tearDown(self):
        if self.clock:
            self.clock.cleanup()
        # A key a test pressed must not stay down for the next one (a held Return repeats).
        self.display.run(["xdotool", "keyup", "Return", "space", "Escape"])


class VoiceTestCase(ClockTestCase):
    """A clock test case that finds the voice clips in what was played (self.clips)."""

    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.clips = VoiceClips()
