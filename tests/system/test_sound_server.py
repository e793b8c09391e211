"""The spoken time through a real PulseAudio server (a sink of its own, recorded from its monitor): the
clips arrive sample for sample, and once the clock is silent it lets its stream go, so the sink stops
running, and speaks again at the next request."""
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from harness import ClockTestCase, Clock, VoiceClips, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"


class SoundServer:
    """A PulseAudio server of its own with one null sink and a recording of everything that sink plays."""

    SINK = "clock"

    def __init__(self):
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
        assert wait_for(lambda: self._pactl("info") is not None, 20), self.log_text()
        self.recording = os.path.join(self.folder, "recording.raw")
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
        for p in (self.recorder, self.server):
            p.terminate()
            try:
                p.wait(5)
            except subprocess.TimeoutExpired:
                p.kill()
        self._recording_out.close()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)


def maps_sdl(pid):
    with open(f"/proc/{pid}/maps") as f:
        return "libSDL2" in f.read()


@unittest.skipUnless(shutil.which("pulseaudio") and shutil.which("parec"), "PulseAudio is not installed")
class SoundServerTest(ClockTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.clips = VoiceClips()

    def setUp(self):
        super().setUp()
        self.server = SoundServer()

    def tearDown(self):
        super().tearDown()
        self.server.close()

    def test_speaks_through_the_server_and_lets_its_stream_go_when_silent(self):
        server = self.server
        self.clock = Clock(PROGRAM, self.display, faketime="2026-03-04 07:05:10",
                           extra_env={"SDL_AUDIODRIVER": "pulseaudio", "PULSE_SERVER": server.address})
        self.clock.env.pop("SDL_DISKAUDIOFILE", None)
        self.clock.write_file("Horavox.ini", "[Voice]\nHowOften=60\n")
        self.clock.start()
        self.clock.main_window()
        # Nothing is opened before the first sound.
        self.assertEqual(server.streams(), [])
        self.assertFalse(maps_sdl(self.clock.proc.pid))

        said = ["WAVEFILE_7", "WAVEFILE_0", "WAVEFILE_5"]
        for turn in (1, 2):
            self.assertEqual(self.clock.start_second(), 0)
            self.assertTrue(wait_for(lambda: server.streams() == ["Hora Vox"], 10),
                            f"round {turn}: {server.streams()}\n{self.clock.log_text()}")
            self.assertTrue(wait_for(lambda: all(self.clips.count(server.recorded(), n) == turn for n in said),
                                     15),
                            f"round {turn}: {self.clips.spoken(server.recorded())}")
            # Silent again: the stream goes, so the sink stops running (the recording of its monitor keeps
            # it from sleeping), and the sound libraries go too.
            self.assertTrue(wait_for(lambda: server.streams() == [], 20), server.streams())
            self.assertTrue(wait_for(lambda: server.sink_state() != "RUNNING", 10), server.sink_state())
            self.assertFalse(maps_sdl(self.clock.proc.pid))
        self.assertEqual(self.clips.spoken(server.recorded()), said)


if __name__ == "__main__":
    unittest.main(verbosity=2)
