// Names on a POSIX system: bytes in no particular encoding, of any length the
// kernel can follow. The save carries them as QString; these turn them back
// into the very bytes, and into what the *at calls take.
#pragma once

#include <QByteArray>
#include <QString>

namespace settings_file {

// Valid UTF-8 becomes its characters; every other byte (0x80 to 0xFF) the lone
// surrogate U+DC80 to U+DCFF, which no valid UTF-8 decodes to. bytesOfName
// gives back every byte string byte for byte.
QString nameFromBytes(const QByteArray& bytes);
QByteArray bytesOfName(const QString& name);

// A name as an *at call takes it: a folder and the rest. A name longer than a
// call takes whole (PATH_MAX) is walked to as the kernel itself goes: its
// folders opened a piece at a time, each from the one before.
class FolderAndName {
public:
    explicit FolderAndName(const QString& path);
    ~FolderAndName();
    FolderAndName(const FolderAndName&) = delete;
    FolderAndName& operator=(const FolderAndName&) = delete;

    // errno when a folder on the way could not be opened; then the rest is
    // not to be used.
    int error() const { return error_; }
    int folder() const { return folder_; }
    const char* name() const { return name_.constData(); }
    // One name for the calls that have no *at form (the extended
    // attributes'): through /proc/self/fd where a folder was opened.
    QByteArray whole() const;

private:
    int folder_;
    QByteArray name_;
    int error_ = 0;
};

} // namespace settings_file
