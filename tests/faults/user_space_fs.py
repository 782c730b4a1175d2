#!/usr/bin/env python3
# The real program's save on a user-space file system that behaves as
# network and sync file systems do (passthrough_fs.py), its working folder on
# the mount; what is on the disk underneath is judged:
#   - locks refused (ENOLCK, EOPNOTSUPP): the save goes on without one;
#   - a size of 0 for a 2 MiB file it has not fetched: the backup holds the
#     2 MiB whole before the file is replaced, or the file is left as it is
#     and the sentence says why;
#   - a rename onto UserCfg.txt carried out, then reported failed (ENOENT as
#     a retransmitted rename answers, EIO): saved, status 0, nothing left;
#   - one EINTR at each call of the save listed below, in turn (and a create
#     and a rename carried out, then reported EINTR): saved, status 0,
#     nothing left behind unnamed.
# Always: the old or new file whole, the backup where due, exit status 1
# exactly when nothing was saved, no temporary left that the sentence does
# not name.
#
# usage: user_space_fs.py PROFCHAMP
import os
import shutil
import signal
import sys
import tempfile

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from passthrough_fs import Mount, fusepy_missing  # noqa: E402
from program_runs import (BACKUP, RESTORED, SETTINGS, TEMPORARY_PREFIX, Program, cannot_run, crlf,  # noqa: E402
                          describe, report_problems, run_cases, skipped)

# Line 1 out of range and a 12th line: not restored in full, so kept as the
# backup before the file is replaced.
NOT_RESTORED = b"99\n" + RESTORED.split(b"\n", 1)[1] + b"une ligne de trop, qui ne se perd pas\n"
# Too large to read at start: kept as the backup, copied at close.
LARGE = bytes(range(256)) * (8 << 10)
# What the program writes at close for each: its inputs on CR LF lines, the
# default where a line was not restored.
DEFAULTS = crlf(b"8\n11\n5\n\n\n\n\n10\n0\n\n1.5\n")
WRITTEN = {RESTORED: crlf(RESTORED), NOT_RESTORED: crlf(b"8\n" + RESTORED.split(b"\n", 1)[1]), LARGE: DEFAULTS}

# The calls (fusepy's operations) that a sound save makes, each with how
# many times at least. A file restored in full, of mode 0600: a new file
# made, given that mode, written, flushed and closed, renamed over the
# file, the folder flushed.
REPLACED = [("create", 1), ("chmod", 1), ("write", 1), ("fsync", 1), ("flush", 1), ("rename", 1),
            ("fsyncdir", 1)]
# A file not restored: the same, after its backup, made the same way,
# renamed over UserCfg.txt.bak and its folder flushed.
WITH_BACKUP = [("create", 2), ("write", 2), ("fsync", 2), ("flush", 2), ("rename", 2), ("fsyncdir", 2)]
# Made, then reported EINTR: a retry finds it done.
CARRIED_OUT = [("create", 1), ("rename", 1)]


def leftovers(folder):
    return sorted(name for name in os.listdir(folder) if name.startswith(TEMPORARY_PREFIX))


def judge(folder, old, new, status, stderr, backup_due):
    """What is wrong with what the run left in `folder` (underneath the
    mount), the file having held `old` and the save writing `new`."""
    path = os.path.join(folder, SETTINGS)
    held = open(path, "rb").read() if os.path.exists(path) else None
    problems = []
    if held not in (old, new):
        problems.append(f"{SETTINGS} holds {describe(held)}")
    saved = held == new
    backup = os.path.join(folder, BACKUP)
    kept = open(backup, "rb").read() if os.path.exists(backup) else None
    if saved and backup_due and kept != old:
        problems.append(f"replaced, but {BACKUP} holds {describe(kept)}")
    unnamed = [name for name in leftovers(folder) if name not in stderr]
    if unnamed:
        problems.append(f"left behind and not named: {unnamed}")
    named_only = saved and stderr and not unnamed and leftovers(folder)
    if not named_only:
        problems += report_problems(status, stderr, saved)
    return saved, problems


