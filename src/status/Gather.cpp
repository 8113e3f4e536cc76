#include "status/Gather.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "aliens/AlienTable.h"
#include "core/Abort.h"
#include "core/CommandLine.h"
#include "core/Distance.h"
#include "core/NumberText.h"
#include "core/Numeric.h"
#include "data/ConfigBounds.h"
#include "data/Databases.h"
#include "data/UfoMirror.h"
#include "hostio/GameFacts.h"
#include "hostio/HostStamp.h"
#include "hostio/RunFiles.h"
#include "hostio/VGAP32IO.h"
#include "messages/Viewer.h"
#include "status/AuxHostCheck.h"
#include "status/Preview.h"
#include "status/ReadOnlyOverlay.h"
#include "status/Reports.h"
#include "store/GameFiles.h"
#include "store/GameLock.h"
#include "store/LastRun.h"
#include "store/ReaderNotice.h"
#include "store/Recovery.h"

namespace {

constexpr int kMessageCountLimit = 32000;

// The run's files as fsstatus lists them: every file the run opens or
// writes, in the order it opens them.
const std::vector<const RunFile*>& FilesOfTheGame() {
    static const std::vector<const RunFile*> files = [] {
        std::vector<const RunFile*> wanted;
        for (const RunFile& f : kRunFiles)
            if (f.kind != RunFileKind::EditorOnly) wanted.push_back(&f);
        return wanted;
    }();
    return files;
}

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

FileFinding Find(const GameFiles& files, const RunFile& w) {
    FileFinding f;
    f.name = w.name;
    f.runWrites = w.runWrites;
    f.inGameDirectory = w.where == Where::GameDirectory;
    // RACE.NM: the game's own, else (only when the game truly has none) the
    // one in the current directory.
    bool inGame = true;
    const FsError fallback =
        w.fallback == Fallback::CurrentDirectory ? files.Exists(f.name, inGame, w.where) : FsError{};
    if (!fallback && !inGame) f.inGameDirectory = false;
    const Where where = f.inGameDirectory ? Where::GameDirectory : Where::CurrentDirectory;
    f.lookedFor = files.DosName(f.name, where);
    FsError lookUp = fallback ? fallback : files.Find(f.name, f.path, where);
    EntryInfo info;
    if (!lookUp) lookUp = files.System().Inspect(f.path, info);
    if (lookUp) {
        // Neither there nor missing: the run stops on it as on an open that fails.
        f.lookUpError = lookUp.dos;
        f.kind = EntryKind::Other;
        return f;
    }
    f.link = info.kind == EntryKind::SymbolicLink;
    f.kind = f.link ? info.target : info.kind;
    // A link that leads nowhere is no file the run can use.
    if (f.link && info.target == EntryKind::Missing) f.kind = EntryKind::Other;
    f.size = info.size;
    f.writable = f.kind == EntryKind::Regular && files.System().MayWrite(f.path);
    return f;
}

std::string Listed(const std::vector<std::string>& paths) {
    std::string text;
    for (const std::string& p : paths) text += (text.empty() ? "" : ", ") + p;
    return text;
}

const FileFinding* Finding(const GameStatus& status, const std::string& name) {
    for (const FileFinding& f : status.files) {
        if (f.name == name) return &f;
    }
    return nullptr;
}

bool Usable(const GameStatus& status, const std::string& name) {
    const FileFinding* f = Finding(status, name);
    return f != nullptr && f->kind == EntryKind::Regular;
}

// A single as people write it: 0.5, not the log's .5.
std::string Decimal(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(value));
    return text;
}

std::string Yes(int toggle) {
    return toggle != 0 ? "yes" : "no";
}

