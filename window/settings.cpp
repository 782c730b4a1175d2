// The settings file, UserCfg.txt in the working directory: the inputs of the
// window, one per line, restored at creation and written at close.
#include "window/base.h"

#include "numbers/numbers.h"
#include "window/settings_file.h"

#include <stdexcept>

namespace {

const QString kSettingsFile = QStringLiteral("UserCfg.txt");

// A restoring that cannot go on: a line is missing or unreadable.
struct UnreadableSettings { };

int readIndex(const QString& line)
{
    try {
        return numbers::readInteger(line.toStdString());
    } catch (const numbers::ConversionError&) {
        throw UnreadableSettings{};
    }
}

// An index outside the entries leaves the selection as it was; so does -1,
// which would leave a catalogue with no entry to read.
void selectEntry(TComboBox* list, int index)
{
    if (index >= 0 && index < list->count())
        list->setCurrentIndex(index);
}

} // namespace

bool TBase::LitReglages()
{
    const std::optional<QStringList> lines = settings_file::readLines(kSettingsFile);
    if (!lines)
        return false;
    Reglages = *lines;

    // Each step takes its line as it comes; what a step wrote before a later
    // one failed stays wherever the defaults do not overwrite it.
    auto line = [this](int number) -> const QString& {
        if (Reglages.size() < number)
            throw UnreadableSettings{};
        return Reglages[number - 1];
    };
    try {
        selectEntry(Format, readIndex(line(1)));
        selectEntry(Focale, readIndex(line(2)));
        selectEntry(Ouverture, readIndex(line(3)));
        FocDiff->setText(line(4));
        FrmH->setText(line(5));
        FrmV->setText(line(6));
        CConf->setText(line(7));
        Distance->setText(line(8));
        const int mode = readIndex(line(9));
        if (mode < -1 || mode >= CalculCoC->count())
            return false;
        CalculCoC->setItemIndex(mode);
        TaillePhS->setText(line(10));
        CoeffPhS->setText(line(11));
    } catch (const UnreadableSettings&) {
        return false;
    }
    return true;
}

void TBase::EcritReglages()
{
    Reglages.clear();
    Reglages << QString::fromStdString(numbers::integerText(Format->currentIndex()))
             << QString::fromStdString(numbers::integerText(Focale->currentIndex()))
             << QString::fromStdString(numbers::integerText(Ouverture->currentIndex()));
    // A pasted line break must not shift the lines of the file.
    for (TEdit* box : {FocDiff, FrmH, FrmV, CConf, Distance})
        Reglages << settings_file::asOneLine(box->text());
    Reglages << QString::fromStdString(numbers::integerText(CalculCoC->itemIndex()));
    for (TEdit* box : {TaillePhS, CoeffPhS})
        Reglages << settings_file::asOneLine(box->text());
    settings_file::writeLines(kSettingsFile, Reglages);
}

void TBase::FinDeSession()
{
    // Nobody can answer a report while the session closes; a failed write
    // leaves the previous file whole anyway.
    try {
        EcritReglages();
    } catch (const std::exception&) {
    }
}
