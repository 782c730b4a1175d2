// Creation and closing sequences of the window: it is built, wired and
// filled in, then computes once; it writes its settings when it closes.
#include "window/accessibility.h"
#include "window/base.h"

#include "caption/own_caption.h"
#include "numbers/numbers.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>

#include <stdexcept>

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
        QMessageBox report(
            QMessageBox::Critical, windowTitle(), QString::fromUtf8(error.what()), QMessageBox::NoButton, this);
        QPushButton* goOn = report.addButton(QStringLiteral("Continuer"), QMessageBox::RejectRole);
        report.addButton(QStringLiteral("Quitter"), QMessageBox::DestructiveRole);
        report.setDefaultButton(goOn);
        // The inputs are still to be saved: no title bar of the toolkit's may
        // offer a maximise that would have the compositor end the program.
        addOwnCaptionWhereNeeded(&report);
        report.exec();
        if (report.clickedButton() == goOn)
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
