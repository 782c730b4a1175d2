// Fuzz target for the settings file: any bytes as UserCfg.txt, and the window
// still opens, with usable selections and no result box showing garbage.
#include "window/base.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// On failure, shows the file that caused it before stopping.
QByteArray currentFile;
void check(bool condition)
{
    if (condition)
        return;
    std::fprintf(stderr, "UserCfg.txt was:\n%s\n", currentFile.toPercentEncoding(" \r\n").constData());
    std::abort();
}

// No not-a-number or infinity text: the far limit's "Infini" is a word of ours.
bool isClean(QString text)
{
    text.remove(QStringLiteral("Infini"));
    return !text.contains(QStringLiteral("nan"), Qt::CaseInsensitive)
        && !text.contains(QStringLiteral("inf"), Qt::CaseInsensitive);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "settings_fuzzer";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    static QTemporaryDir directory;
    QDir::setCurrent(directory.path());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    currentFile = QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QFile file(QStringLiteral("UserCfg.txt"));
    check(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    TBase window;
    for (const QComboBox* list : {static_cast<QComboBox*>(window.Format), static_cast<QComboBox*>(window.Focale),
             static_cast<QComboBox*>(window.Ouverture)})
        check(list->currentIndex() >= 0 && list->currentIndex() < list->count());
    check(window.CalculCoC->itemIndex() >= -1 && window.CalculCoC->itemIndex() < window.CalculCoC->count());
    for (const TEdit* box : window.resultBoxes())
        check(isClean(box->text()));
    return 0;
}
