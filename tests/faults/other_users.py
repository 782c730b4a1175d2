#!/usr/bin/env python3
# The real program's save in folders that other local users may write: a
# sticky shared folder (1777), a setgid team folder (2775) and plain team
# folders (2775, 0775), where another user planted an empty world-writable
# backup or a link; and root saving in a user's folder where that user
# planted a link. Nothing of the other user's is written through (a planted
# file stays empty, a link's target untouched), nothing of the saving user's
# becomes readable to the other one (checked by that user trying to read
# every file there), and where no sound save is possible the close fails
# with its sentence, the settings file untouched.
#
# usage: other_users.py PROFCHAMP
import os
import sys
import tempfile

# Nothing compiled is left in the source tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from program_runs import (BACKUP, FAILURE_LINE, RESTORED, SETTINGS, Program, User, cannot_run, describe,  # noqa: E402
                          free_ids, report_problems, run_cases, skipped)

SECRET = b"secret: seul son proprietaire le lit\n"
# Not restored in full (line 1 out of range, a 12th line): a backup is due.
FOUND = b"99\n" + RESTORED.split(b"\n", 1)[1] + SECRET
PROFILE = b"export EDITOR=vi\n" + SECRET


class Case:
    def __init__(self, title, folder_mode, plant, must_fail, as_root=False):
        self.title = title
        self.folder_mode = folder_mode
        self.plant = plant  # "backup", "backup-link", "settings-link" or None
        self.must_fail = must_fail
        self.as_root = as_root


CASES = [
    Case("sticky 1777 folder, an empty world-writable backup planted", 0o1777, "backup", True),
    Case("sticky 1777 folder, a link to the user's profile planted as the backup", 0o1777, "backup-link", True),
    Case("setgid 2775 team folder, a 0640 file of the user's group", 0o2775, None, False),
    Case("setgid 2775 team folder, an empty world-writable backup planted", 0o2775, "backup", False),
    Case("setgid 2775 team folder, a link to the user's profile planted as the file", 0o2775, "settings-link", True),
    Case("0775 team folder, a link to the user's profile planted as the file", 0o0775, "settings-link", True),
    Case("0775 team folder, a link to the user's profile planted as the backup", 0o0775, "backup-link", True),
    Case("root in the user's folder, the user's link to a root file", 0o0755, "settings-link", True, as_root=True),
]


class Scene:
    def __init__(self, program, root, user, other, team):
        self.program = program
        self.root = root
        self.user = user
        self.other = other
        self.team = team

    def play(self, number, case):
        base = os.path.join(self.root, str(number))
        os.mkdir(base, 0o755)
        # The saver: the user, or root in the user's folder, whom the user
        # then plays against.
        saver, planter = (None, self.user) if case.as_root else (self.user, self.other)
        victim = 0 if case.as_root else self.user.uid
        # A file standing for the victim's ~/.profile, in a folder only they may enter.
        home = os.path.join(base, "home")
        os.mkdir(home, 0o700)
        os.chown(home, victim, victim)
        profile = os.path.join(home, ".profile")
        with open(profile, "wb") as f:
            f.write(PROFILE)
        os.chown(profile, victim, victim)
        os.chmod(profile, 0o600)

        folder = os.path.join(base, "folder")
        os.mkdir(folder)
        if case.as_root:
            os.chown(folder, self.user.uid, self.user.uid)
        else:
            os.chown(folder, 0, self.team)
        os.chmod(folder, case.folder_mode)
        path = os.path.join(folder, SETTINGS)
        if case.plant != "settings-link":
            with open(path, "wb") as f:
                f.write(FOUND)
            os.chown(path, self.user.uid, self.user.uid)
            os.chmod(path, 0o640 if case.folder_mode & 0o2000 else 0o600)
        planted, keep = None, None
        if case.plant == "backup":
            planted = os.path.join(folder, BACKUP)
            planter.run(["sh", "-c", 'umask 0 && : >"$0" && chmod 666 "$0"', planted], check=True)
            # A name of the planter's own for it, whatever becomes of this one.
            keep = os.path.join(base, "planted")
            os.mkdir(keep, 0o755)
            os.chown(keep, planter.uid, planter.gid)
            keep = os.path.join(keep, "copie")
            planter.run(["ln", planted, keep], check=True)
        elif case.plant in ("backup-link", "settings-link"):
            planted = os.path.join(folder, BACKUP if case.plant == "backup-link" else SETTINGS)
            planter.run(["ln", "-s", profile, planted], check=True)

        before = open(path, "rb").read() if os.path.isfile(path) and not os.path.islink(path) else None
        run = self.program.start(folder, os.path.join(base, "stderr"), user=saver)
        status, stderr = run.end_at_once()

        problems = []
        with open(profile, "rb") as f:
            if f.read() != PROFILE:
                problems.append("the planted link's target changed")
        if os.stat(profile).st_uid != victim or os.stat(profile).st_mode & 0o777 != 0o600:
            problems.append("the planted link's target changed hands or permissions")
        if keep is not None and os.path.getsize(keep) != 0:
            problems.append(f"written into the planted backup: {describe(open(keep, 'rb').read())}")
        if case.plant in ("backup-link", "settings-link") and os.readlink(planted) != profile:
            problems.append("the planted link was replaced")
        for name in sorted(os.listdir(folder)):
            got = planter.read(os.path.join(folder, name))
            if got is not None and SECRET in got:
                problems.append(f"the other user reads {name}, which holds the secret line")
        now = open(path, "rb").read() if os.path.isfile(path) and not os.path.islink(path) else None
        saved = now is not None and now != before
        if case.must_fail:
            if saved or status != 1 or not FAILURE_LINE.match(stderr):
                problems.append(f"should fail with its sentence: status {status}, standard error {stderr!r}")
        else:
            problems += report_problems(status, stderr, saved)
            if saved and open(os.path.join(folder, BACKUP), "rb").read() != FOUND:
                problems.append("saved, but the backup is not the file found at start")
        if not saved and now != before:
            problems.append(f"not saved, but {SETTINGS} holds {describe(now)}")
        return problems


def main():
    if len(sys.argv) != 2:
        raise SystemExit("usage: other_users.py PROFCHAMP")
    reason = cannot_run(["setpriv"], "acting as other users needs root")
    if reason:
        return skipped(reason)
    user_id, other_id, team = free_ids(3)
    user = User(user_id, groups=(team,))
    other = User(other_id, groups=(team,))
    program = Program(sys.argv[1])
    root = tempfile.mkdtemp(prefix="profchamp-users-")
    os.chmod(root, 0o755)
    scene = Scene(program, root, user, other, team)
    return run_cases("other users", program, root, enumerate(CASES),
                     lambda case: (case[1].title, scene.play(*case)))


if __name__ == "__main__":
    sys.exit(main())
