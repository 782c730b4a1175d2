// The help launcher's two warning boxes.
#include "help/help.h"
#include "help/hooks.h"

#include "caption/own_caption.h"

#include <QMessageBox>

void help::warningBox(const QString& title, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok);
    // As the window's: no maximise offered that the box cannot honour.
    addOwnCaptionWhereNeeded(&box);
    box.exec();
}

void FichierAbsent(const QString& file)
{
    // The name only: the directory stays out of the message.
    help::warner()(
        QStringLiteral("Warning"), QStringLiteral("Le fichier \"") + file + QStringLiteral("\" n'a pas été trouvé"));
}

void help::pageNotShown(const QString& file, const QString& reason)
{
    help::warner()(QStringLiteral("Aide"),
        QStringLiteral("La page \"") + file + QStringLiteral("\" existe mais n'a pas pu être affichée : ") + reason
            + QStringLiteral("."));
}
