/*
 * Turns the field a computation blames into the French sentences screen readers get. TBase::Calcul
 * puts the first function's sentence on every emptied result box and announces it; the second's
 * goes on the input at fault alone. Both work from the field and keep no state.
 */
#include "window/failure_description.h"

QString failureDescription(optics::Field faulty)
{
    const char* input = nullptr;
    switch (faulty) {
    // No single input is to blame here. Calcul asks for the sentence before it knows whether a box
    // is emptied, and uses it only if one is.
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
    // The names hold accented letters, hence the UTF-8 decoding.
    return QStringLiteral("Calcul impossible : %1 invalide").arg(QString::fromUtf8(input));
}

QString inputFaultDescription(optics::Field faulty, const QString& shown)
{
    const char* expected = nullptr;
    switch (faulty) {
    case optics::Field::None:
        return QString();
    case optics::Field::Format:
    case optics::Field::Focal:
    case optics::Field::Aperture:
        expected = "choisir une entrée de la liste";
        break;
    case optics::Field::TypedFocal:
    case optics::Field::TypedWidth:
    case optics::Field::TypedHeight:
    case optics::Field::ImposedCircle:
    case optics::Field::PhotositeSize:
    case optics::Field::PhotositeFactor:
        expected = "un nombre supérieur à zéro est attendu";
        break;
    case optics::Field::Distance:
        expected = "un nombre de mètres supérieur à la longueur focale est attendu";
        break;
    }
    // A field without a case above gets an empty description, like None.
    if (expected == nullptr)
        return QString();
    // Blanks alone count as empty: for Distance, "  " gives "Valeur à remplir : un nombre de
    // mètres…", "abc" gives "Valeur invalide : …".
    const QString state = shown.trimmed().isEmpty() ? QStringLiteral("Valeur à remplir") : QStringLiteral("Valeur invalide");
    return QStringLiteral("%1 : %2").arg(state, QString::fromUtf8(expected));
}
