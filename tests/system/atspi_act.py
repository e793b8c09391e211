"""Works the running "Hora Vox" through the accessibility bus, as a screen reader's user would, where no
X11 tool reaches its windows (a native Wayland program). Run with the system's python3 (it has pyatspi)
on the session bus the program uses.
  atspi_act.py windows               the names of its windows that show, one a line
  atspi_act.py press WINDOW BUTTON   presses the first push or toggle button of that name in a window of
                                     that name; prints "pressed", or "none" when there is no such button"""
import sys

import pyatspi

BUTTONS = {"push button", "toggle button"}


def find(node, name, depth=0):
    try:
        if node.getRoleName() in BUTTONS and node.name == name:
            return node
        if depth > 40:
            return None
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            found = child is not None and find(child, name, depth + 1)
            if found:
                return found
    except Exception:  # a node that went away meanwhile
        pass
    return None


def windows():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != "Hora Vox":
            continue
        for j in range(app.childCount):
            frame = app.getChildAtIndex(j)
            try:
                if frame is not None and frame.getState().contains(pyatspi.STATE_SHOWING):
                    yield frame
            except Exception:
                pass


def main():
    if sys.argv[1] == "windows":
        for frame in windows():
            print(frame.name)
        return
    window, button = sys.argv[2], sys.argv[3]
    for frame in windows():
        if frame.name == window:
            found = find(frame, button)
            if found:
                found.queryAction().doAction(0)
                print("pressed")
                return
    print("none")


if __name__ == "__main__":
    main()
