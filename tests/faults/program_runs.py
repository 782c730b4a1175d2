# The real program, started in a folder of its own without a display and
# ended by SIGTERM as a log-out ends it, and what it left in that folder.
# Shared by the fault tests written in Python.
import ctypes
import grp
import os
import select
import struct
import pwd
import re
import shutil
import signal
import subprocess
import tempfile
import time

SETTINGS = "UserCfg.txt"
BACKUP = SETTINGS + ".bak"
TEMPORARY_PREFIX = ".profchamp-"
# The one line a failed save leaves on standard error.
FAILURE_LINE = re.compile(r"^Impossible d'enregistrer « .+ » \(.+\) : .+\n$")
SKIP = 77

# Inputs the program restores in full, on lines ended by LF alone: it writes
# them back ended by CR LF, so its file is told apart from the one it found.
RESTORED = b"12\n21\n0\n42\n36\n24\n0.02\n3\n2\n0.005\n2\n"


def crlf(content):
    return content.replace(b"\n", b"\r\n")


class Program:
    def __init__(self, path):
        self.path = os.path.realpath(path)
        # One runtime folder per user inside, each its user's alone.
        self.runtime = tempfile.mkdtemp(prefix="profchamp-runtime-")
        os.chmod(self.runtime, 0o711)
        own = os.path.join(self.runtime, str(os.geteuid()))
        os.mkdir(own, 0o700)
        # No warning of the toolkit's may pass for a report of ours.
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=own, LC_ALL="C.UTF-8")
        self.env.pop("QT_LOGGING_RULES", None)
        # A sanitizer build's leak checker cannot run under a tracer (it
        # aborts); leaks are the other tests' concern.
        self.env["ASAN_OPTIONS"] = (self.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")

    def close(self):
        shutil.rmtree(self.runtime, ignore_errors=True)

    def runtime_of(self, user):
        """A runtime folder of the user's own: the toolkit warns on standard
        error about one that is not."""
        path = os.path.join(self.runtime, str(user.uid))
        if not os.path.isdir(path):
            os.mkdir(path, 0o700)
            os.chown(path, user.uid, user.gid)
        return path

    def start(self, folder, stderr_path, tracer=(), user=None, wrapper=()):
        """Starts the program in `folder`, its standard error in
        `stderr_path`, under `tracer` (a strace command line) if given, as
        `user` (a User) if given, through `wrapper` (a command that ends by
        running the rest of its line: unshare, prlimit) if given; returns a
        Run."""
        env = dict(self.env)
        prefix = list(tracer) + (["--"] if tracer else [])
        if user is not None:
            prefix += user.setpriv()
            env["XDG_RUNTIME_DIR"] = self.runtime_of(user)
            env["HOME"] = env["XDG_RUNTIME_DIR"]
        prefix += list(wrapper)
        if prefix:
            # strace speaks on standard error too: the program gets its own,
            # a file `user` may write.
            if user is not None:
                open(stderr_path, "wb").close()
                os.chown(stderr_path, user.uid, user.gid)
            command = prefix + ["sh", "-c", 'exec "$0" 2>"$1"', self.path, stderr_path]
            process = subprocess.Popen(command, cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        else:
            with open(stderr_path, "wb") as errors:
                process = subprocess.Popen([self.path], cwd=folder, env=env, stdout=subprocess.DEVNULL,
                                           stderr=errors)
        return Run(self, process, bool(prefix), stderr_path)


    def start_read(self, folder, stderr_path, limit=30.0):
        """Starts the program in `folder` and returns its Run once it has
        closed the settings file it read at start (an inotify event) and
        catches SIGTERM, or None (the program ended) if that never came."""
        libc = ctypes.CDLL(None, use_errno=True)
        watch = libc.inotify_init1(os.O_NONBLOCK | os.O_CLOEXEC)
        in_close_nowrite = 0x10
        if watch < 0 or libc.inotify_add_watch(watch, os.fsencode(folder), in_close_nowrite) < 0:
            raise OSError(ctypes.get_errno(), "inotify")
        try:
            run = self.start(folder, stderr_path)
            end = time.monotonic() + limit
            read = False
            while not read and time.monotonic() < end and run.process.poll() is None:
                if not select.select([watch], [], [], 0.1)[0]:
                    continue
                events = os.read(watch, 4096)
                while events:
                    length = struct.unpack_from("iIII", events)[3]
                    name = events[16:16 + length].rstrip(b"\0")
                    read = read or name == SETTINGS.encode()
                    events = events[16 + length:]
        finally:
            os.close(watch)
        if not read or not run.wait_until_catching():
            run.finish(0)
            return None
        return run


class User:
    """Another local user, as setpriv makes one: a user and group id that
    need no entry in /etc/passwd, and supplementary groups."""

    def __init__(self, uid, gid=None, groups=()):
        self.uid = uid
        self.gid = uid if gid is None else gid
        self.groups = tuple(groups)

    def setpriv(self):
        groups = ["--groups=" + ",".join(map(str, self.groups))] if self.groups else ["--clear-groups"]
        return ["setpriv", f"--reuid={self.uid}", f"--regid={self.gid}"] + groups + ["--"]

    def run(self, command, **options):
        """Runs `command` (a list) as this user, like subprocess.run."""
        return subprocess.run(self.setpriv() + list(command), **options)

    def read(self, path):
        """What this user gets reading `path`, or None where refused."""
        result = self.run(["cat", "--", path], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        return result.stdout if result.returncode == 0 else None


def free_ids(count, start=61000):
    """`count` user ids, also free as group ids, that no entry names."""
    taken = {entry.pw_uid for entry in pwd.getpwall()} | {entry.gr_gid for entry in grp.getgrall()}
    ids = [i for i in range(start, start + 1000) if i not in taken]
    return ids[:count]


def missing_commands(*names):
    """The reason to skip, if one of the commands named is not installed."""
    missing = [name for name in names if not shutil.which(name)]
    return f"not installed: {', '.join(missing)}" if missing else None


def cannot_run(commands, without_root=None, probe=None):
    """The first reason this machine cannot run a test, or None: a command
    not installed; `without_root`, said when the test needs root and does not
    have it; what `probe` (asked last) returns."""
    reason = missing_commands(*commands)
    if reason is None and without_root and os.geteuid() != 0:
        reason = without_root
    if reason is None and probe:
        reason = probe()
    return reason


def skipped(reason):
    """Says why the test is skipped; returns the status that tells ctest."""
    print(f"SKIP: {reason}")
    return SKIP


def is_sanitized(program_path):
    """A sanitizer build reserves terabytes of address space: no address
    space cap applies to it."""
    with open(program_path, "rb") as f:
        return b"__asan_init" in f.read()


class Run:
    def __init__(self, program, process, traced, stderr_path):
        self.program = program
        self.process = process
        self.traced = traced
        self.stderr_path = stderr_path
        self.pid = None

    def _find_pid(self):
        if not self.traced:
            return self.process.pid
        # The program itself, or a descendant of what was started (strace's
        # first child may be its own probe).
        waiting = [self.process.pid]
        while waiting:
            pid = waiting.pop()
            try:
                if os.readlink(f"/proc/{pid}/exe") == self.program.path:
                    return pid
                waiting += [int(child) for child in open(f"/proc/{pid}/task/{pid}/children").read().split()]
            except OSError:
                pass
        return None

    def _catches_sigterm(self):
        try:
            if os.readlink(f"/proc/{self.pid}/exe") != self.program.path:
                return False
            for line in open(f"/proc/{self.pid}/status"):
                if line.startswith("SigCgt:"):
                    return (int(line.split()[1], 16) >> (signal.SIGTERM - 1)) & 1 == 1
        except OSError:
            pass
        return False

    def wait_until_catching(self, limit=30.0):
        """Until the program has its own SIGTERM handler: before, the signal
        would kill it. False if it ended first or never got there."""
        end = time.monotonic() + limit
        while time.monotonic() < end and self.process.poll() is None:
            if self.pid is None:
                self.pid = self._find_pid()
            if self.pid is not None and self._catches_sigterm():
                return True
            time.sleep(0.005)
        return False

    def signal(self, number):
        if self.pid is not None:
            try:
                os.kill(self.pid, number)
            except ProcessLookupError:
                pass

    def finish(self, limit=60.0, while_waiting=None):
        """(exit status, standard error); status None if it had to be killed.
        The resources used (os.wait4's) are left in `usage`, the moment it
        ended in `ended`. `while_waiting` is called as it goes."""
        end = time.monotonic() + limit
        while True:
            try:
                pid, status, self.usage = os.wait4(self.process.pid, os.WNOHANG)
            except ChildProcessError:  # already waited for (Popen.poll)
                self.ended = time.monotonic()
                return self.process.returncode, self._stderr()
            if pid != 0:
                self.ended = time.monotonic()
                self.process.returncode = os.waitstatus_to_exitcode(status)
                return self.process.returncode, self._stderr()
            if time.monotonic() > end:
                break
            if while_waiting:
                while_waiting()
            time.sleep(0.01)
        # Every process under the one started, the program included even
        # when stopped or not yet known: the tracer's end would leave it.
        for pid in self._descendants():
            try:
                os.kill(pid, signal.SIGKILL)
            except ProcessLookupError:
                pass
        self.process.kill()
        self.process.wait()
        self.ended = time.monotonic()
        return None, self._stderr()

    def _descendants(self):
        found, waiting = [], [self.process.pid]
        while waiting:
            pid = waiting.pop()
            try:
                tasks = os.listdir(f"/proc/{pid}/task")
            except OSError:
                continue
            for task in tasks:
                try:
                    children = [int(c) for c in open(f"/proc/{pid}/task/{task}/children").read().split()]
                except OSError:
                    continue
                found += children
                waiting += children
        return found

    def _stderr(self):
        with open(self.stderr_path, "rb") as f:
            return f.read().decode("utf-8", "replace")

    def end_at_once(self):
        """SIGTERM as soon as the program catches it (a signal during the
        start waits for the event loop, then the program saves)."""
        if self.wait_until_catching():
            self.signal(signal.SIGTERM)
        return self.finish()


def snapshot(folder):
    """Every name in `folder` with its type, bytes (or link text), mode,
    owner, group, inode and extended attributes."""
    entries = {}
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        status = os.lstat(path)
        if os.path.islink(path):
            body = b"->" + os.fsencode(os.readlink(path))
        elif os.path.isfile(path):
            with open(path, "rb") as f:
                body = f.read()
        else:
            body = None
        try:
            attributes = {a: os.getxattr(path, a, follow_symlinks=False) for a in os.listxattr(path, follow_symlinks=False)}
        except OSError:
            attributes = {}
        entries[name] = {"bytes": body, "mode": oct(status.st_mode), "uid": status.st_uid, "gid": status.st_gid,
                         "inode": status.st_ino, "xattr": attributes}
    return entries


def describe(content):
    if content is None:
        return "absent"
    if b"\0" in content:
        return f"{len(content)} bytes with NULs: {content[:60]!r}..."
    return f"{len(content)} bytes {content[:80]!r}" + ("..." if len(content) > 80 else "")


def print_outcome(title, problems):
    """How a case held: "held" or "FAILED" before its title, then each problem."""
    print(("FAILED " if problems else "held   ") + title)
    for problem in problems:
        print(f"    {problem}")


def run_cases(name, program, root, cases, play):
    """Plays each case (`play` gives its title and problems, or None where
    the case could not be set up), prints how each held, then removes the
    program's runtime folders and `root`; returns the exit status."""
    started = time.monotonic()
    played = failures = 0
    try:
        for case in cases:
            outcome = play(case)
            if outcome is None:
                continue
            title, problems = outcome
            print_outcome(title, problems)
            played += 1
            failures += bool(problems)
    finally:
        program.close()
        shutil.rmtree(root, ignore_errors=True)
    print(f"{name}: failed {failures} of {played} ({time.monotonic() - started:.0f} s)")
    return 1 if failures else 0


def report_problems(status, stderr, saved):
    """What is wrong with how the run ended, given whether the new inputs are
    on disk: saved, exit 0 and nothing said; not saved, exit 1 and one line."""
    problems = []
    if status is None:
        return ["did not end within its time (killed)"]
    if saved:
        if status != 0:
            problems.append(f"saved, but exit status {status}")
        if stderr:
            problems.append(f"saved, but standard error says {stderr!r}")
    else:
        if status != 1:
            problems.append(f"not saved, but exit status {status}")
        if not FAILURE_LINE.match(stderr):
            problems.append(f"not saved, but standard error is {stderr!r} instead of one failure line")
    return problems
