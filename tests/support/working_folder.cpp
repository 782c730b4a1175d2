/*
 * Moves the whole process into a temporary folder and back, so nested objects must end in reverse
 * order.
 */
#include "tests/support/working_folder.h"

#include <QDir>

InTemporaryDirectory::InTemporaryDirectory()
    : previous_(QDir::currentPath())
{
    QDir::setCurrent(directory_.path());
}

InTemporaryDirectory::~InTemporaryDirectory()
{
    QDir::setCurrent(previous_);
}

bool InTemporaryDirectory::isValid() const
{
    // The current path may come back with symbolic links resolved, hence canonicalPath().
    return directory_.isValid() && QDir::currentPath() == QDir(directory_.path()).canonicalPath();
}
