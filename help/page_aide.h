// Where the help page of an executable lies: beside it, under its name.
#pragma once

#include <QString>

struct EmplacementPage {
    QString repertoire; // no trailing separator, except a root: "/", "C:/"
    QString fichier;    // bare file name, extension ".html"
};

// For "/opt/outils/pdc.bin": { "/opt/outils", "pdc.html" }. The last extension
// of the file name is replaced, or ".html" added when there is none; a
// leading dot marks a hidden file, not an extension.
EmplacementPage PageAide(const QString& exePath);
