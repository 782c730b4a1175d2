/*
 * Names a save's temporary files and sweeps leftovers out of a folder. The sweep matches entries
 * against what temporaryPrefix returns, so changing that form also changes what gets deleted.
 */
#include "settings_file/temporaries.h"

#include <QStringList>

#include <algorithm>

namespace settings_file {

namespace {

constexpr char kTemporaryPrefix[] = ".profchamp-";
constexpr int kTemporaryLetters = 6;
constexpr qint64 kStaleTemporarySeconds = 3600;

bool isTemporaryOf(const QString& candidate, const QString& name)
{
    const QString start = temporaryPrefix(name);
    // For "UserCfg.txt" the prefix has 11 + 11 + 1 = 23 characters, so only entries of 29 pass;
    // replacedCopyOf's result for the same name is 7 longer and stops here.
    if (candidate.size() != start.size() + kTemporaryLetters || !candidate.startsWith(start))
        return false;
    for (qsizetype i = start.size(); i < candidate.size(); ++i) {
        const char16_t c = candidate[i].unicode();
        if (!((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    return true;
}

} // namespace

QString temporaryPrefix(const QString& name)
{
    return QString::fromLatin1(kTemporaryPrefix) + name + u'.';
}

QString replacedCopyOf(const QString& temporary)
{
    return temporary + QStringLiteral(".ancien");
}

void removeStaleTemporaries(FileSystem& system, const QString& folder, const QStringList& names)
{
    const qint64 now = system.now();
    const std::uint32_t user = system.currentUser();
    system.list(folder, [&](const QString& entry) {
        if (std::none_of(names.cbegin(), names.cend(), [&](const QString& name) { return isTemporaryOf(entry, name); }))
            return;
        const QString path = folder + u'/' + entry;
        Status status;
        // A file exactly 3600 seconds old stays, as does one dated after now, its age being
        // negative. A failed status keeps the entry; a failed removal goes unreported.
        if (system.status(path, status) == 0 && status.kind == Status::Kind::Regular && status.owner == user
            && now - status.modified > kStaleTemporarySeconds)
            system.remove(path);
    });
}

} // namespace settings_file
