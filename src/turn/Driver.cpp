#include "turn/Driver.h"

#include <functional>
#include <new>
#include <utility>

#include "core/Abort.h"
#include "core/NumberText.h"
#include "hostio/RunFiles.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "store/GameLock.h"
#include "store/Journal.h"
#include "store/LastRun.h"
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

// A file the run could not open or look up: its error line, then the
// open-failure block.
[[noreturn]] void StopAtOpening(Run& run, const std::string& name, Where where, const FsError& error) {
    run.log.Report(FileFailure{FileFailure::Access::Opening, name, error.dos});
    AbortOnOpenFailure(run.log, run.files.DosName(name, where));
}

// The message files, when present, must open for reading and writing before
// the run changes anything; missing ones are created with the first message.
// A look-up that fails stops the run as an open that fails, never reads as a
// missing file.
void CheckMessageFiles(Run& run) {
    for (const RunFile& file : kRunFiles) {
        if (file.kind != RunFileKind::Message) continue;
        bool present = false;
        if (const FsError error = run.files.Exists(file.name, present, file.where))
            StopAtOpening(run, file.name, file.where, error);
        if (!present) continue;
        if (const FsError error = run.OpenMessageFile(file, OpenFor::ReadWrite))
            StopAtOpening(run, file.name, file.where, error);
    }
}

// Opens every file of the run in the table's order; the first that fails
// ends the run before any change, and nothing has been created. A file whose
// fallback finds it nowhere (RACE.NM: blank adjectives) is not opened.
void OpenFiles(Run& run) {
    for (const RunFile& file : kRunFiles) {
        if (file.kind != RunFileKind::Record) continue;
        std::optional<Where> where;
        if (const FsError error = WhereFound(run.files, file, where))
            StopAtOpening(run, file.name, where.value_or(file.where), error);
        if (!where) continue;
        if (!(run.io.*file.open)(*where)) AbortOnOpenFailure(run.log, run.files.DosName(file.name, *where));
    }
    CheckMessageFiles(run);
}