class Case:
    def __init__(self, program, root, title, content, mode=0o644, backup_due=False, **mount_options):
        self.program = program
        self.title = title
        self.content = content
        self.new = WRITTEN[content]
        self.backup_due = backup_due
        self.case = tempfile.mkdtemp(dir=root)
        self.under = os.path.join(self.case, "under")
        self.point = os.path.join(self.case, "mnt")
        os.mkdir(self.under)
        os.mkdir(self.point)
        path = os.path.join(self.under, SETTINGS)
        with open(path, "wb") as f:
            f.write(content)
        os.chmod(path, mode)
        self.mount = Mount(self.under, self.point, program.path, **mount_options)

    def close(self, before_save=None):
        """Starts the program on the mount, calls `before_save` once it
        listens, ends it; (status, stderr, saved, problems)."""
        try:
            run = self.program.start_read(self.point, os.path.join(self.case, "stderr"))
            if run is None:
                return None, "", False, ["did not start"]
            if before_save:
                before_save(self.mount)
            run.signal(signal.SIGTERM)
            status, stderr = run.finish()
        finally:
            interrupted = self.mount.calm()
        saved, problems = judge(self.under, self.content, self.new, status, stderr, self.backup_due)
        if before_save and not interrupted:
            problems.append("the save never made that call")
        return status, stderr, saved, problems

    def end(self):
        self.mount.end()
        shutil.rmtree(self.case, ignore_errors=True)


def locks_refused(program, root, error, hard_linked):
    title = f"locks refused ({error}), " + ("a second hard link: rewritten in place" if hard_linked else "replaced whole")
    case = Case(program, root, title, RESTORED, refuse_locks=error)
    try:
        if hard_linked:
            os.link(os.path.join(case.under, SETTINGS), os.path.join(case.under, "UserCfg-lien.txt"))
        problems = []
        # Twice: the first save may be the one that makes the file.
        for attempt in ("first close", "second close"):
            status, stderr, saved, found = case.close()
            problems += [f"{attempt}: {p}" for p in found]
            if not saved:
                problems.append(f"{attempt}: not saved")
            case.content = open(os.path.join(case.under, SETTINGS), "rb").read()
        return title, problems
    finally:
        case.end()


def size_zero(program, root):
    title = "a size of 0 reported for a 2 MiB file not fetched"
    case = Case(program, root, title, LARGE, backup_due=True, zero_size=True)
    try:
        status, stderr, saved, problems = case.close()
        return title + (" (saved)" if saved else " (not saved)"), problems
    finally:
        case.end()


def rename_reported_failed(program, root, error):
    title = f"the rename onto {SETTINGS} carried out, then reported {error}"
    case = Case(program, root, title, RESTORED, rename_fails=error)
    try:
        status, stderr, saved, problems = case.close()
        if not saved:
            problems.append("the new file is in place, but the run did not count it saved")
        return title, problems
    finally:
        case.end()


def one_interruption(program, root, fixture, operation, occurrence, carried_out):
    content, backup_due, mode = fixture
    title = f"{'not restored' if backup_due else 'restored'}: EINTR at {operation} #{occurrence}" + \
        (" carried out" if carried_out else "")
    case = Case(program, root, title, content, mode=mode, backup_due=backup_due)
    try:
        status, stderr, saved, problems = case.close(
            lambda mount: mount.interrupt(operation, occurrence, carried_out))
        if not saved:
            problems.append("one EINTR failed the save")
        return title, problems
    finally:
        case.end()


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: user_space_fs.py PROFCHAMP")
    reason = cannot_run(["umount"], "a FUSE mount with allow_other needs root", fusepy_missing)
    if reason:
        return skipped(reason)
    program = Program(sys.argv[1])
    root = tempfile.mkdtemp(prefix="profchamp-fuse-")
    restored = (RESTORED, False, 0o600)
    not_restored = (NOT_RESTORED, True, 0o644)
    cases = [(locks_refused, error, linked) for error in ("ENOLCK", "EOPNOTSUPP") for linked in (False, True)]
    cases.append((size_zero,))
    cases += [(rename_reported_failed, error) for error in ("ENOENT", "EIO")]
    for fixture, calls in ((restored, REPLACED), (not_restored, WITH_BACKUP)):
        for operation, times in calls:
            cases += [(one_interruption, fixture, operation, n, False) for n in range(1, times + 1)]
    cases += [(one_interruption, restored, operation, n, True) for operation, n in CARRIED_OUT]
    return run_cases("user-space file system", program, root, cases,
                     lambda case: case[0](program, root, *case[1:]))


if __name__ == "__main__":
    sys.exit(main())
