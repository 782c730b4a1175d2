// The settings file, UserCfg.txt in the working directory: the inputs of the
// window, one per line, restored at creation and written at close.
#include "window/base.h"

#include "numbers/numbers.h"
#include "settings_file/settings_file.h"
#include "window/defaults.h"

#include <QStringDecoder>

#include <cstdio>
#include <stdexcept>

namespace {

const QString kSettingsFile = QStringLiteral("UserCfg.txt");
constexpr int kSettingsLines = 11;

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

// An index outside the entries, -1 included, would leave the list on an entry
// nobody chose, or on none: it gets its default entry instead. Returns whether
// the index was taken.
bool selectEntry(TComboBox* list, int index, int defaultIndex)
{
    const bool usable = index >= 0 && index < list->count();
    list->select(usable ? index : defaultIndex);
    return usable;
}

bool isUtf8(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    [[maybe_unused]] const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

} // namespace

bool TBase::readSettings()
{
    // Whatever is found here and not restored in full is somebody's data:
    // the save keeps a copy of it before writing ours.
    foundAtStart = settings_file::read(kSettingsFile);
    if (foundAtStart.state != settings_file::Found::State::Read)
        return false;
    const QByteArray& content = foundAtStart.bytes;
    Reglages = settings_file::splitLines(content);

    // Each step takes its line as it comes; what a step wrote before a later
    // one failed stays wherever the defaults do not overwrite it.
    auto line = [this](int number) -> const QString& {
        if (Reglages.size() < number)
            throw UnreadableSettings{};
        return Reglages[number - 1];
    };
    bool everyIndexTaken = true;
    bool everyTextWhole = true;
    // A line longer than its box holds would come back cut.
    auto setText = [&everyTextWhole](TEdit* box, const QString& text) {
        everyTextWhole &= text.size() <= box->maxLength();
        box->setText(text);
    };
    try {
        everyIndexTaken &= selectEntry(Format, readIndex(line(1)), defaults::kFormat);
        everyIndexTaken &= selectEntry(Focale, readIndex(line(2)), defaults::kFocale);
        everyIndexTaken &= selectEntry(Ouverture, readIndex(line(3)), defaults::kOuverture);
        setText(FocDiff, line(4));
        setText(FrmH, line(5));
        setText(FrmV, line(6));
        setText(CConf, line(7));
        setText(Distance, line(8));
        const int mode = readIndex(line(9));
        if (mode < -1 || mode >= CalculCoC->count())
            return false;
        CalculCoC->setItemIndex(mode);
        setText(TaillePhS, line(10));
        setText(CoeffPhS, line(11));
    } catch (const UnreadableSettings&) {
        return false;
    }
    foundAtStart.restored = everyIndexTaken && everyTextWhole && Reglages.size() == kSettingsLines && isUtf8(content);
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

    if (const settings_file::Failure failure =
            settings_file::save(kSettingsFile, settings_file::contentOf(Reglages), foundAtStart))
        throw std::runtime_error(failure->toStdString());
    // From now on the file is ours.
    foundAtStart = settings_file::Found::ours();
}

bool TBase::FinDeSession()
{
    try {
        EcritReglages();
        return true;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        std::fflush(stderr);
        return false;
    }
}
