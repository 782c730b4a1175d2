/*
 * Words two help failures, page missing and page not displayable, and hands them to whatever
 * avertisseur() currently holds.
 */
#include "help/aide.h"
#include "help/aide_hooks.h"

#include <QMessageBox>

void aide::BoiteAvertissement(const QString& titre, const QString& texte)
{
    QMessageBox boite(QMessageBox::Warning, titre, texte, QMessageBox::Ok);
    // Runs a nested event loop, so other events are still handled meanwhile.
    boite.exec();
}

void FichierAbsent(const QString& file)
{
    // The name only: the directory stays out of the message.
    aide::avertisseur()(
        QStringLiteral("Warning"), QStringLiteral("Le fichier \"") + file + QStringLiteral("\" n'a pas été trouvé"));
}

void AffichageImpossible(const QString& file, const QString& raison)
{
    // `raison` comes without a final period, which is added here.
    aide::avertisseur()(QStringLiteral("Aide"),
        QStringLiteral("La page \"") + file + QStringLiteral("\" existe mais n'a pas pu être affichée : ") + raison
            + QStringLiteral("."));
}
