// One fuzz input: decoded into a game directory, run whole, and judged. A run
// that crashes, trips a sanitizer, ends in no defined way, or changes a byte
// it does not own stops the fuzzer with the reason on standard error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "gamewriter/GameImage.h"
#include "testkit/ImageRun.h"
#include "testkit/Ownership.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const GameImage image = GameImage::Decode(data, size);
    ScratchDir dir;
    const ImageRunResult result = RunImage(image, dir.Path());
    std::vector<std::string> wrong = CheckRunEnding(result);
    for (const std::string& breach : CheckOwnership(image, dir.Path())) wrong.push_back(breach);
    if (wrong.empty()) return 0;
    for (const std::string& line : wrong) std::fprintf(stderr, "farspan fuzz: %s\n", line.c_str());
    for (const std::string& line : result.console) std::fprintf(stderr, "  | %s\n", line.c_str());
    std::abort();
}
