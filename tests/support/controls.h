// The window's controls by name: each one's object name is its member's name
// ("Distance", "HyperFoc", "GroupBox1"...).
#pragma once

#include <QString>
#include <QWidget>

// The control of that name and class under `window`, or nullptr. Found as a
// widget, then cast: the controls' classes have no meta-object of their own,
// which findChild of the class itself requires from Qt 6.5 on.
template <typename Control = QWidget> Control* control(const QWidget& window, const QString& name)
{
    return dynamic_cast<Control*>(window.findChild<QWidget*>(name));
}
