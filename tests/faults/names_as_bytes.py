#!/usr/bin/env python3
# Names as the kernel has them, bytes: UserCfg.txt a link to a Latin-1 name
# (b"r\xe9glages.txt", not UTF-8), to a link in a folder below whose
# relative target's second character is ":" ("c:fg.txt", a plain name on
# Linux, beside that link), and the first of a
# chain of 19 short links through folders with long names, which the kernel
# follows although the whole path spelled out is longer than PATH_MAX. Each
# time the user's file is read at start (its inputs, restored in full, are
# written back) and written at close, status 0; the links stay, nothing is
# made under another name and no other file changes.
#
# usage: names_as_bytes.py PROFCHAMP
import os
import stat
import sys
import tempfile

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_runs import (RESTORED, SETTINGS, Program, crlf, describe, report_problems,  # noqa: E402
                          run_cases)

# Inputs other than the defaults, restored in full: found again in the file
# written at close only if it was read at start.
THEIRS = RESTORED.replace(b"\n42\n", b"\n57\n", 1)
LONG = b"d" * 250
CHAIN = 19


def every_file(folder):
    """Every name under `folder` (bytes, relative) with its link text or bytes."""
    found = {}
    # Through folder handles: the deepest names are longer than PATH_MAX.
    for where, folders, files, handle in os.fwalk(folder.encode()):
        for name in folders + files:
            key = os.path.relpath(os.path.join(where, name), folder.encode())
            status = os.stat(name, dir_fd=handle, follow_symlinks=False)
            if stat.S_ISLNK(status.st_mode):
                found[key] = b"->" + os.readlink(name, dir_fd=handle)
            elif stat.S_ISREG(status.st_mode):
                descriptor = os.open(name, os.O_RDONLY, dir_fd=handle)
                with open(descriptor, "rb") as f:
                    found[key] = f.read()
    return found


def latin1(folder):
    target = b"r\xe9glages.txt"
    with open(os.path.join(folder.encode(), target), "wb") as f:
        f.write(THEIRS)
    os.symlink(target, os.path.join(folder.encode(), SETTINGS.encode()))
    # What a decoding and encoding again would make of that name.
    return target


def drive_like(folder):
    # UserCfg.txt -> sous/lien -> c:fg.txt, which is sous/c:fg.txt; the
    # working folder's own c:fg.txt is what "c:" read as a drive leads to.
    os.mkdir(os.path.join(folder, "sous"))
    with open(os.path.join(folder, "sous", "c:fg.txt"), "wb") as f:
        f.write(THEIRS)
    with open(os.path.join(folder, "c:fg.txt"), "wb") as f:
        f.write(b"un autre fichier\n")
    os.symlink("c:fg.txt", os.path.join(folder, "sous", "lien"))
    os.symlink("sous/lien", os.path.join(folder, SETTINGS))
    return b"sous/c:fg.txt"


def long_chain(folder):
    # UserCfg.txt -> LONG/n, LONG/n -> LONG/n (from LONG), ... and the last
    # LONG/n a file: 19 links, each short, the file 19 long folders down.
    os.symlink(LONG + b"/n", os.path.join(folder, SETTINGS).encode())
    here = os.open(folder, os.O_RDONLY | os.O_DIRECTORY)
    for level in range(1, CHAIN + 1):
        os.mkdir(LONG, dir_fd=here)
        deeper = os.open(LONG, os.O_RDONLY | os.O_DIRECTORY, dir_fd=here)
        os.close(here)
        here = deeper
        if level < CHAIN:
            os.symlink(LONG + b"/n", b"n", dir_fd=here)
    with open(os.open(b"n", os.O_WRONLY | os.O_CREAT, 0o644, dir_fd=here), "wb") as f:
        f.write(THEIRS)
    os.close(here)
    target = os.path.join(*([LONG] * CHAIN), b"n")
    if len(os.path.join(folder.encode(), target)) <= os.pathconf(folder, "PC_PATH_MAX"):
        raise AssertionError("the chain's path spelled out is not longer than PATH_MAX")
    return target


def one_case(program, root, title, make):
    case = tempfile.mkdtemp(dir=root)
    folder = os.path.join(case, "folder")
    os.mkdir(folder)
    target = make(folder)
    before = every_file(folder)
    run = program.start(folder, os.path.join(case, "stderr"))
    status, stderr = run.end_at_once()
    after = every_file(folder)
    held = after.get(target)
    problems = []
    if held != crlf(THEIRS):
        problems.append(f"the link's target holds {describe(held)}, not its own inputs written back")
    problems += report_problems(status, stderr, held == crlf(THEIRS))
    for name in sorted(set(before) | set(after)):
        if name != target and before.get(name) != after.get(name):
            problems.append(f"{name!r} changed: {describe(before.get(name))} -> {describe(after.get(name))}")
    return title, problems


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: names_as_bytes.py PROFCHAMP")
    program = Program(sys.argv[1])
    root = tempfile.mkdtemp(prefix="profchamp-names-")
    cases = [("a link to a Latin-1 name", latin1), ("a link through sous/lien to c:fg.txt", drive_like),
             (f"a chain of {CHAIN} links through long folder names", long_chain)]
    return run_cases("names as bytes", program, root, cases, lambda case: one_case(program, root, *case))


if __name__ == "__main__":
    sys.exit(main())
