#!/usr/bin/env python3
# The real program's save when the file found at start was too large to read
# (a sparse file of 1 GB, then 100 GB), under an address space cap: it must
# be kept as the backup before the new lines are written. The close ends by
# itself, either saved with a backup holding the same bytes and taking no
# more disk than the file did, or with the failure sentence and the file
# untouched; never killed, never a bare "std::bad_alloc"; the memory it took
# stays bounded whatever the size.
#
# usage: memory_cap.py PROFCHAMP
import os
import shutil
import sys
import tempfile

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_runs import (BACKUP, SETTINGS, Program, cannot_run, is_sanitized, report_problems, run_cases,  # noqa: E402
                          skipped)

# The program itself needs a few hundred MiB of address space; the file is
# far larger than the cap leaves.
ADDRESS_SPACE = 1536 << 20
# What it may keep in memory at once, with or without the file.
RESIDENT = 256 << 20
SIZES = (10 ** 9, 10 ** 11)
MARK = "des données à l'octet {}, pas des réglages\n"


def make_sparse(path, size):
    """A file of `size` bytes, holes but for a few marks."""
    with open(path, "wb") as f:
        f.truncate(size)
        for offset in (0, size // 2, size - 100):
            f.seek(offset)
            f.write(MARK.format(offset).encode()[:100])


def data_extents(descriptor, size):
    offset = 0
    while offset < size:
        try:
            start = os.lseek(descriptor, offset, os.SEEK_DATA)
        except OSError:  # ENXIO: only a hole is left
            return
        end = os.lseek(descriptor, start, os.SEEK_HOLE)
        yield start, end
        offset = end


def same_bytes(one, other):
    """Byte for byte, reading only where either file has data."""
    if os.stat(one).st_size != os.stat(other).st_size:
        return False
    size = os.stat(one).st_size
    a = os.open(one, os.O_RDONLY)
    b = os.open(other, os.O_RDONLY)
    try:
        for descriptor in (a, b):
            for start, end in data_extents(descriptor, size):
                for offset in range(start, end, 1 << 20):
                    length = min(1 << 20, end - offset)
                    if os.pread(a, length, offset) != os.pread(b, length, offset):
                        return False
        return True
    finally:
        os.close(a)
        os.close(b)


def one_case(program, root, size):
    folder = os.path.join(root, str(size))
    os.mkdir(folder)
    path = os.path.join(folder, SETTINGS)
    backup = os.path.join(folder, BACKUP)
    make_sparse(path, size)
    reference = os.path.join(root, f"reference-{size}")
    make_sparse(reference, size)
    blocks = os.stat(path).st_blocks
    run = program.start(folder, os.path.join(root, f"{size}.stderr"),
                        wrapper=["prlimit", f"--as={ADDRESS_SPACE}", "--"])
    status, stderr = run.end_at_once()
    problems = []
    if status is None or status < 0:
        problems.append(f"killed ({'by the test, after 60 s' if status is None else f'signal {-status}'})")
    elif run.usage.ru_maxrss * 1024 > RESIDENT:
        problems.append(f"took {run.usage.ru_maxrss >> 10} MiB of memory (bound {RESIDENT >> 20} MiB)")
    saved = os.path.exists(path) and os.stat(path).st_size < 4096
    if status is not None and status >= 0:
        problems += report_problems(status, stderr, saved)
    if "bad_alloc" in stderr:
        problems.append(f"standard error says {stderr!r}")
    if saved and not os.path.exists(backup):
        problems.append("saved without a backup of the file found at start")
    if not saved and not (os.path.exists(path) and same_bytes(path, reference)):
        problems.append(f"not saved, and {SETTINGS} is no longer the file found at start")
    if os.path.exists(backup):
        taken = os.stat(backup).st_blocks
        if taken > blocks:
            problems.append(f"the backup takes {taken * 512 >> 20} MiB of disk, the file took {blocks * 512 >> 20} MiB")
        elif not same_bytes(backup, reference):
            problems.append("the backup does not hold the bytes of the file found at start")
    shutil.rmtree(folder, ignore_errors=True)
    os.unlink(reference)
    return f"{size / 1e9:.0f} GB sparse file under a {ADDRESS_SPACE >> 20} MiB address space cap", problems


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: memory_cap.py PROFCHAMP")
    def sanitized():
        if is_sanitized(sys.argv[1]):
            return "a sanitizer build reserves more address space than any cap lets through"
        return None

    reason = cannot_run(["prlimit"], probe=sanitized)
    if reason:
        return skipped(reason)
    program = Program(sys.argv[1])
    root = tempfile.mkdtemp(prefix="profchamp-memory-")

    def play(size):
        try:
            return one_case(program, root, size)
        except OSError as error:  # a file system without files that large, or holes
            print(f"SKIPPED {size / 1e9:.0f} GB: {error}")
            return None

    return run_cases("memory cap", program, root, SIZES, play)


if __name__ == "__main__":
    sys.exit(main())
