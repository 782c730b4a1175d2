// Runs a fuzz target without libFuzzer: the seed corpus, then random inputs
// (count and seed from the command line), so a short run can sit in the tests.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Optional, as with libFuzzer.
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);
    const long count = argc > 1 ? std::atol(argv[1]) : 100000;
    const unsigned seed = argc > 2 ? unsigned(std::atol(argv[2])) : 1u;
    std::vector<std::string> seeds;
    for (int i = 3; i < argc; ++i) {
        for (const auto& entry : std::filesystem::directory_iterator(argv[i])) {
            std::ifstream in(entry.path(), std::ios::binary);
            seeds.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    for (const auto& input : seeds)
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());

    // Random inputs made mostly of the characters that matter, some mutated seeds.
    std::mt19937_64 random(seed);
    const std::string alphabet = "0123456789012345678901234567890123456789.eE+- \t$xX%&,\x01\xa0\r\n\n";
    std::string input;
    for (long i = 0; i < count; ++i) {
        input.clear();
        if (!seeds.empty() && random() % 2)
            input = seeds[random() % seeds.size()];
        const int length = int(random() % 40);
        for (int j = 0; j < length; ++j) {
            const char c = random() % 8 ? alphabet[random() % alphabet.size()] : char(random());
            if (!input.empty() && random() % 3 == 0)
                input[random() % input.size()] = c;
            else
                input.push_back(c);
        }
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    }
    std::printf("%zu seeds and %ld random inputs ran clean\n", seeds.size(), count);
    return 0;
}
