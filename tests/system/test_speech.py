"""The spoken time through a real speech-dispatcher (on a private session bus, playing into a PulseAudio
server of its own whose sink is recorded): English is heard by the offline recogniser as the clips say
it, every other language of the phrase table hands the service the table's words, and with the service
stopped the clock says so once and speaks with its clips."""
import array
import importlib.machinery
import importlib.util
import os
import subprocess
import sys
import tempfile
import time
import unittest

from harness import VoiceTestCase, Clock, SoundServer, wait_for
from speech_server import SpeechServer

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
TOOL = os.path.join(os.path.dirname(__file__), "..", "..", "tools", "check-voice-intelligibility")

# The table's words at 7:05, 12:00 and 0:30.
PHRASES = {
    "de": ["sieben Uhr fünf", "zwölf Uhr", "null Uhr dreißig"],
    "fr": ["sept heures cinq", "douze heures", "zéro heure trente"],
    "es": ["las siete y cinco", "las doce en punto", "las doce y treinta"],
    "it": ["le sette e cinque", "le dodici in punto", "mezzanotte e trenta"],
    "nl": ["zeven uur vijf", "twaalf uur", "nul uur dertig"],
    "pt": ["sete horas e cinco", "meio-dia", "meia-noite e trinta"],
}


def recogniser():
    """The voice tools' recogniser (pocketsphinx with the clock's time grammar), or None without it."""
    if not (os.path.isdir("/usr/share/pocketsphinx/model/en-us/en-us")
            and subprocess.run(["which", "pocketsphinx_batch", "sox"], capture_output=True).returncode == 0):
        return None
    loader = importlib.machinery.SourceFileLoader("check_voice_intelligibility", TOOL)
    spec = importlib.util.spec_from_loader(loader.name, loader)
    module = importlib.util.module_from_spec(spec)
    loader.exec_module(module)
    return module


