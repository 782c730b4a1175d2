#include "tests/support/default_settings.h"

#include "window/base.h"

QStringList inputs(const TBase& w)
{
    return {QString::number(w.Format->currentIndex()), QString::number(w.Focale->currentIndex()),
        QString::number(w.Ouverture->currentIndex()), w.FocDiff->text(), w.FrmH->text(), w.FrmV->text(),
        w.CConf->text(), w.Distance->text(), QString::number(w.CalculCoC->itemIndex()), w.TaillePhS->text(),
        w.CoeffPhS->text()};
}
