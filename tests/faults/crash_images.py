#!/usr/bin/env python3
# Power cuts during the real program's save: the settings file on a small
# ext4 file system in a loop-mounted image. The save is stopped by strace
# after each of its calls listed in SAVE_CALLS (renames included), in turn, another
# program's flush commits the journal, and the image's backing file is
# copied right then: what the disk holds, without what the page cache had
# not written yet. (Without that commit the image is one an earlier cut
# gives.) Each copy, checked by fsck and
# mounted, holds the old file or the new one whole, or the old one followed
# by NUL bytes, or (rewritten in place) the new bytes over the start of the
# old ones, or followed by NUL bytes up to the old length; the program started on it then restores what it holds, and its
# save at close writes the new file. Both ways of saving are cut: replaced
# whole, and rewritten in place (a second hard link), each with new content
# longer and shorter than the old; the in-place longer one also on a
# data=writeback mount. A cut right after a save that ended with status 0,
# with no other flush, must find the new file on the disk. The file system
# commits its journal only when a program flushes (commit=600).
# Guards against what only a power cut shows: a save with the file's flush or
# the folder's left out, whose file a process kill (tst_kill_while_writing)
# leaves whole because the page cache survives it.
#
# usage: crash_images.py PROFCHAMP
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_runs import (BACKUP, RESTORED, SETTINGS, SKIP, Program, cannot_run, crlf, describe,  # noqa: E402
                          print_outcome, report_problems, skipped)

LINK = "UserCfg-lien.txt"
# Restored in full and on LF lines: written back longer (CR LF).
LONGER = RESTORED
# Line 1 out of range, a 12th line, on CR LF: not restored in full, so kept
# as the backup, and written back shorter.
SHORTER = crlf(b"99\n" + RESTORED.split(b"\n", 1)[1] + b"une ligne de trop, qui ne se perd pas\n")
# The calls a sound save makes on the disk, each as strace -y shows it in
# the main thread (descriptors followed by their path); a cut after each of
# them, every time it comes. Said here, not learned from a run, so that a
# moment a save must have cannot go missing from the cuts unseen.
TEMPORARY = r"\.profchamp-UserCfg\.txt\.\w{6}"
BACKUP_TEMPORARY = r"\.profchamp-UserCfg\.txt\.bak\.\w{6}"
ON_TEMPORARY = rf"^\d+<[^>]*/(?:{TEMPORARY}|{BACKUP_TEMPORARY})>"
ON_FILE = r"^\d+<[^>]*/UserCfg\.txt>"
SAVE_CALLS = {
    "a new file made": ({"openat"}, rf'"(?:\./|[^"]*/)?(?:{TEMPORARY}|{BACKUP_TEMPORARY})".*O_CREAT'),
    "the new file written": ({"pwrite64", "write"}, ON_TEMPORARY),
    "the new file given the file's owner and permissions": ({"fchmod", "fchown", "fsetxattr", "fremovexattr"},
                                                            ON_TEMPORARY),
    "the new file flushed": ({"fsync", "fdatasync"}, ON_TEMPORARY),
    "the new file renamed over UserCfg.txt": ({"rename", "renameat", "renameat2"},
                                              rf'"(?:\./|[^"]*/)?{TEMPORARY}".*"(?:\./|[^"]*/)?UserCfg\.txt"'),
    "the backup renamed over UserCfg.txt.bak": (
        {"rename", "renameat", "renameat2"},
        rf'"(?:\./|[^"]*/)?{BACKUP_TEMPORARY}".*"(?:\./|[^"]*/)?UserCfg\.txt\.bak"'),
    "the folder flushed": ({"fsync", "fdatasync"}, r"^\d+<FOLDER>"),
    "the file rewritten in place": ({"pwrite64", "write"}, ON_FILE),
    "the file flushed in place": ({"fsync", "fdatasync"}, ON_FILE),
    "the file cut to its length": ({"ftruncate"}, ON_FILE),
}
# What each way of saving cannot do without.
REPLACED = ["a new file made", "the new file written", "the new file flushed",
            "the new file renamed over UserCfg.txt", "the folder flushed"]