// One line per item of the bounds table both programs check against, the
// cargo total as item 12, then the toggles.
void AddRules(GameStatus& s) {
    const FarspanConfig& c = s.config;
    const std::vector<int> bad = BadConfigItems(c);
    // The chance of loss in tenths, as the editor shows it.
    const auto range = [](const ConfigBound& b) {
        char text[48];
        if (b.single != nullptr)
            std::snprintf(text, sizeof text, "%.1f to %.1f", b.low, b.high);
        else
            std::snprintf(text, sizeof text, "%.0f to %.0f", b.low, b.high);
        return std::string(text);
    };
    for (const ConfigBound& b : ConfigBounds()) {
        std::string label = b.label;
        if (b.item >= 7) label += " to build a farspan";
        if (b.single != nullptr || b.item == 6) label += " (%)";
        const auto value = static_cast<float>(ValueOf(b, c));
        s.rules.push_back({b.item, label, Decimal(value), range(b), false, value, false});
    }
    s.rules.push_back({kCargoItem, "Cargo of items 8 to 11 together", std::to_string(CargoTotal(c)),
                       "at most " + std::to_string(kCargoLimit), false, static_cast<double>(CargoTotal(c)),
                       false});
    const auto toggle = [&](const char* label, int value) {
        s.rules.push_back({0, label, Yes(value), "yes or no", false, value != 0 ? 1.0 : 0.0, true});
    };
    toggle("Cloaked ships may use farspans", c.CloakedCanUse);
    toggle("Gravitonic ships may use farspans", c.GravitonicCanUse);
    toggle("Alien ships may appear", c.AllowAlienShips);
    toggle("Ancient farspan for a new game", c.AllowAncient);
    for (RuleLine& r : s.rules) r.bad = r.item != 0 && std::find(bad.begin(), bad.end(), r.item) != bad.end();
}

std::string OwnerName(const GameStatus& s, int owner) {
    if (owner == kAlienRace) return "ancient";
    if (owner >= 1 && owner < static_cast<int>(s.raceNames.size())) {
        const std::string& name = s.raceNames[static_cast<size_t>(owner)];
        if (!name.empty()) return name;
    }
    return "race " + std::to_string(owner);
}

// The nearest planet by the distance construction uses (rounded, the lower id
// on a tie); 0 when no planet is known.
int NearestPlanet(const GameStatus& s, int x, int y, int& distance) {
    int nearest = 0;
    distance = 0;
    for (const PlanetDot& p : s.planets) {
        const float dx = static_cast<float>(std::abs(p.x - x));
        const float dy = static_cast<float>(std::abs(p.y - y));
        const int d = RoundToInt16(static_cast<double>(Distance(dx, dy)));
        if (nearest == 0 || d < distance) {
            nearest = p.id;
            distance = d;
        }
    }
    return nearest;
}

std::string PlanetNameOf(const GameStatus& s, int id) {
    for (const PlanetDot& p : s.planets) {
        if (p.id == id) return p.name;
    }
    return "";
}

// fsconfig's OK, Yes writes new farspan data: every farspan in play goes.
std::string PrepareAnew(const GameStatus& s) {
    const size_t inPlay = s.farspans.size();
    std::string remedy = "run fsconfig, OK, Yes to prepare new farspan data";
    if (inPlay == 1) remedy += " (this removes the 1 farspan in play)";
    if (inPlay > 1) remedy += " (this removes all " + std::to_string(inPlay) + " farspans in play)";
    return remedy;
}