def heard(tool, recording):
    """What the recogniser hears in a recording of the sink (44100 Hz, 16-bit, stereo), cut to the sound
    with the little silence around it that the voice tools give their announcements: a second of room
    noise before the words makes the recogniser hear a word of its own in it."""
    first, last = first_sound(recording), last_sound(recording)
    edge = 44100 * 2 * tool.EDGE_SILENCE_MS // 1000
    recording = recording[max(0, first - edge) // 2 * 4:(last + edge) // 2 * 4]
    with tempfile.TemporaryDirectory() as work:
        audio = os.path.join(work, "audio")
        os.makedirs(audio)
        raw, pcm = os.path.join(work, "sink.raw"), os.path.join(work, "mono.raw")
        with open(raw, "wb") as f:
            f.write(recording)
        subprocess.run(["sox", "-t", "raw", "-r", "44100", "-e", "signed", "-b", "16", "-c", "2", "-L", raw,
                        "-t", "raw", "-r", str(tool.RECOGNISER_RATE), "-e", "signed", "-b", "16", "-c", "1", "-L",
                        pcm, "rate", "-v"], check=True)
        with open(pcm, "rb") as f:
            samples = f.read()
        with open(os.path.join(audio, "time.raw"), "wb") as f:
            f.write(tool.with_room(samples, tool.room_noise(work, -60.0)))
        return tool.recognise(work, audio, ["time"], "time", 1).get("time", "")


def first_sound(recording):
    """The index of the first sample that is not near silence."""
    samples = array.array("h", recording)
    return next((i for i, s in enumerate(samples) if abs(s) > 64), 0)


def last_sound(recording):
    """The index of the last sample that is not near silence, -1 for none."""
    samples = array.array("h", recording)
    for i in range(len(samples) - 1, -1, -1):
        if abs(samples[i]) > 64:
            return i
    return -1


@unittest.skipUnless(SoundServer.available() and SpeechServer.available(),
                     "PulseAudio or speech-dispatcher with espeak-ng is not installed")
class SpeechTest(VoiceTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        cls.pulse = SoundServer(record=True)
        cls.speech = SpeechServer(cls.pulse.address)

    @classmethod
    def tearDownClass(cls):
        cls.speech.close()
        cls.pulse.close()
        super().tearDownClass()

    def start_clock(self, language, when="2026-03-04 07:05:10"):
        self.clock = Clock(PROGRAM, self.display, faketime=when,
                           extra_env=dict(self.speech.client_env(), SDL_AUDIODRIVER="pulseaudio",
                                          PULSE_SERVER=self.pulse.address))
        self.clock.env.pop("SDL_DISKAUDIOFILE", None)
        self.clock.write_file("Horavox.ini",
                              "[Voice]\nHowOften=60\nSpeech=Desktop\nSpeech Language=%s\n" % language)
        self.clock.start()
        self.clock.main_window()

    def wait_for_speech_after(self, offset):
        """Waits until the sink has played something after offset and then been silent for a second;
        returns what was played after offset."""
        self.assertTrue(wait_for(lambda: last_sound(self.pulse.recorded()[offset:]) >= 0, 15),
                        "nothing was heard\n" + self.clock.log_text() + self.speech.log_text())
        last, since = -2, time.monotonic()
        while time.monotonic() - since < 1.0:
            now = last_sound(self.pulse.recorded()[offset:])
            if now != last:
                last, since = now, time.monotonic()
            time.sleep(0.1)
        return self.pulse.recorded()[offset:]

    def test_english_through_the_service_is_heard_as_the_clips_say_it(self):
        tool = recogniser()
        if tool is None:
            self.skipTest("pocketsphinx with its US English model is not installed")
        self.start_clock("en")
        # The recogniser now and then takes espeak-ng's "seven" for "ten": the time is asked for again,
        # up to three times, until it is heard as said. Each time it must be the service that speaks.
        # (The test runs first, on a service that has spoken no other language yet.)
        results = []
        for _ in range(3):
            offset = len(self.pulse.recorded()) // 4 * 4
            self.assertEqual(self.clock.start_second(), 0)
            spoken = self.wait_for_speech_after(offset)
            self.assertEqual(self.clips.spoken(spoken), [])  # the service spoke, not the clips
            results.append(heard(tool, spoken))
            if results[-1] == "seven oh five":
                break
        self.assertEqual(results[-1], "seven oh five", results)

    def test_other_languages_hand_the_service_the_words_of_the_table(self):
        for language, phrases in PHRASES.items():
            self.start_clock(language)
            for when, phrase in zip(["07:05:10", "12:00:10", "00:30:10"], phrases):
                self.clock.move_clock_to("2026-03-04 " + when)
                before = len(self.speech.said())
                self.assertEqual(self.clock.start_second(), 0)
                self.assertTrue(wait_for(lambda: len(self.speech.said()) > before, 10),
                                f"{language} at {when}: nothing said\n" + self.clock.log_text())
                self.assertEqual(self.speech.said()[before:], [(language, phrase)])
            self.assertEqual(self.display.dialogs("Hora Vox"), [], self.clock.log_text())
            self.clock.cleanup()
            self.clock = None

    def test_stopped_service_is_said_once_and_the_clips_speak(self):
        self.start_clock("en")
        self.speech.stop()
        try:
            said = ["WAVEFILE_7", "WAVEFILE_0", "WAVEFILE_5"]
            offset = len(self.pulse.recorded()) // 4 * 4
            for turn in (1, 2):
                self.assertEqual(self.clock.start_second(), 0)
                self.assertTrue(wait_for(lambda: all(self.clips.count(self.pulse.recorded()[offset:], n) == turn
                                                     for n in said), 15),
                                f"turn {turn}: {self.clips.spoken(self.pulse.recorded()[offset:])}")
                boxes = wait_for(lambda: self.display.dialogs("Hora Vox"), 10 if turn == 1 else 1)
                self.assertEqual(len(boxes), 1 if turn == 1 else 0, self.display.window_list())
                if turn == 1:
                    self.display.answer_boxes("Hora Vox")
                    self.assertTrue(wait_for(lambda: not self.display.dialogs("Hora Vox"), 10))
            self.assertEqual(self.clock.log_text().count("speech service"), 1, self.clock.log_text())
        finally:
            self.speech.start()


if __name__ == "__main__":
    unittest.main(verbosity=2)
