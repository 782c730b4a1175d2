// What a save will do, decided before anything is changed, from what it has
// looked at: a pure function, so every combination can be tried without a
// file system (tests/settings_file/tst_plan.cpp).
#pragma once

namespace settings_file {

// What the save has looked at before deciding.
struct Situation {
    enum class Target {
        Missing,     // no such file: a new one is made
        Regular,     // a regular file the user may write
        Unreachable, // could not be looked at, or a link not to be followed
        NotRegular,  // a folder, FIFO, device...
        NotWritable, // a regular file the user may not write
    };
    enum class Found {
        Nothing, // nothing to keep: nothing found at start, restored, or kept already
        InHand,  // found, read at start and not restored: those bytes are kept
        OnDisk,  // found, not read at start: what is there now is kept
        Changed, // another program changed the file since it was read or
                 // last written: what is there now is kept
    };
    enum class Backup {
        Missing,     // no file under the backup's name
        Replaceable, // a regular file of the user's own (or root's to replace) that it may write
        NotOurs,     // anything else: a link, a folder, another user's file...
        IsTarget,    // the very file that is to be saved
    };

    Target target = Target::Missing;
    bool otherNames = false;        // the target has other names (hard links)
    bool tooLargeToPutBack = false; // more than the in-place way can put back
    bool folderLetsGo = true;       // names in the target's folder may be renamed and removed
    bool wholeRefused = false;      // this save's new file was refused its place already
    Found found = Found::Nothing;
    Backup backup = Backup::Missing;
    bool backupFolderLetsGo = true; // the same for the backup's folder
    // The backup's name holds what must stay there: the backup this process
    // kept, or the file found at start, kept by another instance.
    bool backupTaken = false;
};

struct Plan {
    enum class Way {
        Refuse,         // nothing is written: `refusal` says why
        ReplaceWhole,   // a new file beside it, renamed over it
        RewriteInPlace, // the file itself takes the new bytes
        CreateInPlace,  // a new file made under its own name at once
    };
    enum class Backup {
        None,
        Beside,  // a new file beside the backup's name, renamed over it
        Created, // a new file made under the backup's name, which must not exist
    };
    enum class Refusal {
        None,
        Unreachable,       // the target could not be looked at: the system's reason
        NotRegular,        // the target is not a regular file
        NotWritable,       // the user may not write the target: the system's reason
        TooLargeInPlace,   // the old content could not be put back if writing failed
        BackupNotOurs,     // the backup's name holds something the save must not replace
        BackupIsTarget,    // the backup would be the file itself
        BackupNotReplaced, // an older backup stays, in a folder that lets no name go
        BackupTaken,       // the file was changed since, and the backup already holds
                           // what was found: one of the two would be lost
    };

    Way way = Way::Refuse;
    Backup backup = Backup::None;
    Refusal refusal = Refusal::None;

    bool operator==(const Plan&) const = default;
};

Plan plan(const Situation& situation);

} // namespace settings_file
