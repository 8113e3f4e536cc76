#include "status/Gather.h"

#include <algorithm>

#include "core/CommandLine.h"
#include "status/AuxHostCheck.h"
#include "status/Findings.h"
#include "status/Preview.h"
#include "status/ReadOnlyOverlay.h"
#include "status/Tables.h"
#include "store/ReadCache.h"

namespace {

// Each record file of the run that stands where the run finds it, read whole
// once into the cache below every overlay: the findings, the tables, the
// judgement and the dry run all read it from there, as the run reads its own
// copy. One that cannot be read so stays on disk, where each reader meets
// its error as the run would.
void ReadTheRecordFilesOnce(ReadCache& cache, const GameStatus& s) {
    for (size_t i = 0; i < s.files.size(); ++i) {
        if (FilesOfTheGame()[i]->kind != RunFileKind::Record || s.files[i].kind != EntryKind::Regular)
            continue;
        std::unique_ptr<FileHandle> file;
        if (!cache.Open(s.files[i].path, OpenFor::Read, file)) file->ReadWhole().ok();
    }
}

// The next run as the dry run met it: its recovery's check, its stop's, and
// the stops that wait for the run after an interrupted one it completes.
void JudgeTheNextRun(GameStatus& s, const GameFiles& files, VGAP32IO& io, const TurnPreview& preview,
                     const RunGuards& guards, bool slotsDamaged) {
    s.ordersPreviewed = true;
    s.orders = preview.orders;
    if (preview.recovery) {
        CheckRecovery(s, files, *preview.recovery, guards.journalPath);
        // An interrupted run the host cannot leave to the next run: the
        // first thing said points to its STOP.
        if (preview.recovery->Stops() && guards.notice == RunNotice::AwaitsRecovery)
            s.notice = kCannotBeRecoveredNotice;
        // The next run only completes the interrupted run and ends: what
        // would stop a run stops the one after it.
        // They follow the note of the recovery.
        if (preview.completes && preview.recovery->CompletedTheTurn()) {
            const std::vector<size_t>& before = guards.beforeRecovery;
            std::vector<Check> kept, after;
            for (size_t i = 0; i < s.checks.size(); ++i) {
                const Check& c = s.checks[i];
                if (!c.stops || std::find(before.begin(), before.end(), i) != before.end())
                    kept.push_back(c);
                else
                    after.push_back(
                        {false, "Once the interrupted run is completed, the run after it stops: " + c.text});
            }
            kept.insert(kept.end(), after.begin(), after.end());
            s.checks = kept;
        }
    }
    if (preview.completes) return;
    s.stopReason = preview.stopReason;
    const bool stated = std::any_of(s.checks.begin(), s.checks.end(), [](const Check& c) { return c.stops; });
    if (preview.stop && preview.stop->kind == StopKind::UfoRecordTakenOver) {
        s.checks.push_back({true, UfoRecordTakenOver(s, io, *preview.stop)});
        // The run's words blame another program; a slot that is no
        // farspan is FARSPAN.HST's fault.
        if (slotsDamaged) s.stopReason = s.checks.back().text;
    } else if (!stated) {
        // Whatever else stops the run is said in the run's own words.
        s.checks.push_back({true, "The run stops: " + preview.stopReason});
    }
}

}  // namespace

GameStatus GatherStatus(const StatusRequest& request, const std::vector<Phase>& phases) {
    GameStatus s;
    // The game's files are looked at through an overlay: the access layer's
    // opens may create a file, here only in memory. Below it, and below the
    // dry run's own, the record files are read once.
    ReadCache game(request.fileSystem);
    ReadOnlyOverlay overlay(game);
    const std::string gamePath = GamePathFromArgument(request.gameArgument);
    const GameFiles files(overlay, request.currentDirectory, request.gameArgument, gamePath);
    s.directory = files.Directory();
    if (!files.DirectoryExists()) {
        s.stopReason = "There is no game directory " + request.gameArgument + " (" + s.directory +
                       "): give the game's directory";
        s.checks.push_back({true, *s.stopReason});
        return s;
    }
    if (const auto& clash = files.DirectoryClash()) {
        s.stopReason = "The game directory '" + clash->name + "' could be any of " + Listed(clash->paths) +
                       ": give its name exactly as it is spelled";
        s.checks.push_back({true, *s.stopReason});
        return s;
    }
    FindFiles(s, files);
    ReadTheRecordFilesOnce(game, s);
    CheckSpellings(s, files);
    const HostStampRead stamp = ReadTurnOfTheHost(s, files);
    size_t fileChecks = s.checks.size();
    // Asked of the game itself: the run meets both before its recovery.
    RunGuards guards = CheckLockAndJournal(s, files, request.fileSystem);
    s.notice = NoticeLine(guards.notice);
    const LastRunRead lastRun = ReadTheLastRun(s, files);
    // Where the guard's judgement of the last run is said, once it is known.
    size_t judgedAt = s.checks.size();

    // Errors of the access layer are the checks' business, not the screen's.
    CapturedLines ignored;
    VGAP32IO io(ignored, files);
    // The files are opened as the run opens them once the host's files are
    // judged (an open may make a file in the overlay); their checks come first.
    OpenAsTheRun(s, files, io);
    const size_t fileStops = CheckFiles(s, gamePath);
    fileChecks += fileStops;
    for (size_t& at : guards.beforeRecovery) at += fileStops;
    judgedAt += fileStops;
    const bool slotsDamaged = ReadTables(s, io);
    CheckMessageFiles(s, files);

    // A file missing or unusable stops the run before its orders; whatever
    // else stops it, the dry run meets as the run would. An interrupted run
    // is recovered before any of them is opened: what its recovery does
    // decides, so the dry run is made then too.
    const bool blocked =
        std::any_of(s.checks.begin(), s.checks.begin() + static_cast<std::ptrdiff_t>(fileChecks),
                    [](const Check& c) { return c.stops; });
    std::optional<TurnPreview> preview;
    if (!blocked || guards.journalWaits)
        preview = PreviewTurn(game, request.currentDirectory, request.gameArgument, phases, s.raceNames);
    // The dry run's guard judged the last run; one that stops before its
    // guard leaves the judgement to be made here, on the game as it stands.
    std::optional<TurnJudged> judged = preview ? preview->judged : std::nullopt;
    if (!judged && lastRun.record) judged = JudgeAsTheGuard(files, lastRun, stamp.stamp);
    if (judged) {
        const std::vector<Check> said = LastRunChecks(*judged);
        s.checks.insert(s.checks.begin() + static_cast<std::ptrdiff_t>(judgedAt), said.begin(), said.end());
    }
    if (preview) JudgeTheNextRun(s, files, io, *preview, guards, slotsDamaged);
    io.CloseAll();
    CheckAuxHost(s, files);
    if (!s.stopReason) {
        for (const Check& c : s.checks) {
            if (c.stops) {
                s.stopReason = c.text;
                break;
            }
        }
    }
    if (request.player) {
        const int p = *request.player;
        std::erase_if(s.farspans, [p](const FarspanRow& r) { return r.owner != p; });
        std::erase_if(s.orders, [p](const OrderRow& r) { return r.owner != p; });
    }
    return s;
}
