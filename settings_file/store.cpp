#include "settings_file/store.h"

namespace settings_file {

Restore Store::readAtStart()
{
    found_ = read(path_);
    Restore start = restore(found_);
    found_.restored = start.inFull;
    return start;
}

void Store::save(const Values& values)
{
    // The save brings found_ up to date, failed or not: a backup kept is not
    // taken again, a file whose place the new one took is ours.
    if (const Failure failure = settings_file::save(whereNow(platformFileSystem(), startFolder_, path_),
                                                    contentOf(linesOf(values)), found_))
        throw SaveFailure(*failure);
}

} // namespace settings_file
