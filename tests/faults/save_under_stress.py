#!/usr/bin/env python3
# The real program's save where no single call fails but the moment or the
# place is hostile: killed at random moments of a save slowed down by
# strace, two and three instances closing together on one folder, and file
# systems that are full, out of inodes or append-only.
#
# usage: save_under_stress.py PROFCHAMP {kill|instances|filesystems}
# Exit status 77 (skipped, with the reason) where the machine lacks what a
# case needs.
import os
import random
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
from program_runs import (BACKUP, RESTORED, SETTINGS, SKIP, TEMPORARY_PREFIX, Program, crlf, describe,  # noqa: E402
                          print_outcome, report_problems, snapshot)

LINK = "UserCfg-lien.txt"
# Not restored in full (line 1 out of range, a 12th line) and longer than
# what the program writes back: kept as the backup, then shortened.
NOT_RESTORED = crlf(b"99\n" + RESTORED.split(b"\n", 1)[1] + b"une ligne de trop, qui ne se perd pas\n")
# Calls only a save makes: slowed down, they stretch the save to about a
# second, and two instances' saves overlap.
SLOWED = "pwrite64,fsync,fdatasync,ftruncate,rename,renameat,renameat2,fchmod,fchown,fsetxattr,unlink,unlinkat"
END_OF_FILE = re.compile(r'(?:read|pread64)\(\d+, "", \d+(?:, \d+)?\)\s+= 0')
SETTINGS_NAMES = [SETTINGS, "./" + SETTINGS]


def make_folder(folder, content, link=False):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "notes.txt"), "wb") as f:
        f.write(b"rien a voir\n")
    if content is not None:
        with open(os.path.join(folder, SETTINGS), "wb") as f:
            f.write(content)
    if link:
        os.link(os.path.join(folder, SETTINGS), os.path.join(folder, LINK))


def others_unchanged(before, after, link):
    problems = []
    for name in sorted(set(before) | set(after)):
        if name in (SETTINGS, BACKUP, LINK) or name.startswith(TEMPORARY_PREFIX):
            continue
        if before.get(name) != after.get(name):
            problems.append(f"{name} changed")
    if link and after.get(LINK, {}).get("inode") != after.get(SETTINGS, {}).get("inode"):
        problems.append(f"the hard link {LINK} was split from {SETTINGS}")
    return problems


def mixed_in_place(final, old, new):
    """What a crash in the middle of a rewrite in place may leave: the new
    bytes over the beginning of the old ones, never shorter than the old."""
    if final is None or len(final) < len(old):
        return False
    return any(final == new[:k] + old[k:] for k in range(0, min(len(new), len(old)) + 1))


