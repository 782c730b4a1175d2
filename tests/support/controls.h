// The window's controls by name: each one's object name is its member's name
// ("Distance", "HyperFoc", "GroupBox1"...).
#pragma once

#include <QString>
#include <QWidget>

// The control of that name and class under `window`, or nullptr.
template <typename Control = QWidget> Control* control(const QWidget& window, const QString& name)
{
    return window.findChild<Control*>(name);
}
