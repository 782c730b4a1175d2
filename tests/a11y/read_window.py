"""The calculator's window as a screen reader reads it over the accessibility
bus (AT-SPI): roles, names, the captions the controls are labelled by,
descriptions and states.

Usage: read_window.py PID PHASE, PHASE being
  shown     as the window opens with the default inputs;
  failed    the distance typed is unusable: the results that need it are
            empty and say why, the distance box says it is at fault;
  recovered a usable distance again: all of that is gone.
Ends with status 1 and the differences on standard error.
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402

TITLE = "Profondeur de champ.   Ver 1.6"
HYPERFOCAL_NOTE = "plan net le plus proche pour une mise au point à l'infini"

# (role, accessible name, the caption it is labelled by): every input and
# every result, named by its visible caption; a caption shared by two boxes
# labels neither (screen readers that read it in place of the name would make
# them sound alike).
INPUTS = [
    ("combo box", "Format du capteur", "Format du capteur :"),
    ("combo box", "Longueur focale de l'objectif", "Longueur focale de l'objectif :"),
    ("combo box", "Ouverture sélectionnée", "Ouverture sélectionnée :"),
    ("text", "Distance du sujet (mètres)", "Distance du sujet (mètres) :"),
    ("text", "Autre focale (mm)", "Autre focale (mm) :"),
]
RESULTS = [
    ("text", "Hyperfocale", "Hyperfocale * :"),
    ("text", "Grandissement", "Grandissement :"),
    ("text", "Champ Objet, largeur", None),
    ("text", "Champ Objet, hauteur", None),
    ("text", "Zone de netteté, de", None),
    ("text", "Zone de netteté, à", None),
    ("text", "Profondeur de champ", "Profondeur de champ :"),
    ("text", "Cercle de confusion", "Cercle de confusion :"),
    ("text", "Focale équivalente en 24/36", "Focale équivalente en 24/36 :"),
    ("text", "Vitesse min pour éviter le flou", "Vitesse min pour éviter le flou :"),
]
# The lists' entries with the default inputs.
DEFAULT_ENTRIES = {
    "Format du capteur": "24 x 36 mm [35 mm]",
    "Longueur focale de l'objectif": "50 mm",
    "Ouverture sélectionnée": "F/5,6",
}
DISTANCE = "Distance du sujet (mètres)"

problems = []


def expect(condition, message):
    if not condition:
        problems.append(message)


def application(pid):
    # The program registers on the bus shortly after its window shows.
    for _ in range(200):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_process_id() == pid and app.get_child_count() > 0:
                return app
        time.sleep(0.1)
    sys.exit("FAIL: the program is not on the accessibility bus")


def walk(node):
    yield node
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            yield from walk(child)


def text_of(node):
    if "Text" not in node.get_interfaces():
        return None
    return Atspi.Text.get_text(node, 0, Atspi.Text.get_character_count(node))


def labels_of(node):
    names = []
    for relation in node.get_relation_set() or []:
        if relation.get_relation_type() == Atspi.RelationType.LABELLED_BY:
            names += [relation.get_target(i).get_name() for i in range(relation.get_n_targets())]
    return names


def has_state(node, state):
    return node.get_state_set().contains(state)


def main():
    pid, phase = int(sys.argv[1]), sys.argv[2]
    app = application(pid)
    window = app.get_child_at_index(0)
    expect(window.get_role_name() == "dialog", f"the window's role is '{window.get_role_name()}', not dialog")
    expect(window.get_name() == TITLE, f"the window is named '{window.get_name()}'")

    controls = {}
    for node in walk(window):
        if node.get_role_name() in ("combo box", "text") and node.get_name():
            controls.setdefault((node.get_role_name(), node.get_name()), node)

    for role, name, caption in INPUTS + RESULTS:
        node = controls.get((role, name))
        if node is None:
            problems.append(f"no {role} named '{name}'")
            continue
        if caption is None:
            expect(labels_of(node) == [], f"'{name}' is labelled by {labels_of(node)}")
        else:
            expect(caption in labels_of(node), f"'{name}' is labelled by {labels_of(node)}, not '{caption}'")

    # A list's value is its current entry: what its line shows.
    if phase == "shown":
        for name, entry in DEFAULT_ENTRIES.items():
            node = controls.get(("combo box", name))
            if node is not None:
                shown = [text_of(child) for child in walk(node) if child.get_role_name() == "text"]
                expect(entry in shown, f"the list '{name}' shows {shown}, not '{entry}'")

    results = {name: controls.get((role, name)) for role, name, _ in RESULTS}
    empty = [name for name, node in results.items() if node is not None and text_of(node) == ""]
    distance = controls.get(("text", DISTANCE))
    for name, node in results.items():
        if node is None:
            continue
        description = node.get_description()
        if name in empty:
            # Named after the input at fault, in the window's own words.
            expect("distance" in description.lower(), f"the empty '{name}' is described as '{description}'")
        elif name == "Hyperfocale":
            expect(HYPERFOCAL_NOTE in description, f"the hyperfocal's description is '{description}'")
        else:
            expect(description == "", f"'{name}' shows '{text_of(node)}' and is described as '{description}'")
    if phase == "failed":
        expect("Profondeur de champ" in empty, f"with an unusable distance, the empty results are {empty}")
        if distance is not None:
            # The toolkit's bridge may offer no invalid-entry state: a
            # description says it then.
            marked = has_state(distance, Atspi.StateType.INVALID_ENTRY) or distance.get_description() != ""
            expect(marked, "the distance box at fault is neither invalid nor described as such")
    else:
        expect(empty == [], f"the results {empty} are empty")
        if distance is not None:
            expect(not has_state(distance, Atspi.StateType.INVALID_ENTRY), "the distance box is marked invalid")
            expect(distance.get_description() == "", f"the distance box is described as '{distance.get_description()}'")

    for problem in problems:
        print(f"FAIL ({phase}): {problem}", file=sys.stderr)
    sys.exit(1 if problems else 0)


main()
