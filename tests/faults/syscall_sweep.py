#!/usr/bin/env python3
# Every system call that the start and the save of the real program make on
# the settings file, its folder, its temporaries and its backup, failed in
# turn with each error the kernel could give it there, at each occurrence.
# The calls are listed from a trace of one clean run of each fixture, so no
# ordinal is written here. After each run: the file is the old bytes or the
# new ones whole, the backup holds what was found wherever one is due,
# nothing else in the folder changed, no temporary stays, and the run said
# "not saved" (one line, exit 1) exactly when the new bytes are not there.
#
# usage: syscall_sweep.py PROFCHAMP [FIXTURE...]
import concurrent.futures
import errno
import itertools
import os
import re
import shutil
import sys
import tempfile
import time

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_runs import (BACKUP, FAILURE_LINE, RESTORED, SETTINGS, SKIP, TEMPORARY_PREFIX, Program, crlf,  # noqa: E402
                          describe, report_problems, snapshot)

LINK = "UserCfg-lien.txt"
# The line 1 index is out of range and there is a 12th line: the file is
# not restored in full, so it is kept as the backup.
NOT_RESTORED = b"99\n" + RESTORED.split(b"\n", 1)[1] + b"une ligne de trop, qui ne se perd pas\n"


def set_attribute(path, name, value):
    # Where the temporary folder takes none, the fixture goes without.
    try:
        os.setxattr(path, name, value)
    except OSError as error:
        if error.errno != errno.ENOTSUP:
            raise


class Fixture:
    def __init__(self, name, content=None, mode=0o644, attributes=None, link=False, backup_due=False):
        self.name = name
        self.content = content
        self.mode = mode
        self.attributes = attributes or {}
        self.link = link
        self.backup_due = backup_due
        self.new = None  # what a clean run writes

    def make(self, folder):
        os.makedirs(folder)
        # Somebody else's file beside ours, which no save may touch.
        other = os.path.join(folder, "notes.txt")
        with open(other, "wb") as f:
            f.write(b"rien a voir\n")
        os.chmod(other, 0o640)
        set_attribute(other, "user.note", b"garder")
        if self.content is None:
            return
        path = os.path.join(folder, SETTINGS)
        with open(path, "wb") as f:
            f.write(self.content)
        os.chmod(path, self.mode)
        for name, value in self.attributes.items():
            set_attribute(path, name, value)
        if self.link:
            os.link(path, os.path.join(folder, LINK))


FIXTURES = [
    Fixture("restored", RESTORED),
    Fixture("not-restored", NOT_RESTORED, backup_due=True),
    # A second name: the file is rewritten in place, and shortened.
    Fixture("hard-linked", crlf(NOT_RESTORED), link=True, backup_due=True),
    Fixture("private", RESTORED, mode=0o600, attributes={"user.origine": b"essai"}),
    Fixture("absent"),
]

# Per call, what the kernel could really answer there.
ERRORS = {
    "open-create": ["ENOSPC", "EDQUOT", "EACCES", "EROFS", "EIO"],
    "open-folder": ["EACCES", "EIO"],
    "open-write": ["EACCES", "EROFS", "EIO", "EINTR"],
    "open-read": ["EACCES", "EIO", "ENOMEM", "EINTR"],
    "stat-path": ["EIO", "ENOMEM", "EACCES"],
    "stat-descriptor": ["EIO", "ENOMEM"],
    "faccessat2": ["EACCES", "EROFS", "EIO"],
    "access": ["EACCES", "EROFS", "EIO"],
    "read": ["EIO", "EINTR", "ENOMEM"],
    "pread64": ["EIO", "EINTR"],
    "write": ["ENOSPC", "EDQUOT", "EIO", "EINTR"],
    "pwrite64": ["ENOSPC", "EDQUOT", "EIO", "EINTR"],
    "fsync": ["EIO", "ENOSPC", "EDQUOT", "EINTR"],
    "fdatasync": ["EIO", "ENOSPC", "EINTR"],
    "close": ["EIO", "EINTR"],
    "rename": ["EACCES", "EPERM", "EROFS", "EIO", "ENOSPC"],
    "renameat": ["EACCES", "EPERM", "EROFS", "EIO", "ENOSPC"],
    "renameat2": ["EACCES", "EPERM", "EROFS", "EIO", "ENOSPC"],
    "unlink": ["EACCES", "EPERM", "EIO"],
    "unlinkat": ["EACCES", "EPERM", "EIO"],
    "fchmod": ["EPERM", "EROFS", "EIO", "ENOTSUP"],
    "fchmodat": ["EPERM", "EROFS", "EIO", "ENOTSUP"],
    "fchown": ["EPERM", "EIO"],
    "fchownat": ["EPERM", "EIO"],
    # Not ENOTSUP: a file system without extended attributes has none to list.
    "llistxattr": ["EIO", "ENOMEM"],
    "flistxattr": ["EIO", "ENOMEM"],
    "listxattr": ["EIO", "ENOMEM"],
    "lgetxattr": ["EIO", "ENOMEM"],
    "fgetxattr": ["EIO", "ENOMEM"],
    "getxattr": ["EIO", "ENOMEM"],
    "fsetxattr": ["ENOTSUP", "EPERM", "ENOSPC", "EDQUOT", "EIO"],
    "fremovexattr": ["EPERM", "EIO"],
    "getdents64": ["EIO"],
    "ftruncate": ["EIO", "EINTR", "EPERM"],
    "readlink": ["EIO", "EACCES"],
    "readlinkat": ["EIO", "EACCES"],
    "flock": ["EINTR", "ENOLCK"],
    "fcntl": ["EINTR", "ENOLCK"],
    # A file system without inode flags says ENOTTY.
    "ioctl": ["ENOTTY", "EIO"],
}
# Calls that only tell the folder's name (the toolkit asks at start).
NOT_ON_FILES = {"getcwd"}
# Linux's ENOTSUP is EOPNOTSUPP, the only name strace knows it by.
STRACE_NAMES = {"ENOTSUP": "EOPNOTSUPP"}
STAT_CALLS = {"newfstatat", "statx", "fstat", "stat", "lstat"}
OPEN_CALLS = {"openat", "open"}