IN_PLACE = ["the file rewritten in place", "the file flushed in place"]
WITH_BACKUP = ["the backup renamed over UserCfg.txt.bak"]
TRACED = sorted(set().union(*(names for names, _ in SAVE_CALLS.values())))
CALL = re.compile(r"^(\d+)\s+(\w+)\((.*)$")
IMAGE_BYTES = 8 << 20


def run_quiet(command):
    return subprocess.run(command, capture_output=True, text=True)


class Disk:
    """An ext4 image, loop-mounted at `point` while in use."""

    def __init__(self, image, point, options):
        self.image = image
        self.point = point
        self.options = options

    def mount(self):
        result = run_quiet(["mount", "-o", "loop," + self.options, self.image, self.point])
        if result.returncode != 0:
            raise OSError(f"cannot mount {self.image}: {result.stderr.strip()}")

    def unmount(self):
        # A program still there (one that failed its check) keeps it busy.
        if run_quiet(["umount", self.point]).returncode != 0:
            run_quiet(["umount", "--lazy", self.point])


def save_call(name, arguments, folder):
    """Which of SAVE_CALLS this call is, or None."""
    arguments = arguments.replace(f"<{folder}>", "<FOLDER>")
    return next((what for what, (names, pattern) in SAVE_CALLS.items()
                 if name in names and re.search(pattern, arguments)), None)


def cut_points(trace, folder, main):
    """(call, occurrence among the main thread's calls of that name, how it
    is said) of each of the save's calls in `trace`, and which of
    SAVE_CALLS came."""
    counts, points, seen = {}, [], set()
    for line in open(trace, errors="replace"):
        match = CALL.match(line)
        if not match or int(match.group(1)) != main:
            continue
        name = match.group(2)
        counts[name] = counts.get(name, 0) + 1
        what = save_call(name, match.group(3), folder)
        if what:
            seen.add(what)
            # Said without the process number and the scratch folder.
            arguments = match.group(3).replace(folder + "/", "").replace(folder, ".")
            points.append((name, counts[name], f"{name}({arguments[:70]}... #{counts[name]} ({what})"))
    return points, seen


def allowed(held, old, new, in_place):
    if held in (old, new):
        return True
    if held.startswith(old) and held[len(old):].strip(b"\0") == b"":
        return True
    # Cut in place once the new bytes were flushed, before the new length
    # reached the disk: ext4 zeroes the rest of the last block as it shortens
    # the file, and that may reach the disk first.
    if in_place and len(held) == len(old) and held.startswith(new) and held[len(new):].strip(b"\0") == b"":
        return True
    return in_place and len(held) >= len(old) and any(
        held == new[:k] + old[k:] for k in range(min(len(new), len(old)) + 1))