class Stress:
    def __init__(self, program, root):
        self.program = program
        self.root = root
        self.failures = []
        self.runs = 0

    def check(self, title, problems):
        self.runs += 1
        if problems:
            self.failures.append((title, problems))

    def folder(self, name):
        path = os.path.join(self.root, name)
        os.makedirs(path)
        return path

    # -- killed during a save ------------------------------------------------

    def slowed_run(self, case, folder, delay_us, names_only=False):
        tracer = ["strace", "-f", "-qqq", "-o", os.path.join(case, "trace")]
        if names_only:
            tracer += [o for name in SETTINGS_NAMES + [os.path.join(folder, SETTINGS)] for o in ("-P", name)]
        tracer += ["-e", "trace=read,pread64," + SLOWED, "-e", f"inject={SLOWED}:delay_enter={delay_us}"]
        return self.program.start(folder, os.path.join(case, "stderr"), tracer)

    def kill(self, seed):
        chance = random.Random(seed)
        for fixture, old, link in (("replaced whole", RESTORED, False), ("rewritten in place", NOT_RESTORED, True)):
            # One run to the end: what the save writes, and how long it takes.
            case = self.folder(f"kill-{link}-clean")
            folder = os.path.join(case, "folder")
            make_folder(folder, old, link)
            run = self.slowed_run(case, folder, 100000)
            if not run.wait_until_catching():
                self.check(f"[{fixture}] clean slowed run", ["did not start"])
                continue
            started = time.monotonic()
            run.signal(signal.SIGTERM)
            status, stderr = run.finish()
            length = time.monotonic() - started
            new = snapshot(folder).get(SETTINGS, {}).get("bytes")
            self.check(f"[{fixture}] clean slowed run", report_problems(status, stderr, new not in (None, old)))
            for attempt in range(10):
                moment = chance.uniform(0, length)
                case = self.folder(f"kill-{link}-{attempt}")
                folder = os.path.join(case, "folder")
                make_folder(folder, old, link)
                before = snapshot(folder)
                run = self.slowed_run(case, folder, 100000)
                if not run.wait_until_catching():
                    self.check(f"[{fixture}] SIGKILL {moment:.2f} s into the save", ["did not start"])
                    continue
                run.signal(signal.SIGTERM)
                time.sleep(moment)
                run.signal(signal.SIGKILL)
                run.finish()
                after = snapshot(folder)
                final = after.get(SETTINGS, {}).get("bytes")
                backup = after.get(BACKUP, {}).get("bytes")
                problems = others_unchanged(before, after, link)
                if final not in (old, new) and not (link and mixed_in_place(final, old, new)):
                    problems.append(f"{SETTINGS} holds {describe(final)}")
                if BACKUP in after and backup != old:
                    problems.append(f"{BACKUP} holds {describe(backup)}")
                if link and final != old and backup != old:
                    problems.append("the file found at start was changed before it was kept as backup")
                self.check(f"[{fixture}] SIGKILL {moment:.2f} s after SIGTERM (seed {seed})", problems)

    # -- several instances closing together -----------------------------------

    def instances(self):
        for fixture, link in (("replaced whole", False), ("rewritten in place", True)):
            for count in (2, 3):
                for attempt in range(2):
                    self.instances_once(fixture, link, count, attempt)

    def instances_once(self, fixture, link, count, attempt):
        case = self.folder(f"instances-{link}-{count}-{attempt}")
        folder = os.path.join(case, "folder")
        # Each instance finds other inputs, of another length, restored in full.
        lines = RESTORED.split(b"\n")
        contents = []
        for i in range(count):
            distance = str(3 * 10 ** (4 * i)).encode()
            contents.append(b"\n".join(lines[:7] + [distance] + lines[8:]))
        make_folder(folder, contents[0], link)
        before = snapshot(folder)
        runs = []
        for i, content in enumerate(contents):
            # Rewritten in place, so that the hard link stays.
            with open(os.path.join(folder, SETTINGS), "r+b") as f:
                f.write(content)
                f.truncate()
            os.makedirs(os.path.join(case, str(i)))
            run = self.slowed_run(os.path.join(case, str(i)), folder, 150000, names_only=True)
            trace = os.path.join(case, str(i), "trace")
            deadline = time.monotonic() + 30
            # Until this instance has read the file to its end.
            while time.monotonic() < deadline and run.process.poll() is None:
                if os.path.exists(trace) and END_OF_FILE.search(open(trace, errors="replace").read()):
                    break
                time.sleep(0.01)
            if not run.wait_until_catching():
                self.check(f"[{fixture}] {count} instances", [f"instance {i} did not start"])
                return
            runs.append(run)
        for run in runs:
            run.signal(signal.SIGTERM)
        endings = [run.finish() for run in runs]
        after = snapshot(folder)
        final = after.get(SETTINGS, {}).get("bytes")
        written = [crlf(content) for content in contents]
        problems = others_unchanged(before, after, link)
        if final not in written:
            problems.append(f"{SETTINGS} holds {describe(final)}, not one instance's inputs whole")
        # Each instance finds the file changed since it read it (by the test,
        # then by the others) and keeps what it finds as the backup: one of
        # the contents written.
        if BACKUP in after and after[BACKUP]["bytes"] not in contents + written:
            problems.append(f"{BACKUP} holds {describe(after[BACKUP]['bytes'])}, which nobody wrote")
        for name in after:
            if name.startswith(TEMPORARY_PREFIX):
                problems.append(f"temporary left: {name}")
        for i, (status, stderr) in enumerate(endings):
            problems += [f"instance {i}: {p}" for p in report_problems(status, stderr, True)]
        self.check(f"[{fixture}] {count} instances closing together (try {attempt + 1})", problems)

    # -- odd file systems ------------------------------------------------------

    def mounted(self, name, mount_command, setup):
        point = self.folder(name)
        result = subprocess.run(mount_command + [point], capture_output=True, text=True)
        if result.returncode != 0:
            return None, f"cannot mount: {result.stderr.strip()}"
        self.mounts.append(point)
        try:
            setup(point)
        except OSError as error:
            return point, f"cannot prepare: {error}"
        return point, None

    def end_and_judge(self, title, folder, old, accept_either):
        before = snapshot(folder)
        run = self.program.start(folder, os.path.join(self.root, title.replace(" ", "-") + ".stderr"))
        status, stderr = run.end_at_once()
        after = snapshot(folder)
        final = after.get(SETTINGS, {}).get("bytes")
        new = crlf(old)
        problems = others_unchanged(before, after, False)
        for name in after:
            if name.startswith(TEMPORARY_PREFIX):
                problems.append(f"temporary left: {name} ({describe(after[name]['bytes'])})")
        if final == new:
            problems += report_problems(status, stderr, True)
        elif final == old and accept_either:
            problems += report_problems(status, stderr, False)
        else:
            problems.append(f"{SETTINGS} holds {describe(final)}")
            problems += report_problems(status, stderr, False)
        self.check(title, problems)

    def filesystems(self):
        skipped = []
        self.mounts = []
        try:
            if os.geteuid() != 0:
                return ["mounting needs root"]
            # ext4 with an append-only folder: new names may come, none go.
            if not shutil.which("mkfs.ext4") or not shutil.which("chattr"):
                skipped.append("append-only folder: mkfs.ext4 or chattr missing (e2fsprogs)")
            else:
                image = os.path.join(self.root, "ext4.img")
                with open(image, "wb") as f:
                    f.truncate(8 << 20)
                made = subprocess.run(["mkfs.ext4", "-q", "-F", image], capture_output=True, text=True)
                point, reason = self.mounted("ext4", ["mount", "-o", "loop", image], lambda p: None) \
                    if made.returncode == 0 else (None, made.stderr.strip())
                if reason:
                    skipped.append(f"append-only folder: no loop-mounted ext4 ({reason})")
                else:
                    folder = os.path.join(point, "dossier")
                    make_folder(folder, RESTORED)
                    subprocess.run(["chattr", "+a", folder], check=True)
                    try:
                        self.end_and_judge("append-only folder on ext4", folder, RESTORED, False)
                    finally:
                        subprocess.run(["chattr", "-a", folder])
            # A full tmpfs: not one page free.
            point, reason = self.mounted("full", ["mount", "-t", "tmpfs", "-o", "size=256k", "tmpfs"],
                                         lambda p: self.fill_space(p))
            if reason:
                skipped.append(f"full tmpfs: {reason}")
            else:
                self.end_and_judge("full tmpfs", point, RESTORED, True)
            # A tmpfs out of inodes: no new file of any size.
            point, reason = self.mounted("inodes", ["mount", "-t", "tmpfs", "-o", "size=1m,nr_inodes=8", "tmpfs"],
                                         lambda p: self.fill_inodes(p))
            if reason:
                skipped.append(f"tmpfs out of inodes: {reason}")
            else:
                self.end_and_judge("tmpfs out of inodes", point, RESTORED, True)
        finally:
            for point in reversed(self.mounts):
                subprocess.run(["umount", "-l", point])
        return skipped

    @staticmethod
    def fill_space(point):
        make_folder(point, RESTORED)
        descriptor = os.open(os.path.join(point, "remplissage"), os.O_WRONLY | os.O_CREAT, 0o644)
        try:
            while os.write(descriptor, b"x" * 4096) > 0:
                pass
        except OSError:
            pass
        finally:
            os.close(descriptor)

    @staticmethod
    def fill_inodes(point):
        make_folder(point, RESTORED)
        for i in range(1000):
            try:
                open(os.path.join(point, f"vide{i}"), "wb").close()
            except OSError:
                return
        raise OSError("nr_inodes was not enforced")