# strace pads the process number to a common width.
LINE = re.compile(r"^(\d+)\s+(\w+)\((.*)$")


def kind_of_call(name, text):
    if name in OPEN_CALLS:
        if "O_CREAT" in text:
            return "open-create"
        if "O_DIRECTORY" in text:
            return "open-folder"
        return "open-write" if ("O_RDWR" in text or "O_WRONLY" in text) else "open-read"
    if name in STAT_CALLS:
        return "stat-descriptor" if "AT_EMPTY_PATH" in text or name == "fstat" else "stat-path"
    return name


def is_named(text, folder):
    """A call on the settings file, its backup or the folder by name or by
    descriptor: what strace -P selects with named_paths()."""
    # Every call relative to the working folder names it: that is not one.
    text = re.sub(r"AT_FDCWD<[^>]*>", "AT_FDCWD", text)
    return bool(re.search(r'"(\./)?UserCfg\.txt(\.bak)?"|"\."', text)) or any(
        f"<{p}>" in text or f'"{p}"' in text for p in named_paths(folder)[4:])


def named_paths(folder):
    return [SETTINGS, BACKUP, "./" + SETTINGS, ".", folder, os.path.join(folder, SETTINGS),
            os.path.join(folder, BACKUP)]


def main_thread_calls(trace_path, pid):
    """(name, text, in save) of each call of the main thread, in order."""
    calls = []
    signalled = saving = False
    with open(trace_path, errors="replace") as trace:
        for line in trace:
            if re.match(rf"{pid}\s+--- SIGTERM", line):
                signalled = True
            match = LINE.match(line)
            if match and int(match.group(1)) == pid:
                # The signal waits for the event loop, which then reads the
                # byte the handler wrote to its pipe: the save starts there.
                if signalled and match.group(2) == "read" and "<pipe:" in match.group(3):
                    saving = True
                calls.append((match.group(2), match.group(3), saving))
    return calls


def normalized(name, text, folder):
    text = text.replace(folder, "FOLDER")
    text = re.sub(r"0x[0-9a-f]+", "ADDRESS", text)
    text = re.sub(r"(\.profchamp-UserCfg\.txt(\.bak)?\.)\w{6}", r"\1XXXXXX", text)
    return name + "(" + re.sub(r"\s+=.*$", "", text)


def align(named, named_folder, everything, full_folder):
    """The calls of a trace restricted to names, each with the index of the
    same call in the full trace (None if not found there)."""
    full = [normalized(name, text, full_folder) for name, text, _ in everything]
    result = []
    position = 0
    for name, text, _ in named:
        key = normalized(name, text, named_folder)
        found = next((i for i in range(position, len(full)) if full[i] == key), None)
        if found is not None:
            position = found + 1
        result.append((name, text, found))
    return result


