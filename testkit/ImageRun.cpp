#include "testkit/ImageRun.h"

#include "main/Phases.h"
#include "turn/Random.h"

ImageRunResult RunDirectory(const std::string& root, const std::vector<float>& randoms) {
    ImageRunResult result;
    ScriptedRandom random(randoms);
    Environment env{root, [&](const std::string& line) { result.console.push_back(line); }, &random, 640000};
    result.exitStatus = ProcessTurn(env, "GAME", FarspanPhases());
    const DiskEntry log = ReadDiskEntry(root, "GAME/FARSPAN.LOG");
    if (log.exists && !log.directory) result.log = SplitCrLfLines(log.bytes);
    return result;
}

ImageRunResult RunImage(const GameImage& image, const std::string& root) {
    image.Materialise(root);
    return RunDirectory(root, image.randoms);
}

std::vector<std::string> CheckRunEnding(const ImageRunResult& r) {
    std::vector<std::string> wrong;
    const auto& c = r.console;
    const bool noLog = c.size() == 4 && c[0] == "Farspan Error:" &&
                       c[1] == "    Could not open the LOG file.  Aborting program." && c[3].empty();
    const bool finished = c.size() >= 2 && c[c.size() - 2] == "Farspan finished." && c.back() == " ";
    const bool aborted = !c.empty() && c.back() == "Aborting program.";
    // An error stops the run with the abort block that says nothing was changed.
    const bool stopped = aborted && c.size() >= 3 && c[c.size() - 3] == "No file of the game was changed.";
    // 0: completed; 1: an abort block (or no log) before any change; 3: an
    // error stopped the run and undid it.
    const auto ending = [&](int status, bool ok) {
        if (r.exitStatus == status && !ok)
            wrong.push_back("exit status " + std::to_string(status) + " but the console ends with '" +
                            (c.empty() ? "" : c.back()) + "'");
    };
    ending(0, finished);
    ending(1, noLog || aborted);
    ending(3, stopped);
    if (r.exitStatus != 0 && r.exitStatus != 1 && r.exitStatus != 3)
        wrong.push_back("exit status " + std::to_string(r.exitStatus));
    // The log holds what the console showed, unless the log itself could not
    // grow (a directory, a full disk) or was never opened.
    if (!noLog && !r.log.empty() && r.log.size() == c.size() && r.log != c)
        wrong.push_back("log and console differ");
    return wrong;
}
