// What a save decides before it changes anything, without a file system:
// every combination of what it may find keeps the rules that protect the
// user's data, and the cases met in the field get the way expected.
#include "settings_file/plan.h"

#include <QTest>

using namespace settings_file;
using Target = Situation::Target;
using FoundNow = Situation::Found;
using BackupName = Situation::Backup;
using Way = Plan::Way;
using Backup = Plan::Backup;
using Refusal = Plan::Refusal;

// Runs plan() on two tables of Situation values and checks the Plan that comes back. The first
// table is generated by nested loops, and its test derives from each situation what a plan may and
// must do, without naming one expected plan. The second is written by hand, with the exact way,
// backup and refusal for each row. Both pass their rows through QTest columns, which is why the
// two structs are declared as metatypes here. The nameOf overloads only build row names, so that a
// failing combination can be read from the test output.
Q_DECLARE_METATYPE(Situation)
Q_DECLARE_METATYPE(Plan)

namespace {

// The switch has no default, so compilers that check enum switches can point out an enumerator
// added later. The final return serves values outside the enumerators.
const char* nameOf(Target target)
{
    switch (target) {
    case Target::Missing:
        return "missing";
    case Target::Regular:
        return "regular";
    case Target::Unreachable:
        return "unreachable";
    case Target::NotRegular:
        return "not regular";
    case Target::NotWritable:
        return "not writable";
    }
    return "?";
}

// The words tell apart content already held in memory (read) from content that is still only in
// the file (unread); the rules below treat the two differently once the target is missing.
const char* nameOf(FoundNow found)
{
    switch (found) {
    case FoundNow::Nothing:
        return "nothing to keep";
    case FoundNow::InHand:
        return "read";
    case FoundNow::OnDisk:
        return "unread";
    case FoundNow::Changed:
        return "changed since";
    }
    return "?";
}

const char* nameOf(BackupName backup)
{
    switch (backup) {
    case BackupName::Missing:
        return "no .bak";
    case BackupName::Replaceable:
        return "own .bak";
    case BackupName::NotOurs:
        return "foreign .bak";
    case BackupName::IsTarget:
        return ".bak is the file";
    }
    return "?";
}

} // namespace

// QTest runs the private slots as tests and calls the slot of the same name ending in _data first
// to fill the table. Renaming one of a pair without the other leaves the test without its rows.
class PlanTest : public QObject {
    Q_OBJECT

private slots:
    void everyCombinationKeepsTheRules_data()
    {
        // The column name and type must match the QFETCH in the test, since the lookup is by name
        // at run time.
        QTest::addColumn<Situation>("situation");
        // 5 targets, 4 finds, 4 backup states and 64 flag values give 5120 rows. A new enumerator
        // has to be added to these lists by hand, or it goes untested.
        for (const Target target :
            {Target::Missing, Target::Regular, Target::Unreachable, Target::NotRegular, Target::NotWritable})
            for (const FoundNow found : {FoundNow::Nothing, FoundNow::InHand, FoundNow::OnDisk, FoundNow::Changed})
                for (const BackupName backup :
                    {BackupName::Missing, BackupName::Replaceable, BackupName::NotOurs, BackupName::IsTarget})
                    for (int flags = 0; flags < 64; ++flags) {
                        Situation s;
                        s.target = target;
                        s.found = found;
                        s.backup = backup;
                        // Each flag takes one bit, so the number in a row name can be decoded: 37
                        // is 32 + 4 + 1, which sets backupTaken, folderLetsGo and otherNames. A
                        // seventh flag needs the loop limit raised to 128.
                        s.otherNames = flags & 1;
                        s.tooLargeToPutBack = flags & 2;
                        s.folderLetsGo = flags & 4;
                        s.wholeRefused = flags & 8;
                        s.backupFolderLetsGo = flags & 16;
                        s.backupTaken = flags & 32;
                        QTest::addRow("%s, %s, %s, flags %d", nameOf(target), nameOf(found), nameOf(backup), flags)
                            << s;
                    }
    }

