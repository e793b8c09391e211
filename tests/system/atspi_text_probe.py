"""Asks every text field, spin button and text view (shown or on a page not shown) of the running "Hora Vox" for its text at, before
and after every offset with every boundary type, as a screen reader moving through it does. Prints one
JSON line per node asked: its role, name, character count and how many questions it answered. Run with
the system's python3 (it has pyatspi) on the session bus the program uses; a question the program never
answers ends the run with an error after the bus's time-out."""
import json
import sys

import pyatspi

ROLES = {"text", "entry", "spin button", "password text", "editbar", "paragraph", "document text"}
BOUNDARIES = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END,
              pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END,
              pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END]
LONGEST = 400  # a long text view is asked about its first and last offsets only


def offsets(count):
    if count <= LONGEST:
        return range(-1, count + 2)
    return list(range(-1, 40)) + list(range(count - 40, count + 2))


def probe(node, out):
    try:
        role = node.getRoleName()
        if role in ROLES:
            text = node.queryText()
            count = text.characterCount
            answered = 0
            for offset in offsets(count):
                for boundary in BOUNDARIES:
                    text.getTextAtOffset(offset, boundary)
                    text.getTextBeforeOffset(offset, boundary)
                    text.getTextAfterOffset(offset, boundary)
                    answered += 3
            out.append({"role": role, "name": node.name or "", "count": count, "answered": answered})
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                probe(child, out)
    except NotImplementedError:
        pass


def main():
    name = sys.argv[1] if len(sys.argv) > 1 else "Hora Vox"
    desktop = pyatspi.Registry.getDesktop(0)
    out = []
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == name:
            probe(app, out)
    for node in out:
        print(json.dumps(node))


if __name__ == "__main__":
    main()