// A stop signal (SIGINT, SIGTERM, SIGHUP) noted before the commit point stops
// the run at the next of these checks, and the run is undone.
std::string StopSignalLine(int signal) {
    return std::string("    ==> Stopped by ") + StopSignalName(signal);
}
// The commit gate: a signal noted before the commit point holds the commit back.
bool NoStopSignal() {
    return StopSignalReceived() == 0;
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

// The error line of a file error the store met, on the log or the console
// (none when nothing failed).
void ReportFailure(LineSink& sink, const StoreFailure& failure) {
    if (!failure) return;
    FileFailure::Access access = FileFailure::Access::Opening;
    if (failure.access == StoreFailure::Access::Reading) access = FileFailure::Access::Reading;
    if (failure.access == StoreFailure::Access::Writing) access = FileFailure::Access::Writing;
    sink.Report(FileFailure{access, failure.fileName, failure.error.dos});
}

// What the start does with an interrupted run, save or undo; returns the
// status to end with, or -1 to go on with the turn. Only a completed farspan
// run ends here: a recovered save or undo leaves the turn to process.
int Recover(Run& run) {
    const RecoveryResult result = run.session.Recover();
    if (result.outcome == RecoveryResult::Outcome::TwoJournals)
        FatalAbort(run.log, FileClashStop(NameClash{kJournalFileName, result.spellings}));
    if (result.FileFailed()) ReportFailure(run.log, result.failure);
    run.Report(RecoveryEvent{result});
    if (result.Stops()) return kStatusJournalKept;
    if (result.CompletedTheTurn()) return kStatusCompleted;
    return -1;
}

// A file that could not be looked up or opened stops the run as an open
// that fails; one that could not be read stops it as a failed read.
[[noreturn]] void StopAtFailure(Run& run, const StoreFailure& failure) {
    if (failure.access == StoreFailure::Access::Opening)
        StopAtOpening(run, failure.fileName, Where::GameDirectory, failure.error);
    ReportFailure(run.log, failure);
    throw RunFailed{};
}

// FARSPAN.LST of this run, written into the run's transaction just before
// its commit: it commits with the files it describes.
// before: the game as it stands, through the run's read cache.
// stamp: NEXTTURN.HST as the run found it, when it was one.
void RecordLastRun(Run& run, const GameFiles& before, const std::optional<HostStamp>& stamp) {
    if (!run.env.transaction) return;
    LastRun record;
    StoreFailure failure;
    if (!DescribeRun(run.files, before, run.session, run.env.runTime, record, failure))
        StopAtFailure(run, failure);
    record.run.stamp = stamp;
    const std::vector<uint8_t> bytes = EncodeLastRun(record);
    std::unique_ptr<FileHandle> file;
    if (const FsError e = run.files.Open(kLastRunFileName, OpenFor::Truncate, file))
        StopAtOpening(run, kLastRunFileName, Where::GameDirectory, e);
    if (const FsError e = file->WriteAt(0, bytes.data(), bytes.size())) {
        ReportFailure(run.log, StoreFailure::Writing(e, kLastRunFileName));
        throw RunFailed{};
    }
}

// The abort block of an open of the lock, the journal or the record that
// failed; one that is a link or no regular file says how to go on.
RunStop CannotOpenStop(const GameFiles& files, const StoreFailure& failure, bool notAFile) {
    const std::string& name = failure.fileName;
    RunStop stop{StopKind::CannotOpen, {"Unable to open '" + files.DosName(name) + "'"}, name};
    if (notAFile) stop.reason.push_back(NotAFileRemedy(name));
    return stop;
}

// An open of the lock or the journal that failed, with its abort block.
int CannotOpen(TurnLog& console, const GameFiles& files, const StoreFailure& failure, bool notAFile = false) {
    console.Report(FileFailure{FileFailure::Access::Opening, failure.fileName, failure.error.dos});
    console.Report(CannotOpenStop(files, failure, notAFile));
    return kStatusStoppedBeforeAnyChange;
}

// The lock not taken: its file (or FARSPAN.LST) stops the run.
[[noreturn]] void StopAtLock(Run& run, const LockResult& locked) {
    if (!locked.notAFile) StopAtFailure(run, locked.failure);
    run.log.Report(
        FileFailure{FileFailure::Access::Opening, locked.failure.fileName, locked.failure.error.dos});
    FatalAbort(run.log, CannotOpenStop(run.direct, locked.failure, true));
}

// A file the undo could not look at: its error and block on the console.
int UndoFailure(TurnLog& console, const GameFiles& files, const StoreFailure& failure) {
    if (failure.access == StoreFailure::Access::Opening) return CannotOpen(console, files, failure);
    ReportFailure(console, failure);
    console.Report(RunStop{StopKind::Undone, {kNothingChanged}});
    return kStatusUndone;
}

// The files the undo writes (written: those the run wrote; none before the
// record is read), with FARSPAN.LST, FARSPAN.JNL, FARSPAN.LCK and
// NEXTTURN.HST, which it reads to judge the host's turn: each in one
// spelling, and each file it writes that is there open for writing, before
// the undo changes anything. -1: all are; else the status the undo stops with.
int CheckUndoFiles(TurnLog& console, const GameFiles& files, const std::vector<WrittenFile>& written) {
    std::vector<std::pair<std::string, Where>> names;
    for (const WrittenFile& file : written) names.emplace_back(file.name, file.where);
    names.emplace_back(kLastRunFileName, Where::GameDirectory);
    const size_t opened = names.size();  // the journal and the lock are the session's to open
    for (const char* own : {kJournalFileName, kLockFileName, kNextTurnFileName})
        names.emplace_back(own, Where::GameDirectory);
    const GameFiles::ClashCheck clashes = files.FileClash(names);
    if (clashes.error) return CannotOpen(console, files, StoreFailure::Opening(clashes.error, clashes.name));
    if (clashes.clash) {
        console.Report(FileClashStop(*clashes.clash));
        return kStatusStoppedBeforeAnyChange;
    }
    names.resize(opened);
    for (const auto& [name, where] : names) {
        bool there = false;
        if (const FsError e = files.Exists(name, there, where))
            return CannotOpen(console, files, StoreFailure::Opening(e, name));
        if (!there) continue;
        std::unique_ptr<FileHandle> file;
        if (const FsError e = files.Open(name, OpenFor::ReadWrite, file, where))
            return CannotOpen(console, files, StoreFailure::Opening(e, name));
    }
    return -1;
}

// An undo killed past its commit point, completed by --undo's recovery: that
// was the undo asked for. Its line starts a new log, as a done undo does, and
// reaches the console with it (alone, when the log cannot be written).
int UndoRecovered(Run& run, const RecoveryResult& recovered) {
    run.log.Open(run.direct);
    run.log.Report(RecoveryEvent{recovered});
    run.log.Close();
    return kStatusCompleted;
}

// --undo: the last run taken back in one transaction, when every file it
// wrote is as it left it. Refusals reach the console alone and leave the log;
// a done undo is the new log's one line.
int UndoLastRun(Run& run, TurnLog& console, const LockResult& locked) {
    if (!locked.Held()) return CannotOpen(console, run.direct, locked.failure, locked.notAFile);
    if (const StoreFailure& lookUp = run.session.JournalLookUp())
        return CannotOpen(console, run.direct, lookUp);
    console.Flush();
    const RecoveryResult recovered = run.session.Recover();
    if (recovered.outcome == RecoveryResult::Outcome::Completed && recovered.kind == JournalKind::Undo)
        return UndoRecovered(run, recovered);
    if (recovered.outcome == RecoveryResult::Outcome::TwoJournals) {
        console.Report(FileClashStop(NameClash{kJournalFileName, recovered.spellings}));
        return kStatusStoppedBeforeAnyChange;
    }
    if (recovered.FileFailed()) ReportFailure(console, recovered.failure);
    console.Report(RecoveryEvent{recovered});
    if (recovered.Stops()) return kStatusJournalKept;

    // The record is read from FARSPAN.LST in one spelling.
    if (const int stopped = CheckUndoFiles(console, run.direct, {}); stopped >= 0) return stopped;
    const LastRunRead read = ReadLastRun(run.direct);
    const std::optional<LastRun>& record = read.record;
    if (record && record->canBeTakenBack) {
        if (const int stopped = CheckUndoFiles(console, run.direct, record->written); stopped >= 0)
            return stopped;
    }
    const HostStampRead stamp = ReadHostStamp(run.direct);
    if (stamp.status == HostStampRead::Status::Failed) return UndoFailure(console, run.direct, stamp.failure);
    const UndoCheck check = CheckUndo(run.direct, read, stamp.stamp);
    if (check.verdict == UndoCheck::Verdict::Failed) return UndoFailure(console, run.direct, check.failure);
    if (!check.CanTakeBack()) {
        console.Line(check.line);
        return kStatusStoppedBeforeAnyChange;
    }
    if (const StoreFailure failed = run.session.Begin(JournalKind::Undo))
        return CannotOpen(console, run.direct, failed);
    if (const StoreFailure failed = TakeBack(run.files, *record)) {
        run.session.Abandon();
        ReportFailure(console, failed);
        console.Report(RunStop{StopKind::Undone, {kNothingChanged}});
        return kStatusUndone;
    }
    console.Flush();
    const CommitResult committed = run.session.Commit(NoStopSignal);
    if (committed.outcome == CommitResult::Outcome::Undone) {
        if (!committed.failure && StopSignalReceived() != 0)
            console.Line(StopSignalLine(StopSignalReceived()));
        ReportFailure(console, committed.failure);
        console.Report(RunStop{StopKind::Undone, {kNothingChanged}});
        return kStatusUndone;
    }
    if (committed.outcome == CommitResult::Outcome::Interrupted) {
        ReportFailure(console, committed.failure);
        console.Report(RunStop{StopKind::CommitUnfinished, {LastRunText::kUndoCompletedNextStart}});
        return kStatusJournalKept;
    }
    console.Flush();
    const CloseResult closed = run.session.Close();
    if (!closed.ok()) {
        ReportFailure(console, closed.failure);
        console.Line(RecoveryText::kUndoNotRemoved);
        return kStatusJournalKept;
    }
    // The log says what became of the run it told of; a log that cannot be
    // written leaves the console's line alone.
    run.log.Open(run.direct);
    run.LogLine(LastRunText::kTookBack + record->run.time + LastRunText::kTookBackEnd);
    run.log.Close();
    return kStatusCompleted;
}

}  // namespace

