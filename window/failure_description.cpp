#include "window/failure_description.h"

QString failureDescription(optics::Field faulty)
{
    const char* input = nullptr;
    switch (faulty) {
    case optics::Field::None:
        return QStringLiteral("Calcul impossible : valeurs hors limites");
    case optics::Field::Format:
        input = "format du capteur";
        break;
    case optics::Field::Focal:
        input = "longueur focale";
        break;
    case optics::Field::Aperture:
        input = "ouverture";
        break;
    case optics::Field::TypedFocal:
        input = "autre focale";
        break;
    case optics::Field::TypedWidth:
        input = "largeur de l'autre format";
        break;
    case optics::Field::TypedHeight:
        input = "hauteur de l'autre format";
        break;
    case optics::Field::ImposedCircle:
        input = "cercle de confusion imposé";
        break;
    case optics::Field::PhotositeSize:
        input = "taille du photosite";
        break;
    case optics::Field::PhotositeFactor:
        input = "coefficient du photosite";
        break;
    case optics::Field::Distance:
        input = "distance du sujet";
        break;
    }
    return QStringLiteral("Calcul impossible : %1 invalide").arg(QString::fromUtf8(input));
}

QString inputFaultDescription(optics::Field faulty)
{
    switch (faulty) {
    case optics::Field::None:
        break;
    case optics::Field::Format:
    case optics::Field::Focal:
    case optics::Field::Aperture:
        return QStringLiteral("Valeur invalide : choisir une entrée de la liste");
    case optics::Field::TypedFocal:
    case optics::Field::TypedWidth:
    case optics::Field::TypedHeight:
    case optics::Field::ImposedCircle:
    case optics::Field::PhotositeSize:
    case optics::Field::PhotositeFactor:
        return QStringLiteral("Valeur invalide : un nombre supérieur à zéro est attendu");
    case optics::Field::Distance:
        return QStringLiteral("Valeur invalide : un nombre de mètres supérieur à la longueur focale est attendu");
    }
    return QString();
}
