"""A desktop's side of global shortcuts for the system tests: a backend of the real xdg-desktop-portal
(org.freedesktop.impl.portal.GlobalShortcuts) that binds what it is asked to, or another key, or refuses,
and presses and releases the shortcuts as a compositor would when told to on its standard input.

Run with the system's python3 (it has dbus and gi) on the bus of DBUS_SESSION_BUS_ADDRESS.
Usage: portal_backend.py [--trigger TEXT] [--refuse]
Input lines: "press ID", "release ID". Output lines: "ready", "bound ID PREFERRED", "closed",
"sent press ID NS" (NS: when the signal went out, on CLOCK_MONOTONIC), "portal up", "portal gone"."""
import argparse
import sys
import time

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

NAME = "org.freedesktop.impl.portal.desktop.horavoxtest"
PATH = "/org/freedesktop/portal/desktop"
IFACE = "org.freedesktop.impl.portal.GlobalShortcuts"
SESSION_IFACE = "org.freedesktop.impl.portal.Session"


def say(*words):
    print(*words, flush=True)


def readable(trigger):
    """"CTRL+ALT+t" as a desktop shows it: "Ctrl+Alt+T"."""
    parts = trigger.split("+")
    mods = {"CTRL": "Ctrl", "ALT": "Alt", "SHIFT": "Shift", "LOGO": "Super"}
    return "+".join([mods.get(p, p) for p in parts[:-1]] + [parts[-1].upper() if len(parts[-1]) == 1
                                                            else parts[-1]])


class Session(dbus.service.Object):
    def __init__(self, bus, path, owner):
        super().__init__(bus, path)
        self.owner = owner

    @dbus.service.method(SESSION_IFACE)
    def Close(self):
        self.owner.sessions.pop(self._object_path, None)
        self.remove_from_connection()
        say("closed")

    @dbus.service.signal(SESSION_IFACE)
    def Closed(self):
        pass


class Shortcuts(dbus.service.Object):
    def __init__(self, bus, args):
        super().__init__(bus, PATH)
        self.bus = bus
        self.args = args
        self.sessions = {}
        self.bound = {}  # shortcut id -> session path

    @dbus.service.method(IFACE, in_signature="oosa{sv}", out_signature="ua{sv}")
    def CreateSession(self, handle, session, app_id, options):
        self.sessions[str(session)] = Session(self.bus, session, self)
        return 0, {"session_id": str(session)}

    @dbus.service.method(IFACE, in_signature="ooa(sa{sv})sa{sv}", out_signature="ua{sv}")
    def BindShortcuts(self, handle, session, shortcuts, parent_window, options):
        if self.args.refuse:
            say("refused")
            return 2, {}
        answer = []
        for shortcut_id, props in shortcuts:
            preferred = str(props.get("preferred_trigger", ""))
            trigger = self.args.trigger or readable(preferred)
            answer.append(dbus.Struct((shortcut_id, {"description": props.get("description", ""),
                                                     "trigger_description": trigger}), signature="sa{sv}"))
            self.bound[str(shortcut_id)] = str(session)
            say("bound", shortcut_id, preferred)
        return 0, {"shortcuts": dbus.Array(answer, signature="(sa{sv})")}

    @dbus.service.method(IFACE, in_signature="oo", out_signature="ua{sv}")
    def ListShortcuts(self, handle, session):
        return 0, {"shortcuts": dbus.Array([], signature="(sa{sv})")}

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Deactivated(self, session, shortcut_id, timestamp, options):
        pass

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return dbus.UInt32(1)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {"version": dbus.UInt32(1)}

    def command(self, line):
        words = line.split()
        if len(words) != 2 or words[0] not in ("press", "release") or words[1] not in self.bound:
            say("unknown", line.strip())
            return
        session = self.bound[words[1]]
        signal = self.Activated if words[0] == "press" else self.Deactivated
        # The moment it is sent on the steady clock (CLOCK_MONOTONIC, in ns), for the latency bench.
        sent = time.monotonic_ns()
        signal(dbus.ObjectPath(session), words[1], dbus.UInt64(GLib.get_real_time() // 1000),
               dbus.Dictionary({}, signature="sv"))
        say("sent", line.strip(), sent)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--trigger", default="")
    parser.add_argument("--refuse", action="store_true")
    args = parser.parse_args()
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    shortcuts = Shortcuts(bus, args)
    bus.watch_name_owner("org.freedesktop.portal.Desktop",
                         lambda owner: say("portal up" if owner else "portal gone"))
    name = dbus.service.BusName(NAME, bus)  # noqa: F841 (held while the backend runs)
    loop = GLib.MainLoop()

    def on_input(source, condition):
        line = sys.stdin.readline()
        if not line:
            loop.quit()
            return False
        shortcuts.command(line)
        return True
    GLib.io_add_watch(sys.stdin, GLib.IO_IN | GLib.IO_HUP, on_input)
    say("ready")
    loop.run()


if __name__ == "__main__":
    main()
