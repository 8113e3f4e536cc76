// One fuzz input: any bytes as a game's FARSPAN.LST (see LastRunJudge.h for
// how the first byte seals them), read, judged and undone. An undo that
// crashes, trips a sanitizer, changes a file outside the game, grows a file
// past the record, or changes anything when it refuses, stops the fuzzer with
// the reason on standard error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "testkit/LastRunJudge.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<std::string> wrong = JudgeLastRunInput(data, size);
    if (wrong.empty()) return 0;
    for (const std::string& line : wrong) std::fprintf(stderr, "last-run fuzz: %s\n", line.c_str());
    std::abort();
}
