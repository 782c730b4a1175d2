// What the window tells screen readers beyond what the toolkit says of its
// widgets: the window is a dialog, the lists are named by their captions, and
// the boxes are labelled by their own captions rather than by their group box.
#pragma once

#include <QString>

class QWidget;

// Installs, once for the program, the accessible interfaces of the window and
// of its boxes and lists. Interfaces are made when first asked for, so this
// comes before the first control is built.
void installAccessibleInterfaces();

// `caption` labels `box` for screen readers: a label whose buddy is another box
// (one caption for two boxes) or a control that is not a label at all.
void setAccessibleCaption(QWidget* box, QWidget* caption);

// Sets an accessible description only when it differs: every setting tells
// screen readers, and the computation sets them on every keystroke.
void setAccessibleDescriptionIfChanged(QWidget* control, const QString& description);
