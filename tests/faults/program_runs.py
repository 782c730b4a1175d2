# The real program, started in a folder of its own without a display and
# ended by SIGTERM as a log-out ends it, and what it left in that folder.
# Shared by syscall_sweep.py and save_under_stress.py.
import os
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
        self.runtime = tempfile.mkdtemp(prefix="profchamp-runtime-")
        os.chmod(self.runtime, 0o700)
        # No warning of the toolkit's may pass for a report of ours.
        self.env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=self.runtime, LC_ALL="C.UTF-8")
        self.env.pop("QT_LOGGING_RULES", None)
        # A sanitizer build's leak checker cannot run under a tracer (it
        # aborts); leaks are the other tests' concern.
        self.env["ASAN_OPTIONS"] = (self.env.get("ASAN_OPTIONS", "") + ":detect_leaks=0").lstrip(":")

    def close(self):
        shutil.rmtree(self.runtime, ignore_errors=True)

    def start(self, folder, stderr_path, tracer=()):
        """Starts the program in `folder`, its standard error in
        `stderr_path`, under `tracer` (a strace command line) if given;
        returns a Run."""
        if tracer:
            # strace speaks on standard error too: the program gets its own.
            command = list(tracer) + ["--", "sh", "-c", 'exec "$0" 2>"$1"', self.path, stderr_path]
            process = subprocess.Popen(command, cwd=folder, env=self.env, stdout=subprocess.DEVNULL,
                                       stderr=subprocess.DEVNULL)
        else:
            with open(stderr_path, "wb") as errors:
                process = subprocess.Popen([self.path], cwd=folder, env=self.env, stdout=subprocess.DEVNULL,
                                           stderr=errors)
        return Run(self, process, bool(tracer), stderr_path)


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
        try:
            for child in open(f"/proc/{self.process.pid}/task/{self.process.pid}/children").read().split():
                if os.readlink(f"/proc/{child}/exe") == self.program.path:
                    return int(child)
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

    def finish(self, limit=60.0):
        """(exit status, standard error); status None if it had to be killed."""
        try:
            self.process.wait(limit)
        except subprocess.TimeoutExpired:
            self.signal(signal.SIGKILL)
            self.process.kill()
            self.process.wait()
            return None, self._stderr()
        return self.process.returncode, self._stderr()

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
