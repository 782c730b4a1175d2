// Writes UserCfg.txt in the given directory over and over, the two contents in
// turn, the way the window writes it at close, until it is killed. Once a few
// writes are done it prints how long one takes, in microseconds.
#include "settings_file/settings_file.h"
#include "two_contents.h"

#include <chrono>
#include <cstdio>
#include <exception>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 2 || ::chdir(argv[1]) != 0)
        return 2;
    const QString file = QStringLiteral("UserCfg.txt");
    const QStringList first = faults::settingsLines(false);
    const QStringList second = faults::settingsLines(true);
    try {
        constexpr int kTimed = 4;
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kTimed; ++i)
            settings_file::writeLines(file, i % 2 ? first : second);
        const auto took = std::chrono::steady_clock::now() - start;
        std::printf("%lld\n",
            static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(took).count() / kTimed));
        std::fflush(stdout);
        for (;;) {
            settings_file::writeLines(file, second);
            settings_file::writeLines(file, first);
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
