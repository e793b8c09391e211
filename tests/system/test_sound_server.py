"""The spoken time through a real PulseAudio server (a sink of its own, recorded from its monitor): the
clips arrive sample for sample, and once the clock is silent it lets its stream go, so the sink stops
running, and speaks again at the next request."""
import sys
import unittest

from harness import VoiceTestCase, Clock, SoundServer, maps_library, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"


@unittest.skipUnless(SoundServer.available(), "PulseAudio is not installed")
class SoundServerTest(VoiceTestCase):
    def setUp(self):
        super().setUp()
        self.server = SoundServer(record=True)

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
        self.assertFalse(maps_library(self.clock.proc.pid, "libSDL2"))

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
            self.assertTrue(wait_for(lambda: not maps_library(self.clock.proc.pid, "libSDL2"), 10))
        self.assertEqual(self.clips.spoken(server.recorded()), said)


if __name__ == "__main__":
    unittest.main(verbosity=2)
