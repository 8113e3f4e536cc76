#include "turn/Driver.h"

#include <functional>
#include <utility>

#include "core/Abort.h"
#include "core/NumberText.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "store/Recovery.h"

namespace {

void PrintBanner(Run& run) {
    const std::string rule(50, '-');
    run.LogLine(" ");
    run.LogLine(rule);
    run.LogLine(std::string("            Farspan -- Version ") + kVersion);
    run.LogLine(rule);
    run.LogLine(" ");
}

// The message files, when present, must open for reading and writing before
// the run changes anything; missing ones are created with the first message.
void CheckMessageFiles(Run& run) {
    const std::pair<const char*, std::unique_ptr<FileHandle>*> files[] = {
        {"MESSPNT.TMP", &run.MessagePointerFile},
        {"MESS.TMP", &run.MessageTextFile},
    };
    for (const auto& [name, handle] : files) {
        if (!run.files.Exists(name)) continue;
        const FsError error = run.files.Open(name, OpenFor::ReadWrite, *handle);
        if (!error) continue;
        run.log.Report(FileFailure{FileFailure::Access::Opening, name, error.dos});
        AbortOnOpenFailure(run.log, run.files.DosName(name));
    }
}

// Opens every file of the run in the fixed order; the first that fails ends
// the run before any change, and nothing has been created.
void OpenFiles(Run& run) {
    VGAP32IO& io = run.io;
    struct Step {
        const char* name;
        Where where;
        bool (VGAP32IO::*open)(Where);
    };
    constexpr Where game = Where::GameDirectory, current = Where::CurrentDirectory;
    // RACE.NM found in neither place reads as blank adjectives.
    const Where raceNames = run.files.Exists("RACE.NM", game) ? game : current;
    const bool raceNamesFound = run.files.Exists("RACE.NM", raceNames);
    const Step steps[] = {
        {"SHIP.HST", game, &VGAP32IO::OpenShips},
        {"UFO.HST", game, &VGAP32IO::OpenUfos},
        {"XYPLAN.DAT", game, &VGAP32IO::OpenPlanetXy},
        {"PLANET.NM", current, &VGAP32IO::OpenPlanetNames},
        {"HULLSPEC.DAT", current, &VGAP32IO::OpenHulls},
        {"SHIPXY.HST", game, &VGAP32IO::OpenShipXy},
        {"ALIENSHP.HST", game, &VGAP32IO::OpenAlienDatabase},
        {"FARSPAN.HST", game, &VGAP32IO::OpenFarspanDatabase},
        {"PDATA.HST", game, &VGAP32IO::OpenPlanets},
        {"RACE.NM", raceNames, &VGAP32IO::OpenRaceNames},
    };
    for (const Step& step : steps) {
        if (step.open == &VGAP32IO::OpenRaceNames && !raceNamesFound) continue;
        if (!(io.*step.open)(step.where))
            AbortOnOpenFailure(run.log, run.files.DosName(step.name, step.where));
    }
    CheckMessageFiles(run);
}

// A stop signal (SIGINT, SIGTERM, SIGHUP) noted before the commit point stops
// the run at the next of these checks, and the run is undone.
std::string StopSignalLine(int signal) {
    return std::string("    ==> Stopped by ") + StopSignalName(signal);
}
void StopIfSignalled(Run& run) {
    if (const int signal = StopSignalReceived()) {
        run.LogLine(StopSignalLine(signal));
        throw RunFailed{};
    }
}

// The abort block's reason for a name that stands for several entries.
RunStop NameClashStop(StopKind kind, const std::string& opening, const NameClash& clash,
                      const std::string& advice) {
    RunStop stop{kind, {opening}, clash.name};
    for (const std::string& path : clash.paths) stop.reason.push_back("    " + path);
    stop.reason.push_back(advice);
    return stop;
}

RunStop DirectoryClashStop(const NameClash& clash) {
    return NameClashStop(StopKind::DirectoryClash,
                         "The game directory '" + clash.name + "' could be any of these:", clash,
                         "Give its name exactly as it is spelled.");
}

RunStop FileClashStop(const NameClash& clash) {
    return NameClashStop(StopKind::FileClash,
                         clash.name + " is there in more than one spelling, one DOS file with two contents:",
                         clash, "Remove or rename the one the game does not use.");
}

// Every file of the game directory and of the current directory the run
// looks up or may create, by its DOS name.
std::vector<std::pair<std::string, Where>> FilesOfTheRun(const GameFiles& files) {
    constexpr Where game = Where::GameDirectory, current = Where::CurrentDirectory;
    std::vector<std::pair<std::string, Where>> names = {
        {"FSCONFIG.HST", game},    {"SHIP.HST", game},     {"UFO.HST", game},     {"XYPLAN.DAT", game},
        {"SHIPXY.HST", game},      {"ALIENSHP.HST", game}, {"FARSPAN.HST", game}, {"PDATA.HST", game},
        {"RACE.NM", game},         {"MESSPNT.TMP", game},  {"MESS.TMP", game},    {"PLANET.NM", current},
        {"HULLSPEC.DAT", current},
    };
    // The current directory's RACE.NM counts only when the game has none.
    if (!files.Exists("RACE.NM", game)) names.emplace_back("RACE.NM", current);
    return names;
}

void ApplyPhases(Run& run, const std::vector<Phase>& phases) {
    for (const Phase& phase : phases) {
        StopIfSignalled(run);
        if (phase.condition != nullptr && !phase.condition(run)) continue;
        run.Report(PhaseBegun{phase.progress});
        phase.apply(run);
    }
}

// The abort block of a run that stopped before its commit point, or failed after it.
void StopBlock(Run& run, StopKind kind, const std::string& reason) {
    run.log.Report(RunStop{kind, {reason}});
}

void FileErrorLine(Run& run, const std::string& fileName, bool writing, const FsError& error) {
    if (!error) return;
    run.log.Report(FileFailure{writing ? FileFailure::Access::Writing : FileFailure::Access::Reading,
                               fileName, error.dos});
}

// What the start does with an interrupted run; returns the status to end
// with, or -1 to go on with the turn.
int Recover(Run& run) {
    const RecoveryResult result =
        RecoverInterruptedRun(run.direct.System(), run.direct.PathOf(kJournalFileName));
    if (result.outcome == RecoveryResult::Outcome::Failed)
        FileErrorLine(run, result.fileName, result.writing, result.error);
    run.Report(RecoveryEvent{result});
    switch (result.outcome) {
        case RecoveryResult::Outcome::Nothing:
        case RecoveryResult::Outcome::Undone:
            return -1;
        case RecoveryResult::Outcome::Completed:
            return kStatusCompleted;
        case RecoveryResult::Outcome::FilesChanged:
        case RecoveryResult::Outcome::Failed:
            return kStatusJournalKept;
    }
    return -1;
}

}  // namespace

