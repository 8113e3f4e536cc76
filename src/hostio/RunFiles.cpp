#include "hostio/RunFiles.h"

namespace {
constexpr Where kGame = Where::GameDirectory, kCurrent = Where::CurrentDirectory;
constexpr auto kConfig = RunFileKind::Configuration, kRecord = RunFileKind::Record,
               kMessage = RunFileKind::Message;
constexpr Fallback kNone = Fallback::None;
}  // namespace

// name, kind, where, must exist, run writes, editor saves, fallback, open
const RunFile kRunFiles[15] = {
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
    {"MESSPNT.TMP", kMessage, kGame, false, true, false, kNone, nullptr},
    {"MESS.TMP", kMessage, kGame, false, true, false, kNone, nullptr},
    {"FARSPAN.LOG", RunFileKind::Log, kGame, false, true, false, kNone, nullptr},
    {"AUXHOST2.INI", RunFileKind::EditorOnly, kGame, false, false, true, kNone, nullptr},
};

std::optional<Where> WhereFound(const GameFiles& files, const RunFile& file) {
    if (file.fallback == Fallback::None || files.Exists(file.name, file.where)) return file.where;
    if (files.Exists(file.name, kCurrent)) return kCurrent;
    return std::nullopt;
}

std::vector<std::pair<std::string, Where>> FilesOfTheRun(const GameFiles& files) {
    std::vector<std::pair<std::string, Where>> names;
    for (const Where place : {kGame, kCurrent}) {
        for (const RunFile& f : kRunFiles) {
            if (f.kind == RunFileKind::Log || f.kind == RunFileKind::EditorOnly) continue;
            if (f.where == place) names.emplace_back(f.name, place);
            // The current directory's counts only when the game has none.
            if (place == kCurrent && f.fallback == Fallback::CurrentDirectory &&
                !files.Exists(f.name, f.where))
                names.emplace_back(f.name, place);
        }
    }
    return names;
}

std::vector<std::pair<std::string, Where>> FilesTheEditorSaves() {
    std::vector<std::pair<std::string, Where>> names;
    for (const RunFile& f : kRunFiles)
        if (f.editorSaves) names.emplace_back(f.name, f.where);
    return names;
}