def main():
    if len(sys.argv) != 3 or sys.argv[2] not in ("kill", "instances", "filesystems"):
        raise SystemExit("usage: save_under_stress.py PROFCHAMP {kill|instances|filesystems}")
    part = sys.argv[2]
    if part != "filesystems" and not shutil.which("strace"):
        print("SKIP: strace is not installed")
        return SKIP
    program = Program(sys.argv[1])
    root = tempfile.mkdtemp(prefix="profchamp-stress-")
    started = time.monotonic()
    stress = Stress(program, root)
    skipped = []
    try:
        if part == "kill":
            seed = int(os.environ.get("PROFCHAMP_SEED", random.randrange(1 << 30)))
            print(f"moments drawn with seed {seed} (PROFCHAMP_SEED={seed} draws them again)")
            stress.kill(seed)
        elif part == "instances":
            stress.instances()
        else:
            skipped = stress.filesystems()
    finally:
        program.close()
        shutil.rmtree(root, ignore_errors=True)
    for title, problems in stress.failures:
        print_outcome(title, problems)
    for reason in skipped:
        print(f"SKIPPED {reason}")
    print(f"{part}: held {stress.runs - len(stress.failures)}, failed {len(stress.failures)}"
          f" ({time.monotonic() - started:.0f} s)")
    if stress.failures:
        return 1
    if skipped and stress.runs == 0:
        return SKIP
    return 0


if __name__ == "__main__":
    sys.exit(main())