void CheckFiles(GameStatus& s, const std::string& gamePath) {
    for (size_t i = 0; i < s.files.size(); ++i) {
        const FileFinding& f = s.files[i];
        const RunFile& w = *FilesOfTheGame()[i];
        const std::string where = f.inGameDirectory ? "the game directory" : "the current directory";
        if (f.lookUpError != 0) {
            s.checks.push_back(
                {true, f.name + " (" + f.path + ") cannot be looked up in " + where + " (error " +
                           std::to_string(f.lookUpError) +
                           "): the run stops on it; look again when the directory can be read"});
            continue;
        }
        if (f.kind == EntryKind::Missing) {
            if (f.name == "FSCONFIG.HST") {
                s.checks.push_back({true, "FSCONFIG.HST is missing (" + f.path + "): run fsconfig " +
                                              (gamePath.empty() ? "" : "for this game ") +
                                              "to write the rules"});
            } else if (w.mustExist) {
                s.checks.push_back({true, f.name + " is missing from " + where + " (" + f.path +
                                              "): copy the host's " + f.name + " there"});
            } else if (f.name == "FARSPAN.HST" || f.name == "ALIENSHP.HST") {
                // Said once the farspans in play are known (CheckDataPrepared).
            } else if (f.name == "RACE.NM") {
                s.checks.push_back({false,
                                    "RACE.NM is missing from the game and the current directory: race "
                                    "names read as blanks; copy the host's RACE.NM into the game directory"});
            }
            continue;
        }
        if (f.kind != EntryKind::Regular) {
            s.checks.push_back({true, f.name + " (" + f.path + ") is " + KindText(f.kind) +
                                          ": put the game's own file in its place"});
            continue;
        }
        if (f.runWrites && !f.writable) {
            s.checks.push_back({true, f.name + " (" + f.path +
                                          ") is not writable: the run must change it; chmod u+w " + f.path});
        }
        // The run stops before any change; a new game is no remedy, it would
        // wipe the farspans in play.
        if (f.name == "FARSPAN.HST" && !HoldsWholeFarspanRecords(f.size))
            s.checks.push_back({true, DamagedFarspanFileLine(f.size) + " " + kDamagedFarspanFileRemedy});
    }
}

// The add-on's databases missing: the remedy says what it removes.
void CheckDataPrepared(GameStatus& s) {
    for (const FileFinding& f : s.files) {
        if ((f.name == "FARSPAN.HST" || f.name == "ALIENSHP.HST") && f.kind == EntryKind::Missing)
            s.checks.push_back({false, f.name + " is missing (" + f.path +
                                           "): the farspan data were never prepared; " + PrepareAnew(s)});
    }
}

void CheckFarspans(GameStatus& s, const FarspanTable& table, int numberOfFarspans, bool wholeRecords) {
    std::map<int, std::vector<int>> slotsOfId;
    // A cut file has its own check; the Ids' remedy, a new game, would wipe its farspans.
    for (int n = 1; wholeRecords && n <= numberOfFarspans; ++n) slotsOfId[table[n].Id].push_back(n);
    for (const auto& [id, slots] : slotsOfId) {
        if (id != 0 && slots.size() < 2) continue;
        std::string list;
        for (int n : slots) list += (list.empty() ? "" : ", ") + std::to_string(n);
        const std::string what = id == 0 ? "Id 0" : "the same Id " + std::to_string(id);
        s.checks.push_back({false, "FARSPAN.HST slots " + list + " carry " + what +
                                       ": the farspan data were never prepared for this game; " +
                                       PrepareAnew(s)});
    }
    for (const FarspanRow& r : s.farspans) {
        if (r.beyondNumberOfFarspans) {
            s.checks.push_back({false, FarspanName(r.id) + " of " + Cp437ToUtf8(r.ownerName) + " in slot " +
                                           std::to_string(r.slot) + " lies beyond Number of Farspans (" +
                                           std::to_string(numberOfFarspans) +
                                           "): the run ignores it but players still see it; raise Number of "
                                           "Farspans in fsconfig to " +
                                           std::to_string(r.slot) + " or more"});
        }
    }
}

// A slot as fsconfig and the run write them: no owner or a race for owner,
// an Id a jump code can name, no negative UFO record.
bool LooksLikeASlot(const FarspanRecord& f) {
    return f.Owner >= 0 && f.Owner <= kAlienRace && f.Id >= 0 && f.Id <= 99 && f.UfoRecord >= 0;
}

