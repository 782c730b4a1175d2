// Where a name finally leads, links followed by the program itself (so that
// the file they name can be replaced), with the care the kernel would take.
#pragma once

#include <QByteArray>

namespace settings_file {

// The folder of a path ("." for a bare name) and its last component.
QByteArray folderOf(const QByteArray& path);
QByteArray nameOf(const QByteArray& path);

struct LinkTarget {
    QByteArray path; // the file finally named, which is no link (or does not exist)
    int error = 0;   // ELOOP or EACCES: nothing may be read or written through `path`
};

// Follows a link to its target (a relative target counts from the link's
// folder), through chains of links. In a sticky folder that others may write,
// a link is followed only when it belongs to this user or to the folder's
// owner: anybody else's link there may name any file of the user's (EACCES).
// A loop, or a chain too long to end, gives ELOOP.
LinkTarget finalTarget(const QByteArray& path);

} // namespace settings_file
