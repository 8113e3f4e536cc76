// One fuzz input: any bytes as a game's FARSPAN.JNL (see JournalJudge.h for
// how the first byte seals them), recovered and judged. A recovery that
// crashes, trips a sanitizer, looks at a name outside the game directory,
// changes a file outside it, or changes anything when it stops, stops the
// fuzzer with the reason on standard error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "testkit/JournalJudge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> wrong = JudgeJournalInput(data, size);
    if (wrong.empty()) return 0;
    for (const std::string& line : wrong) std::fprintf(stderr, "journal fuzz: %s\n", line.c_str());
    std::abort();
}
