"""Prints the accessibility tree of the running "Hora Vox" as JSON lines: one object per node with its
path, role, name and states. Run with the system's python3 (it has pyatspi) on the session bus the
program uses."""
import json
import sys

import pyatspi


def walk(node, path, out, depth):
    try:
        states = node.getState()
        out.append({
            "path": path,
            "role": node.getRoleName(),
            "name": node.name or "",
            "showing": states.contains(pyatspi.STATE_SHOWING),
            "focusable": states.contains(pyatspi.STATE_FOCUSABLE),
            "focused": states.contains(pyatspi.STATE_FOCUSED),
        })
        if depth > 40:
            return
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                walk(child, path + [i], out, depth + 1)
    except Exception as e:  # a node that went away meanwhile
        out.append({"path": path, "role": "gone", "name": str(e), "showing": False, "focusable": False,
                    "focused": False})


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "Hora Vox"
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            walk(app, [i], out, 0)
    for node in out:
        print(json.dumps(node))


if __name__ == "__main__":
    main()
