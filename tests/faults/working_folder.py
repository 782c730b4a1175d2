#!/usr/bin/env python3
# The working folder changed while the window is open. The inputs go where
# the user will look: to the folder now under the name the program started
# in when there is one (replaced by a copy of itself, as a restore or a sync
# client leaves it), else to the folder it started in, wherever it has moved
# (renamed); when neither is there (deleted), the close fails, status 1, and
# its sentence names the folder.
#
# usage: working_folder.py PROFCHAMP
import os
import shutil
import sys
import tempfile

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_runs import (RESTORED, SETTINGS, TEMPORARY_PREFIX, Program, crlf, describe,  # noqa: E402
                          report_problems, run_cases)

NEW = crlf(RESTORED)


def content(folder):
    path = os.path.join(folder, SETTINGS)
    return open(path, "rb").read() if os.path.exists(path) else None


def renamed(folder, elsewhere):
    os.rename(folder, elsewhere)
    return {elsewhere: NEW}


def replaced_by_a_copy(folder, elsewhere):
    os.rename(folder, elsewhere)
    shutil.copytree(elsewhere, folder, symlinks=True)
    # The copy under the name is where the user looks; the one moved away
    # keeps what it held.
    return {folder: NEW, elsewhere: RESTORED}


def deleted(folder, elsewhere):
    shutil.rmtree(folder)
    return {}


def one_case(program, root, title, change):
    case = tempfile.mkdtemp(dir=root)
    folder, elsewhere = os.path.join(case, "réglages"), os.path.join(case, "ailleurs")
    os.mkdir(folder)
    with open(os.path.join(folder, SETTINGS), "wb") as f:
        f.write(RESTORED)
    run = program.start_read(folder, os.path.join(case, "stderr"))
    if run is None:
        return title, ["did not start"]
    expected = change(folder, elsewhere)
    status, stderr = run.end_at_once()
    problems = []
    for where, wanted in expected.items():
        if content(where) != wanted:
            problems.append(f"{os.path.basename(where)}/{SETTINGS} holds {describe(content(where))}, "
                            f"not {describe(wanted)}")
    for where in (folder, elsewhere):
        if os.path.isdir(where):
            left = [n for n in os.listdir(where) if n.startswith(TEMPORARY_PREFIX)]
            if left:
                problems.append(f"left in {os.path.basename(where)}: {left}")
    problems += report_problems(status, stderr, bool(expected))
    if not expected:
        if os.path.exists(folder) or os.path.exists(elsewhere):
            problems.append("a folder was made again")
        if folder not in stderr:
            problems.append(f"the sentence does not name the folder {folder}")
    return title, problems


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: working_folder.py PROFCHAMP")
    program = Program(sys.argv[1])
    root = tempfile.mkdtemp(prefix="profchamp-folder-")
    cases = [("renamed", renamed), ("replaced by a copy of itself", replaced_by_a_copy), ("deleted", deleted)]
    return run_cases("working folder", program, root, cases, lambda case: one_case(program, root, *case))


if __name__ == "__main__":
    sys.exit(main())
