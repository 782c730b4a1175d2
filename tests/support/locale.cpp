#include "tests/support/locale.h"

#include "numbers/numbers.h"

#include <QApplication>
#include <QLocale>

#include <clocale>

void pinLocale()
{
    std::setlocale(LC_ALL, "C.UTF-8");
    QLocale::setDefault(QLocale::c());
    numbers::setDecimalSeparator('.');
    numbers::setThousandsSeparator("");
    // Closing a window in a test must not end the test program.
    QApplication::setQuitOnLastWindowClosed(false);
}
