/*
 * Holds the table of the turn run's files and answers questions about it by walking its rows.
 * WhereFound settles the place of one file, FilesOfTheRun lists names with their places for the
 * run, and FilesTheEditorSaves does so for the editor. The disk is consulted only for rows with a
 * fallback, so a listed name need not exist.
 */
#include "hostio/RunFiles.h"

namespace {
constexpr Where kGame = Where::GameDirectory, kCurrent = Where::CurrentDirectory;
constexpr auto kConfig = RunFileKind::Configuration, kRecord = RunFileKind::Record,
               kMessage = RunFileKind::Message;
constexpr Fallback kNone = Fallback::None;
}  // namespace

// name, kind, where, must exist, run writes, editor saves, fallback, open
const RunFile kRunFiles[17] = {
    {"FSCONFIG.HST", kConfig, kGame, true, false, true, kNone, nullptr},
    {"SHIP.HST", kRecord, kGame, true, true, false, kNone, &VGAP32IO::OpenShips},
    {"UFO.HST", kRecord, kGame, false, true, true, kNone, &VGAP32IO::OpenUfos},
    {"XYPLAN.DAT", kRecord, kGame, true, false, false, kNone, &VGAP32IO::OpenPlanetXy},
    {"PLANET.NM", kRecord, kCurrent, true, false, false, kNone, &VGAP32IO::OpenPlanetNames},
    {"HULLSPEC.DAT", kRecord, kCurrent, true, false, false, kNone, &VGAP32IO::OpenHulls},
    {"SHIPXY.HST", kRecord, kGame, true, true, false, kNone, &VGAP32IO::OpenShipXy},
    {"ALIENSHP.HST", kRecord, kGame, false, true, true, kNone, &VGAP32IO::OpenAlienDatabase},
    {"FARSPAN.HST", kRecord, kGame, false, true, true, kNone, &VGAP32IO::OpenFarspanDatabase},
    {"PDATA.HST", kRecord, kGame, true, false, false, kNone, &VGAP32IO::OpenPlanets},
    {"RACE.NM", kRecord, kGame, false, false, false, Fallback::CurrentDirectory, &VGAP32IO::OpenRaceNames},
    {"NEXTTURN.HST", RunFileKind::HostStamp, kGame, false, false, false, kNone, nullptr},
    {"MESSPNT.TMP", kMessage, kGame, false, true, false, kNone, nullptr},
    {"MESS.TMP", kMessage, kGame, false, true, false, kNone, nullptr},
    {"FARSPAN.LOG", RunFileKind::Log, kGame, false, true, false, kNone, nullptr},
    {"FARSPAN.LST", RunFileKind::LastRun, kGame, false, true, true, kNone, nullptr},
    {"AUXHOST2.INI", RunFileKind::EditorOnly, kGame, false, false, true, kNone, nullptr},
};

FsError WhereFound(const GameFiles& files, const RunFile& file, std::optional<Where>& where) {
    where = file.where;
    // Without a fallback the place is certain, so success here does not say that the file exists.
    if (file.fallback == Fallback::None) return FsOk();
    bool there = false;
    // On an error, where already names the place being looked in; the second look-up below keeps
    // to the same rule.
    if (FsError e = files.Exists(file.name, there, file.where)) return e;
    if (there) return FsOk();
    where = kCurrent;
    if (FsError e = files.Exists(file.name, there, kCurrent)) return e;
    if (!there) where = std::nullopt;
    return FsOk();
}

FsError FilesOfTheRun(const GameFiles& files, std::vector<std::pair<std::string, Where>>& names,
                      const RunFile*& failed) {
    // An early error return leaves the names gathered up to that point, so the list is complete
    // only on success.
    names.clear();
    failed = nullptr;
    // The outer loop over places puts the game directory's names first while keeping table order
    // within each place.
    for (const Where place : {kGame, kCurrent}) {
        for (const RunFile& f : kRunFiles) {
            // The run cuts its log to nothing and never opens the editor's own file.
            if (f.kind == RunFileKind::Log || f.kind == RunFileKind::EditorOnly) continue;
            // A row with a fallback is listed under its own place even when absent there. RACE.NM
            // therefore appears twice when the game has none: 16 names in all instead of 15.
            if (f.where == place) names.emplace_back(f.name, place);
            // The current directory's counts only when the game truly has none.
            if (place == kCurrent && f.fallback == Fallback::CurrentDirectory) {
                // This asks about f.where, the game directory, although the pass is for the
                // current one. Whether the fallback's own file exists is not checked.
                bool there = false;
                if (FsError e = files.Exists(f.name, there, f.where)) {
                    failed = &f;
                    return e;
                }
                if (!there) names.emplace_back(f.name, place);
            }
        }
    }
    return FsOk();
}

std::vector<std::pair<std::string, Where>> FilesTheEditorSaves() {
    std::vector<std::pair<std::string, Where>> names;
    // Goes by the editorSaves flag alone, so AUXHOST2.INI is included here though FilesOfTheRun
    // skips it.
    for (const RunFile& f : kRunFiles)
        if (f.editorSaves) names.emplace_back(f.name, f.where);
    return names;
}
