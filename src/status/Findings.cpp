/*
 * Gathers the state of a game into GameStatus and words each problem as a check, whose first field
 * tells whether it stops the run. FindFiles has to come first: it fills status.files in the order
 * of FilesOfTheGame, and OpenAsTheRun and CheckFiles pair the two lists by index. OpenAsTheRun
 * then tries the files the way the run does, and CheckFiles prefers those results to its own
 * reasoning. The lock, journal, host stamp, last run and message files are asked separately, and
 * CheckRecovery words the outcome of a recovery that was worked out elsewhere.
 */
#include "status/Findings.h"

#include <algorithm>

#include "core/Abort.h"
#include "data/Databases.h"
#include "data/FarspanConfig.h"
#include "hostio/GameFacts.h"
#include "messages/Viewer.h"
#include "status/Reports.h"
#include "store/GameLock.h"
#include "store/LastRun.h"
#include "turn/Driver.h"

namespace {

// The note comes above this number, not at it: 32000 listed messages pass, 32001 do not.
constexpr int kMessageCountLimit = 32000;

// The words follow "is" in a sentence. Callers deal with a regular file before they ask, since the
// default branch would call it "not a regular file".
std::string KindText(EntryKind kind) {
    switch (kind) {
        case EntryKind::Directory:
            return "a directory";
        case EntryKind::Missing:
            return "a dangling symbolic link";
        default:
            return "not a regular file (a FIFO, device or socket)";
    }
}

// Looks one file up where the run would and records what stands there. It makes no checks itself;
// CheckFiles reads the finding later.
FileFinding Find(const GameFiles& files, const RunFile& w) {
    FileFinding f;
    f.name = w.name;
    f.runWrites = w.runWrites;
    f.inGameDirectory = w.where == Where::GameDirectory;
    // RACE.NM: the game's own, else (only when the game truly has none) the
    // one in the current directory.
    bool inGame = true;
    // Only a file with a fallback is asked about first. For the others inGame stays true and the
    // error stays empty, so the place named by w.where stands.
    const FsError fallback =
        w.fallback == Fallback::CurrentDirectory ? files.Exists(f.name, inGame, w.where) : FsError{};
    if (!fallback && !inGame) f.inGameDirectory = false;
    // After a fallback this is the current directory, so the name, the path and the kind below all
    // describe the same place. A failed question leaves the game directory in force, because a
    // failure does not prove the file absent there.
    const Where where = f.inGameDirectory ? Where::GameDirectory : Where::CurrentDirectory;
    f.lookedFor = files.DosName(f.name, where);
    // An error from the fallback question is carried on and skips the look-up, so the first
    // failure is the one recorded.
    FsError lookUp = fallback ? fallback : files.Find(f.name, f.path, where);
    EntryInfo info;
    if (!lookUp) lookUp = files.System().Inspect(f.path, info);
    if (lookUp) {
        // Neither there nor missing: the run stops on it as on an open that fails.
        f.lookUpError = lookUp.dos;
        f.kind = EntryKind::Other;
        return f;
    }
    // For a link the kind is that of its target, so a link to a regular file passes as regular.
    // f.link keeps the difference, which CheckFiles needs for the log.
    f.link = info.kind == EntryKind::SymbolicLink;
    f.kind = f.link ? info.target : info.kind;
    // A link that leads nowhere is no file the run can use.
    if (f.link && info.target == EntryKind::Missing) f.kind = EntryKind::Other;
    f.size = info.size;
    // Only a regular file is asked about, so writable is false for everything else. That is no
    // finding in itself: CheckFiles tests the kind before it looks at writable.
    f.writable = f.kind == EntryKind::Regular && files.System().MayWrite(f.path);
    return f;
}

// The lock or the journal, whose look-up failed: the run stops on it.
std::string CannotBeLookedAt(const std::string& name, const std::string& path, const FsError& error,
                             const std::string& unknown) {
    // The path may still be empty when the look-up failed early; the bare name then stands in for
    // it.
    return name + " (" + (path.empty() ? name : path) + ") cannot be looked up (error " +
           std::to_string(error.dos) + "): " + unknown +
           ", and the run stops on it; look again when the directory can be read";
}

// The note of an interrupted save, undo or run that the next run recovers.
std::string AwaitsRecovery(JournalKind kind) {
    // Whatever is neither a save nor an undo is worded as a run. Interrupted below divides the
    // kinds the same way, and the two must stay in step when a kind is added.
    if (kind == JournalKind::Save) return "An interrupted fsconfig save awaits recovery";
    if (kind == JournalKind::Undo) return "An interrupted farspan --undo awaits recovery";
    return "An interrupted farspan run awaits recovery";
}

// What was interrupted, as the recovery lines name it.
std::string Interrupted(JournalKind kind) {
    if (kind == JournalKind::Save) return "An interrupted fsconfig save";
    if (kind == JournalKind::Undo) return "An interrupted undo";
    return "An interrupted run";
}

// What the journal of an interrupted run that cannot be recovered names, and
// what the host is to do.
std::string UnrecoverableRun(const GameFiles& files, const RecoveryResult& r) {
    // The cases are tried from the most special to the most general: something at the journal's
    // name that is no regular file, two spellings, a failed read or write, a damaged journal, and
    // last the files that changed since. The order matters because the last return has no test of
    // its own and takes whatever is left.
    std::string journal;
    // When even the look-up fails, the messages below still need a name to show, so the bare file
    // name is used.
    if (files.Find(kJournalFileName, journal)) journal = kJournalFileName;
    EntryInfo entry;
    // True when the failure was about the journal itself and something can be seen standing at its
    // path. A failure on one of the game's files, or a journal that has gone meanwhile, goes on to
    // the cases below.
    const bool journalFailed =
        (r.outcome == RecoveryResult::Outcome::Failed || r.outcome == RecoveryResult::Outcome::NotAFile) &&
        r.failure.fileName == kJournalFileName && !files.System().Inspect(journal, entry) &&
        entry.kind != EntryKind::Missing;
    if (journalFailed && (entry.kind != EntryKind::Regular)) {
        // No run writes its journal as anything but a file: this one is not a run's.
        std::string what = KindText(entry.target);
        if (entry.kind == EntryKind::SymbolicLink)
            what = entry.target == EntryKind::Missing ? "a symbolic link that leads to no file"
                                                      : "a symbolic link, never read through,";
        // The advice is to move the entry away, unlike the Failed case below, where the journal
        // has to stay because the next run recovers from it.
        return "An interrupted run could not be recovered: " + journal + " is " + what +
               " and no journal a run writes (ERR " + std::to_string(r.failure.error.dos) + ": " +
               r.failure.error.system +
               "), so nothing was written. Move it out of the game directory and run "
               "farspan";
    }
    // Handled before the subject is built: with two journals it is not known which one counts, so
    // the text does not speak of a save, an undo or a run by r.kind.
    if (r.outcome == RecoveryResult::Outcome::TwoJournals) {
        std::string both;
        for (const std::string& path : r.spellings) both += (both.empty() ? "" : " and ") + path;
        return "FARSPAN.JNL is there in more than one spelling (" + both +
               "): which one an interrupted run wrote is not known, so nothing was written. Move away the "
               "one "
               "no run wrote and run farspan";
    }
    const std::string subject = Interrupted(r.kind);
    // The only case here that forbids removing the journal: changes may be half made, and the
    // journal is what the next run finishes from. The failing file is named twice, once as the
    // cause and once in the remedy.
    if (r.outcome == RecoveryResult::Outcome::Failed) {
        return subject + " could not be recovered: " +
               std::string(r.failure.access == StoreFailure::Access::Writing ? "writing " : "reading ") +
               r.failure.fileName + " failed (ERR " + std::to_string(r.failure.error.dos) + ": " +
               r.failure.error.system + "). Its journal " + journal +
               " is kept and the next run tries again from it: make " + r.failure.fileName +
               " readable and writable (mode, disk, share) and run farspan. Do not remove the journal: the "
               "interrupted run's changes would then stay half made";
    }
    // The third reason in the brackets, a file that matches neither its state before nor after, is
    // added only when the recovery named such a file.
    if (r.outcome == RecoveryResult::Outcome::Damaged) {
        return subject + " could not be recovered: its journal " + journal +
               " is damaged (it names something other than a file of the game directory, holds lengths no "
               "run writes" +
               (r.changedFile.empty() ? std::string()
                                      : ", or finds " + r.changedFile +
                                            " neither as before it nor "
                                            "as it left it") +
               "), so nothing was written. If the game's files are as this turn should start from (a backup "
               "of the turn before put back), remove " +
               journal + " and run farspan";
    }
    // Two ways out are offered because the files alone do not tell which state is wanted: remove
    // the journal to start the turn from the files as they are, or put the interrupted run's files
    // back and let the recovery complete it.
    return subject + " cannot be recovered: " + (r.changedFile.empty() ? "a file" : r.changedFile) +
           ", which its journal " + journal +
           " names, has been changed since (by a backup put back, another program or an editor), so "
           "nothing was written. If the game's files are now as this turn should start from (a backup of "
           "the turn before put back), remove " +
           journal +
           " and run farspan: the interrupted run is forgotten. Otherwise put back the files as the "
           "interrupted run left them and run farspan again to complete it";
}

}  // namespace

