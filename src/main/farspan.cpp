// farspan: the turn processor a game host runs after each host run.
//
// For the benchmark only: in a build with FARSPAN_COUNT_TRANSFERS, and with
// FARSPAN_REPORT_TRANSFERS set to a non-empty value, the run also prints on
// standard error, after its last phase, how many record transfers the access
// layer made, and at its end how many reads and writes reached the game's
// files (the journal's and the log's included). The console, the log and the
// files are the same either way.
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "core/CommandLine.h"
#include "main/Phases.h"
#include "main/Usage.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "store/ReadCache.h"
#include "turn/Random.h"

#ifdef FARSPAN_COUNT_TRANSFERS
namespace {

std::vector<Phase> PhasesReportingTransfers() {
    std::vector<Phase> phases = FarspanPhases();
    phases.back().apply = [](Run& run) {
        FarspanPhases().back().apply(run);
        ConsoleFlush();
        std::fprintf(stderr, "farspan: record transfers %lld\n", static_cast<long long>(run.io.Transfers()));
    };
    return phases;
}

}  // namespace
#endif

int main(int argc, char** argv) try {
    PrepareProcess();
    FileSystem& fs = SystemFileSystem();
    CommandWords words;
    if (const auto status = ReadProgramWords(Program::Farspan, ProgramArguments(argc, argv), fs,
                                             fs.CurrentDirectory(), words))
        return *status;
    const TurnMode mode = words.Has("--again")  ? TurnMode::Again
                          : words.Has("--undo") ? TurnMode::Undo
                                                : TurnMode::Process;
    // Further plain words are ignored, as the host's line may carry them.
    const std::string game = words.gameDirectory.value_or("");
    // A file that may grow no further is a full disk to the run: its write
    // fails with 61 and the run goes on as after any failed write.
    TreatFileSizeLimitAsDiskFull();
    // SIGINT, SIGTERM and SIGHUP undo a run that has not reached its commit
    // point and wait for one that has.
    CatchStopSignals();
    // One generator per run, seeded from the time of day: each run draws anew.
    SeededRandom random(static_cast<uint64_t>(SecondsSinceMidnight()));
    // The console's lines go out in pieces (line by line to a terminal); a
    // line on standard error waits for those before it.
    Environment env{fs.CurrentDirectory(), ConsoleQueueLine, &random, FreeMemoryBytes(), fs};
    env.consoleFlush = ConsoleFlush;
    FlushOnFatalSignal(ConsoleFlush);
    env.runTime = LocalDateTimeText();
    env.errorLine = [](const std::string& line) {
        ConsoleFlush();
        std::fprintf(stderr, "%s\n", line.c_str());
    };
#ifdef FARSPAN_COUNT_TRANSFERS
    const char* report = std::getenv("FARSPAN_REPORT_TRANSFERS");
    if (report != nullptr && *report != '\0') {
        const int status = ProcessTurn(env, game, PhasesReportingTransfers(), mode);
        ConsoleFlush();
        std::fprintf(stderr, "farspan: file transfers %lld\n",
                     static_cast<long long>(ReadCache::Transfers() + TurnLog::Writes()));
        return status;
    }
#endif
    return ProcessTurn(env, game, FarspanPhases(), mode);
} catch (const std::bad_alloc&) {
    ConsoleFlush();
    return ReportOutOfMemory(Program::Farspan);
}