int ProcessTurn(Environment& env, const std::string& gameArgument, const std::vector<Phase>& phases,
                TurnMode mode) {
    Run run(env, TurnGameFiles(env, gameArgument));

    // A name that stands for several entries leaves no log to write to.
    TurnLog console(env.console, env.listener, env.consoleFlush);
    if (const auto& clash = run.files.DirectoryClash()) {
        console.Report(DirectoryClashStop(*clash));
        return kStatusStoppedBeforeAnyChange;
    }
    const GameFiles::ClashCheck logClash = run.files.FileClash({{"FARSPAN.LOG", Where::GameDirectory}});
    if (logClash.clash) {
        console.Report(FileClashStop(*logClash.clash));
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
        if (env.errorLine) {
            // The path as far as it could be looked up; the rest as typed.
            std::string tried;
            run.direct.Find("FARSPAN.LOG", tried);
            env.errorLine("farspan: cannot open " + tried + ": " + why.system);
        }
        return kStatusStoppedBeforeAnyChange;
    };
    // A game directory or log that cannot be looked up: no log either.
    if (!run.direct.DirectoryExists()) {
        // Opened for reading, which creates nothing, only to learn why the
        // directory is not there (missing, or a file in its place).
        std::unique_ptr<FileHandle> none;
        FsError why = run.direct.Open("FARSPAN.LOG", OpenFor::Read, none);
        if (!why) why = {DosError::PathNotFound, "Not a directory"};
        return noLog(why);
    }
    if (logClash.error) return noLog(logClash.error);
    // One run at a time: a refused run must not cut the running run's log.
    const LockResult locked = run.session.Lock();
    if (locked.outcome == LockResult::Outcome::HeldByAnother) {
        console.Report(RunStop{StopKind::GameLocked, {LockText::kRefused}, kLockFileName});
        return kStatusGameLocked;
    }
    if (mode == TurnMode::Undo) return UndoLastRun(run, console, locked);
    // The game's files as they stand, read through the run's cache: what the
    // guard reads, the run finds read.
    const GameFiles cached = run.direct.Through(run.cache);
    // An interrupted run is recovered, and that changes the game: its log is
    // written from the start. Otherwise every line is held until the run
    // goes on or stops: a turn the last run processed, the host not run
    // since, ends with nothing changed and the log keeps that run's report.
    // A journal that cannot be looked up is the recovery's to report.
    bool journalFound = false;
    const StoreFailure journalFailure = run.session.LookForJournal(journalFound);
    const bool interrupted = journalFailure || journalFound;
    run.log.Hold();
    if (interrupted) {
        if (const FsError opened = run.log.Release(run.direct)) return noLog(opened);
    }
    // The held lines reach the console and the log: the run goes on, or
    // stops with them. -1: they did; else the status of a log that cannot be opened.
    const auto release = [&]() -> int {
        if (!run.log.Holding()) return -1;
        if (const FsError opened = run.log.Release(run.direct)) return noLog(opened);
        return -1;
    };

    try {
        PrintBanner(run);
        run.LogLine("Free Memory:" + NumberText(env.freeMemory));
        run.LogLine("FSConfig resides in: " + env.currentDirectory);
        run.LogLine("Path to be processed: " + run.files.GamePath());
        if (!locked.Held()) StopAtLock(run, locked);
        if (journalFailure) StopAtFailure(run, journalFailure);
        // What the log holds is out before a recovery's syncs.
        if (interrupted) run.log.Flush();
        const int recovered = Recover(run);
        if (recovered >= 0) {
            if (const int noLogStatus = release(); noLogStatus >= 0) return noLogStatus;
            return recovered;
        }
        // The record of the last run, read where the start lines end: a
        // damaged one recognises nothing, and is said there.
        const LastRunRead record = mode == TurnMode::Process ? ReadLastRun(cached) : LastRunRead{};
        if (record.status == LastRunRead::Status::Failed) StopAtFailure(run, record.failure);
        if (record.status == LastRunRead::Status::Damaged) run.LogLine(RecordText::kDamagedRun);
        run.LogLine("");
        std::vector<std::pair<std::string, Where>> names;
        const RunFile* failed = nullptr;
        if (const FsError error = FilesOfTheRun(run.files, names, failed))
            StopAtOpening(run, failed->name, failed->where, error);
        // The session's own files too: one journal and one lock, never two spellings of them.
        for (const char* own : {kJournalFileName, kLockFileName})
            names.emplace_back(own, Where::GameDirectory);
        const GameFiles::ClashCheck clashes = run.files.FileClash(names);
        if (clashes.error) StopAtOpening(run, clashes.name, clashes.where, clashes.error);
        if (clashes.clash) FatalAbort(run.log, FileClashStop(*clashes.clash));

        StopIfSignalled(run);
        run.LogLine("Reading configuration file");
        ReadFarspanConfig(run.log, run.files, run.config);
        run.LogLine("Verifying configuration file");
        VerifyFarspanConfig(run.log, run.config);

        // Every file of the run opens before the guard answers: a file that
        // would stop the run stops it, processed turn or not. Nothing is
        // written before the transaction begins; the guard reads through it,
        // where the files the run opened stand open already.
        OpenFiles(run);
        const HostStampRead stamp = ReadHostStamp(run.files);
        if (stamp.status == HostStampRead::Status::Failed) StopAtFailure(run, stamp.failure);

        if (mode == TurnMode::Process) {
            const TurnJudgement judged = JudgeTurn(run.files, record, stamp.stamp);
            if (judged.verdict == TurnJudgement::Verdict::Failed) StopAtFailure(run, judged.failure);
            if (judged.Refused()) {
                std::vector<std::string> lines = {judged.ProcessedAlreadyLine()};
                if (const std::string changed = judged.ChangedSinceLine(); !changed.empty())
                    lines.push_back(changed);
                run.io.CloseAll();
                run.session.Abandon();
                if (run.log.Holding()) {
                    run.log.Drop();
                    for (const std::string& line : lines) console.Line(line);
                } else {
                    for (const std::string& line : lines) run.LogLine(line);
                }
                return kStatusCompleted;
            }
        }
        if (const int noLogStatus = release(); noLogStatus >= 0) return noLogStatus;

        // A journal whose name could not be looked up is never begun.
        if (const StoreFailure notBegun = run.session.Begin(JournalKind::Run)) StopAtFailure(run, notBegun);
        ApplyPhases(run, phases);
        run.io.CloseAll();
        StopIfSignalled(run);
        RecordLastRun(run, cached, stamp.stamp);

        // The last look at the stop signals: from the commit point on, a
        // signal waits until the commit is done, and the run then ends as
        // completed. What the log holds is out before the commit's syncs.
        run.log.Flush();
        const CommitResult committed = run.session.Commit(NoStopSignal);
        if (committed.outcome == CommitResult::Outcome::Undone) {
            if (!committed.failure && StopSignalReceived() != 0)
                run.LogLine(StopSignalLine(StopSignalReceived()));
            ReportFailure(run.log, committed.failure);
            StopBlock(run, StopKind::Undone, kNothingChanged);
            return kStatusUndone;
        }
        if (committed.outcome == CommitResult::Outcome::Interrupted) {
            ReportFailure(run.log, committed.failure);
            StopBlock(run, StopKind::CommitUnfinished, kCompletedNextStart);
            return kStatusJournalKept;
        }
        run.LogLine("Farspan finished.");
        run.LogLine(" ");
        // Only now: a run that dies before its last line is found completed by the next start.
        run.log.Flush();
        const CloseResult closed = run.session.Close();
        if (!closed.ok()) {
            ReportFailure(run.log, closed.failure);
            run.LogLine(RecoveryText::kNotRemoved);
            run.log.Close();
            return kStatusJournalKept;
        }
    } catch (const RunAborted&) {
        // The abort lines are printed; files close as the run goes out of scope.
        run.session.Abandon();
        if (const int noLogStatus = release(); noLogStatus >= 0) return noLogStatus;
        return kStatusStoppedBeforeAnyChange;
    } catch (const RunFailed&) {
        run.session.Abandon();
        if (const int noLogStatus = release(); noLogStatus >= 0) return noLogStatus;
        StopBlock(run, StopKind::Undone, kNothingChanged);
        return kStatusUndone;
    } catch (const UnhandledFileError& error) {
        run.session.Abandon();
        if (const int noLogStatus = release(); noLogStatus >= 0) return noLogStatus;
        run.LogLine(UnhandledFileErrorLine(error));
        StopBlock(run, StopKind::Undone, kNothingChanged);
        return kStatusUndone;
    } catch (const std::bad_alloc&) {
        // What the run held is freed by now: the lines can be written.
        if (const int noLogStatus = release(); noLogStatus >= 0) return noLogStatus;
        run.LogLine(kOutOfMemoryLine);
        if (run.session.PastCommitPoint()) {
            StopBlock(run, StopKind::CommitUnfinished, kCompletedNextStart);
            return kStatusJournalKept;
        }
        run.session.Abandon();
        StopBlock(run, StopKind::Undone, kNothingChanged);
        return kStatusUndone;
    }
    run.log.Close();
    return kStatusCompleted;
}
