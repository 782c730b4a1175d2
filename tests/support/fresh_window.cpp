/*
 * Builds a window inside its own temporary folder and tears both down in reverse order.
 */
#include "tests/support/fresh_window.h"

#include "window/base.h"

FreshWindow::FreshWindow() = default;

FreshWindow::~FreshWindow()
{
    close();
}

bool FreshWindow::open()
{
    // Without this, the new folder object would record the old temporary folder as the one to
    // return to.
    close();
    directory_ = std::make_unique<InTemporaryDirectory>();
    if (!directory_->isValid())
        return false;
    window_ = std::make_unique<TBase>();
    return true;
}

void FreshWindow::close()
{
    window_.reset();
    directory_.reset();
}