int ProcessTurn(Environment& env, const std::string& gameArgument, const std::vector<Phase>& phases) {
    Run run(env, TurnGameFiles(env, gameArgument));

    // A name that stands for several entries leaves no log to write to.
    TurnLog console(env.console, env.listener);
    if (const auto& clash = run.files.DirectoryClash()) {
        console.Report(DirectoryClashStop(*clash));
        return kStatusStoppedBeforeAnyChange;
    }
    if (const auto clash = run.files.FileClash({{"FARSPAN.LOG", Where::GameDirectory}})) {
        console.Report(FileClashStop(*clash));
        return kStatusStoppedBeforeAnyChange;
    }

    const std::string logName = run.direct.DosName("FARSPAN.LOG");
    auto noLog = [&](const FsError& why) {
        // No log: these lines reach the console only, and the system's
        // reason, with the path it was tried at, standard error.
        console.Report(RunStop{
            StopKind::NoLog,
            {"    Could not open the LOG file.  Aborting program.", "    Path being processed: " + logName},
            logName});
        if (env.errorLine)
            env.errorLine("farspan: cannot open " + run.direct.PathOf("FARSPAN.LOG") + ": " + why.system);
        return kStatusStoppedBeforeAnyChange;
    };
    if (!run.direct.DirectoryExists()) {
        // Opened for reading, which creates nothing, only to learn why the
        // directory is not there (missing, or a file in its place).
        std::unique_ptr<FileHandle> none;
        FsError why = run.direct.Open("FARSPAN.LOG", OpenFor::Read, none);
        if (!why) why = {DosError::PathNotFound, "Not a directory"};
        return noLog(why);
    }
    // One run at a time: a refused run must not cut the running run's log.
    const FsError locked = run.lock.Take(run.direct.System(), run.direct.PathOf(kLockFileName));
    if (locked.dos == DosError::FileAlreadyOpen) {
        console.Report(RunStop{StopKind::GameLocked, {LockText::kRefused}, kLockFileName});
        return kStatusGameLocked;
    }
    if (const FsError opened = run.log.Open(run.direct)) return noLog(opened);

    try {
        PrintBanner(run);
        run.LogLine("Free Memory:" + NumberText(env.freeMemory));
        run.LogLine("FSConfig resides in: " + env.currentDirectory);
        run.LogLine("Path to be processed: " + run.files.GamePath());
        if (locked) {
            run.log.Report(FileFailure{FileFailure::Access::Opening, kLockFileName, locked.dos});
            AbortOnOpenFailure(run.log, run.direct.DosName(kLockFileName));
        }
        const int recovered = Recover(run);
        if (recovered >= 0) return recovered;
        run.LogLine("");
        if (const auto clash = run.files.FileClash(FilesOfTheRun(run.files))) {
            FatalAbort(run.log, FileClashStop(*clash));
        }

        StopIfSignalled(run);
        run.LogLine("Reading configuration file");
        ReadFarspanConfig(run.log, run.files, run.config);
        run.LogLine("Verifying configuration file");
        VerifyFarspanConfig(run.log, run.config);

        if (const FsError e = run.transaction.Begin()) {
            run.log.Report(FileFailure{FileFailure::Access::Opening, kJournalFileName, e.dos});
            AbortOnOpenFailure(run.log, run.direct.DosName(kJournalFileName));
        }
        OpenFiles(run);
        ApplyPhases(run, phases);
        run.io.CloseAll();

        // The last look at the stop signals: from the commit point on, a
        // signal waits until the commit is done, and the run then ends as
        // completed.
        run.transaction.SetCommitGate([] { return StopSignalReceived() == 0; });
        const CommitResult committed = run.transaction.Commit();
        if (committed.outcome == CommitResult::Outcome::Undone) {
            if (!committed.error && StopSignalReceived() != 0)
                run.LogLine(StopSignalLine(StopSignalReceived()));
            FileErrorLine(run, committed.fileName, committed.writing, committed.error);
            StopBlock(run, StopKind::Undone, kNothingChanged);
            return kStatusUndone;
        }
        if (committed.outcome == CommitResult::Outcome::Interrupted) {
            FileErrorLine(run, committed.fileName, committed.writing, committed.error);
            StopBlock(run, StopKind::CommitUnfinished, kCompletedNextStart);
            return kStatusJournalKept;
        }
        run.LogLine("Farspan finished.");
        run.LogLine(" ");
        // Only now: a run that dies before its last line is found completed by the next start.
        run.transaction.Close();
    } catch (const RunAborted&) {
        // The abort lines are printed; files close as the run goes out of scope.
        run.transaction.Abandon();
        return kStatusStoppedBeforeAnyChange;
    } catch (const RunFailed&) {
        run.transaction.Abandon();
        StopBlock(run, StopKind::Undone, kNothingChanged);
        return kStatusUndone;
    } catch (const UnhandledFileError& error) {
        run.transaction.Abandon();
        run.LogLine(UnhandledFileErrorLine(error));
        StopBlock(run, StopKind::Undone, kNothingChanged);
        return kStatusUndone;
    }
    run.log.Close();
    return kStatusCompleted;
}