class Cuts:
    def __init__(self, program, root):
        self.program = program
        self.root = root
        self.failures = []
        self.images = 0

    def prepare(self, disk, old, in_place):
        folder = os.path.join(disk.point, "dossier")
        shutil.rmtree(folder, ignore_errors=True)
        os.mkdir(folder)
        with open(os.path.join(folder, SETTINGS), "wb") as f:
            f.write(old)
        if in_place:
            os.link(os.path.join(folder, SETTINGS), os.path.join(folder, LINK))
        # On the disk before the save begins, as a file that has been there a while is.
        os.sync()
        return folder

    def stopped(self, pid):
        """Whether the program sits stopped (not only passing a tracer's stop)."""
        for _ in range(3):
            try:
                state = open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()[0]
            except OSError:
                return False
            if state not in ("t", "T"):
                return False
            time.sleep(0.03)
        return True

    def fixture(self, title, old, in_place, options):
        case = os.path.join(self.root, re.sub(r"\W+", "-", title))
        os.mkdir(case)
        image, point = os.path.join(case, "ext4.img"), os.path.join(case, "mnt")
        os.mkdir(point)
        with open(image, "wb") as f:
            f.truncate(IMAGE_BYTES)
        made = run_quiet(["mkfs.ext4", "-q", "-F", image])
        if made.returncode != 0:
            raise OSError(f"mkfs.ext4: {made.stderr.strip()}")
        # The journal commits only when a program flushes, not every few
        # seconds by itself: what is on the disk is what a flush put there.
        disk = Disk(image, point, options + ",commit=600")
        disk.mount()
        try:
            # A clean run: what the save writes, and the calls it makes.
            folder = self.prepare(disk, old, in_place)
            trace = os.path.join(case, "trace")
            run = self.program.start(folder, os.path.join(case, "stderr"),
                                     ["strace", "-f", "-y", "-qqq", "-o", trace, "-e", "trace=" + ",".join(TRACED)])
            status, stderr = run.end_at_once()
            with open(os.path.join(folder, SETTINGS), "rb") as f:
                new = f.read()
            problems = report_problems(status, stderr, new != old)
            if problems:
                self.failures.append((f"[{title}] clean run", problems))
                return
            # A power cut right after the program said it saved: nothing but
            # its own flushes has put the new file on the disk.
            self.judge_saved(title, image, os.path.join(case, "saved.img"), new, options)
            points, seen = cut_points(trace, os.path.realpath(folder), run.pid)
            due = (IN_PLACE if in_place else REPLACED) + (WITH_BACKUP if old == SHORTER else [])
            missing = [what for what in due if what not in seen]
            if missing:
                self.failures.append((f"[{title}] clean run", [f"the save made no call for: {', '.join(missing)}"]))
            for name, occurrence, call in points:
                folder = self.prepare(disk, old, in_place)
                copy = os.path.join(case, f"cut-{name}-{occurrence}.img")
                tracer = ["strace", "-f", "-qqq", "-o", "/dev/null", "-e", "trace=" + name,
                          "-e", f"inject={name}:signal=SIGSTOP:when={occurrence}"]
                run = self.program.start(folder, os.path.join(case, "cut.stderr"), tracer)
                if not run.wait_until_catching():
                    self.failures.append((f"[{title}] cut after {call}", ["did not start"]))
                    run.finish(0)
                    continue
                run.signal(signal.SIGTERM)
                deadline = time.monotonic() + 20
                while time.monotonic() < deadline and run.process.poll() is None and not self.stopped(run.pid):
                    time.sleep(0.01)
                # Another program's flush commits the journal now, as one may
                # at any moment: metadata the save changed so far is on the
                # disk, its file's data not necessarily.
                with open(os.path.join(disk.point, "autre-programme.txt"), "ab") as other:
                    other.write(b"x")
                    os.fsync(other.fileno())
                # The power cut: the disk as the loop device left it, nothing more.
                shutil.copyfile(image, copy)
                # Again and again: a tracer may still be handing it the stop
                # it saw coming, which a single SIGCONT would precede.
                run.finish(while_waiting=lambda: run.signal(signal.SIGCONT))
                self.judge(title, call, copy, old, new, in_place, options)
                os.unlink(copy)
        finally:
            disk.unmount()

    def repaired_and_mounted(self, what, copy, options):
        """The image `copy` after fsck.ext4 -p, mounted beside it: its Disk,
        or None (the failure noted under `what`) where fsck could not repair
        it."""
        checked = run_quiet(["fsck.ext4", "-p", copy])
        if checked.returncode > 1:
            self.failures.append((what, [f"fsck.ext4 -p: status {checked.returncode}: {checked.stdout.strip()}"]))
            return None
        point = copy + ".mnt"
        os.mkdir(point)
        disk = Disk(copy, point, options)
        disk.mount()
        return disk

    def judge_saved(self, title, image, copy, new, options):
        self.images += 1
        what = f"[{title}] power cut once saved"
        shutil.copyfile(image, copy)
        disk = self.repaired_and_mounted(what, copy, options)
        if disk is None:
            return
        point = disk.point
        try:
            path = os.path.join(point, "dossier", SETTINGS)
            held = open(path, "rb").read() if os.path.exists(path) else None
            if held != new:
                self.failures.append((what, [f"{SETTINGS} holds {describe(held)}, not the new file"]))
        finally:
            disk.unmount()
            os.rmdir(point)
            os.unlink(copy)

    def judge(self, title, call, copy, old, new, in_place, options):
        self.images += 1
        what = f"[{title}] power cut after {call}"
        disk = self.repaired_and_mounted(what, copy, options)
        if disk is None:
            return
        point = disk.point
        try:
            folder = os.path.join(point, "dossier")
            problems = []
            held = open(os.path.join(folder, SETTINGS), "rb").read() if os.path.exists(
                os.path.join(folder, SETTINGS)) else None
            if held is None or not allowed(held, old, new, in_place):
                problems.append(f"{SETTINGS} holds {describe(held)}")
            backup = os.path.join(folder, BACKUP)
            if os.path.exists(backup) and open(backup, "rb").read() != old:
                problems.append(f"{BACKUP} holds {describe(open(backup, 'rb').read())}")
            # The next start restores what the cut left: the old inputs, or
            # the new ones, which are the same inputs; its save writes them.
            if held is not None and held.rstrip(b"\0") in (old, new):
                run = self.program.start(folder, copy + ".stderr")
                status, stderr = run.end_at_once()
                again = open(os.path.join(folder, SETTINGS), "rb").read()
                if again != new:
                    problems.append(f"the next start, on {describe(held)}, saved {describe(again)}")
                # The old inputs restored in full leave no backup; else the
                # backup is the old file, whichever start made it.
                kept = open(backup, "rb").read() if os.path.exists(backup) else None
                if kept != (old if old == SHORTER else None):
                    problems.append(f"the next start, on {describe(held)}, left {BACKUP}: {describe(kept)}")
                problems += [f"the next start: {p}" for p in report_problems(status, stderr, again == new)]
            if problems:
                self.failures.append((what, problems))
        finally:
            disk.unmount()
            os.rmdir(point)


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: crash_images.py PROFCHAMP")
    def no_loop_device():
        probe = run_quiet(["losetup", "--find"])
        return f"no loop device: {probe.stderr.strip()}" if probe.returncode != 0 else None

    reason = cannot_run(["strace", "mkfs.ext4", "fsck.ext4", "mount", "losetup"], "loop mounts need root",
                        no_loop_device)
    if reason:
        return skipped(reason)
    program = Program(sys.argv[1])
    root = tempfile.mkdtemp(prefix="profchamp-crash-")
    started = time.monotonic()
    cuts = Cuts(program, root)
    try:
        for title, old, in_place, options in [
            # Without ext4's own flush of a file renamed over another, as
            # other file systems have none: the save's flush alone counts.
            ("replaced whole, longer", LONGER, False, "data=ordered,noauto_da_alloc"),
            ("replaced whole, shorter", SHORTER, False, "data=ordered,noauto_da_alloc"),
            ("in place, longer", LONGER, True, "data=ordered"),
            ("in place, shorter", SHORTER, True, "data=ordered"),
            ("in place, longer, data=writeback", LONGER, True, "data=writeback"),
        ]:
            try:
                cuts.fixture(title, old, in_place, options)
            except OSError as error:
                if cuts.images == 0:
                    print(f"SKIP: {error}")
                    return SKIP
                cuts.failures.append((f"[{title}]", [str(error)]))
    finally:
        program.close()
        shutil.rmtree(root, ignore_errors=True)
    for title, problems in cuts.failures:
        print_outcome(title, problems)
    print(f"crash images: {cuts.images} cuts, {len(cuts.failures)} failed ({time.monotonic() - started:.0f} s)")
    return 1 if cuts.failures else 0


if __name__ == "__main__":
    sys.exit(main())
