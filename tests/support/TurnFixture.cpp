/*
 * Lays a game image out under /w, runs one turn on it and reduces the outcome to values a test can
 * compare. LoadImage goes before PlayTurn, whose run is rooted at /w, and the file system passed
 * to both carries the game's state. Further turns on it start from the files the last one left.
 */
#include "support/TurnFixture.h"

#include <algorithm>

#include "gamewriter/GameGenerator.h"
#include "main/Phases.h"
#include "turn/Driver.h"
#include "turn/Random.h"

void LoadImage(MemoryFileSystem& fs, const GameImage& image) {
    fs.AddDirectory("/w");
    fs.AddDirectory("/w/" + image.gameDirectory);
    // Image paths are relative to the root: GAME/RACE.NM lands at /w/GAME/RACE.NM.
    for (const auto& [path, entry] : image.files) {
        if (entry.directory) {
            fs.AddDirectory("/w/" + path);
        } else {
            fs.AddFile("/w/" + path, entry.bytes);
        }
    }
}

MemoryTurn PlayTurn(MemoryFileSystem& fs, const std::vector<float>& randoms, const std::string& commandLine,
                    TurnMode mode) {
    MemoryTurn turn;
    ScriptedRandom random(randoms);
    Environment env{"/w", [&](const std::string& line) { turn.console.push_back(line); }, &random, 640000,
                    fs};
    env.runTime = kMemoryRunTime;
    try {
        turn.status = ProcessTurn(env, commandLine, FarspanPhases(), mode);
    } catch (const SimulatedKill&) {
        // The throw skips the assignment, so status stays -1, while console keeps the lines
        // printed before the kill.
        turn.killed = true;
    }
    return turn;
}

MemorySnapshot GameState(const MemoryFileSystem& fs) {
    MemorySnapshot state = fs.Snapshot();
    state.erase("/w/GAME/FARSPAN.LOG");
    state.erase("/w/GAME/FARSPAN.LCK");
    return state;
}

std::string LineAfterPath(const MemoryTurn& turn) {
    const auto at = std::find(turn.console.begin(), turn.console.end(), "Path to be processed: GAME\\");
    // The path line may be the last one printed, so the line after it is checked before it is
    // read.
    if (at == turn.console.end() || at + 1 == turn.console.end()) return "";
    return *(at + 1);
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n    " + line;
    return out;
}

GameImage LookUpGame(bool raceNamesInGame) {
    GameImage image = GenerateGame(5).image;
    // Both places are cleared first, so exactly one RACE.NM remains, of 12 * 62 = 744 bytes.
    image.files.erase("GAME/RACE.NM");
    image.files.erase("RACE.NM");
    image.files[raceNamesInGame ? "GAME/RACE.NM" : "RACE.NM"].bytes = std::vector<uint8_t>(12 * 62, 'x');
    if (!image.files.count("GAME/MESSPNT.TMP")) image.files["GAME/MESSPNT.TMP"].bytes = {0, 0};
    if (!image.files.count("GAME/MESS.TMP")) image.files["GAME/MESS.TMP"].bytes = {};
    const std::string line = "FARSPAN.EXE GAME\r\n";
    image.files["GAME/AUXHOST2.INI"].bytes = std::vector<uint8_t>(line.begin(), line.end());
    return image;
}
