// The settings file, UserCfg.txt in the working directory: the inputs of the
// window, one per line, restored at creation and written at close.
#include "window/base.h"

#include "settings_file/settings_file.h"
#include "settings_file/stored_inputs.h"
#include "window/defaults.h"

#include <array>
#include <cstdio>
#include <functional>
#include <stdexcept>

namespace {

const QString kSettingsFile = QStringLiteral("UserCfg.txt");

// An index outside the entries, -1 included, would leave the list on an entry
// nobody chose, or on none: it gets its default entry instead. Returns whether
// the index was taken.
bool selectEntry(TComboBox* list, int index, int defaultIndex)
{
    const bool usable = index >= 0 && index < list->count();
    list->select(usable ? index : defaultIndex);
    return usable;
}

} // namespace

bool TBase::readSettings()
{
    // Whatever is found here and not restored in full is somebody's data:
    // the save keeps a copy of it before writing ours.
    foundAtStart = settings_file::read(kSettingsFile);
    if (foundAtStart.state != settings_file::Found::State::Read)
        return false;
    const settings_file::Restore found = settings_file::restore(foundAtStart.bytes);
    Reglages = found.lines;
    const settings_file::StoredInputs& in = found.inputs;

    bool everyIndexTaken = true;
    bool everyTextWhole = true;
    const auto chooseEntry = [&everyIndexTaken](TComboBox* list, int index, int defaultIndex) {
        everyIndexTaken &= selectEntry(list, index, defaultIndex);
        return true;
    };
    // A line longer than its box holds would come back cut.
    const auto setText = [&everyTextWhole](TEdit* box, const QString& text) {
        everyTextWhole &= text.size() <= box->maxLength();
        box->setText(text);
        return true;
    };
    // The mode has no default to fall back on: an index outside it stops here.
    const auto selectMode = [this](int mode) {
        if (mode < -1 || mode >= CalculCoC->count())
            return false;
        CalculCoC->setItemIndex(mode);
        return true;
    };
    // One step per line, in file order. Each step takes its line as it comes;
    // what a step wrote before a later one failed stays wherever the defaults
    // do not overwrite it.
    const std::array<std::function<bool()>, settings_file::kLines> steps{
        [&] { return chooseEntry(Format, in.format, defaults::kFormat); },
        [&] { return chooseEntry(Focale, in.focal, defaults::kFocale); },
        [&] { return chooseEntry(Ouverture, in.aperture, defaults::kOuverture); },
        [&] { return setText(FocDiff, in.typedFocal); },
        [&] { return setText(FrmH, in.typedWidth); },
        [&] { return setText(FrmV, in.typedHeight); },
        [&] { return setText(CConf, in.imposedCircle); },
        [&] { return setText(Distance, in.distance); },
        [&] { return selectMode(in.circleMode); },
        [&] { return setText(TaillePhS, in.photositeSize); },
        [&] { return setText(CoeffPhS, in.photositeFactor); },
    };
    for (int step = 0; step < found.taken; ++step)
        if (!steps[std::size_t(step)]())
            return false;
    if (found.taken < settings_file::kLines)
        return false;
    foundAtStart.restored = everyIndexTaken && everyTextWhole && found.plain;
    return true;
}

void TBase::EcritReglages()
{
    Reglages = settings_file::linesOf({
        .format = Format->currentIndex(),
        .focal = Focale->currentIndex(),
        .aperture = Ouverture->currentIndex(),
        .typedFocal = FocDiff->text(),
        .typedWidth = FrmH->text(),
        .typedHeight = FrmV->text(),
        .imposedCircle = CConf->text(),
        .distance = Distance->text(),
        .circleMode = CalculCoC->itemIndex(),
        .photositeSize = TaillePhS->text(),
        .photositeFactor = CoeffPhS->text(),
    });
    // The save brings foundAtStart up to date, failed or not: a backup kept
    // is not taken again, a file whose place the new one took is ours.
    if (const settings_file::Failure failure =
            settings_file::save(kSettingsFile, settings_file::contentOf(Reglages), foundAtStart))
        throw std::runtime_error(failure->toStdString());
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