// The run's stop at the UFO records, told with what stands in the slot it
// names.
std::string UfoRecordTakenOver(const GameStatus& s, VGAP32IO& io, const RunStop& stop) {
    FarspanRecord slot{};
    io.ReadFarspanRecord(slot, stop.slot);
    UfoObjectRecord ufo{};
    io.ReadUfo(ufo, stop.item);
    const std::string record = "UFO record #" + std::to_string(stop.item);
    const std::string parent = "parent id " + std::to_string(static_cast<int>(ufo.ParentId));
    if (!LooksLikeASlot(slot)) {
        return "FARSPAN.HST slot " + std::to_string(stop.slot) + " holds no farspan (owner " +
               std::to_string(static_cast<int>(slot.Owner)) + ", Id " +
               std::to_string(static_cast<int>(slot.Id)) + ", " + record + ", which carries " + parent +
               "): FARSPAN.HST is damaged or not this game's; put the game's own FARSPAN.HST back from a "
               "backup, or " +
               PrepareAnew(s);
    }
    return record + " of " + FarspanName(slot.Id) + " (slot " + std::to_string(stop.slot) + ") carries " +
           parent + ", not 101: another program took it over; if a new game was started, " + PrepareAnew(s);
}

// The lock or the journal, whose look-up failed: the run stops on it.
std::string CannotBeLookedAt(const std::string& name, const std::string& path, const FsError& error,
                             const std::string& unknown) {
    return name + " (" + (path.empty() ? name : path) + ") cannot be looked up (error " +
           std::to_string(error.dos) + "): " + unknown +
           ", and the run stops on it; look again when the directory can be read";
}

// The note of an interrupted save, undo or run that the next run recovers.
std::string AwaitsRecovery(JournalKind kind) {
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
    std::string journal;
    if (files.Find(kJournalFileName, journal)) journal = kJournalFileName;
    EntryInfo entry;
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
        return "An interrupted run could not be recovered: " + journal + " is " + what +
               " and no journal a run writes (ERR " + std::to_string(r.failure.error.dos) + ": " +
               r.failure.error.system +
               "), so nothing was written. Move it out of the game directory and run "
               "farspan";
    }
    if (r.outcome == RecoveryResult::Outcome::TwoJournals) {
        std::string both;
        for (const std::string& path : r.spellings) both += (both.empty() ? "" : " and ") + path;
        return "FARSPAN.JNL is there in more than one spelling (" + both +
               "): which one an interrupted run wrote is not known, so nothing was written. Move away the "
               "one "
               "no run wrote and run farspan";
    }
    const std::string subject = Interrupted(r.kind);
    if (r.outcome == RecoveryResult::Outcome::Failed) {
        return subject + " could not be recovered: " +
               std::string(r.failure.access == StoreFailure::Access::Writing ? "writing " : "reading ") +
               r.failure.fileName + " failed (ERR " + std::to_string(r.failure.error.dos) + ": " +
               r.failure.error.system + "). Its journal " + journal +
               " is kept and the next run tries again from it: make " + r.failure.fileName +
               " readable and writable (mode, disk, share) and run farspan. Do not remove the journal: the "
               "interrupted run's changes would then stay half made";
    }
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

std::string FarspanName(int id) {
    std::string digits = std::to_string(id < 0 ? 0 : id);
    if (digits.size() < 2) digits = "0" + digits;
    return "F" + digits;
}

