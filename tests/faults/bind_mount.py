#!/usr/bin/env python3
# The real program's save where the settings file is a single-file bind
# mount, as containers give one: in a mount namespace of its own, another
# file is mounted over UserCfg.txt. No new file can take a mount point's
# place, so the file is rewritten in place: the close saves, and the mounted
# file holds the new lines.
#
# usage: bind_mount.py PROFCHAMP
import os
import shutil
import subprocess
import sys
import tempfile
import time

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_runs import (RESTORED, SETTINGS, Program, cannot_run, crlf, describe, report_problems,  # noqa: E402
                          skipped)

# Mounts the file named first over UserCfg.txt, then runs the rest.
NAMESPACE = ["unshare", "--mount", "--propagation", "private",
             "sh", "-c", f'mount --bind "$0" {SETTINGS} && exec "$@"']
UNDERNEATH = b"le fichier sous le montage\n"


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: bind_mount.py PROFCHAMP")
    def no_namespace():
        tried = subprocess.run(["unshare", "--mount", "--propagation", "private", "true"], capture_output=True,
                               text=True)
        return f"no mount namespace: {tried.stderr.strip()}" if tried.returncode != 0 else None

    reason = cannot_run(["unshare", "mount"], "a mount namespace with a bind mount needs root", no_namespace)
    if reason:
        return skipped(reason)
    program = Program(sys.argv[1])
    root = tempfile.mkdtemp(prefix="profchamp-bind-")
    started = time.monotonic()
    problems = []
    try:
        mounted = os.path.join(root, "mounted", SETTINGS)
        folder = os.path.join(root, "folder")
        os.makedirs(os.path.dirname(mounted))
        os.makedirs(folder)
        with open(mounted, "wb") as f:
            f.write(RESTORED)
        with open(os.path.join(folder, SETTINGS), "wb") as f:
            f.write(UNDERNEATH)
        run = program.start(folder, os.path.join(root, "stderr"), wrapper=NAMESPACE + [mounted])
        status, stderr = run.end_at_once()
        with open(mounted, "rb") as f:
            final = f.read()
        problems += report_problems(status, stderr, final == crlf(RESTORED))
        if final != crlf(RESTORED):
            problems.append(f"the mounted file holds {describe(final)}; status {status}, standard error {stderr!r}")
        with open(os.path.join(folder, SETTINGS), "rb") as f:
            if f.read() != UNDERNEATH:
                problems.append("the file under the mount point changed")
        problems += [f"left in the folder: {name}" for name in os.listdir(folder) if name != SETTINGS]
    finally:
        program.close()
        shutil.rmtree(root, ignore_errors=True)
    for problem in problems:
        print(f"FAILED: {problem}")
    print(f"bind mount: {'failed' if problems else 'saved'} ({time.monotonic() - started:.0f} s)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
