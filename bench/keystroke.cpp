// What a keystroke in the distance box costs: one Calcul writing every result
// box, against the floor of setting the same ten texts on the same boxes.
// Each iteration of both sets the distance to the other of two values, so that
// every run writes new texts; the input change is in both, handler detached.
// Prints the ratio of the median CPU times.
#include "window/base.h"

#include <QApplication>

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

TBase* window = nullptr;
const QString kDistances[2] = {QStringLiteral("10"), QStringLiteral("12")};
// The result texts of each distance, in the order of resultBoxes().
std::vector<QString> resultTexts[2];

void setDistance(int which)
{
    window->Distance->setText(kDistances[which]);
}

void BM_Calcul(benchmark::State& state)
{
    int which = 0;
    for (auto _ : state) {
        which ^= 1;
        setDistance(which);
        window->Calcul();
    }
}
BENCHMARK(BM_Calcul);

void BM_SetTexts(benchmark::State& state)
{
    const std::array<TEdit*, 10> boxes = window->resultBoxes();
    int which = 0;
    for (auto _ : state) {
        which ^= 1;
        setDistance(which);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            boxes[i]->setText(resultTexts[which][i]);
    }
}
BENCHMARK(BM_SetTexts);

// Keeps the median of each benchmark besides printing as usual.
class MedianReporter : public benchmark::ConsoleReporter {
public:
    MedianReporter()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular)
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

// Both results of the two distances, every box written, and all of zone B new.
bool prepareTexts()
{
    for (int which : {0, 1}) {
        setDistance(which);
        window->Calcul();
        for (TEdit* box : window->resultBoxes()) {
            if (box->text().isEmpty())
                return false;
            resultTexts[which].push_back(box->text());
        }
    }
    return resultTexts[0][1] != resultTexts[1][1];
}

} // namespace

int main(int argc, char* argv[])
{
    // The window is measured, not drawn on a screen.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A working directory without UserCfg.txt: the default inputs.
    char pattern[] = "/tmp/profchamp-keystroke-XXXXXX";
    if (!mkdtemp(pattern) || chdir(pattern) != 0)
        return 1;

    QApplication application(argc, argv);
    TBase base;
    base.show();
    QApplication::processEvents();
    window = &base;
    base.Distance->OnChange = nullptr;
    if (!prepareTexts()) {
        std::fprintf(stderr, "the two distances do not write every result box anew\n");
        return 1;
    }

    // Repetitions interleaved at random, so that a busy spell weighs on both.
    std::vector<char*> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=15", "--benchmark_enable_random_interleaving=true",
        "--benchmark_report_aggregates_only=true"};

    for (std::string& flag : defaults)
        args.push_back(flag.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());

    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    rmdir(pattern);

    if (reporter.medians.count("BM_Calcul") && reporter.medians.count("BM_SetTexts"))
        std::printf("keystroke_ratio %.3f\n", reporter.medians["BM_Calcul"] / reporter.medians["BM_SetTexts"]);
    return 0;
}