class Case:
    def __init__(self, fixture, call, text, ordinal, named, error, saving, after_commit):
        self.fixture = fixture
        self.call = call
        self.text = text
        self.ordinal = ordinal
        self.named = named
        self.error = error
        self.saving = saving
        self.after_commit = after_commit

    def title(self):
        selection = "calls on its names" if self.named else "calls of the main thread"
        return (f"[{self.fixture.name}] {'save' if self.saving else 'start'}: {self.call} #{self.ordinal} "
                f"of {selection} = {self.error}   ({self.call}({shorten(self.text)})")


def shorten(text):
    text = re.sub(r"/[^<>\" ]*/run\d+/folder", "FOLDER", text)
    return re.sub(r"\s+=.*$", "", text)[:110]


class Sweep:
    def __init__(self, program, root):
        self.program = program
        self.root = root
        self.counter = itertools.count(1)

    def find_defaults(self):
        """What the program saves when it found nothing to read."""
        case = self.case_folder()
        folder = os.path.join(case, "folder")
        Fixture("defaults").make(folder)
        status, stderr = self.program.start(folder, os.path.join(case, "stderr")).end_at_once()
        self.defaults = snapshot(folder).get(SETTINGS, {}).get("bytes")
        if status != 0 or stderr or self.defaults is None:
            raise SystemExit(f"a clean run in an empty folder ended with {status}: {stderr!r}")

    def case_folder(self):
        return os.path.join(self.root, f"run{next(self.counter)}")

    def traced_run(self, fixture, tracer_options):
        case = self.case_folder()
        folder = os.path.join(case, "folder")
        fixture.make(folder)
        before = snapshot(folder)
        trace = os.path.join(case, "trace")
        tracer = ["strace", "-f", "-qqq", "-y", "-o", trace] + tracer_options
        run = self.program.start(folder, os.path.join(case, "stderr"), tracer)
        status, stderr = run.end_at_once()
        return case, folder, before, trace, run.pid, status, stderr

    def discover(self, fixture):
        """The cases of one fixture, from two clean runs: one traced in full
        (calls on temporaries, counted among all calls of the main thread),
        one restricted to the fixture's names (counted among those)."""
        case, folder, before, trace, pid, status, stderr = self.traced_run(fixture, [])
        if status != 0 or stderr:
            raise SystemExit(f"[{fixture.name}] a clean run ended with {status}: {stderr!r}")
        fixture.new = snapshot(folder).get(SETTINGS, {}).get("bytes")
        folder_of_full = folder
        everything = main_thread_calls(trace, pid)
        commit = next((i for i, (name, text, _) in enumerate(everything)
                       if name.startswith("rename") and re.search(r', "(\./)?UserCfg\.txt"', text)), None)
        cases = []

        options = [option for path in named_paths(folder) for option in ("-P", path)]
        case, folder, before, trace, pid, status, stderr = self.traced_run(fixture, options)
        # Each call on a name, lined up with the same call in the full trace,
        # which says where the save begins (the pipe is not among the names).
        seen = {}
        aligned = set()
        for name, text, index in align(main_thread_calls(trace, pid), folder, everything, folder_of_full):
            seen[name] = seen.get(name, 0) + 1
            if index is not None:
                aligned.add(index)
            if name not in ERRORS and name not in STAT_CALLS | OPEN_CALLS:
                continue
            saving = everything[index][2] if index is not None else True
            for error in ERRORS[kind_of_call(name, text)]:
                cases.append(Case(fixture, name, text, seen[name], True, error, saving,
                                  commit is not None and index is not None and index > commit))

        # The rest, on temporaries or on names strace -P does not see (the
        # second name of a rename): counted among all calls of the main thread.
        seen = {}
        for index, (name, text, saving) in enumerate(everything):
            seen[name] = seen.get(name, 0) + 1
            if index in aligned or name in NOT_ON_FILES or not (TEMPORARY_PREFIX in text or
                                                                is_named(text, folder_of_full)):
                continue
            for error in ERRORS.get(kind_of_call(name, text), ["EIO"]):
                cases.append(Case(fixture, name, text, seen[name], False, error, saving,
                                  commit is not None and index > commit))
        return cases

    def run_case(self, case_):
        fixture = case_.fixture
        options = ["-e", f"trace={case_.call}", "-e",
                   f"inject={case_.call}:error={STRACE_NAMES.get(case_.error, case_.error)}:when={case_.ordinal}"]
        case = self.case_folder()
        folder = os.path.join(case, "folder")
        if case_.named:
            options = [o for p in named_paths(folder) for o in ("-P", p)] + options
        fixture.make(folder)
        before = snapshot(folder)
        trace = os.path.join(case, "trace")
        run = self.program.start(folder, os.path.join(case, "stderr"),
                                 ["strace", "-f", "-qqq", "-y", "-o", trace] + options)
        status, stderr = run.end_at_once()
        if not os.path.exists(trace):
            raise SystemExit(f"strace did not run for {case_.title()}: {stderr}")
        injected = [text for name, text, _ in main_thread_calls(trace, run.pid) if "(INJECTED)" in text]
        marker = TEMPORARY_PREFIX if TEMPORARY_PREFIX in case_.text else SETTINGS
        if not injected or (not case_.named and marker not in injected[0]):
            shutil.rmtree(case, ignore_errors=True)
            return "missed", [f"the injection hit {injected[0][:100] if injected else 'nothing'}"]
        problems = judge(fixture, self.defaults, before, snapshot(folder), status, stderr, case_.after_commit)
        shutil.rmtree(case, ignore_errors=True)
        return ("failed" if problems else "held"), problems


