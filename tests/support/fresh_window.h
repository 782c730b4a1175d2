// A window of its own per test function, in a temporary working folder of its
// own: it reads no UserCfg.txt an earlier test left and leaves none behind.
// open() in init(), close() in cleanup(); in between it stands for the window.
#pragma once

#include "tests/support/working_folder.h"

#include <memory>

class TBase;

class FreshWindow {
public:
    FreshWindow();
    ~FreshWindow();
    FreshWindow(const FreshWindow&) = delete;
    FreshWindow& operator=(const FreshWindow&) = delete;

    // The folder made current, then the window created in it; false when the
    // folder could not be, and then no window reads whatever is current.
    [[nodiscard]] bool open();
    // The window gone first, then its folder.
    void close();

    TBase* get() const { return window_.get(); }
    TBase* operator->() const { return window_.get(); }
    TBase& operator*() const { return *window_; }

private:
    std::unique_ptr<InTemporaryDirectory> directory_;
    std::unique_ptr<TBase> window_;
};
