#include "settings_file/store.h"

namespace settings_file {

std::optional<Restore> Store::readAtStart()
{
    found_ = read(path_);
    if (found_.state != Found::State::Read)
        return std::nullopt;
    Restore found = restore(found_.bytes);
    lines_ = found.lines;
    found_.restored = found.inFull;
    return found;
}

Failure Store::save(const Values& values)
{
    lines_ = linesOf(values);
    // The save brings found_ up to date, failed or not: a backup kept is not
    // taken again, a file whose place the new one took is ours.
    return settings_file::save(whereNow(platformFileSystem(), startFolder_, path_), contentOf(lines_), found_);
}

} // namespace settings_file
