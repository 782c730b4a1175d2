# A user-space file system of the tests' own: a pass-through over a real
# folder that behaves, on request, as network and sync file systems do.
#   --refuse-locks ERROR   every fcntl lock refused with ERROR (ENOLCK,
#                          EOPNOTSUPP), as an NFS mount without its lock
#                          manager answers
#   --zero-size            a size of 0 for every file there at the mount,
#                          as for files not fetched yet (reads still give
#                          the bytes)
#   --rename-fails ERROR   a rename onto UserCfg.txt carried out, then
#                          reported failed with ERROR (ENOENT, EIO)
# and, armed by the test once the program's save begins, one EINTR at the
# N-th call of a given operation made by the program (see Mount.interrupt).
#
# Run as a program (Debian's Python, which has python3-fusepy), it serves the
# mount; imported, Mount starts it and ends it. Names are bytes throughout:
# fusepy's strings carry them as Latin-1, one character per byte.
import errno
import os
import subprocess
import sys
import time

SERVER_PYTHON = "/usr/bin/python3"
# Looking up this name (the arguments after it) sets what to interrupt.
CONTROL = ".passthrough-control"


def fusepy_missing():
    """The reason a mount cannot be made here, or None."""
    if not os.path.exists("/dev/fuse"):
        return "no /dev/fuse"
    if os.geteuid() != 0:
        return "a FUSE mount with allow_other needs root"
    found = subprocess.run([SERVER_PYTHON, "-c", "import fusepy"], capture_output=True)
    if found.returncode != 0:
        return f"no fusepy for {SERVER_PYTHON} (Debian package python3-fusepy)"
    return None


class Mount:
    """The pass-through of `under` mounted on `point`, served by a process of
    its own until end()."""

    def __init__(self, under, point, program, refuse_locks=None, zero_size=False, rename_fails=None):
        self.point = point
        command = [SERVER_PYTHON, os.path.abspath(__file__), under, point, os.path.realpath(program)]
        if refuse_locks:
            command += ["--refuse-locks", refuse_locks]
        if zero_size:
            command += ["--zero-size"]
        if rename_fails:
            command += ["--rename-fails", rename_fails]
        self.server = subprocess.Popen(command, stdout=subprocess.PIPE, text=True)
        if self.server.stdout.readline().strip() != "mounted":
            self.server.wait()
            raise OSError(f"the pass-through did not mount on {point}")

    def interrupt(self, operation, occurrence, carried_out=False):
        """From now on, the `occurrence`-th call of `operation` (fusepy's
        names: create, write, fsync, rename, ...) by the program is answered
        EINTR, carried out first if `carried_out`. Counting starts here."""
        self._control(f"{operation}:{occurrence}:{int(carried_out)}")

    def calm(self):
        """No more interruptions; whether the one asked for happened."""
        return self._control("none:0:0")

    def _control(self, request):
        # Answered "no such file" once the interruption asked before
        # happened (or none was), "no such process" if it never came.
        try:
            os.lstat(os.path.join(self.point, f"{CONTROL}:{request}"))
        except FileNotFoundError:
            return True
        except ProcessLookupError:
            return False
        return True

    def end(self):
        subprocess.run(["umount", self.point], capture_output=True)
        try:
            self.server.wait(10)
        except subprocess.TimeoutExpired:
            subprocess.run(["umount", "--lazy", self.point], capture_output=True)
            self.server.kill()
            self.server.wait()


