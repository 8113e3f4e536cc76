// What fsstatus finds about the game before its tables: each file of the run
// where the run looks for it, the host's turn, the lock and the journal (each
// asked once), the last run's record and the message files, every finding
// told as a check with its fix; and the words for what the next run's
// recovery of an interrupted run does.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "hostio/HostStamp.h"
#include "hostio/RunFiles.h"
#include "status/GameStatus.h"
#include "store/GameFiles.h"
#include "store/ReaderNotice.h"
#include "store/Recovery.h"
#include "turn/Report.h"

// The run's files as fsstatus lists them: every file the run opens or
// writes, in the order it opens them.
const std::vector<const RunFile*>& FilesOfTheGame();

// The finding of a file of the run by its DOS name; null when it is not one.
const FileFinding* Finding(const GameStatus& status, const std::string& name);
// The file stands there as a regular file.
bool Usable(const GameStatus& status, const std::string& name);
// Paths joined by commas.
std::string Listed(const std::vector<std::string>& paths);

// The remedy of farspan data never prepared: fsconfig's new game, with what
// it removes.
std::string PrepareAnew(const GameStatus& status);

// Each file of the run into status.files: what stands where the run looks
// for it.
void FindFiles(GameStatus& status, const GameFiles& files);

// The run's own reading of the rules into status.config, its opening of
// each record file as its driver makes it (where the run finds the file,
// then the access layer's open; a failure is io's sink's) and its check of
// the message files. Sets each finding's openStops; the record files stay
// open for the tables.
void OpenAsTheRun(GameStatus& status, const GameFiles& files, VGAP32IO& io);

// The checks of what stands at each file (missing, no regular file, not
// writable, cut), put before every other check; returns how many.
size_t CheckFiles(GameStatus& status, const std::string& gamePath);

// The checks of files of the run in more than one spelling.
void CheckSpellings(GameStatus& status, const GameFiles& files);

// NEXTTURN.HST: the host's turn and time, or the check of a file of another
// length.
HostStampRead ReadTurnOfTheHost(GameStatus& status, const GameFiles& files);

// The lock and the journal as the run meets them before its recovery.
struct RunGuards {
    RunNotice notice = RunNotice::None;  // what a reader says first
    bool journalWaits = false;           // an interrupted run's journal is there
    std::string journalPath;
    std::vector<size_t> beforeRecovery;  // the checks of what the run meets before it recovers
};

// Asks the lock and the journal of the game on game (the file system itself,
// not an overlay), without taking the one or touching the other.
RunGuards CheckLockAndJournal(GameStatus& status, const GameFiles& files, FileSystem& game);

// FARSPAN.LST as the run reads it, with the check of a damaged one (a record
// that recognises nothing).
LastRunRead ReadTheLastRun(GameStatus& status, const GameFiles& files);

// The guard's judgement and the undo's check made here, for a dry run that
// stops before its guard.
TurnJudged JudgeAsTheGuard(const GameFiles& files, const LastRunRead& record,
                           const std::optional<HostStamp>& stamp);

// What the last run left, as the guard judged it: a turn not to process
// again, a run to take back.
std::vector<Check> LastRunChecks(const TurnJudged& judged);

// MESSPNT.TMP's count against its pointers and the host's limit.
void CheckMessageFiles(GameStatus& status, const GameFiles& files);

// What the next run's recovery does with the interrupted run, as a check.
void CheckRecovery(GameStatus& status, const GameFiles& files, const RecoveryResult& recovery,
                   const std::string& journalPath);
