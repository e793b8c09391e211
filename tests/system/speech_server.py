"""A speech-dispatcher of its own for the system tests: on a private session bus, playing into a given
PulseAudio server, English through espeak-ng and the other languages through a module that writes
down what it was given instead of saying it."""
import os
import shutil
import subprocess
import tempfile

from harness import stop_processes, wait_for

MODULES = "/usr/lib/speech-dispatcher-modules"
OTHER_LANGUAGES = ["de", "fr", "es", "it", "nl", "pt"]


class SpeechServer:
    @staticmethod
    def available():
        return bool(shutil.which("speech-dispatcher") and shutil.which("dbus-daemon")
                    and os.path.exists(os.path.join(MODULES, "sd_espeak-ng"))
                    and os.path.exists(os.path.join(MODULES, "sd_generic")))

    def __init__(self, pulse_address):
        self.folder = tempfile.mkdtemp(prefix="horavox-speechd-")
        self.runtime = os.path.join(self.folder, "run")
        os.makedirs(self.runtime, mode=0o700)
        conf = os.path.join(self.folder, "conf")
        os.makedirs(os.path.join(conf, "modules"))
        self.said_file = os.path.join(self.folder, "said.txt")
        self.socket = os.path.join(self.runtime, "speechd.sock")
        self.address = "unix_socket:" + self.socket
        with open(os.path.join(conf, "speechd.conf"), "w") as f:
            # No symbol preprocessing: the recorder is to see the text exactly as the clock sent it.
            f.write('LogLevel 3\nLogDir "%s"\nAudioOutputMethod "pulse"\n' % self.folder)
            f.write('AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n')
            f.write('AddModule "recorder" "sd_generic" "recorder.conf"\nDefaultModule espeak-ng\n')
            for language in OTHER_LANGUAGES:
                f.write('LanguageDefaultModule "%s" "recorder"\n' % language)
        shutil.copy("/etc/speech-dispatcher/modules/espeak-ng.conf", os.path.join(conf, "modules"))
        with open(os.path.join(conf, "modules", "recorder.conf"), "w") as f:
            f.write('GenericExecuteSynth "printf \'%%s|%%s\\\\n\' \\\'$LANGUAGE\\\' \\\'$DATA\\\' >> %s"\n'
                    % self.said_file)
            for language in OTHER_LANGUAGES:
                f.write('GenericLanguage "%s" "%s" "utf-8"\nAddVoice "%s" "male1" "recorder-%s"\n'
                        % (language, language, language, language))
        self.env = dict(os.environ, HOME=self.folder, XDG_RUNTIME_DIR=self.runtime, PULSE_SERVER=pulse_address)
        self.bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                                    env=self.env, stdout=subprocess.PIPE, text=True)
        self.bus_address = self.bus.stdout.readline().strip()
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address
        self.log = open(os.path.join(self.folder, "server.out"), "w")
        self.server = None
        self.start()

    def start(self):
        self.server = subprocess.Popen(
            ["speech-dispatcher", "-s", "-t", "0", "-C", os.path.join(self.folder, "conf"), "-m", MODULES,
             "-c", "unix_socket", "-S", self.socket, "-P", os.path.join(self.runtime, "pid")],
            env=self.env, stdout=self.log, stderr=subprocess.STDOUT)
        if not wait_for(lambda: os.path.exists(self.socket) or self.server.poll() is not None, 20) \
                or self.server.poll() is not None:
            raise AssertionError("speech-dispatcher did not start: " + self.log_text())

    def stop(self):
        stop_processes(self.server)
        self.server = None
        if os.path.exists(self.socket):
            os.unlink(self.socket)

    def client_env(self):
        """What a client needs to find this server and nothing else."""
        return {"SPEECHD_ADDRESS": self.address, "DBUS_SESSION_BUS_ADDRESS": self.bus_address}

    def said(self):
        """(language, text) of every text the recorder module was given, in order."""
        try:
            with open(self.said_file, encoding="utf-8") as f:
                return [tuple(line.rstrip("\n").split("|", 1)) for line in f if "|" in line]
        except OSError:
            return []

    def log_text(self):
        text = ""
        for name in sorted(os.listdir(self.folder)):
            if name.endswith(".log") or name.endswith(".out"):
                with open(os.path.join(self.folder, name), errors="replace") as f:
                    text += "== %s\n%s\n" % (name, f.read()[-3000:])
        return text

    def close(self):
        stop_processes(self.server, self.bus)
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)