    // The rules, each checked on every combination.
    void everyCombinationKeepsTheRules()
    {
        QFETCH(Situation, situation);
        const Situation& s = situation;
        const Plan p = plan(s);
        // False for the unreachable, irregular and unwritable targets too. That does no harm
        // below, because those must already have been refused.
        const bool exists = s.target == Target::Regular;
        const bool writes = p.way != Way::Refuse;

        // A refusal says why, and only a refusal does; it keeps no backup.
        QCOMPARE(p.refusal != Refusal::None, !writes);
        if (!writes)
            QCOMPARE(p.backup, Backup::None);
        // Nothing is written where the target is not a regular file the user may write.
        if (s.target != Target::Regular && s.target != Target::Missing)
            QVERIFY(!writes);
        // What was found and is still there to lose is kept first, or nothing is written.
        const bool onDisk = s.found == FoundNow::OnDisk || s.found == FoundNow::Changed;
        // Content in memory can be kept even when the file has gone, but unread or changed content
        // only while the file is there. With a missing target, InHand therefore needs a backup and
        // OnDisk does not.
        const bool toKeep = s.found == FoundNow::InHand || (onDisk && exists);
        // Checked in both directions: a needed backup may not be skipped, and a needless one may
        // not be made.
        if (writes)
            QCOMPARE(p.backup != Backup::None, toKeep);
        // Another program's content never takes the place of a backup that
        // holds what was found before it.
        if (s.found == FoundNow::Changed && exists && s.backupTaken)
            QVERIFY(!writes);
        // The backup is never written into anything under its name.
        if (p.backup != Backup::None)
            QVERIFY(s.backup == BackupName::Missing || s.backup == BackupName::Replaceable);
        // Together with the next check this leaves no way to back up over a Replaceable name when
        // backupFolderLetsGo is false: Created needs the name free, Beside needs the folder to let
        // go.
        if (p.backup == Backup::Created)
            QVERIFY(s.backup == BackupName::Missing && !s.backupFolderLetsGo);
        if (p.backup == Backup::Beside)
            QVERIFY(s.backupFolderLetsGo);
        // A new file takes the place only where it may and leaves no other name behind.
        if (p.way == Way::ReplaceWhole && exists)
            QVERIFY(!s.otherNames && s.folderLetsGo && !s.wholeRefused);
        if (p.way == Way::ReplaceWhole)
            QVERIFY(s.folderLetsGo);
        // With the check above, a missing target that is written has one possible way for each
        // value of folderLetsGo: ReplaceWhole when true, CreateInPlace when false.
        if (p.way == Way::CreateInPlace)
            QVERIFY(!exists && !s.folderLetsGo);
        // In place only what can be put back.
        if (p.way == Way::RewriteInPlace)
            QVERIFY(exists && !s.tooLargeToPutBack);

        // And nothing is refused that could be done safely.
        const bool backupPossible = !toKeep
            || ((s.backup == BackupName::Missing || (s.backup == BackupName::Replaceable && s.backupFolderLetsGo))
                && !(s.found == FoundNow::Changed && s.backupTaken));
        // Any one of these three rules out ReplaceWhole for an existing file, which leaves
        // RewriteInPlace as the only way to write.
        const bool inPlaceNeeded = exists && (s.otherNames || !s.folderLetsGo || s.wholeRefused);
        // Without this check a plan that refused everything with some reason would pass all the
        // rules above.
        if ((s.target == Target::Regular || s.target == Target::Missing) && backupPossible
            && !(inPlaceNeeded && s.tooLargeToPutBack))
            QVERIFY(writes);
    }

