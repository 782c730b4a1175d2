// The end of the Windows session (log-off, shutdown, restart). Windows first
// asks every window whether the session may end (WM_QUERYENDSESSION, which
// the toolkit turns into commitDataRequest) and ends the program once all
// agreed. The settings are written then. When that fails, the user is told
// as at a close, with the failed-save box, while the session's end is held
// with the failure's sentence as the reason Windows shows for it
// (ShutdownBlockReasonCreate): Continuer keeps the window open and refuses
// the session's end, Quitter ends the program and lets the session end.
#include "window/base.h"

#include <QMessageBox>
#include <QSessionManager>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include <windows.h>

namespace {

// While it lives, the session's end waits with `reason` shown beside the
// program's name. Refused (the call fails), the session's end is held as
// long as the box is open all the same, only without a reason: nothing more
// to do. ShutdownBlockReasonDestroy is a no-op when no reason was set.
class SessionEndHeld {
public:
    SessionEndHeld(HWND window, const QString& reason) : window_(window), reason_(reason)
    {
        ShutdownBlockReasonCreate(window_, reinterpret_cast<const wchar_t*>(reason_.utf16()));
    }
    ~SessionEndHeld() { ShutdownBlockReasonDestroy(window_); }
    SessionEndHeld(const SessionEndHeld&) = delete;
    SessionEndHeld& operator=(const SessionEndHeld&) = delete;

private:
    HWND window_;
    QString reason_;
};

} // namespace

void TBase::sessionEnds(QSessionManager& manager)
{
    std::optional<QString> failure;
    try {
        EcritReglages();
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!failure)
        return;
    const SessionEndHeld held(reinterpret_cast<HWND>(winId()), *failure);
    // The toolkit keeps the user's keys and clicks from every window while the
    // session ends, unless told the user is to be asked.
    manager.allowsInteraction();
    // The closing sequence tries the save once more and, failing, shows the box.
    if (!FormClose(this)) {
        manager.cancel();
        return;
    }
    // Quitter asks for status 1, which the toolkit's own quit at the session's
    // end would replace with 0: the program ends now, as Quitter says.
    const auto* box = findChild<QMessageBox*>(QStringLiteral("failedSaveBox"));
    if (box && box->clickedButton() && box->buttonRole(box->clickedButton()) == QMessageBox::DestructiveRole) {
        std::fflush(stderr);
        std::_Exit(1);
    }
}
