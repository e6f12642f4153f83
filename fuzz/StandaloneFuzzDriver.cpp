// Runs a fuzz target without libFuzzer: every file of the corpus folder as it is, then a fixed
// number of mutations of them drawn from a seeded generator, so that a run repeats exactly.
// Usage: <target> <corpus folder> [mutations] [seed]

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

// Texts that reach the parsers' edges quicker than single bytes do: separators, markers,
// integer bounds and JSON punctuation.
constexpr std::array<std::string_view, 22> tokens = {
    "||",          "\x1f",
    "\x1e",        "\n",
    "\r\n",        "|",
    "\"",          ":",
    ",",           "{",
    "}",           "[",
    "]",           "null",
    "-",           "9223372036854775808",
    "1e300",       "18446744073709551615",
    "3000000000",  "__LUM_",
    "NO_DOCUMENT", "\xe2\x80\xa8",
};

// Reads the regular files directly inside the folder, without descending into subfolders, as raw
// bytes. An empty file stays in the corpus as an empty input.
std::vector<Bytes> readCorpus(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no specified order. Sorting fixes each input's index, without which
    // the same seed would pick different files on another machine.
    std::sort(files.begin(), files.end());
    std::vector<Bytes> corpus;
    for (const auto& file : files) {
        std::ifstream stream(file, std::ios::binary);
        corpus.emplace_back(std::istreambuf_iterator<char>(stream),
                            std::istreambuf_iterator<char>());
    }
    return corpus;
}

// Copies one corpus input and applies one to four random edits to the copy, so edits never build
// up from one run to the next. The corpus must not be empty, since an index is drawn from it at
// once; main checks that first.
Bytes mutated(const std::vector<Bytes>& corpus, std::mt19937_64& random) {
    auto pick = [&](std::size_t bound) {
        // The remainder of the raw draw is used because the standard fixes this engine's output
        // but not that of its distributions. A bound of 0 gives 0 without drawing.
        return bound == 0 ? std::size_t{0} : std::size_t(random() % bound);
    };
    Bytes input = corpus[pick(corpus.size())];
    const auto steps = 1 + pick(4);
    for (std::size_t step = 0; step < steps; ++step) {
        // The position may equal the size, which makes an insertion an append and keeps it valid
        // on an input that earlier steps emptied.
        const auto at = pick(input.size() + 1);
        switch (pick(6)) {
            case 0:
                if (!input.empty()) {
                    input[pick(input.size())] ^= std::uint8_t(1u << pick(8));
                }
                break;
            case 1:
                input.insert(input.begin() + at, std::uint8_t(random()));
                break;
            case 2:
                if (!input.empty()) {
                    const auto from = pick(input.size());
                    // The length is at least 1 and stops at the end: with 10 bytes and from at 7,
                    // pick(3) gives 0 to 2, so 1 to 3 bytes go.
                    input.erase(input.begin() + from,
                                input.begin() + from + 1 + pick(input.size() - from));
                }
                break;
            case 3: {
                const auto token = tokens[pick(tokens.size())];
                input.insert(input.begin() + at, token.begin(), token.end());
                break;
            }
            case 4: {
                // A piece of another input, as a crossover.
                const auto& other = corpus[pick(corpus.size())];
                const auto from = pick(other.size() + 1);
                const auto length = pick(other.size() - from + 1);
                input.insert(input.begin() + at, other.begin() + from,
                             other.begin() + from + length);
                break;
            }
            default:
                if (!input.empty()) {
                    const auto from = pick(input.size());
                    // The piece is copied out first because inserting a vector's own range into
                    // itself is undefined.
                    const Bytes repeated(input.begin() + from,
                                         input.begin() + from + 1 + pick(input.size() - from));
                    input.insert(input.begin() + at, repeated.begin(), repeated.end());
                }
                break;
        }
    }
    return input;
}

}  // namespace

// Exit code 2 means bad usage or an empty corpus. A target reports failure by aborting, so the
// closing line is printed only when every input returned.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder> [mutations] [seed]\n", argv[0]);
        return 2;
    }
    const auto corpus = readCorpus(argv[1]);
    // Text that is not a number reads as 0, which runs the corpus files alone.
    const unsigned long mutations = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 10000;
    const unsigned long seed = argc > 3 ? std::strtoul(argv[3], nullptr, 10) : 1;
    if (corpus.empty()) {
        std::fprintf(stderr, "no corpus files in %s\n", argv[1]);
        return 2;
    }
    for (const auto& input : corpus) {
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    // One generator serves the whole run, so mutation n depends on all the draws before it.
    // Repeating it takes the same seed, the same corpus and at least as many mutations.
    std::mt19937_64 random(seed);
    for (unsigned long run = 0; run < mutations; ++run) {
        const auto input = mutated(corpus, random);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::printf("%zu corpus inputs and %lu mutations passed\n", corpus.size(), mutations);
    return 0;
}
