// What the window tells screen readers beyond what the toolkit says of its
// widgets: the window is a dialog, the lists are named by their captions, the
// boxes by names that tell each apart (a caption shared by two boxes labels
// neither), their texts are French.
#pragma once

#include <QString>

class QWidget;

// Installs, once for the program, the accessible interfaces of the window and
// of its boxes and lists. Interfaces are made when first asked for, so this
// comes before the first control is built.
void installAccessibleInterfaces();

// Sets an accessible description only when it differs: every setting tells
// screen readers, and the computation sets them on every keystroke.
void setAccessibleDescriptionIfChanged(QWidget* control, const QString& description);