def judge(fixture, defaults, before, after, status, stderr, after_commit):
    problems = []
    old = before.get(SETTINGS, {}).get("bytes")
    final = after.get(SETTINGS, {}).get("bytes")
    backup = after.get(BACKUP, {}).get("bytes")
    for name in after:
        if name.startswith(TEMPORARY_PREFIX):
            problems.append(f"temporary left: {name} ({describe(after[name]['bytes'])})")
    if BACKUP in after and backup != old:
        problems.append(f"{BACKUP} holds {describe(backup)}, not what was found at start")
    kept = old is None or final == old or backup == old or (final == fixture.new and not fixture.backup_due)
    if final == fixture.new:
        saved = True
        if fixture.backup_due and backup != old:
            problems.append(f"saved, but the file found at start was not kept as {BACKUP}")
    elif final == defaults and old is not None and backup == old:
        # The file found could not be read: kept aside, the defaults saved.
        saved = True
    elif final == old:
        saved = False
    else:
        saved = False
        problems.append(f"{SETTINGS} holds neither the old nor the new bytes: {describe(final)}")
    if not kept:
        problems.append(f"the file found at start is lost: {SETTINGS} is {describe(final)}, no backup of it")
    if old is not None and SETTINGS in after:
        for detail in ("mode", "uid", "gid", "xattr"):
            if after[SETTINGS][detail] != before[SETTINGS][detail]:
                problems.append(f"{SETTINGS} {detail} {before[SETTINGS][detail]} became {after[SETTINGS][detail]}")
    if fixture.link:
        if after.get(LINK, {}).get("inode") != after.get(SETTINGS, {}).get("inode"):
            problems.append(f"the hard link {LINK} was split from {SETTINGS}")
    for name in sorted(set(before) | set(after)):
        if name in (SETTINGS, BACKUP, LINK) or name.startswith(TEMPORARY_PREFIX):
            continue
        if before.get(name) != after.get(name):
            problems.append(f"{name} changed: {before.get(name)} -> {after.get(name)}")
    reported = report_problems(status, stderr, saved)
    # The new file in place but the folder not flushed: saying so is right.
    if after_commit and saved and status == 1 and FAILURE_LINE.match(stderr):
        reported = []
    return problems + reported


def main():
    if len(sys.argv) < 2:
        raise SystemExit("usage: syscall_sweep.py PROFCHAMP [FIXTURE...]")
    if not shutil.which("strace"):
        print("SKIP: strace is not installed")
        return SKIP
    wanted = set(sys.argv[2:])
    program = Program(sys.argv[1])
    root = tempfile.mkdtemp(prefix="profchamp-sweep-")
    started = time.monotonic()
    try:
        sweep = Sweep(program, root)
        sweep.find_defaults()
        cases = []
        for fixture in FIXTURES:
            if wanted and fixture.name not in wanted:
                continue
            cases += sweep.discover(fixture)
        print(f"{len(cases)} runs over {len({(c.fixture.name, c.call, c.ordinal, c.named) for c in cases})} calls")
        outcomes = {"held": 0, "failed": 0, "missed": 0}
        failures = []
        workers = max(1, min(2, os.cpu_count() or 1))
        with concurrent.futures.ThreadPoolExecutor(workers) as pool:
            for case_, (outcome, problems) in zip(cases, pool.map(sweep.run_case, cases)):
                outcomes[outcome] += 1
                if outcome != "held":
                    failures.append((outcome, case_, problems))
        for outcome, case_, problems in failures:
            print(f"{outcome.upper()} {case_.title()}")
            for problem in problems:
                print(f"    {problem}")
        print(f"held {outcomes['held']}, failed {outcomes['failed']}, injection missed {outcomes['missed']}"
              f" ({time.monotonic() - started:.0f} s)")
        return 1 if outcomes["failed"] or outcomes["missed"] else 0
    finally:
        program.close()
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
