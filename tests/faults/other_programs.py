#!/usr/bin/env python3
# The user's other programs writing UserCfg.txt while the window is open:
# vim saving in place (backupcopy=yes) and by a new file renamed over it
# (backupcopy=no), sed -i, and a sync client renaming the file it downloaded
# over it; on a file restored in full at start and on one that was not. At
# close the new inputs are in UserCfg.txt and what the other program wrote is
# kept in UserCfg.txt.bak, status 0. (A lease another process holds on the
# file is tried by settings_file.tst_foreign_files, with tests/settings_file/
# hold_lease.cpp as the holder.)
#
# usage: other_programs.py PROFCHAMP
import os
import shutil
import signal
import subprocess
import sys
import tempfile

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_runs import (BACKUP, RESTORED, SETTINGS, TEMPORARY_PREFIX, Program, cannot_run, crlf,  # noqa: E402
                          describe, report_problems, run_cases, skipped)

NOT_RESTORED = b"99\n" + RESTORED.split(b"\n", 1)[1] + b"une ligne de trop, qui ne se perd pas\n"


# What the other program leaves: line 4 (a distance) changed.
def edited(content):
    lines = content.split(b"\n")
    lines[3] = b"4242"
    return b"\n".join(lines)


# Debian's vim-tiny installs itself as vim.tiny alone.
VIM = shutil.which("vim") or shutil.which("vim.tiny")


def vim(backupcopy):
    def write(path):
        subprocess.run([VIM, "-u", "NONE", "-i", "NONE", "-N", "-n", "-es",
                        "-c", f"set backupcopy={backupcopy} writebackup nobackup backupskip=",
                        "-c", "4s/.*/4242/", "-c", "wq", path], check=True, stdin=subprocess.DEVNULL,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return write


def sed(path):
    subprocess.run(["sed", "-i", "4s/.*/4242/", path], check=True)


def sync_client(path):
    # Downloaded beside it under a name of its own, then renamed over it.
    download = os.path.join(os.path.dirname(path), ".sync-download.tmp")
    with open(path, "rb") as f:
        content = edited(f.read())
    with open(download, "wb") as f:
        f.write(content)
    os.rename(download, path)


# Each writer, and whether it leaves a new file under the name (a rename) or
# the same one: how it is known to have done what it stands for.
WRITERS = [("vim, backupcopy=yes", vim("yes"), False), ("vim, backupcopy=no", vim("no"), True),
           ("sed -i", sed, True), ("a sync client's rename", sync_client, True)]
FOUND = [("restored at start", RESTORED), ("not restored at start", NOT_RESTORED)]


def new_folder(root, content):
    case = tempfile.mkdtemp(dir=root)
    folder = os.path.join(case, "folder")
    os.mkdir(folder)
    with open(os.path.join(folder, SETTINGS), "wb") as f:
        f.write(content)
    return case, folder


def read_or_none(path):
    return open(path, "rb").read() if os.path.exists(path) else None


def written_meanwhile(program, root, writer, found):
    (name, write, renames), (state, content) = writer, found
    title = f"{name}, file {state}"
    case, folder = new_folder(root, content)
    path = os.path.join(folder, SETTINGS)
    run = program.start_read(folder, os.path.join(case, "stderr"))
    if run is None:
        return title, ["did not start"]
    inode = os.stat(path).st_ino
    write(path)
    theirs = read_or_none(path)
    premise = []
    if theirs != edited(content):
        premise.append(f"{name} wrote {describe(theirs)}, not the edit asked")
    if (os.stat(path).st_ino != inode) != renames:
        premise.append(f"{name} {'kept' if renames else 'replaced'} the file, unlike what it stands for")
    run.signal(signal.SIGTERM)
    status, stderr = run.finish()
    if premise:
        return title, [f"set-up: {p}" for p in premise]
    held, kept = read_or_none(path), read_or_none(os.path.join(folder, BACKUP))
    problems = []
    if kept != theirs:
        problems.append(f"what {name} wrote is lost: {BACKUP} holds {describe(kept)}")
    if held != crlf(RESTORED) and content == RESTORED:
        problems.append(f"{SETTINGS} holds {describe(held)}, not the new inputs")
    saved = held not in (theirs, content)
    problems += report_problems(status, stderr, saved)
    left = [n for n in os.listdir(folder) if n.startswith(TEMPORARY_PREFIX)]
    if left:
        problems.append(f"left behind: {left}")
    return title, problems


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: other_programs.py PROFCHAMP")
    reason = None if VIM else "not installed: vim (Debian package vim-tiny)"
    reason = reason or cannot_run(["sed"])
    if reason:
        return skipped(reason)
    program = Program(sys.argv[1])
    root = tempfile.mkdtemp(prefix="profchamp-others-")
    cases = [(written_meanwhile, writer, found) for writer in WRITERS for found in FOUND]
    return run_cases("other programs", program, root, cases, lambda case: case[0](program, root, *case[1:]))


if __name__ == "__main__":
    sys.exit(main())
