// Where the help page of an executable lies: beside it, under its name.
#pragma once

#include <QString>

struct PageLocation {
    QString directory; // no trailing separator, except a root: "/", "C:/"
    QString file;      // bare file name, extension ".html"
};

// For "/opt/outils/pdc.bin": { "/opt/outils", "pdc.html" }. The last extension
// of the file name is replaced, or ".html" added when there is none; a
// leading dot marks a hidden file, not an extension.
PageLocation helpPageOf(const QString& exePath);
