#!/usr/bin/env python3
# The real program's save while another process holds a lock on the settings
# file: a record lock (fcntl), an open file description lock and a flock,
# taken by root for writing or by another user who may only read the file.
# The file has a second hard link, so the save rewrites it in place and must
# take the lock: it waits a bounded time, then fails, the file untouched,
# saying that another program holds it. A signal during the wait ends it
# within the same bound.
#
# usage: lock_holders.py PROFCHAMP
import os
import signal
import subprocess
import sys
import tempfile
import time

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_runs import (FAILURE_LINE, RESTORED, SETTINGS, Program, User, cannot_run, describe, free_ids,  # noqa: E402
                          run_cases, skipped)

LOCKED = "verrouillé par un autre programme"
# The save waits at most 3 s for the lock; starting and ending take the rest.
BOUND = 10.0

# Takes the lock, says so, and holds it until its standard input closes.
HOLDER = r"""
import fcntl, os, struct, sys
kind, access = sys.argv[1], sys.argv[2]
descriptor = os.open(sys.argv[3], os.O_RDONLY if access == "read" else os.O_RDWR)
shared = access == "read"
if kind == "fcntl":
    fcntl.lockf(descriptor, (fcntl.LOCK_SH if shared else fcntl.LOCK_EX) | fcntl.LOCK_NB)
elif kind == "ofd":
    kind_of_lock = fcntl.F_RDLCK if shared else fcntl.F_WRLCK
    # struct flock: type, whence, start, length 0 (to the end), pid 0 (an OFD lock's).
    fcntl.fcntl(descriptor, fcntl.F_OFD_SETLK, struct.pack("hhqqii", kind_of_lock, 0, 0, 0, 0, 0))
else:
    fcntl.flock(descriptor, (fcntl.LOCK_SH if shared else fcntl.LOCK_EX) | fcntl.LOCK_NB)
print("held", flush=True)
sys.stdin.read()
"""


def hold(path, kind, access, user):
    command = [sys.executable, "-c", HOLDER, kind, access, path]
    if user is not None:
        command = user.setpriv() + command
    holder = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    if holder.stdout.readline().strip() != "held":
        holder.kill()
        holder.wait()
        raise RuntimeError(f"the {kind} {access} lock could not be taken")
    return holder


def one_case(program, root, kind, access, user, second_signal):
    title = f"{kind} {access} lock held by {'another user' if user else 'root'}" + \
        (", SIGTERM again during the wait" if second_signal else "")
    case = tempfile.mkdtemp(dir=root)
    folder = os.path.join(case, "folder")
    os.mkdir(folder)
    os.chmod(case, 0o755)
    os.chmod(folder, 0o755)
    path = os.path.join(folder, SETTINGS)
    with open(path, "wb") as f:
        f.write(RESTORED)
    os.chmod(path, 0o644)
    # A second name: the file can only be rewritten in place.
    os.link(path, os.path.join(folder, "UserCfg-lien.txt"))
    inode = os.stat(path).st_ino
    holder = hold(path, kind, access, user)
    try:
        run = program.start(folder, os.path.join(case, "stderr"))
        if not run.wait_until_catching():
            run.finish(0)
            return title, ["did not start"]
        started = time.monotonic()
        run.signal(signal.SIGTERM)
        if second_signal:
            time.sleep(1.0)
            run.signal(signal.SIGTERM)
        status, stderr = run.finish(BOUND + 2)
        took = run.ended - started
    finally:
        holder.stdin.close()
        holder.wait()
    problems = []
    if status is None or took > BOUND:
        problems.append(f"took {took:.1f} s to end (bound {BOUND:.0f} s)" + (", killed" if status is None else ""))
    if status != 1:
        problems.append(f"exit status {status}")
    if not FAILURE_LINE.match(stderr) or LOCKED not in stderr:
        problems.append(f"standard error is {stderr!r}, not one failure line saying « {LOCKED} »")
    with open(path, "rb") as f:
        now = f.read()
    if now != RESTORED or os.stat(path).st_ino != inode:
        problems.append(f"{SETTINGS} changed: {describe(now)}")
    return f"{title} ({took:.1f} s)", problems


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: lock_holders.py PROFCHAMP")
    reason = cannot_run(["setpriv"], "another user's lock needs root (setpriv)")
    if reason:
        return skipped(reason)
    reader = User(free_ids(1)[0])
    program = Program(sys.argv[1])
    root = tempfile.mkdtemp(prefix="profchamp-locks-")
    os.chmod(root, 0o755)
    cases = [(kind, access, user, False) for kind in ("fcntl", "ofd", "flock")
             for access, user in (("write", None), ("read", reader))]
    cases.append(("ofd", "read", reader, True))
    return run_cases("lock holders", program, root, cases, lambda case: one_case(program, root, *case))


if __name__ == "__main__":
    sys.exit(main())
