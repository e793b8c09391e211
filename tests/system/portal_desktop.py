"""The real xdg-desktop-portal on a session bus of its own, with our test backend for its global
shortcuts (portal_backend.py), for the system tests of the hot key on a Wayland session."""
import os
import select
import shutil
import subprocess
import tempfile
import time

from harness import stop_processes

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEM_PYTHON = "/usr/bin/python3"  # the one with dbus and gi
FRONTEND = "/usr/libexec/xdg-desktop-portal"
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"

# A session bus that starts nothing by itself: the portal there is the one the test starts, or none.
BUS_CONFIG = """<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir={folder}</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
"""

PORTAL_FILE = """[portal]
DBusName=org.freedesktop.impl.portal.desktop.horavoxtest
Interfaces=org.freedesktop.impl.portal.GlobalShortcuts;
UseIn=horavoxtest
"""


def available():
    return os.path.exists(FRONTEND) and bool(shutil.which("dbus-daemon")) and \
        subprocess.run([SYSTEM_PYTHON, "-c", "import dbus, gi"], capture_output=True).returncode == 0


class SessionBus:
    """A private session bus; with accessibility, the accessibility bus started on it, so that a test can
    read the program's controls and press its buttons."""

    def __init__(self, env, accessibility=False):
        self.folder = tempfile.mkdtemp(prefix="horavox-bus-")
        config = os.path.join(self.folder, "bus.conf")
        with open(config, "w") as f:
            f.write(BUS_CONFIG.format(folder=self.folder))
        self.daemon = subprocess.Popen(["dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"],
                                       env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.address = self.daemon.stdout.readline().strip()
        self.env = dict(env, DBUS_SESSION_BUS_ADDRESS=self.address)
        self.launcher = None
        # What a program on this bus is started with.
        self.program_env = {"DBUS_SESSION_BUS_ADDRESS": self.address}
        if accessibility:
            self.program_env.update(QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
            self.launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=self.env,
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def accessible(self, *args):
        """What atspi_tree.py or atspi_act.py answers about the program's windows."""
        return subprocess.run([SYSTEM_PYTHON] + list(args), env=self.env, capture_output=True, text=True,
                              timeout=60).stdout

    def close(self):
        stop_processes(self.launcher, self.daemon)
        self.daemon.stdout.close()
        shutil.rmtree(self.folder, ignore_errors=True)


class PortalDesktop:
    """The portal's frontend and our backend on the bus; backend_args say how the desktop answers."""

    def __init__(self, bus, backend_args=()):
        self.bus = bus
        self.folder = tempfile.mkdtemp(prefix="horavox-portal-")
        with open(os.path.join(self.folder, "horavoxtest.portal"), "w") as f:
            f.write(PORTAL_FILE)
        self.env = dict(bus.env, XDG_CURRENT_DESKTOP="horavoxtest", XDG_DESKTOP_PORTAL_DIR=self.folder)
        self.lines = []
        self.pending = ""
        self.backend = subprocess.Popen([SYSTEM_PYTHON, os.path.join(HERE, "portal_backend.py")] +
                                        list(backend_args), env=self.env, stdin=subprocess.PIPE,
                                        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.log = open(os.path.join(self.folder, "frontend.log"), "w")
        self.frontend = None
        if self.expect("ready"):
            self.frontend = subprocess.Popen([FRONTEND, "--replace", "--verbose"], env=self.env, stdout=self.log,
                                             stderr=subprocess.STDOUT)
        if not self.frontend or not self.expect("portal up"):
            said = self.log_text()
            self.close()
            raise AssertionError("the portal did not start: " + said)

    def expect(self, prefix, timeout=30):
        """Waits for the backend's next line that starts with prefix and returns it (None on time out);
        the lines before it are kept in self.lines."""
        deadline = time.monotonic() + timeout
        while True:
            while "\n" in self.pending:
                line, self.pending = self.pending.split("\n", 1)
                self.lines.append(line.strip())
                if line.startswith(prefix):
                    return line.strip()
            # Read from the pipe itself: a buffered reader would keep lines that select() cannot see.
            ready, _, _ = select.select([self.backend.stdout], [], [], max(0.0, deadline - time.monotonic()))
            if not ready:
                return None
            data = os.read(self.backend.stdout.fileno(), 4096)
            if not data:
                return None
            self.pending += data.decode()

    def send(self, command):
        """"press ID" or "release ID"; returns once the backend has sent the signal."""
        self.backend.stdin.write(command + "\n")
        self.backend.stdin.flush()
        return self.expect("sent " + command)

    def vanish(self):
        """The portal ends, as when its process dies: its name leaves the bus."""
        stop_processes(self.frontend)
        self.frontend = None
        return self.expect("portal gone")

    def log_text(self):
        with open(self.log.name) as f:
            return f.read()[-3000:]

    def close(self):
        if self.backend.stdin:
            self.backend.stdin.close()
        stop_processes(self.frontend, self.backend)
        self.backend.stdout.close()
        self.log.close()
        shutil.rmtree(self.folder, ignore_errors=True)
