// The driver of one turn and of its undo, each a table of steps, and what it
// keeps of the game beside the phases' Run: the lock, the journal, the read
// cache and FARSPAN.LOG.
#include "turn/Driver.h"

#include <functional>
#include <iterator>
#include <new>
#include <optional>
#include <utility>

#include "core/Abort.h"
#include "core/NumberText.h"
#include "hostio/RunFiles.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "store/GameLock.h"
#include "store/Journal.h"
#include "store/LastRun.h"
#include "store/ReadCache.h"
#include "store/Recovery.h"
#include "store/Session.h"
#include "turn/TurnLog.h"

namespace {

// What the driver keeps of a turn beside the phases' Run.
struct TurnStore {
    TurnStore(const Environment& env, const GameFiles& gameFiles)
        : listings(gameFiles.System()),
          direct(gameFiles.Through(listings)),
          cache(direct.System()),
          session(direct, cache),
          files(direct.Through(env.transaction ? session.Files() : direct.System())),
          log(env.console, env.listener, env.consoleFlush) {}

    // The environment's file system, each directory listed once (until the
    // run creates, removes or renames a file): everything below goes through it.
    ListingCache listings;
    // The game directory on the machine's file system: the log, the lock and
    // the journal, which are no part of the run's transaction.
    const GameFiles direct;
    // The run's record files, each read once at its open.
    ReadCache cache;
    // The lock, the recovery and the transaction that keeps every change of
    // the run until the commit at its end.
    Session session;
    const GameFiles files;  // the game directory through the transaction: the Run's
    TurnLog log;            // the console and FARSPAN.LOG
};

// A step's answer when the next step follows; any other is the exit status.
constexpr int kGoOn = -1;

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

void CheckMessageFiles(Run& run) {
    for (const RunFile& file : kRunFiles) {
        if (file.kind != RunFileKind::Message) continue;
        if (const FsError error = CheckMessageFile(
                run.files, file, [&] { return run.OpenMessageFile(file, OpenFor::ReadWrite); }))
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
void StopBlock(LineSink& sink, StopKind kind, const std::string& reason) {
    sink.Report(RunStop{kind, {reason}});
}

// The error line of a file error the store met, on the log or the console
// (none when nothing failed).
void ReportFailure(LineSink& sink, const StoreFailure& failure) {
    if (!failure) return;
    sink.Report(failure.Line());
}

// What an interrupted run's recovery came to, on the log or the console:
// the status to end with, or kGoOn (the journal is dealt with).
int ReportRecovery(TurnLog& sink, const RecoveryResult& result) {
    if (result.outcome == RecoveryResult::Outcome::TwoJournals) {
        sink.Report(FileClashStop(NameClash{kJournalFileName, result.spellings}));
        return kStatusStoppedBeforeAnyChange;
    }
    if (result.FileFailed()) ReportFailure(sink, result.failure);
    sink.Report(RecoveryEvent{result});
    if (result.Stops()) return kStatusJournalKept;
    return kGoOn;
}

// A file that could not be looked up or opened stops the run as an open
// that fails; one that could not be read stops it as a failed read.
[[noreturn]] void StopAtFailure(Run& run, const StoreFailure& failure) {
    if (failure.access == StoreFailure::Access::Opening)
        StopAtOpening(run, failure.fileName, Where::GameDirectory, failure.error);
    ReportFailure(run.log, failure);
    throw RunFailed{};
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
// the undo changes anything. kGoOn: all are; else the status the undo stops with.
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
    return kGoOn;
}

// The words of a transaction's end, the turn's or the undo's.
struct TransactionEnd {
    const char* unfinished;  // the abort block's reason when the commit was interrupted
    const char* notRemoved;  // the line when the journal could not be removed after it
};
constexpr TransactionEnd kTurnEnd{kCompletedNextStart, RecoveryText::kNotRemoved};
constexpr TransactionEnd kUndoEnd{LastRunText::kUndoCompletedNextStart, RecoveryText::kUndoNotRemoved};

// Commits the session's transaction, then removes its journal, each once what
// sink holds is out (before their syncs); committed, when given, says its
// lines between the two. A signal noted before the commit point holds the
// commit back; from the commit point on, it waits until the commit is done.
// kGoOn: both were done; else sink has said what failed, and the status.
int CommitAndClose(Session& session, TurnLog& sink, const TransactionEnd& words,
                   const std::function<void()>& committed = nullptr) {
    sink.Flush();
    const CommitResult result = session.Commit(NoStopSignal);
    if (result.outcome == CommitResult::Outcome::Undone) {
        if (!result.failure && StopSignalReceived() != 0) sink.Line(StopSignalLine(StopSignalReceived()));
        ReportFailure(sink, result.failure);
        StopBlock(sink, StopKind::Undone, kNothingChanged);
        return kStatusUndone;
    }
    if (result.outcome == CommitResult::Outcome::Interrupted) {
        ReportFailure(sink, result.failure);
        StopBlock(sink, StopKind::CommitUnfinished, words.unfinished);
        return kStatusJournalKept;
    }
    if (committed) committed();
    sink.Flush();
    const CloseResult closed = session.Close();
    if (!closed.ok()) {
        ReportFailure(sink, closed.failure);
        sink.Line(words.notRemoved);
        return kStatusJournalKept;
    }
    return kGoOn;
}

// One turn of the game, or its undo: the driver's store, the phases' Run over
// it, and the console for the lines that reach no log. Each is a table of
// steps, run in order until one answers with the status to end with.
class Turn {
  public:
    Turn(Environment& env, const std::string& gameArgument, const std::vector<Phase>& phases, TurnMode mode)
        : env_(env),
          phases_(phases),
          mode_(mode),
          store_(env, TurnGameFiles(env, gameArgument)),
          run_(store_.files, store_.log, *env.random),
          console_(env.console, env.listener, env.consoleFlush) {}

    int Process();

  private:
    using Step = int (Turn::*)();
    static const Step kTurnSteps[];
    static const Step kUndoSteps[];

    // Before the lock, on the console: the game directory and its log.
    int CheckGameDirectory();
    int NoLog(const FsError& why);
    // Every line is held until the run goes on or stops, unless an
    // interrupted run is recovered, which changes the game.
    int HoldTheLog();
    // The held lines reach the console and the log: kGoOn, or the status of
    // a log that cannot be opened.
    int ReleaseTheLog();

    // The turn's steps.
    int StartLines();
    int RecoverInterruptedRun();
    int ReadTheRecord();
    int CheckTheNames();
    int ReadTheConfiguration();
    int OpenTheFiles();
    int JudgeTheTurn();
    int BeginTheTransaction();
    int ApplyThePhases();
    int RecordTheRun();
    int CommitTheTurn();

    // The undo's steps.
    int CheckTheLock();
    int RecoverBeforeTheUndo();
    int ReadTheUndoRecord();
    int CheckTheUndo();
    int TakeBackTheRun();
    int CommitTheUndo();

    int Steps(const Step* first, const Step* last);
    int UndoRecovered(const RecoveryResult& recovered);
    [[noreturn]] void StopAtLock();

    Environment& env_;
    const std::vector<Phase>& phases_;
    const TurnMode mode_;
    TurnStore store_;
    Run run_;
    TurnLog console_;

    LockResult locked_;
    // The game's files as they stand, read through the run's cache: what the
    // guard reads, the run finds read.
    std::optional<GameFiles> cached_;
    StoreFailure journalFailure_;
    bool interrupted_ = false;
    LastRunRead record_;
    HostStampRead stamp_;
};

const Turn::Step Turn::kTurnSteps[] = {
    &Turn::StartLines,             // the banner and the start lines; the lock and the journal looked up
    &Turn::RecoverInterruptedRun,  // an interrupted run's journal dealt with
    &Turn::ReadTheRecord,          // FARSPAN.LST of the last run
    &Turn::CheckTheNames,          // every file of the run in one spelling
    &Turn::ReadTheConfiguration,   // FSCONFIG.HST read and checked
    &Turn::OpenTheFiles,           // the files in their fixed order; NEXTTURN.HST read
    &Turn::JudgeTheTurn,           // a turn processed already ends here
    &Turn::BeginTheTransaction,    // the run's journal begun
    &Turn::ApplyThePhases,         // the phase table
    &Turn::RecordTheRun,           // FARSPAN.LST of this run
    &Turn::CommitTheTurn,          // commit, outcome, close
};

const Turn::Step Turn::kUndoSteps[] = {
    &Turn::CheckTheLock,          // the lock held, the journal looked up
    &Turn::RecoverBeforeTheUndo,  // an interrupted run's journal dealt with
    &Turn::ReadTheUndoRecord,     // FARSPAN.LST and the files it names
    &Turn::CheckTheUndo,          // NEXTTURN.HST and every file as the run left it
    &Turn::TakeBackTheRun,        // the undo's journal begun, the files put back
    &Turn::CommitTheUndo,         // commit, outcome, close; the log's one line
};

int Turn::Steps(const Step* first, const Step* last) {
    for (const Step* step = first; step != last; ++step) {
        if (const int ended = (this->*(*step))(); ended != kGoOn) return ended;
    }
    return kStatusCompleted;
}

int Turn::Process() {
    if (const int stopped = CheckGameDirectory(); stopped != kGoOn) return stopped;
    // One run at a time: a refused run must not cut the running run's log.
    locked_ = store_.session.Lock();
    if (locked_.outcome == LockResult::Outcome::HeldByAnother) {
        console_.Report(RunStop{StopKind::GameLocked, {LockText::kRefused}, kLockFileName});
        return kStatusGameLocked;
    }
    if (mode_ == TurnMode::Undo) return Steps(std::begin(kUndoSteps), std::end(kUndoSteps));
    if (const int noLog = HoldTheLog(); noLog != kGoOn) return noLog;
    try {
        return Steps(std::begin(kTurnSteps), std::end(kTurnSteps));
    } catch (const RunAborted&) {
        // The abort lines are printed; files close as the run goes out of scope.
        DropError(store_.session.Abandon());
        if (const int noLog = ReleaseTheLog(); noLog != kGoOn) return noLog;
        return kStatusStoppedBeforeAnyChange;
    } catch (const RunFailed&) {
        DropError(store_.session.Abandon());
        if (const int noLog = ReleaseTheLog(); noLog != kGoOn) return noLog;
        StopBlock(store_.log, StopKind::Undone, kNothingChanged);
        return kStatusUndone;
    } catch (const UnhandledFileError& error) {
        DropError(store_.session.Abandon());
        if (const int noLog = ReleaseTheLog(); noLog != kGoOn) return noLog;
        run_.LogLine(UnhandledFileErrorLine(error));
        StopBlock(store_.log, StopKind::Undone, kNothingChanged);
        return kStatusUndone;
    } catch (const std::bad_alloc&) {
        // What the run held is freed by now: the lines can be written.
        if (const int noLog = ReleaseTheLog(); noLog != kGoOn) return noLog;
        run_.LogLine(kOutOfMemoryLine);
        if (store_.session.PastCommitPoint()) {
            StopBlock(store_.log, StopKind::CommitUnfinished, kCompletedNextStart);
            return kStatusJournalKept;
        }
        DropError(store_.session.Abandon());
        StopBlock(store_.log, StopKind::Undone, kNothingChanged);
        return kStatusUndone;
    }
}

// A name that stands for several entries, a game directory or a log that
// cannot be looked up: there is no log to write to.
int Turn::CheckGameDirectory() {
    if (const auto& clash = store_.files.DirectoryClash()) {
        console_.Report(DirectoryClashStop(*clash));
        return kStatusStoppedBeforeAnyChange;
    }
    const GameFiles::ClashCheck logClash = store_.files.FileClash({{"FARSPAN.LOG", Where::GameDirectory}});
    if (logClash.clash) {
        console_.Report(FileClashStop(*logClash.clash));
        return kStatusStoppedBeforeAnyChange;
    }
    if (!store_.direct.DirectoryExists()) {
        // Opened for reading, which creates nothing, only to learn why the
        // directory is not there (missing, or a file in its place).
        std::unique_ptr<FileHandle> none;
        FsError why = store_.direct.Open("FARSPAN.LOG", OpenFor::Read, none);
        if (!why) why = {DosError::PathNotFound, "Not a directory"};
        return NoLog(why);
    }
    if (logClash.error) return NoLog(logClash.error);
    return kGoOn;
}

// No log: these lines reach the console only, and the system's reason, with
// the path it was tried at, standard error.
int Turn::NoLog(const FsError& why) {
    const std::string logName = store_.direct.DosName("FARSPAN.LOG");
    console_.Report(RunStop{
        StopKind::NoLog,
        {"    Could not open the LOG file.  Aborting program.", "    Path being processed: " + logName},
        logName});
    if (env_.errorLine) {
        // The path as far as it could be looked up; the rest as typed.
        std::string tried;
        DropError(store_.direct.Find("FARSPAN.LOG", tried));
        env_.errorLine("farspan: cannot open " + tried + ": " + why.system);
    }
    return kStatusStoppedBeforeAnyChange;
}

// A turn the last run processed, the host not run since, ends with nothing
// changed and the log keeps that run's report. A journal that cannot be
// looked up is the recovery's to report.
int Turn::HoldTheLog() {
    cached_.emplace(store_.direct.Through(store_.cache));
    const StoreResult<bool> journal = store_.session.LookForJournal();
    journalFailure_ = journal.error();
    interrupted_ = !journal.ok() || journal.value();
    store_.log.Hold();
    if (interrupted_) {
        if (const FsError opened = store_.log.Release(store_.direct)) return NoLog(opened);
    }
    return kGoOn;
}

int Turn::ReleaseTheLog() {
    if (!store_.log.Holding()) return kGoOn;
    if (const FsError opened = store_.log.Release(store_.direct)) return NoLog(opened);
    return kGoOn;
}

int Turn::StartLines() {
    PrintBanner(run_);
    run_.LogLine("Free Memory:" + NumberText(env_.freeMemory));
    run_.LogLine("FSConfig resides in: " + env_.currentDirectory);
    run_.LogLine("Path to be processed: " + run_.files.GamePath());
    if (!locked_.Held()) StopAtLock();
    if (journalFailure_) StopAtFailure(run_, journalFailure_);
    return kGoOn;
}

// The lock not taken: its file (or FARSPAN.LST) stops the run.
void Turn::StopAtLock() {
    if (!locked_.notAFile) StopAtFailure(run_, locked_.failure);
    run_.log.Report(
        FileFailure{FileFailure::Access::Opening, locked_.failure.fileName, locked_.failure.error.dos});
    FatalAbort(run_.log, CannotOpenStop(store_.direct, locked_.failure, true));
}

// An interrupted run, save or undo: only a completed farspan run ends here; a
// recovered save or undo leaves the turn to process.
int Turn::RecoverInterruptedRun() {
    // What the log holds is out before a recovery's syncs.
    if (interrupted_) store_.log.Flush();
    const RecoveryResult result = store_.session.Recover();
    int recovered = ReportRecovery(store_.log, result);
    if (recovered == kGoOn && result.CompletedTheTurn()) recovered = kStatusCompleted;
    if (recovered == kGoOn) return kGoOn;
    if (const int noLog = ReleaseTheLog(); noLog != kGoOn) return noLog;
    return recovered;
}

// The record of the last run, read where the start lines end: a damaged one
// recognises nothing, and is said there.
int Turn::ReadTheRecord() {
    record_ = mode_ == TurnMode::Process ? ReadLastRun(*cached_) : LastRunRead{};
    if (record_.status == LastRunRead::Status::Failed) StopAtFailure(run_, record_.failure);
    if (record_.status == LastRunRead::Status::Damaged) run_.LogLine(RecordText::kDamagedRun);
    run_.LogLine("");
    return kGoOn;
}

// Every file of the run, and the session's own files, in one spelling.
int Turn::CheckTheNames() {
    std::vector<std::pair<std::string, Where>> names;
    const RunFile* failed = nullptr;
    if (const FsError error = FilesOfTheRun(run_.files, names, failed))
        StopAtOpening(run_, failed->name, failed->where, error);
    // One journal and one lock, never two spellings of them.
    for (const char* own : {kJournalFileName, kLockFileName}) names.emplace_back(own, Where::GameDirectory);
    const GameFiles::ClashCheck clashes = run_.files.FileClash(names);
    if (clashes.error) StopAtOpening(run_, clashes.name, clashes.where, clashes.error);
    if (clashes.clash) FatalAbort(run_.log, FileClashStop(*clashes.clash));
    return kGoOn;
}

int Turn::ReadTheConfiguration() {
    StopIfSignalled(run_);
    run_.LogLine("Reading configuration file");
    ReadFarspanConfig(run_.log, run_.files, run_.config);
    run_.LogLine("Verifying configuration file");
    VerifyFarspanConfig(run_.log, run_.config);
    return kGoOn;
}

// Every file of the run opens before the guard answers: a file that would
// stop the run stops it, processed turn or not. Nothing is written before the
// transaction begins; the guard reads through it, where the files the run
// opened stand open already.
int Turn::OpenTheFiles() {
    OpenFiles(run_);
    stamp_ = ReadHostStamp(run_.files);
    if (stamp_.status == HostStampRead::Status::Failed) StopAtFailure(run_, stamp_.failure);
    return kGoOn;
}

// A turn processed already ends here, nothing changed; otherwise the held
// lines reach the console and the log, and the run goes on.
int Turn::JudgeTheTurn() {
    if (mode_ == TurnMode::Process) {
        const TurnJudgement judged = JudgeTurn(run_.files, record_, stamp_.stamp);
        TurnJudged heard{judged, std::nullopt};
        if (env_.listener != nullptr && env_.listener->AsksTheUndo())
            heard.undo = CheckUndo(run_.files, record_, stamp_.stamp);
        run_.Report(heard);
        if (judged.verdict == TurnJudgement::Verdict::Failed) StopAtFailure(run_, judged.failure);
        if (judged.Refused()) {
            std::vector<std::string> lines = {judged.ProcessedAlreadyLine()};
            if (const std::string changed = judged.ChangedSinceLine(); !changed.empty())
                lines.push_back(changed);
            run_.io.CloseAll();
            DropError(store_.session.Abandon());
            if (store_.log.Holding()) {
                store_.log.Drop();
                for (const std::string& line : lines) console_.Line(line);
            } else {
                for (const std::string& line : lines) run_.LogLine(line);
            }
            return kStatusCompleted;
        }
    }
    return ReleaseTheLog();
}

// A journal whose name could not be looked up is never begun.
int Turn::BeginTheTransaction() {
    if (const StoreFailure notBegun = store_.session.Begin(JournalKind::Run)) StopAtFailure(run_, notBegun);
    return kGoOn;
}

int Turn::ApplyThePhases() {
    ApplyPhases(run_, phases_);
    run_.io.CloseAll();
    StopIfSignalled(run_);
    return kGoOn;
}

// FARSPAN.LST of this run, written into the run's transaction just before
// its commit: it commits with the files it describes, against the game as it
// stood (through the run's read cache) and NEXTTURN.HST as the run found it.
int Turn::RecordTheRun() {
    if (!env_.transaction) return kGoOn;
    LastRun record;
    StoreFailure failure;
    if (!DescribeRun(run_.files, *cached_, store_.session, env_.runTime, record, failure))
        StopAtFailure(run_, failure);
    record.run.stamp = stamp_.stamp;
    const std::vector<uint8_t> bytes = EncodeLastRun(record);
    std::unique_ptr<FileHandle> file;
    if (const FsError e = run_.files.Open(kLastRunFileName, OpenFor::Truncate, file))
        StopAtOpening(run_, kLastRunFileName, Where::GameDirectory, e);
    if (const FsError e = file->WriteAt(0, bytes.data(), bytes.size())) {
        ReportFailure(run_.log, StoreFailure::Writing(e, kLastRunFileName));
        throw RunFailed{};
    }
    return kGoOn;
}

// The closing lines go out only between the commit and the journal's
// removal: a run that dies before its last line is found completed by the
// next start.
int Turn::CommitTheTurn() {
    const int ended = CommitAndClose(store_.session, store_.log, kTurnEnd, [this] {
        run_.LogLine("Farspan finished.");
        run_.LogLine(" ");
    });
    store_.log.Close();
    return ended;
}

// --undo: the last run taken back in one transaction, when every file it
// wrote is as it left it. Refusals reach the console alone and leave the log;
// a done undo is the new log's one line.
int Turn::CheckTheLock() {
    if (!locked_.Held()) return CannotOpen(console_, store_.direct, locked_.failure, locked_.notAFile);
    if (const StoreFailure& lookUp = store_.session.JournalLookUp())
        return CannotOpen(console_, store_.direct, lookUp);
    return kGoOn;
}

int Turn::RecoverBeforeTheUndo() {
    console_.Flush();
    const RecoveryResult recovered = store_.session.Recover();
    if (recovered.outcome == RecoveryResult::Outcome::Completed && recovered.kind == JournalKind::Undo)
        return UndoRecovered(recovered);
    return ReportRecovery(console_, recovered);
}

// An undo killed past its commit point, completed by --undo's recovery: that
// was the undo asked for. Its line starts a new log, as a done undo does, and
// reaches the console with it (alone, when the log cannot be written).
int Turn::UndoRecovered(const RecoveryResult& recovered) {
    DropError(store_.log.Open(store_.direct));
    store_.log.Report(RecoveryEvent{recovered});
    store_.log.Close();
    return kStatusCompleted;
}

// The record is read from FARSPAN.LST in one spelling; the files it names
// are each in one spelling and open for writing.
int Turn::ReadTheUndoRecord() {
    if (const int stopped = CheckUndoFiles(console_, store_.direct, {}); stopped != kGoOn) return stopped;
    record_ = ReadLastRun(store_.direct);
    if (record_.record && record_.record->canBeTakenBack)
        return CheckUndoFiles(console_, store_.direct, record_.record->written);
    return kGoOn;
}

int Turn::CheckTheUndo() {
    stamp_ = ReadHostStamp(store_.direct);
    if (stamp_.status == HostStampRead::Status::Failed)
        return UndoFailure(console_, store_.direct, stamp_.failure);
    const UndoCheck check = CheckUndo(store_.direct, record_, stamp_.stamp);
    if (check.verdict == UndoCheck::Verdict::Failed)
        return UndoFailure(console_, store_.direct, check.failure);
    if (!check.CanTakeBack()) {
        console_.Line(check.line);
        return kStatusStoppedBeforeAnyChange;
    }
    return kGoOn;
}

int Turn::TakeBackTheRun() {
    if (const StoreFailure failed = store_.session.Begin(JournalKind::Undo))
        return CannotOpen(console_, store_.direct, failed);
    if (const StoreFailure failed = TakeBack(store_.files, *record_.record)) {
        DropError(store_.session.Abandon());
        ReportFailure(console_, failed);
        StopBlock(console_, StopKind::Undone, kNothingChanged);
        return kStatusUndone;
    }
    return kGoOn;
}

// The log says what became of the run it told of; a log that cannot be
// written leaves the console's line alone.
int Turn::CommitTheUndo() {
    if (const int ended = CommitAndClose(store_.session, console_, kUndoEnd); ended != kGoOn) return ended;
    DropError(store_.log.Open(store_.direct));
    run_.LogLine(LastRunText::kTookBack + record_.record->run.time + LastRunText::kTookBackEnd);
    store_.log.Close();
    return kStatusCompleted;
}

}  // namespace

FsError CheckMessageFile(const GameFiles& files, const RunFile& file, const std::function<FsError()>& open) {
    bool present = false;
    if (const FsError error = files.Exists(file.name, present, file.where)) return error;
    if (!present) return FsOk();
    return open();
}

int ProcessTurn(Environment& env, const std::string& gameArgument, const std::vector<Phase>& phases,
                TurnMode mode) {
    Turn turn(env, gameArgument, phases, mode);
    return turn.Process();
}
