#!/usr/bin/env python3
# Two instances of the real program closing at once on one settings file,
# each having found other inputs: one run by a user who may write the file
# but not its folder, so it rewrites the file in place; the other by the
# folder's owner, who replaces the file whole by a rename. Their saves are
# slowed by strace so that they overlap, at several offsets. The file is
# then one instance's inputs whole, and an instance that says it saved
# (status 0) has its inputs on disk under the name, unless the other one
# saved after it.
#
# usage: writers_race.py PROFCHAMP
import os
import re
import signal
import sys
import tempfile
import time

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_runs import (RESTORED, SETTINGS, TEMPORARY_PREFIX, Program, User, cannot_run, crlf, describe,  # noqa: E402
                          free_ids, report_problems, run_cases, skipped)

# Calls only a save makes, and the lock: slowed, a save takes about a second.
SLOWED = "pwrite64,fsync,fdatasync,ftruncate,rename,renameat,renameat2,fchmod,fchown,flock,unlink,unlinkat"
DELAY_US = 100000
# What makes the file under the name the instance's: its last write or
# shortening of the file itself, or its rename onto the name (strace -ttt -y).
DECISIVE = re.compile(r'^\d+\s+([\d.]+) (?:(?:pwrite64|ftruncate)\(\d+<[^>]*/UserCfg\.txt(?: \(deleted\))?>'
                      r'|rename\w*\(.*"UserCfg\.txt"(?:, \w+)?\))')
# The settings file read to its end (strace -y names descriptors' files).
END_OF_FILE = re.compile(r'(?:read|pread64)\(\d+<[^>]*/UserCfg\.txt>, "", \d+(?:, \d+)?\)\s+= 0')
# (who is signalled first, seconds before the other)
OFFSETS = [("whole", 0.15), ("whole", 0.3), ("whole", 0.45), ("in place", 0.0), ("in place", 0.2)]


def inputs(distance):
    lines = RESTORED.split(b"\n")
    return b"\n".join(lines[:7] + [str(distance).encode()] + lines[8:])


def start_slowed(program, case, name, folder, user):
    trace = os.path.join(case, name + ".trace")
    tracer = ["strace", "-f", "-y", "-ttt", "-qqq", "-o", trace, "-e", "trace=read,pread64," + SLOWED,
              "-e", f"inject={SLOWED}:delay_enter={DELAY_US}"]
    run = program.start(folder, os.path.join(case, name + ".stderr"), tracer=tracer, user=user)
    # Until it has read the file to its end: the next one may then find other inputs.
    deadline = time.monotonic() + 30
    while time.monotonic() < deadline and run.process.poll() is None:
        if os.path.exists(trace) and END_OF_FILE.search(open(trace, errors="replace").read()):
            break
        time.sleep(0.01)
    if run.wait_until_catching():
        return run
    run.finish(0)
    return None


def last_change(case, name):
    """When the instance last made the file under the name its own, as its
    trace tells (the delay before each call the same for both)."""
    moments = [float(m.group(1)) for m in map(DECISIVE.match, open(os.path.join(case, name + ".trace"),
                                                                     errors="replace")) if m]
    return max(moments, default=0.0)


def race(program, root, number, first, offset, owner, writer):
    case = os.path.join(root, str(number))
    folder = os.path.join(case, "folder")
    os.makedirs(folder)
    os.chmod(case, 0o755)
    os.chown(folder, owner.uid, owner.gid)
    path = os.path.join(folder, SETTINGS)
    found = {"in place": inputs(3000 + number), "whole": inputs(70000 + number)}
    with open(path, "wb") as f:
        f.write(found["in place"])
    # Writable by all, in a folder only its owner may write.
    os.chown(path, owner.uid, owner.gid)
    os.chmod(path, 0o666)
    runs = {"in place": start_slowed(program, case, "in-place", folder, writer)}
    with open(path, "r+b") as f:
        f.write(found["whole"])
        f.truncate()
    runs["whole"] = start_slowed(program, case, "whole", folder, owner)
    title = f"{first} signalled first, the other {offset:.1f} s later"
    if None in runs.values():
        for run in runs.values():
            if run is not None:
                run.finish(0)
        return title, ["an instance did not start"]
    second = "whole" if first == "in place" else "in place"
    runs[first].signal(signal.SIGTERM)
    time.sleep(offset)
    runs[second].signal(signal.SIGTERM)
    endings = {way: runs[way].finish() for way in runs}
    with open(path, "rb") as f:
        final = f.read()
    written = {way: crlf(found[way]) for way in found}
    problems = []
    if final not in written.values():
        problems.append(f"{SETTINGS} holds {describe(final)}, not one instance's inputs whole")
    changed = {way: last_change(case, "in-place" if way == "in place" else "whole") for way in runs}
    for way, (status, stderr) in endings.items():
        other = "whole" if way == "in place" else "in place"
        if status == 0 and final != written[way] and (changed[other] < changed[way] or endings[other][0] != 0):
            problems.append(f"the {way} instance ended with status 0 and no later save replaced its own, "
                            f"but its inputs are not in {SETTINGS}")
        # Whether it saved is judged above: here, that status and words agree.
        problems += [f"{way}: {p}" for p in report_problems(status, stderr, status == 0)]
    problems += [f"temporary left: {name}" for name in os.listdir(folder) if name.startswith(TEMPORARY_PREFIX)]
    order = " then ".join(sorted(runs, key=lambda way: changed[way]))
    statuses = ", ".join(f"{way} {endings[way][0]}" for way in runs)
    holder = next((way for way in written if written[way] == final), "neither")
    return f"{title}: saved {order} ({statuses}), the file {holder}'s", problems


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: writers_race.py PROFCHAMP")
    reason = cannot_run(["strace", "setpriv"], "two other users need root (setpriv)")
    if reason:
        return skipped(reason)
    owner_id, writer_id = free_ids(2)
    owner, writer = User(owner_id), User(writer_id)
    program = Program(sys.argv[1])
    root = tempfile.mkdtemp(prefix="profchamp-race-")
    os.chmod(root, 0o755)
    return run_cases("writers race", program, root, enumerate(OFFSETS),
                     lambda case: race(program, root, case[0], *case[1], owner, writer))


if __name__ == "__main__":
    sys.exit(main())
