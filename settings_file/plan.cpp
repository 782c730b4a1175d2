#include "settings_file/plan.h"

namespace settings_file {

namespace {

Plan refuse(Plan::Refusal why)
{
    return {Plan::Way::Refuse, Plan::Backup::None, why};
}

} // namespace

Plan plan(const Situation& situation)
{
    using Target = Situation::Target;
    switch (situation.target) {
    case Target::Unreachable:
        return refuse(Plan::Refusal::Unreachable);
    case Target::NotRegular:
        return refuse(Plan::Refusal::NotRegular);
    // Replacing a file the user may not write would be writing it after all.
    case Target::NotWritable:
        return refuse(Plan::Refusal::NotWritable);
    case Target::Missing:
    case Target::Regular:
        break;
    }
    const bool exists = situation.target == Target::Regular;

    // What was found at start goes first into a new file of the user's own,
    // never written through a name that holds something else.
    Plan::Backup backup = Plan::Backup::None;
    const bool onDisk = situation.found == Situation::Found::OnDisk || situation.found == Situation::Found::Changed;
    const bool keep = situation.found == Situation::Found::InHand || (onDisk && exists);
    // Another program's content is kept, never at the cost of what was
    // found before it.
    if (keep && situation.found == Situation::Found::Changed && situation.backupTaken)
        return refuse(Plan::Refusal::BackupTaken);
    if (keep) {
        switch (situation.backup) {
        case Situation::Backup::IsTarget:
            return refuse(Plan::Refusal::BackupIsTarget);
        case Situation::Backup::NotOurs:
            return refuse(Plan::Refusal::BackupNotOurs);
        case Situation::Backup::Replaceable:
            if (!situation.backupFolderLetsGo)
                return refuse(Plan::Refusal::BackupNotReplaced);
            backup = Plan::Backup::Beside;
            break;
        case Situation::Backup::Missing:
            // A temporary there could never be renamed nor removed.
            backup = situation.backupFolderLetsGo ? Plan::Backup::Beside : Plan::Backup::Created;
            break;
        }
    }

    if (!exists)
        return {situation.folderLetsGo ? Plan::Way::ReplaceWhole : Plan::Way::CreateInPlace, backup};
    // A new file would leave the other names with the old content; in a
    // folder that lets no name go it could never take its place.
    if (situation.otherNames || !situation.folderLetsGo || situation.wholeRefused) {
        if (situation.tooLargeToPutBack)
            return refuse(Plan::Refusal::TooLargeInPlace);
        return {Plan::Way::RewriteInPlace, backup};
    }
    return {Plan::Way::ReplaceWhole, backup};
}

} // namespace settings_file
