// The start-up read, over the calls of file_system.h.
#include "settings_file/careful_calls.h"
#include "settings_file/settings_file.h"
#include "settings_file/where_it_leads.h"

namespace settings_file {

Found read(const QString& path, FileSystem& system)
{
    const Target target = follow(system, path);
    if (target.error != 0)
        return {Found::State::Unread};
    if (!target.exists)
        return {Found::State::Nothing};
    Found unread{Found::State::Unread};
    unread.seen = Seen::of(target.status);
    // Looked at before opening: opening a device may already do something.
    if (target.status.kind != Status::Kind::Regular || target.status.size > kMaxBytes)
        return unread;
    Handle opened = kNoHandle;
    if (const Error error = again(system, [&] { return system.open(target.path, OpenMode::Read, opened); }))
        return {system.kindOf(error) == ErrorKind::Missing ? Found::State::Nothing : Found::State::Unread};
    OpenFile file(system, opened);
    // It may have been replaced since.
    Status status{};
    if (system.statusOf(file.get(), status) != 0 || status.kind != Status::Kind::Regular)
        return unread;
    Found found{Found::State::Read};
    found.seen = Seen::of(status);
    if (readAll(system, file.get(), kMaxBytes, found.bytes) != 0)
        return {Found::State::Unread, {}, false, false, found.seen};
    // Where a crash left the file longer than what reached it.
    while (found.bytes.endsWith('\0'))
        found.bytes.chop(1);
    return found;
}

} // namespace settings_file
