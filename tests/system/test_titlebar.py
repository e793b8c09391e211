"""The title-bar clock in the real program with openbox: the active xterm carries the time and the free
memory, gets its own title back when another window is activated, is decorated again when it renames
itself, and has exactly its own title properties again once the clock has ended."""
import os
import re
import subprocess
import sys
import unittest

from harness import ClockTestCase, Clock, titled, wait_for

PROGRAM = sys.argv.pop(1) if len(sys.argv) > 1 else "horavox"
DECORATED = r" - 3:45 PM \([0-9]{1,3}%\)$"


class TitleBarCase(ClockTestCase):
    """Terminals to decorate, and what a user sees of their titles."""

    def setUp(self):
        super().setUp()
        self.terminals = []

    def tearDown(self):
        for t in self.terminals:
            t.kill()
            t.wait()
        super().tearDown()

    def xterm(self, title, script="sleep 600"):
        """An xterm titled `title` running `script`; returns its window once the window manager has it."""
        before = set(self.display.windows("."))
        self.terminals.append(subprocess.Popen(["xterm", "-T", title, "-e", "sh", "-c", script], env=self.display.env,
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        found = wait_for(lambda: [w for w in self.display.windows(titled(title)) if w not in before]
                         and self.managed(title), 60)
        self.assertTrue(found, f"no xterm titled {title} (xterm exit {self.terminals[-1].poll()}, "
                               f"{self.display.wm_report()}); windows:\n{self.display.window_list()}")
        return found

    def managed(self, title):
        for w in self.display.windows(titled(title)):
            if "_NET_FRAME_EXTENTS" in self.display.run(["xprop", "-id", str(w), "_NET_FRAME_EXTENTS"]) \
                    and "not found" not in self.display.run(["xprop", "-id", str(w), "_NET_FRAME_EXTENTS"]):
                return w
        return None

    def title(self, window):
        return self.display.run(["xdotool", "getwindowname", str(window)]).rstrip("\n")

    def activate(self, window):
        self.assertTrue(self.display.activate(window), f"window {window} never became active")

    def wait_title(self, window, pattern, timeout=30):
        self.assertTrue(wait_for(lambda: re.search(pattern, self.title(window)), timeout),
                        f"{self.title(window)!r} does not match {pattern!r}; log:\n{self.logs()}")

    def logs(self):
        return self.clock.log_text() if self.clock else ""

    def properties(self, window):
        """Every property of the window with its type and value, but those the window manager keeps
        changing (the user time, the state)."""
        lines = self.display.run(["xprop", "-id", str(window)]).splitlines()
        return [line for line in lines if not line.startswith(("_NET_WM_USER_TIME", "_NET_WM_STATE", "WM_STATE",
                                                               "\t\twindow state"))]


class TitleBarTest(TitleBarCase):
    def start_clock(self):
        # A first start can take long: the clock is set to 3:45 once its window is up.
        self.clock = Clock(PROGRAM, self.display, faketime="2024-05-06 15:40:00")
        self.clock.write_file("Horavox.ini", "[Voice]\nPlay Voice=False\n")
        self.clock.start()
        window = self.clock.main_window()
        self.clock.move_clock_to("2024-05-06 15:45:05")
        return window

    def test_follows_the_active_window_and_gives_every_title_back(self):
        terminal = self.xterm("Test Window")
        own = self.properties(terminal)
        main = self.start_clock()

        self.activate(terminal)
        self.wait_title(terminal, "^Test Window" + DECORATED)
        self.activate(main)
        self.wait_title(main, "^Hora Vox" + DECORATED)
        self.wait_title(terminal, "^Test Window$")
        self.assertEqual(self.properties(terminal), own)

        # A program that renames itself (here by the terminal's escape sequence) is decorated again.
        trigger = os.path.join(self.clock.home, "rename")
        renaming = self.xterm("Before", f"while [ ! -e {trigger} ]; do sleep 0.1; done;"
                                        r" printf '\033]2;Renamed\007'; sleep 600")
        self.activate(renaming)
        self.wait_title(renaming, "^Before" + DECORATED)
        open(trigger, "w").close()
        self.wait_title(renaming, "^Renamed" + DECORATED)

        # The clock closes while the first terminal is decorated: it has its own properties again.
        self.activate(terminal)
        self.wait_title(terminal, "^Test Window" + DECORATED)
        self.assertEqual(self.clock.close_through_wm(), 0)
        self.assertEqual(self.properties(terminal), own)
        self.assertEqual(self.title(renaming), "Renamed")

    def test_a_signal_ends_the_clock_with_the_title_given_back(self):
        terminal = self.xterm("Test Window")
        own = self.properties(terminal)
        self.start_clock()
        self.activate(terminal)
        self.wait_title(terminal, "^Test Window" + DECORATED)
        self.clock.proc.terminate()
        self.assertEqual(self.clock.proc.wait(10), 0)
        self.assertEqual(self.properties(terminal), own)


class TwoClocksTest(TitleBarCase):
    """Clocks with data folders of their own on one display, and a clock killed while it decorates: a
    title carries one suffix at a time, stays put, and gets its own title back."""

    def clock_on(self, resources, when="2024-05-06 15:45:05"):
        clock = Clock(PROGRAM, self.display, faketime=when)
        # No hot key: the second clock would say in a box that the first one holds it.
        clock.write_file("Horavox.ini", "[Voice]\nPlay Voice=False\nUseHotKey=False\n[Options]\nTitle Bar Clock=True\n"
                                        f"Title Bar Res={resources}\n")
        clock.start()
        self.clocks.append(clock)
        found = wait_for(lambda: self.display.run(["xdotool", "search", "--onlyvisible", "--pid", str(clock.proc.pid),
                                                   "--name", "^Hora Vox"]).split(), 60)
        self.assertTrue(found, "the clock's window did not appear; log:\n" + clock.log_text())
        # The window manager gives a new window the focus once it maps it: that is over before the test
        # makes another window active.
        self.activate(int(found[0]))
        return clock

    def setUp(self):
        super().setUp()
        self.clocks = []

    def tearDown(self):
        for clock in self.clocks:
            clock.cleanup()
        super().tearDown()

    def logs(self):
        return "\n".join(clock.log_text() for clock in self.clocks)

    def focus(self, window):
        """Makes the window active and waits until it stays so for a second: a clock's new window may
        take the focus back a moment after it was first shown."""
        def held():
            self.activate(window)
            return wait_for(lambda: self.display.active_window() != window, 1.0) is False
        self.assertTrue(wait_for(held, 30, 0.1), f"window {window} does not keep the focus")

    def steady_title(self, window, seconds=3):
        """The window's title, once it has shown the same text for that long (a few ticks of both clocks)."""
        seen = []

        def settled():
            seen.append(self.title(window))
            return len(seen) > seconds * 5 and len(set(seen[-seconds * 5:])) == 1

        self.assertTrue(wait_for(settled, 30, 0.2), f"the title keeps changing: {sorted(set(seen[-20:]))}")
        return seen[-1]

    def test_two_clocks_decorate_one_at_a_time(self):
        editor = self.xterm("Editor")
        own = self.properties(editor)
        first = self.clock_on(resources="False")
        self.focus(editor)
        self.wait_title(editor, r"^Editor - 3:45 PM$")
        second = self.clock_on(resources="True")
        self.focus(editor)
        # The first clock decorates the window; the second leaves it so, and neither stacks its suffix
        # on the other's.
        self.assertEqual(self.steady_title(editor), "Editor - 3:45 PM")

        # The first ends as a user closes it: the second decorates the window from its own title.
        first.stop()
        self.wait_title(editor, r"^Editor - 3:45 PM \([0-9]{1,3}%\)$")
        self.assertRegex(self.steady_title(editor), r"^Editor - 3:45 PM \([0-9]{1,3}%\)$")

        # The second is killed: nothing can undo its suffix then. A clock started again decorates the
        # window once, and gives it back whole when it closes.
        second.proc.kill()
        second.proc.wait()
        self.assertRegex(self.title(editor), r"^Editor - 3:45 PM \([0-9]{1,3}%\)$")
        again = self.clock_on(resources="False")
        self.focus(editor)
        self.wait_title(editor, r"^Editor - 3:45 PM$")
        self.assertEqual(self.steady_title(editor), "Editor - 3:45 PM")
        again.stop()
        self.assertEqual(again.proc.returncode, 0)
        self.assertEqual(self.properties(editor), own)

    def test_a_killed_clocks_suffix_is_taken_away_by_the_next_start(self):
        second = self.xterm("Second")
        own = self.properties(second)
        other = self.xterm("Other")
        killed = self.clock_on(resources="True", when="2024-05-06 13:16:05")
        self.focus(second)
        self.wait_title(second, r"^Second - 1:16 PM \([0-9]{1,3}%\)$")
        killed.proc.kill()
        killed.proc.wait()

        # The user works elsewhere by the time the clock starts again: the window it left decorated has
        # its own title back, and the new one carries one suffix.
        self.focus(other)
        self.clock_on(resources="True", when="2024-05-06 13:16:30")
        self.focus(other)
        self.wait_title(other, r"^Other - 1:16 PM \([0-9]{1,3}%\)$")
        self.assertTrue(wait_for(lambda: self.properties(second) == own, 10),
                        f"{self.title(second)!r} is not the window's own title")


if __name__ == "__main__":
    unittest.main(verbosity=2)
