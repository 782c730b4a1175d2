/*
 * Reduces a window's controls and the program's default values to the same list of strings in file
 * line order, so the two compare directly.
 */
#include "tests/support/default_settings.h"

#include "settings_file/stored_inputs.h"
#include "window/base.h"

QStringList inputs(const TBase& w)
{
    return {QString::number(w.Format->currentIndex()), QString::number(w.Focale->currentIndex()),
        QString::number(w.Ouverture->currentIndex()), w.FocDiff->text(), w.FrmH->text(), w.FrmV->text(),
        w.CConf->text(), w.Distance->text(), QString::number(w.CalculCoC->itemIndex()), w.TaillePhS->text(),
        w.CoeffPhS->text()};
}

QStringList defaultInputs()
{
    settings_file::Values values;
    // A line without a default becomes empty text, which is how an empty box reads.
    for (int line = 0; line < settings_file::kLines; ++line)
        values[std::size_t(line)] = settings_file::defaultOf(line).value_or(QString());
    return settings_file::linesOf(values);
}
