// Creation and closing sequences of the window: it is built, wired and
// filled in, then computes once; it writes its settings when it closes.
#include "window/accessibility.h"
#include "window/base.h"

#include "caption/own_caption.h"
#include "numbers/numbers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>

#include <stdexcept>

namespace {

// The box a failed save shows: first what it means for the user, then the
// failure as the save words it (the file, the step, the system's reason),
// for whoever has to mend it; each button says what it does. It is made
// once and kept, hidden, as long as the window: closing it tells screen
// readers that it went (its window deactivated, its state changed), and they
// ask after it later, at their own pace; a box destroyed as it closed would
// leave each of those questions unanswered.
constexpr char kFailedSaveBoxName[] = "failedSaveBox";

QMessageBox* failedSaveBox(QWidget* window)
{
    if (auto* box = window->findChild<QMessageBox*>(kFailedSaveBoxName, Qt::FindDirectChildrenOnly))
        return box;
    auto* box = new QMessageBox(QMessageBox::Critical, QStringLiteral("Valeurs non enregistrées"), QString(),
        QMessageBox::NoButton, window);
    box->setObjectName(kFailedSaveBoxName);
    // A path is no markup, whatever it holds.
    box->setTextFormat(Qt::PlainText);
    QPushButton* goOn = box->addButton(QStringLiteral("Continuer"), QMessageBox::RejectRole);
    QPushButton* quit = box->addButton(QStringLiteral("Quitter"), QMessageBox::DestructiveRole);
    // A button's tip is its description for screen readers too.
    goOn->setToolTip(QStringLiteral("Revenir à la fenêtre, où les valeurs saisies restent"));
    quit->setToolTip(QStringLiteral("Fermer le calculateur sans enregistrer les valeurs saisies"));
    box->setDefaultButton(goOn);
    // The inputs are still to be saved: no title bar of the toolkit's may
    // offer a maximise that would have the compositor end the program.
    addOwnCaptionWhereNeeded(box);
    return box;
}

} // namespace

TBase::TBase()
{
    installAccessibleInterfaces();
    layOut();
    wireEvents();
    // A log-off or shutdown may end the program without closing the window.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) { sessionEnds(manager); });
    FormCreate(this);

    centreOnScreen();
    Fermer->setFocus();
}

void TBase::FormCreate(QObject* /*Sender*/)
{
    // Numbers are typed and shown with a point, whatever the regional settings.
    SeparateurSauve = numbers::decimalSeparator();
    numbers::setDecimalSeparator('.');
    // The edit texts set from here on raise change events that must not compute.
    Occupe = true;
    readSettings();
    FormatChange(nullptr);
    FocaleChange(nullptr);
    CalculCoCClick(nullptr);
    Occupe = false;
    Calcul();
}

bool TBase::FormClose(QObject* /*Sender*/)
{
    try {
        EcritReglages();
    } catch (const std::exception& error) {
        QMessageBox* box = failedSaveBox(this);
        box->setText(QStringLiteral("Les valeurs saisies n'ont pas pu être enregistrées dans « %1 » : elles ne seront "
                                    "pas reprises au prochain lancement.")
                         .arg(QDir::toNativeSeparators(QFileInfo(Reglages.path()).absoluteFilePath())));
        box->setInformativeText(QString::fromUtf8(error.what()));
        box->exec();
        if (box->buttonRole(box->clickedButton()) == QMessageBox::RejectRole)
            return false;
        // Quit at once: the separator stays as it is and nothing more is done.
        QCoreApplication::exit(1);
        return true;
    }
    // Only now that the settings are safe do the regional settings come back,
    // so a window left open after a failed write still reads and shows points.
    numbers::setDecimalSeparator(SeparateurSauve);
    return true;
}

void TBase::closeEvent(QCloseEvent* event)
{
    if (FormClose(this))
        event->accept();
    else
        event->ignore();
}