    void casesMetInTheField_data()
    {
        QTest::addColumn<Situation>("situation");
        QTest::addColumn<Plan>("expected");
        // Later rows copy an earlier situation and change a few fields, so changing this one, or a
        // default in Situation, shifts every row built on it.
        Situation ours;
        ours.target = Target::Regular;
        QTest::newRow("our own file") << ours << Plan{Way::ReplaceWhole};
        Situation first;
        QTest::newRow("first save") << first << Plan{Way::ReplaceWhole};
        Situation mounted = ours;
        mounted.wholeRefused = true;
        QTest::newRow("rename refused: a bind mount, another file system") << mounted << Plan{Way::RewriteInPlace};
        Situation twoNames = ours;
        twoNames.otherNames = true;
        QTest::newRow("a second name") << twoNames << Plan{Way::RewriteInPlace};
        Situation appendOnly = ours;
        appendOnly.folderLetsGo = false;
        appendOnly.backupFolderLetsGo = false;
        QTest::newRow("append-only folder") << appendOnly << Plan{Way::RewriteInPlace};
        Situation appendOnlyNew = first;
        appendOnlyNew.folderLetsGo = false;
        QTest::newRow("append-only folder, no file yet") << appendOnlyNew << Plan{Way::CreateInPlace};
        Situation foreign = ours;
        foreign.found = FoundNow::InHand;
        QTest::newRow("somebody's file") << foreign << Plan{Way::ReplaceWhole, Backup::Beside};
        // Size alone does not stop the save, since a whole replacement has nothing to put back.
        // The next row adds a second name, which forces writing in place, and there the size leads
        // to a refusal.
        Situation large = ours;
        large.found = FoundNow::OnDisk;
        large.tooLargeToPutBack = true;
        QTest::newRow("a large unread file") << large << Plan{Way::ReplaceWhole, Backup::Beside};
        Situation largeTwoNames = large;
        largeTwoNames.otherNames = true;
        QTest::newRow("a large unread file with a second name")
            << largeTwoNames << Plan{Way::Refuse, Backup::None, Refusal::TooLargeInPlace};
        Situation planted = foreign;
        planted.backup = BackupName::NotOurs;
        QTest::newRow("another user's .bak planted")
            << planted << Plan{Way::Refuse, Backup::None, Refusal::BackupNotOurs};
        // The old .bak cannot be replaced in such a folder. The row after it differs only in
        // having no .bak, and then one can be created.
        Situation olderInAppendOnly = foreign;
        olderInAppendOnly.folderLetsGo = olderInAppendOnly.backupFolderLetsGo = false;
        olderInAppendOnly.backup = BackupName::Replaceable;
        QTest::newRow("an older .bak in an append-only folder")
            << olderInAppendOnly << Plan{Way::Refuse, Backup::None, Refusal::BackupNotReplaced};
        Situation newBackupInAppendOnly = olderInAppendOnly;
        newBackupInAppendOnly.backup = BackupName::Missing;
        QTest::newRow("no .bak yet in an append-only folder")
            << newBackupInAppendOnly << Plan{Way::RewriteInPlace, Backup::Created};
        Situation kept = ours;
        kept.found = FoundNow::Nothing; // the first save kept it
        QTest::newRow("second save after a backup was kept") << kept << Plan{Way::ReplaceWhole};
        // What was read is the last copy, so it is still backed up. In the next row nothing was
        // read and the file is gone, so no backup is expected.
        Situation goneSinceRead = first;
        goneSinceRead.found = FoundNow::InHand;
        QTest::newRow("read at start, gone since") << goneSinceRead << Plan{Way::ReplaceWhole, Backup::Beside};
        Situation goneUnread = first;
        goneUnread.found = FoundNow::OnDisk;
        QTest::newRow("unread at start, gone since") << goneUnread << Plan{Way::ReplaceWhole};
        Situation changed = ours;
        changed.found = FoundNow::Changed;
        QTest::newRow("changed by another program since") << changed << Plan{Way::ReplaceWhole, Backup::Beside};
        Situation changedTwoNames = changed;
        changedTwoNames.otherNames = true;
        QTest::newRow("changed by another program, a second name")
            << changedTwoNames << Plan{Way::RewriteInPlace, Backup::Beside};
        // The .bak name is free to replace here, yet backupTaken alone turns the save into a
        // refusal. Clearing it in the next row lets the save go ahead.
        Situation changedAfterKeeping = changed;
        changedAfterKeeping.backup = BackupName::Replaceable;
        changedAfterKeeping.backupTaken = true;
        QTest::newRow("changed by another program, the .bak holding what was found")
            << changedAfterKeeping << Plan{Way::Refuse, Backup::None, Refusal::BackupTaken};
        Situation changedOlderBackup = changedAfterKeeping;
        changedOlderBackup.backupTaken = false;
        QTest::newRow("changed by another program, an older .bak")
            << changedOlderBackup << Plan{Way::ReplaceWhole, Backup::Beside};
        Situation selfBackup = foreign;
        selfBackup.backup = BackupName::IsTarget;
        QTest::newRow("the file is a link to its .bak")
            << selfBackup << Plan{Way::Refuse, Backup::None, Refusal::BackupIsTarget};
        Situation link = ours;
        link.target = Target::Unreachable;
        QTest::newRow("another user's link") << link << Plan{Way::Refuse, Backup::None, Refusal::Unreachable};
        Situation fifo = ours;
        fifo.target = Target::NotRegular;
        QTest::newRow("a FIFO") << fifo << Plan{Way::Refuse, Backup::None, Refusal::NotRegular};
        // Built on a situation that would otherwise be saved with a backup, so the refusal can
        // only come from the target.
        Situation readOnly = foreign;
        readOnly.target = Target::NotWritable;
        QTest::newRow("a file the user may not write")
            << readOnly << Plan{Way::Refuse, Backup::None, Refusal::NotWritable};
    }

    // The rules test asks only that a refusal has some reason; which reason is checked here alone.
    void casesMetInTheField()
    {
        QFETCH(Situation, situation);
        QFETCH(Plan, expected);
        const Plan decided = plan(situation);
        // Compared as int so that a mismatch prints both values as numbers.
        QCOMPARE(int(decided.way), int(expected.way));
        QCOMPARE(int(decided.backup), int(expected.backup));
        QCOMPARE(int(decided.refusal), int(expected.refusal));
    }
};

QTEST_GUILESS_MAIN(PlanTest)
#include "tst_plan.moc"
