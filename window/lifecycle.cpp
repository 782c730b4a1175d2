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
// for whoever has to mend it; each button says what it does.
struct FailedSaveBox {
    FailedSaveBox(const QString& file, const QString& failure, QWidget* window)
        : box(QMessageBox::Critical, QStringLiteral("Valeurs non enregistrées"),
              QStringLiteral("Les valeurs saisies n'ont pas pu être enregistrées dans « %1 » : elles ne seront pas "
                             "reprises au prochain lancement.")
                  .arg(QDir::toNativeSeparators(QFileInfo(file).absoluteFilePath())),
              QMessageBox::NoButton, window)
        , goOn(box.addButton(QStringLiteral("Continuer"), QMessageBox::RejectRole))
        , quit(box.addButton(QStringLiteral("Quitter"), QMessageBox::DestructiveRole))
    {
        // A path is no markup, whatever it holds.
        box.setTextFormat(Qt::PlainText);
        box.setInformativeText(failure);
        // A button's tip is its description for screen readers too.
        goOn->setToolTip(QStringLiteral("Revenir à la fenêtre, où les valeurs saisies restent"));
        quit->setToolTip(QStringLiteral("Fermer le calculateur sans enregistrer les valeurs saisies"));
        box.setDefaultButton(goOn);
    }

    QMessageBox box;
    QPushButton* goOn;
    QPushButton* quit;
};

} // namespace

TBase::TBase()
{
    installAccessibleInterfaces();
    layOut();
    wireEvents();
    // A log-off or shutdown may end the program without closing the window.
    connect(qApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager&) { FinDeSession(); });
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
    Reglages.clearLines();
    sizeFormatCatalogue();
    if (!readSettings())
        ValeursDefaut();
    FormatChange(nullptr);
    FocaleChange(nullptr);
    CalculCoCClick(nullptr);
    buildCatalogues();
    Occupe = false;
    Calcul();
}

bool TBase::FormClose(QObject* /*Sender*/)
{
    try {
        EcritReglages();
    } catch (const std::exception& error) {
        FailedSaveBox report(Reglages.path(), QString::fromUtf8(error.what()), this);
        // The inputs are still to be saved: no title bar of the toolkit's may
        // offer a maximise that would have the compositor end the program.
        addOwnCaptionWhereNeeded(&report.box);
        report.box.exec();
        if (report.box.clickedButton() == report.goOn)
            return false;
        // Quit at once: the separator stays as it is and nothing more is done.
        QCoreApplication::exit(1);
        return true;
    }
    // Only now that the settings are safe do the regional settings come back,
    // so a window left open after a failed write still reads and shows points.
    numbers::setDecimalSeparator(SeparateurSauve);
    Reglages.clearLines();
    return true;
}

void TBase::closeEvent(QCloseEvent* event)
{
    if (FormClose(this))
        event->accept();
    else
        event->ignore();
}