// The run's files as fsstatus lists them: every file the run opens or
// writes, in the order it opens them.
const std::vector<const RunFile*>& FilesOfTheGame() {
    // Built once, at the first call, and then shared. The entries point into kRunFiles itself
    // rather than to copies, and they keep its order with the editor's own files left out.
    static const std::vector<const RunFile*> files = [] {
        std::vector<const RunFile*> wanted;
        for (const RunFile& f : kRunFiles)
            if (f.kind != RunFileKind::EditorOnly) wanted.push_back(&f);
        return wanted;
    }();
    return files;
}

std::string Listed(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& p : paths) text += (text.empty() ? "" : ", ") + p;
    return text;
}

// The name must match exactly, case included. The pointer leads into status.files, so it must not
// be kept across a change to that vector.
const FileFinding* Finding(const GameStatus& status, const std::string& name) {
    for (const FileFinding& f : status.files) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

// A link to a regular file counts as well, since Find stored the target's kind. A name that is not
// in the list gives false.
bool Usable(const GameStatus& status, const std::string& name) {
    const FileFinding* f = Finding(status, name);
    return f != nullptr && f->kind == EntryKind::Regular;
}

// fsconfig's OK, Yes writes new farspan data: every farspan in play goes.
std::string PrepareAnew(const GameStatus& s) {
    // The number of farspans lost goes into the remedy, so the warning stands beside the advice.
    // With 3 in play it ends "(this removes all 3 farspans in play)"; with none nothing is added.
    const size_t inPlay = s.farspans.size();
    std::string remedy = "run fsconfig, OK, Yes to prepare new farspan data";
    if (inPlay == 1) remedy += " (this removes the 1 farspan in play)";
    if (inPlay > 1) remedy += " (this removes all " + std::to_string(inPlay) + " farspans in play)";
    return remedy;
}

void FindFiles(GameStatus& s, const GameFiles& files) {
    // Appends without clearing, so it must run once on an empty list; a second call would break
    // the pairing by index that the functions below rely on.
    for (const RunFile* w : FilesOfTheGame()) s.files.push_back(Find(files, *w));
}

void OpenAsTheRun(GameStatus& s, const GameFiles& files, VGAP32IO& io) {
    for (size_t i = 0; i < s.files.size(); ++i) {
        // Entry i of s.files belongs to entry i of FilesOfTheGame, because FindFiles filled the
        // one from the other.
        const RunFile& w = *FilesOfTheGame()[i];
        if (w.kind == RunFileKind::Configuration) {
            // The run's own reading of the rules, which stops it when the
            // file is missing or cannot be read.
            CapturedLines lines;
            // The reading reports a rule file it cannot use by throwing RunAborted. Caught here,
            // it becomes a mark on the finding, and the status goes on to the other files. What
            // was printed goes into the local lines and is dropped; CheckFiles words the problem.
            try {
                ReadFarspanConfig(lines, files, s.config);
            } catch (const RunAborted&) {
                s.files[i].openStops = true;
            }
            continue;
        }
        if (w.kind == RunFileKind::Message) {
            // The run's own check: one that is there must open for reading and writing.
            s.files[i].openStops = static_cast<bool>(CheckMessageFile(files, w, [&] {
                // The handle is local to the callback, so this trial does not hold the message
                // file open afterwards, unlike the record files opened through io below.
                std::unique_ptr<FileHandle> file;
                return files.Open(w.name, OpenFor::ReadWrite, file, w.where);
            }));
            continue;
        }
        // The remaining kinds are not tried, so openStops is not set for them; CheckFiles judges
        // them by what it knows of the file instead.
        if (w.kind != RunFileKind::Record) continue;
        std::optional<Where> where;
        const FsError lookUp = WhereFound(files, w, where);
        // w.open is a pointer to the member of io that opens this record file. A failed look-up
        // stops the run, and so does an open that returns false. A file found nowhere is not
        // opened and is not marked here.
        s.files[i].openStops = lookUp || (where && !(io.*w.open)(*where));
    }
}

size_t CheckFiles(GameStatus& s, const std::string& gamePath) {
    // Collected apart so that they can go in front of the checks already in s.checks while keeping
    // their own order.
    std::vector<Check> checks;
    for (size_t i = 0; i < s.files.size(); ++i) {
        const FileFinding& f = s.files[i];
        const RunFile& w = *FilesOfTheGame()[i];
        // The rules, a record file and a message file stop the run when the
        // run's own reading, opening or check of them failed; the others by
        // what the run does with them.
        const bool opened = w.kind == RunFileKind::Record || w.kind == RunFileKind::Configuration ||
                            w.kind == RunFileKind::Message;
        // For the kinds that were tried, the result of the trial decides and the argument is
        // ignored; for the others the argument decides. A record file with mustExist set but
        // openStops false is thus not reported as stopping the run.
        const auto stops = [&](bool otherwise) { return opened ? f.openStops : otherwise; };
        const std::string where = f.inGameDirectory ? "the game directory" : "the current directory";
        if (f.lookUpError != 0) {
            if (stops(true))
                checks.push_back(
                    {true, f.name + " (" + f.path + ") cannot be looked up in " + where + " (error " +
                               std::to_string(f.lookUpError) +
                               "): the run stops on it; look again when the directory can be read"});
            // Nothing further is known of a file whose look-up failed, so the tests of kind, link
            // and size below would mean nothing. This holds even when no check was added.
            continue;
        }
        if (f.kind == EntryKind::Missing) {
            // Has its own branch because the remedy differs: fsconfig writes this file, whereas
            // the others are copied from the host.
            if (f.name == "FSCONFIG.HST") {
                if (stops(true))
                    checks.push_back({true, "FSCONFIG.HST is missing (" + f.path + "): run fsconfig " +
                                                (gamePath.empty() ? "" : "for this game ") +
                                                "to write the rules"});
            } else if (stops(w.mustExist)) {
                checks.push_back({true, f.name + " is missing from " + where + " (" + f.path +
                                            "): copy the host's " + f.name + " there"});
            } else if (f.name == "FARSPAN.HST" || f.name == "ALIENSHP.HST") {
                // Said once the farspans in play are known (CheckDataPrepared).
            } else if (f.name == "RACE.NM") {
                // Not marked as stopping: the run goes on and only the race names suffer. Both
                // directories are named because Find has already tried the fallback.
                checks.push_back({false,
                                  "RACE.NM is missing from the game and the current directory: race "
                                  "names read as blanks; copy the host's RACE.NM into the game directory"});
            }
            continue;
        }
        // A dangling link also ends here, as Find gave it the kind Other. From this point on the
        // file is regular, either itself or through a link.
        if (f.kind != EntryKind::Regular) {
            if (stops(true))
                checks.push_back({true, f.name + " (" + f.path + ") is " + KindText(f.kind) +
                                            ": put the game's own file in its place"});
            continue;
        }
        // Reached only by a link that leads to a regular file; for the other kinds of file such a
        // link is accepted.
        if (w.kind == RunFileKind::Log && f.link) {
            // The log is cut to nothing at each run, never through a link.
            checks.push_back({true, f.name + " (" + f.path +
                                        ") is a symbolic link, and farspan never writes its log through one: "
                                        "move it away, and the run makes a new log"});
            continue;
        }
        // For a file that was tried, missing write permission counts only if the trial failed as
        // well, so the run's own result outweighs the permission test.
        if (f.runWrites && !f.writable && stops(true)) {
            checks.push_back({true, f.name + " (" + f.path +
                                        ") is not writable: the run must change it; chmod u+w " + f.path});
        }
        // The run stops before any change; a new game is no remedy, it would
        // wipe the farspans in play.
        if (f.name == "FARSPAN.HST" && !HoldsWholeFarspanRecords(f.size))
            checks.push_back({true, DamagedFarspanFileLine(f.size) + " " + kDamagedFarspanFileRemedy});
    }
    // Putting these in front moves every earlier check back by the returned count. Positions taken
    // before this call, such as those in RunGuards::beforeRecovery, have to be moved by the same
    // number.
    s.checks.insert(s.checks.begin(), checks.begin(), checks.end());
    return checks.size();
}

void CheckSpellings(GameStatus& s, const GameFiles& files) {
    for (const FileFinding& f : s.files) {
        const Where where = f.inGameDirectory ? Where::GameDirectory : Where::CurrentDirectory;
        if (f.lookUpError != 0) continue;  // named already
        // One file is asked about at a time, in the directory where it was found, so a clash or an
        // error can be told under that file's name.
        const GameFiles::ClashCheck check = files.FileClash({{f.name, where}});
        if (check.error)
            s.checks.push_back(
                {true, f.name + " (" + f.path + ") cannot be looked up (error " +
                           std::to_string(check.error.dos) +
                           "): the run stops on it; look again when the directory can be read"});
        if (const auto& clash = check.clash)
            s.checks.push_back({true, f.name + " is there in more than one spelling (" +
                                          Listed(clash->paths) +
                                          "): remove or rename the one the game does not use"});
    }
}

HostStampRead ReadTurnOfTheHost(GameStatus& s, const GameFiles& files) {
    // The host's turn: a NEXTTURN.HST of another length names none, and the
    // run then tells a new host turn by the host's files alone. One that
    // cannot be read is a file the run stops on, named with the files.
    const HostStampRead stamp = ReadHostStamp(files);
    // Three outcomes: a stamp fills in the turn and time, a file of the wrong length gives a note
    // that does not stop the run, and any other status adds nothing here. The reading is returned
    // in every case, since the judgement of the turn needs the stamp.
    if (stamp.stamp) {
        s.hostTurn = stamp.stamp->Turn();
        s.hostTime = ReadableHostTime(*stamp.stamp);
    } else if (stamp.status == HostStampRead::Status::NotAStamp) {
        s.checks.push_back({false, std::string(kNextTurnFileName) + " is " + std::to_string(stamp.length) +
                                       " bytes long, not " + std::to_string(kHostStampSize) +
                                       ": it names no host turn, and the next run tells a new turn by the "
                                       "host's files alone"});
    }
    return stamp;
}

// Asks both the lock and the journal even when the first already gives trouble, so each gets its
// own check. The single notice is chosen by rank: with the lock held and a journal present it is
// InProgress, while the same journal with the lock free gives AwaitsRecovery.
RunGuards CheckLockAndJournal(GameStatus& s, const GameFiles& files, FileSystem& game) {
    RunGuards guards;
    LockState lock = LockState::Free;
    std::string lockPath;
    FsError lockError = files.Find(kLockFileName, lockPath);
    // After a failed look-up the lock is not queried and still reads Free. Free therefore means
    // something only together with an empty lockError, which is why the notice tests the error
    // first.
    if (!lockError) lockError = GameLock::Query(game, lockPath, lock);
    if (lock == LockState::Held) {
        // The size before the push is the position the new check will get; the same is done for
        // the other two checks below.
        guards.beforeRecovery.push_back(s.checks.size());
        s.checks.push_back({true, std::string(LockText::kRunInProgress) +
                                      " Wait for it to end, then look again (the game is changing)."});
    } else if (lockError) {
        guards.beforeRecovery.push_back(s.checks.size());
        s.checks.push_back({true, CannotBeLookedAt(kLockFileName, lockPath, lockError,
                                                   "whether a run is in progress is not known")});
    }
    FsError journalError = files.Find(kJournalFileName, guards.journalPath);
    // Sets journalWaits without adding a check for it: what the recovery would do with the journal
    // is worded by CheckRecovery.
    if (!journalError) journalError = InterruptedRunAwaits(game, guards.journalPath, guards.journalWaits);
    if (journalError) {
        guards.beforeRecovery.push_back(s.checks.size());
        s.checks.push_back({true, CannotBeLookedAt(kJournalFileName, guards.journalPath, journalError,
                                                   "whether a run was interrupted is not known")});
    }
    // The lock decides first: a journal may be the running run's own.
    if (lockError)
        guards.notice = RunNotice::NotChecked;
    else if (lock == LockState::Held)
        guards.notice = RunNotice::InProgress;
    else if (journalError)
        guards.notice = RunNotice::NotChecked;
    else
        guards.notice = guards.journalWaits ? RunNotice::AwaitsRecovery : RunNotice::None;
    return guards;
}

LastRunRead ReadTheLastRun(GameStatus& s, const GameFiles& files) {
    LastRunRead record = ReadLastRun(files);
    // Only a damaged record gets a check, and not one that stops the run. The record is returned
    // whatever its status, for the guard's judgement.
    if (record.status == LastRunRead::Status::Damaged)
        s.checks.push_back({false, std::string(kLastRunFileName) +
                                       " is damaged: the next run processes this turn as a new one, and "
                                       "farspan --undo has nothing to take back"});
    return record;
}

TurnJudged JudgeAsTheGuard(const GameFiles& files, const LastRunRead& record,
                           const std::optional<HostStamp>& stamp) {
    // Both answers come from the same record and stamp, so the refusal and the offer to undo
    // describe the same last run.
    return {JudgeTurn(files, record, stamp), CheckUndo(files, record, stamp)};
}

std::vector<Check> LastRunChecks(const TurnJudged& judged) {
    std::vector<Check> checks;
    const TurnJudgement& turn = judged.judgement;
    // A refused turn is not an error of the game: the run would simply change nothing, so the
    // check does not stop it. Without a stamp the turn has no number and is called "This turn".
    if (turn.Refused()) {
        const std::string which =
            turn.stamp ? "Turn " + std::to_string(turn.stamp->Turn()) : std::string("This turn");
        checks.push_back(
            {false, which + " was processed already (" + turn.runTime +
                        "): the next run changes nothing; farspan --again processes it once more"});
        // An empty line means there is nothing to add. Otherwise its last character is cut off
        // before it becomes a check.
        if (const std::string changed = turn.ChangedSinceLine(); !changed.empty())
            checks.push_back({false, changed.substr(0, changed.size() - 1)});
    }
    // Independent of the refusal above, so both notes can appear together. An absent undo result
    // is tested first and gives no offer.
    if (judged.undo && judged.undo->CanTakeBack())
        checks.push_back({false, "farspan --undo can take back the last run (" + turn.runTime +
                                     "): the game's files as they were before it"});
    return checks;
}

void CheckMessageFiles(GameStatus& s, const GameFiles& files) {
    // A missing or irregular file is left to CheckFiles, so nothing is read or said about it here.
    if (Usable(s, "MESSPNT.TMP")) {
        // Only the count matters here: no text is read.
        const MessageFiles messages = ReadMessageFiles(files, nullptr, nullptr);
        // Told only when the count exceeds the pointers: 12 counted with 10 held gives the note,
        // 10 counted with 12 held does not.
        if (messages.counted > messages.held) {
            s.checks.push_back({false, "MESSPNT.TMP counts " + std::to_string(messages.counted) +
                                           " messages but holds pointers for " +
                                           std::to_string(messages.held) +
                                           " only: the next run's messages follow the last one and the count "
                                           "is set to match"});
        }
        // Tests the listed messages, not the count from the file that was compared above, so a
        // wrong count alone does not set this off.
        if (messages.listed > kMessageCountLimit) {
            s.checks.push_back(
                {false, "MESSPNT.TMP lists " + std::to_string(messages.listed) + " messages, more than " +
                            std::to_string(kMessageCountLimit) +
                            ": let the host deliver them (run the host) before the next turn"});
        }
    }
}

void CheckRecovery(GameStatus& s, const GameFiles& files, const RecoveryResult& recovery,
                   const std::string& journalPath) {
    // Undone and Completed are notes, because the next run deals with them by itself. The outcomes
    // that need the host's hand first are marked as stopping the run.
    switch (recovery.outcome) {
        case RecoveryResult::Outcome::Undone:
            // Before the commit point the changes are taken back, so this turn is still to be
            // processed, and the note says so.
            s.checks.push_back({false, AwaitsRecovery(recovery.kind) +
                                           ": it had not reached its commit point; the next run "
                                           "undoes its changes, then processes this turn"});
            break;
        case RecoveryResult::Outcome::Completed:
            // Past the commit point the work is finished rather than undone. If that work was this
            // very turn, the next run ends after completing it, since going on would process the
            // same orders twice; otherwise it goes on to the turn.
            s.checks.push_back(
                {false, recovery.CompletedTheTurn()
                            ? "An interrupted farspan run awaits recovery: it had passed its commit "
                              "point; the next run completes it and ends, and this turn's orders "
                              "are not processed again"
                            : AwaitsRecovery(recovery.kind) +
                                  ": it had passed its commit point; the next run completes it, then "
                                  "processes this turn"});
            break;
        case RecoveryResult::Outcome::FilesChanged:
        case RecoveryResult::Outcome::Failed:
        case RecoveryResult::Outcome::Damaged:
        case RecoveryResult::Outcome::NotAFile:
        case RecoveryResult::Outcome::TwoJournals:
            // These five share one check because UnrecoverableRun tells them apart itself and adds
            // the remedy for each.
            s.checks.push_back({true, UnrecoverableRun(files, recovery)});
            break;
        case RecoveryResult::Outcome::NotRemoved:
            s.checks.push_back({true, RecoveryText::kNotRemoved});
            break;
        case RecoveryResult::Outcome::NotLookedAt:
            // The journal's state is unknown here, so the text is the same as the one
            // CheckLockAndJournal gives for a failed look-up.
            s.checks.push_back({true, CannotBeLookedAt(kJournalFileName, journalPath, recovery.failure.error,
                                                       "whether a run was interrupted is not known")});
            break;
        // No interrupted work was found, so nothing is said.
        case RecoveryResult::Outcome::Nothing:
            break;
    }
}