def serve(under, point, program, refuse_locks, zero_size, rename_fails):
    from fusepy import FUSE, FuseOSError, fuse_get_context

    def raw(path):
        return os.path.join(under.encode(), path.encode("latin-1").lstrip(b"/"))

    def fetched_later():
        """The inodes of every file there now: their size is not known."""
        inodes = set()
        for folder, _, names in os.walk(under.encode()):
            for name in names:
                status = os.lstat(os.path.join(folder, name))
                inodes.add(status.st_ino)
        return inodes

    class Passthrough:
        use_ns = True

        def __init__(self):
            self.not_fetched = fetched_later() if zero_size else set()
            self.target = None
            self.counts = {}
            if refuse_locks:
                self.lock = self._refuse_lock

        def __call__(self, operation, *arguments):
            if not hasattr(self, operation):
                raise FuseOSError(errno.ENOSYS)
            carried_out = self._interrupted(operation)
            if carried_out is False:
                raise FuseOSError(errno.EINTR)
            try:
                result = getattr(self, operation)(*arguments)
            except OSError as error:
                raise FuseOSError(error.errno)
            if carried_out:
                raise FuseOSError(errno.EINTR)
            return result

        def _interrupted(self, operation):
            """None, or whether this call is the one interrupted: False to
            refuse it, True to carry it out first."""
            if self.target is None or self.target[0] != operation:
                return None
            pid = fuse_get_context()[2]
            try:
                if os.readlink(f"/proc/{pid}/exe") != program:
                    return None
            except OSError:
                return None
            self.counts[operation] = self.counts.get(operation, 0) + 1
            if self.counts[operation] != self.target[1]:
                return None
            return self.target[2]

        def _refuse_lock(self, path, fh, command, lock):
            raise FuseOSError(getattr(errno, refuse_locks))

        def getattr(self, path, fh=None):
            name = os.path.basename(path)
            if name.startswith(CONTROL + ":"):
                operation, occurrence, carried_out = name.split(":")[1:]
                missed = self.target is not None and self.counts.get(self.target[0], 0) < self.target[1]
                self.target = None if operation == "none" else (operation, int(occurrence), carried_out == "1")
                self.counts = {}
                raise FuseOSError(errno.ESRCH if missed else errno.ENOENT)
            status = os.fstat(fh) if fh is not None else os.lstat(raw(path))
            found = {key: getattr(status, key) for key in (
                "st_mode", "st_ino", "st_nlink", "st_uid", "st_gid", "st_size", "st_blocks",
                "st_atime_ns", "st_mtime_ns", "st_ctime_ns")}
            for key in ("st_atime", "st_mtime", "st_ctime"):
                found[key] = found.pop(key + "_ns")
            if status.st_ino in self.not_fetched and not os.path.islink(raw(path)):
                found["st_size"] = found["st_blocks"] = 0
            return found

        def readlink(self, path):
            return os.readlink(raw(path)).decode("latin-1")

        def readdir(self, path, fh):
            return [".", ".."] + [name.decode("latin-1") for name in os.listdir(raw(path))]

        def access(self, path, mode):
            if not os.access(raw(path), mode):
                raise FuseOSError(errno.EACCES)

        def open(self, path, flags):
            return os.open(raw(path), flags)

        def create(self, path, mode, fi=None):
            return os.open(raw(path), os.O_RDWR | os.O_CREAT | os.O_EXCL, mode)

        def read(self, path, size, offset, fh):
            return os.pread(fh, size, offset)

        def write(self, path, data, offset, fh):
            return os.pwrite(fh, data, offset)

        def truncate(self, path, length, fh=None):
            if fh is not None:
                os.ftruncate(fh, length)
            else:
                os.truncate(raw(path), length)

        def flush(self, path, fh):
            return 0

        def release(self, path, fh):
            os.close(fh)

        def fsync(self, path, datasync, fh):
            (os.fdatasync if datasync else os.fsync)(fh)

        def fsyncdir(self, path, datasync, fh):
            descriptor = os.open(raw(path), os.O_RDONLY | os.O_DIRECTORY)
            try:
                os.fsync(descriptor)
            finally:
                os.close(descriptor)

        def chmod(self, path, mode):
            os.chmod(raw(path), mode)

        def chown(self, path, uid, gid):
            os.chown(raw(path), uid, gid, follow_symlinks=False)

        def utimens(self, path, times=None):
            os.utime(raw(path), ns=times, follow_symlinks=False)

        def unlink(self, path):
            os.unlink(raw(path))

        def mkdir(self, path, mode):
            os.mkdir(raw(path), mode)

        def rmdir(self, path):
            os.rmdir(raw(path))

        def symlink(self, target, source):
            os.symlink(source.encode("latin-1"), raw(target))

        def link(self, target, source):
            os.link(raw(source), raw(target))

        def rename(self, old, new):
            os.rename(raw(old), raw(new))
            if rename_fails and os.path.basename(new) == "UserCfg.txt":
                raise FuseOSError(getattr(errno, rename_fails))

        def statfs(self, path):
            status = os.statvfs(raw(path))
            return {key: getattr(status, key) for key in (
                "f_bavail", "f_bfree", "f_blocks", "f_bsize", "f_favail", "f_ffree", "f_files", "f_flag",
                "f_frsize", "f_namemax")}

    operations = Passthrough()
    # Says it is mounted once the kernel answers on the point.
    pid = os.fork()
    if pid == 0:
        for _ in range(1000):
            if os.path.ismount(point):
                print("mounted", flush=True)
                os._exit(0)
            time.sleep(0.01)
        os._exit(1)
    # Every cache off: each look goes to the folder underneath, as a
    # network file system that others change asks again; the program's
    # reads and writes go straight through (a size of 0 does not cut them);
    # a name replaced while open is gone at once, not first renamed to a
    # hidden name of libfuse's.
    FUSE(operations, point, foreground=True, nothreads=True, allow_other=True, use_ino=True, direct_io=True,
         hard_remove=True,
         entry_timeout=0, attr_timeout=0, negative_timeout=0, encoding="latin-1")


if __name__ == "__main__":
    arguments = sys.argv[1:]
    options = {"--refuse-locks": None, "--zero-size": False, "--rename-fails": None}
    positional = []
    while arguments:
        word = arguments.pop(0)
        if word == "--zero-size":
            options[word] = True
        elif word in options:
            options[word] = arguments.pop(0)
        else:
            positional.append(word)
    serve(*positional, options["--refuse-locks"], options["--zero-size"], options["--rename-fails"])