GameStatus GatherStatus(const StatusRequest& request, const std::vector<Phase>& phases) {
    GameStatus s;
    // The game's files are looked at through an overlay: the access layer's
    // opens may create a file, here only in memory.
    ReadOnlyOverlay overlay(request.fileSystem);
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
    for (const RunFile* w : FilesOfTheGame()) s.files.push_back(Find(files, *w));
    CheckFiles(s, gamePath);
    for (const FileFinding& f : s.files) {
        const Where where = f.inGameDirectory ? Where::GameDirectory : Where::CurrentDirectory;
        if (f.lookUpError != 0) continue;  // named already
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
    // The host's turn: a NEXTTURN.HST of another length names none, and the
    // run then tells a new host turn by the host's files alone. One that
    // cannot be read is a file the run stops on, named with the files.
    const HostStampRead stamp = ReadHostStamp(files);
    if (stamp.stamp) {
        s.hostTurn = stamp.stamp->Turn();
        s.hostTime = ReadableHostTime(*stamp.stamp);
    } else if (stamp.status == HostStampRead::Status::NotAStamp) {
        s.checks.push_back({false, std::string(kNextTurnFileName) + " is " + std::to_string(stamp.length) +
                                       " bytes long, not " + std::to_string(kHostStampSize) +
                                       ": it names no host turn, and the next run tells a new turn by the "
                                       "host's files alone"});
    }
    const size_t fileChecks = s.checks.size();
    // Asked of the game itself, without taking the lock or touching the
    // journal: the run meets both before its recovery.
    const RunNotice notice =
        NoticeOfRun(GameFiles(request.fileSystem, request.currentDirectory, request.gameArgument, gamePath));
    s.notice = NoticeLine(notice);
    std::vector<size_t> beforeRecovery;  // the checks of what the run meets before it recovers
    LockState lock = LockState::Free;
    std::string lockPath, journalPath;
    FsError lockError = files.Find(kLockFileName, lockPath);
    if (!lockError) lockError = GameLock::Query(request.fileSystem, lockPath, lock);
    if (lock == LockState::Held) {
        beforeRecovery.push_back(s.checks.size());
        s.checks.push_back({true, std::string(LockText::kRunInProgress) +
                                      " Wait for it to end, then look again (the game is changing)."});
    } else if (lockError) {
        beforeRecovery.push_back(s.checks.size());
        s.checks.push_back({true, CannotBeLookedAt(kLockFileName, lockPath, lockError,
                                                   "whether a run is in progress is not known")});
    }
    bool journalWaits = false;
    FsError journalError = files.Find(kJournalFileName, journalPath);
    if (!journalError) journalError = InterruptedRunAwaits(request.fileSystem, journalPath, journalWaits);
    if (journalError) {
        beforeRecovery.push_back(s.checks.size());
        s.checks.push_back({true, CannotBeLookedAt(kJournalFileName, journalPath, journalError,
                                                   "whether a run was interrupted is not known")});
    }
    // What the last run left: a turn not to process again, a run to take
    // back, or a record that recognises nothing. Judged as the run judges it.
    const LastRunRead record = ReadLastRun(files);
    if (record.status == LastRunRead::Status::Damaged)
        s.checks.push_back({false, std::string(kLastRunFileName) +
                                       " is damaged: the next run processes this turn as a new one, and "
                                       "farspan --undo has nothing to take back"});
    if (record.record) {
        const TurnJudgement judged = JudgeTurn(files, record, stamp.stamp);
        if (judged.Refused()) {
            const std::string turn =
                judged.stamp ? "Turn " + std::to_string(judged.stamp->Turn()) : std::string("This turn");
            s.checks.push_back({false, turn + " was processed already (" + judged.runTime +
                                           "): the next run changes nothing; farspan --again processes it "
                                           "once more"});
            if (const std::string changed = judged.ChangedSinceLine(); !changed.empty())
                s.checks.push_back({false, changed.substr(0, changed.size() - 1)});
        }
        if (CheckUndo(files, record, stamp.stamp).CanTakeBack())
            s.checks.push_back({false, "farspan --undo can take back the last run (" +
                                           record.record->run.time +
                                           "): the game's files as they were before it"});
    }

    // Errors of the access layer are the checks' business, not the screen's.
    CapturedLines ignored;
    VGAP32IO io(ignored, files);
    for (size_t i = 0; i < s.files.size(); ++i) {
        const RunFile& w = *FilesOfTheGame()[i];
        if (w.open != nullptr && s.files[i].kind == EntryKind::Regular)
            (io.*w.open)(s.files[i].inGameDirectory ? Where::GameDirectory : Where::CurrentDirectory);
    }

    if (Usable(s, "FSCONFIG.HST")) {
        CapturedLines configLines;
        try {
            ReadFarspanConfig(configLines, files, s.config);
            s.configRead = true;
        } catch (const RunAborted&) {
            s.checks.push_back({true, "FSCONFIG.HST cannot be read: run fsconfig to write the rules again"});
        }
    }
    if (s.configRead) {
        AddRules(s);
        if (const int bad = BadConfigItem(s.config)) {
            const auto r = *std::find_if(s.rules.begin(), s.rules.end(),
                                         [bad](const RuleLine& line) { return line.item == bad; });
            s.checks.push_back({true, "Config Item " + std::to_string(bad) + " is bad: " + r.label + " is " +
                                          r.value + ", not " + r.range + "; set it in fsconfig"});
        }
    }

    s.raceNames.assign(kPlayers + 1, "");
    if (Usable(s, "RACE.NM")) {
        RaceNames races{};
        if (io.ReadRaceNames(races)) {
            for (int r = 1; r <= kPlayers; ++r)
                s.raceNames[static_cast<size_t>(r)] = TrimRight(races.Adjective[r - 1].ZerosAsBlanks());
        }
    }

    if (Usable(s, "XYPLAN.DAT")) {
        const FileFinding* xy = Finding(s, "XYPLAN.DAT");
        const int count = static_cast<int>(std::min<int64_t>(kMaxPlanets, xy->size / 6));
        for (int p = 1; p <= count; ++p) {
            PlanetXyRecord r{};
            if (!io.ReadPlanetXy(r, p)) continue;
            PlanetName name{};
            if (Usable(s, "PLANET.NM")) io.ReadPlanetName(name, p);
            s.planets.push_back({p, r.X, r.Y, TrimRight(name.Name.ZerosAsBlanks())});
        }
    }

    const int numberOfFarspans =
        s.configRead ? std::clamp<int>(s.config.NumberOfFarspans, 1, kMaxFarspans) : 0;
    FarspanTable table{};
    if (Usable(s, "FARSPAN.HST")) LoadFarspans(io, table, kMaxFarspans);
    std::vector<int> damaged;
    for (int n = 1; n <= kMaxFarspans; ++n) {
        const FarspanRecord& f = table[n];
        if (!LooksLikeASlot(f)) {
            damaged.push_back(n);
            continue;
        }
        if (f.Owner <= 0) continue;
        FarspanRow row;
        row.slot = n;
        row.id = f.Id;
        row.owner = f.Owner;
        row.ownerName = OwnerName(s, f.Owner);
        row.x = f.X;
        row.y = f.Y;
        row.nearestPlanet = NearestPlanet(s, f.X, f.Y, row.planetDistance);
        row.planetName = PlanetNameOf(s, row.nearestPlanet);
        row.damage = f.Damage;
        if (s.configRead && s.config.DamageToDestroy > 0)
            row.damagePercent = PercentOf(f.Damage, s.config.DamageToDestroy);
        row.timesUsed = f.TimesUsed;
        row.ufoRecord = f.UfoRecord;
        UfoObjectRecord ufo{};
        if (row.ufoRecord > 0 && Usable(s, "UFO.HST")) io.ReadUfo(ufo, row.ufoRecord);
        row.ufoParentId = ufo.ParentId;
        row.ancient = f.Owner == kAlienRace;
        row.beyondNumberOfFarspans = n > numberOfFarspans;
        s.farspans.push_back(row);
    }
    CheckDataPrepared(s);
    if (!damaged.empty()) {
        std::string list;
        for (int n : damaged) list += (list.empty() ? "" : ", ") + std::to_string(n);
        s.checks.push_back({false, "FARSPAN.HST slot" + std::string(damaged.size() > 1 ? "s " : " ") + list +
                                       " hold" + (damaged.size() > 1 ? "" : "s") +
                                       " no farspan (owner, Id or UFO record out of range): FARSPAN.HST is "
                                       "damaged or not this game's; put the game's own FARSPAN.HST back from "
                                       "a backup, or " +
                                       PrepareAnew(s)});
    } else if (s.configRead && Usable(s, "FARSPAN.HST")) {
        CheckFarspans(s, table, numberOfFarspans, HoldsWholeFarspanRecords(Finding(s, "FARSPAN.HST")->size));
    }

    AlienShipTable aliens{};
    if (Usable(s, "ALIENSHP.HST")) LoadAlienShips(io, aliens);
    const int inPlay = s.configRead ? AlienEntriesInPlay(s.config.MaxAlienShips) : 0;
    for (int k = 1; k <= kAlienEntries; ++k) {
        const AlienShipRecord& a = aliens[k];
        if (a.ShipId == 0) continue;
        AlienRow row;
        row.entry = k;
        row.ship = a.ShipId;
        row.targetX = a.TargetX;
        row.targetY = a.TargetY;
        row.inPlay = k <= inPlay;
        ShipRecord ship{};
        if (row.ship >= 1 && row.ship <= kMaxShips && Usable(s, "SHIP.HST")) io.ReadShip(ship, row.ship);
        row.x = ship.X;
        row.y = ship.Y;
        row.fuel = ship.Cargo[Cargo::Neutronium];
        row.ammunition = ship.Ammunition;
        HullRecord hull{};
        if (ship.HullType >= 1 && Usable(s, "HULLSPEC.DAT")) io.ReadHull(hull, ship.HullType);
        row.hull = TrimRight(hull.Name.ZerosAsBlanks());
        for (const PlanetDot& p : s.planets) {
            if (p.x == row.targetX && p.y == row.targetY) {
                row.targetPlanet = p.id;
                row.targetName = p.name;
                break;
            }
        }
        s.aliens.push_back(row);
    }

    // A ship of the alien race that no entry of ALIENSHP.HST names counts
    // against the alien ships in play, but nothing moves or restocks it.
    if (Usable(s, "SHIP.HST") && s.configRead) {
        for (int n = 1; n <= kMaxShips; ++n) {
            ShipRecord ship{};
            if (!io.ReadShip(ship, n) || ship.Owner != kAlienRace) continue;
            const bool entered =
                std::any_of(s.aliens.begin(), s.aliens.end(), [n](const AlienRow& a) { return a.ship == n; });
            if (entered) continue;
            s.checks.push_back({false, "Ship #" + std::to_string(n) +
                                           " is an alien ship (race 12) without an entry in ALIENSHP.HST: it "
                                           "counts against Max Alien Ships (" +
                                           std::to_string(static_cast<int>(s.config.MaxAlienShips)) +
                                           ") but is never moved or restocked; it stays until the host "
                                           "removes it or it is destroyed"});
        }
    }

    if (Usable(s, "MESSPNT.TMP")) {
        // Only the count matters here: no text is read.
        const MessageFiles messages = ReadMessageFiles(files, nullptr, nullptr);
        if (messages.counted > messages.held) {
            s.checks.push_back({false, "MESSPNT.TMP counts " + std::to_string(messages.counted) +
                                           " messages but holds pointers for " +
                                           std::to_string(messages.held) +
                                           " only: the next run's messages follow the last one and the count "
                                           "is set to match"});
        }
        if (messages.listed > kMessageCountLimit) {
            s.checks.push_back(
                {false, "MESSPNT.TMP lists " + std::to_string(messages.listed) + " messages, more than " +
                            std::to_string(kMessageCountLimit) +
                            ": let the host deliver them (run the host) before the next turn"});
        }
    }

    // A file missing or unusable stops the run before its orders; whatever
    // else stops it, the dry run meets as the run would. An interrupted run
    // is recovered before any of them is opened: what its recovery does
    // decides, so the dry run is made then too.
    const bool blocked =
        std::any_of(s.checks.begin(), s.checks.begin() + static_cast<std::ptrdiff_t>(fileChecks),
                    [](const Check& c) { return c.stops; });
    if (!blocked || journalWaits) {
        const TurnPreview preview = PreviewTurn(request.fileSystem, request.currentDirectory,
                                                request.gameArgument, phases, s.raceNames);
        s.ordersPreviewed = true;
        s.orders = preview.orders;
        if (preview.recovery) {
            switch (preview.recovery->outcome) {
                case RecoveryResult::Outcome::Undone:
                    s.checks.push_back({false, AwaitsRecovery(preview.recovery->kind) +
                                                   ": it had not reached its commit point; the next run "
                                                   "undoes its changes, then processes this turn"});
                    break;
                case RecoveryResult::Outcome::Completed:
                    s.checks.push_back(
                        {false, preview.recovery->CompletedTheTurn()
                                    ? "An interrupted farspan run awaits recovery: it had passed its commit "
                                      "point; the next run completes it and ends, and this turn's orders "
                                      "are not processed again"
                                    : AwaitsRecovery(preview.recovery->kind) +
                                          ": it had passed its commit point; the next run completes it, then "
                                          "processes this turn"});
                    break;
                case RecoveryResult::Outcome::FilesChanged:
                case RecoveryResult::Outcome::Failed:
                case RecoveryResult::Outcome::Damaged:
                case RecoveryResult::Outcome::NotAFile:
                case RecoveryResult::Outcome::TwoJournals:
                    s.checks.push_back({true, UnrecoverableRun(files, *preview.recovery)});
                    break;
                case RecoveryResult::Outcome::NotRemoved:
                    s.checks.push_back({true, RecoveryText::kNotRemoved});
                    break;
                case RecoveryResult::Outcome::NotLookedAt:
                    s.checks.push_back(
                        {true,
                         CannotBeLookedAt(kJournalFileName, journalPath, preview.recovery->failure.error,
                                          "whether a run was interrupted is not known")});
                    break;
                case RecoveryResult::Outcome::Nothing:
                    break;
            }
            // An interrupted run the host cannot leave to the next run: the
            // first thing said points to its STOP.
            if (preview.recovery->Stops() && notice == RunNotice::AwaitsRecovery)
                s.notice = kCannotBeRecoveredNotice;
            // The next run only completes the interrupted run and ends: what
            // would stop a run stops the one after it.
            // They follow the note of the recovery.
            if (preview.completes && preview.recovery->CompletedTheTurn()) {
                std::vector<Check> kept, after;
                for (size_t i = 0; i < s.checks.size(); ++i) {
                    const Check& c = s.checks[i];
                    if (!c.stops ||
                        std::find(beforeRecovery.begin(), beforeRecovery.end(), i) != beforeRecovery.end())
                        kept.push_back(c);
                    else
                        after.push_back(
                            {false,
                             "Once the interrupted run is completed, the run after it stops: " + c.text});
                }
                kept.insert(kept.end(), after.begin(), after.end());
                s.checks = kept;
            }
        }
        if (!preview.completes) {
            s.stopReason = preview.stopReason;
            const bool stated =
                std::any_of(s.checks.begin(), s.checks.end(), [](const Check& c) { return c.stops; });
            if (preview.stop && preview.stop->kind == StopKind::UfoRecordTakenOver) {
                s.checks.push_back({true, UfoRecordTakenOver(s, io, *preview.stop)});
                // The run's words blame another program; a slot that is no
                // farspan is FARSPAN.HST's fault.
                if (!damaged.empty()) s.stopReason = s.checks.back().text;
            } else if (!stated) {
                // Whatever else stops the run is said in the run's own words.
                s.checks.push_back({true, "The run stops: " + preview.stopReason});
            }
        }
    }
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
