// The number texts against the C library on the same values, side by side:
// generalText and fixedText against snprintf, readReal against strtold.
#include "numbers/numbers.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Results as the window shows them: distances, magnifications, circles of confusion.
const std::vector<long double>& sampleValues()
{
    // Built once, on the first call from whichever benchmark asks first; later calls only return
    // the same 192 values.
    static const std::vector<long double> values = [] {
        std::vector<long double> v;
        for (int i = 1; i <= 64; ++i) {
            // f runs from about 3.82 (i = 1) to 236.92 (i = 64). The first value falls from about
            // 3.89 to 0.063, dropping below 1 from i = 4; the second climbs from about 536 to 2.06
            // million.
            const long double f = i * 3.7L + 0.123456789L;
            v.push_back(2500.0L / (168.0L * f)); // below 1 and above
            v.push_back(f * f * 1.1L / 0.03L);   // hundreds to thousands
            v.push_back(0.0043L * f / 7.0L);     // small
        }
        return v;
    }();
    return values;
}

const std::vector<std::string>& sampleTexts()
{
    // Whole numbers, fractions and exponents, all with a point, which main sets as the separator.
    static const std::vector<std::string> texts = {
        "10",
        "0.0043",
        "22.7",
        "1.5",
        "0.03",
        "123.456",
        "2.5e-3",
        "50",
        "0.0501",
        "1234.5678",
        "7.164",
        "0.000012",
        "300",
        "14.880952380952381",
        "36",
        "24",
        "5.6",
        "1e3",
        "0.5",
        "3",
    };
    return texts;
}

void generalText(benchmark::State& state)
{
    for (auto _ : state)
        for (long double v : sampleValues())
            benchmark::DoNotOptimize(numbers::generalText(v));
    // Counts numbers, not passes over the samples, so the reported rate is per number converted.
    state.SetItemsProcessed(state.iterations() * sampleValues().size());
}

void snprintfGeneral(benchmark::State& state)
{
    char buffer[64];
    for (auto _ : state)
        for (long double v : sampleValues()) {
            std::snprintf(buffer, sizeof buffer, "%.17Lg", v);
            // Copied into a string, so the time includes building one as well as formatting.
            benchmark::DoNotOptimize(std::string(buffer));
        }
    state.SetItemsProcessed(state.iterations() * sampleValues().size());
}

void fixedText(benchmark::State& state)
{
    for (auto _ : state)
        for (long double v : sampleValues())
            benchmark::DoNotOptimize(numbers::fixedText(v, 4));
    state.SetItemsProcessed(state.iterations() * sampleValues().size());
}

void snprintfFixed(benchmark::State& state)
{
    // Ample for these samples: the largest, near 2.06 million, takes 12 characters with its four
    // decimals.
    char buffer[64];
    for (auto _ : state)
        for (long double v : sampleValues()) {
            std::snprintf(buffer, sizeof buffer, "%.4Lf", v);
            benchmark::DoNotOptimize(std::string(buffer));
        }
    state.SetItemsProcessed(state.iterations() * sampleValues().size());
}

void readReal(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : sampleTexts())
            benchmark::DoNotOptimize(numbers::readReal(text));
    state.SetItemsProcessed(state.iterations() * sampleTexts().size());
}

// Bears the C function's name, so the call inside needs std:: to reach the library and not this
// benchmark.
void strtold(benchmark::State& state)
{
    for (auto _ : state)
        for (const std::string& text : sampleTexts())
            benchmark::DoNotOptimize(std::strtold(text.c_str(), nullptr));
    state.SetItemsProcessed(state.iterations() * sampleTexts().size());
}

} // namespace

// Run in the order registered, which prints each function right above its C counterpart.
BENCHMARK(generalText);
BENCHMARK(snprintfGeneral);
BENCHMARK(fixedText);
BENCHMARK(snprintfFixed);
BENCHMARK(readReal);
BENCHMARK(strtold);

int main(int argc, char** argv)
{
    // Before any run: strtold expects a point too, in the "C" locale a program starts in.
    numbers::setDecimalSeparator('.');
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
