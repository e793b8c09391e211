"""The Debian package on this machine: made from the build by tools/make-deb, lintian finds no error in it,
dpkg installs it, its files are where Debian keeps them and its dependencies name the libraries the
program opens, /usr/bin/horavox answers --version, the clock started from the installed desktop entry's
Exec line runs a DOS alarm through the installed waiter, and dpkg -r and dpkg -P leave no file of it.

The package is in /usr only while this test holds a lock of the whole machine, so two checkouts never
install it at once, and its checkout's X server lock, so no other system test of this build runs
meanwhile; other tests run the program of their build by its full path."""
import fcntl
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

from harness import ClockTestCase
from installed import APP_ID, InstalledClock

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
BUILD = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.dirname(PROGRAM)

PACKAGE = "horavox"
# Left while the package is installed by this test: a package found installed with it was left by a run
# that was killed, and is taken away; one found without it is someone's own, and the test does not run.
MARKER = "/var/tmp/horavox-package-test.installed"
# Held by whoever installs or takes away the package for a test.
PACKAGE_LOCK = "/tmp/horavox-tests-package.lock"

# Waits for the test to end, then (under the lock) takes away a package it left.
WATCHER = """
import fcntl, os, subprocess, sys, time
pid, marker, lock = int(sys.argv[1]), sys.argv[2], sys.argv[3]
while os.path.exists("/proc/%d" % pid):
    time.sleep(1)
with open(lock, "a") as held:
    fcntl.flock(held, fcntl.LOCK_EX)
    if os.path.exists(marker):
        for _ in range(60):
            if subprocess.run(["dpkg", "-P", "horavox"], capture_output=True).returncode == 0:
                break
            time.sleep(2)
        os.remove(marker)
"""

# The libraries the program opens at their first use, and the recommended terminal of DOS alarms.
OPENED = (r"libsdl2-2\S*", r"libsndfile1", r"libsamplerate0", r"libcdio\d+", r"libcdio-cdda\d+",
          r"libcdio-paranoia\d+")


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def dpkg(*args):
    """dpkg, waiting while another program (apt, another dpkg) holds its lock."""
    deadline = time.monotonic() + 300
    while True:
        done = run(["dpkg", *args], env=dict(os.environ, DEBIAN_FRONTEND="noninteractive"))
        if done.returncode == 0 or "lock" not in done.stderr or time.monotonic() > deadline:
            return done
        time.sleep(1)


def installed():
    status = run(["dpkg-query", "-W", "-f=${db:Status-Abbrev}", PACKAGE]).stdout
    return status[1:2] not in ("", "n")


def missing_tool():
    """Why the package cannot be made here, or None."""
    for tool in ("dpkg", "dpkg-deb", "dpkg-shlibdeps", "cpack", "lintian"):
        if not shutil.which(tool):
            return tool + " is not installed (tools/install-deps installs it)"
    return None


def cannot_install():
    """Why the package cannot be installed here, or None."""
    if os.geteuid() != 0:
        return "installing a package with dpkg needs root (CI runs this test as root)"
    if installed() and not os.path.exists(MARKER):
        return "the horavox package is installed on this machine, and this test would replace it"
    return None


deb = None
out = None


def setUpModule():
    global deb, out
    if missing_tool():
        return
    out = tempfile.mkdtemp(prefix="horavox-deb-")
    made = run([os.path.join(SOURCE, "tools", "make-deb"), BUILD, out])
    assert made.returncode == 0, made.stdout + made.stderr
    deb = made.stdout.strip()


def tearDownModule():
    if out:
        shutil.rmtree(out, ignore_errors=True)


def field(name):
    return run(["dpkg-deb", "-f", deb, name]).stdout.strip()


@unittest.skipIf(missing_tool(), missing_tool())
class PackageFieldsTest(unittest.TestCase):

    def test_lintian_finds_no_error(self):
        checked = run(["lintian", "--fail-on", "error", deb])
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_named_by_its_version_and_depending_on_what_the_program_opens(self):
        self.assertEqual(os.path.basename(deb), "horavox_%s_amd64.deb" % field("Version"))
        depends = [d.strip() for d in field("Depends").split(",")]
        for library in OPENED:
            self.assertTrue([d for d in depends if re.fullmatch(library + r"( \(.*\))?", d)], (library, depends))
        self.assertIn("xterm | x-terminal-emulator", field("Recommends"))


@unittest.skipIf(missing_tool() or cannot_install(), missing_tool() or cannot_install())
class PackageInstallTest(InstalledClock, ClockTestCase):

    @classmethod
    def setUpClass(cls):
        cls.package_lock = open(PACKAGE_LOCK, "a")
        fcntl.flock(cls.package_lock, fcntl.LOCK_EX)
        # This checkout's X server lock from here on: no other test of it runs a clock meanwhile.
        super().setUpClass()
        if installed():
            dpkg("-P", PACKAGE)
        # A test killed on its time limit runs no tearDown: a watcher in a session of its own takes the
        # package away as soon as the test is gone.
        cls.watcher = subprocess.Popen([sys.executable, "-c", WATCHER, str(os.getpid()), MARKER, PACKAGE_LOCK],
                                       start_new_session=True, stdin=subprocess.DEVNULL,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    @classmethod
    def tearDownClass(cls):
        if installed():
            dpkg("-P", PACKAGE)
        if os.path.exists(MARKER):
            os.remove(MARKER)
        cls.watcher.kill()
        cls.watcher.wait()
        super().tearDownClass()
        cls.package_lock.close()

    def test_installs_runs_and_leaves_nothing_when_purged(self):
        version = field("Version")
        with open(MARKER, "w"):
            pass
        done = dpkg("-i", deb)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        files = run(["dpkg-query", "-L", PACKAGE]).stdout.split("\n")
        for path in ("/usr/bin/horavox", "/usr/libexec/horavox/horavox-run-then-restart",
                     "/usr/share/applications/%s.desktop" % APP_ID, "/usr/share/metainfo/%s.metainfo.xml" % APP_ID,
                     "/usr/share/icons/hicolor/scalable/apps/%s.svg" % APP_ID,
                     "/usr/share/icons/hicolor/48x48/apps/%s.png" % APP_ID,
                     "/usr/share/man/man1/horavox.1.gz", "/usr/share/doc/horavox/copyright",
                     "/usr/share/doc/horavox/changelog.gz"):
            self.assertIn(path, files)
            self.assertTrue(os.path.isfile(path), path)
        self.assertEqual(run(["man", "-w", "horavox"]).stdout.strip(), "/usr/share/man/man1/horavox.1.gz")

        answer = run(["/usr/bin/horavox", "--version"], env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))
        self.assertEqual((answer.returncode, answer.stdout), (0, "Hora Vox %s\n" % version))

        # The desktop starts the program by the name in the Exec line, found on PATH.
        self.assertEqual(shutil.which("horavox"), "/usr/bin/horavox",
                         "another horavox comes before the installed one on PATH")
        self.assert_dos_alarm_restarts("/usr/share/applications/%s.desktop" % APP_ID, "/usr/bin/horavox")

        done = dpkg("-r", PACKAGE)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        done = dpkg("-P", PACKAGE)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertFalse(installed())
        # Every file is gone; a folder stays only when another package has it too.
        for path in (p for p in files if p not in ("", "/.")):
            if os.path.isdir(path):
                self.assertEqual(run(["dpkg-query", "-S", path]).returncode, 0, path + " is left")
            else:
                self.assertFalse(os.path.lexists(path), path + " is left")
        os.remove(MARKER)


if __name__ == "__main__":
    unittest.main(verbosity=2)
