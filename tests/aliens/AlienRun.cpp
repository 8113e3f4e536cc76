/*
 * Prepares a Run in stages, with configuration first, then the opened files, then the databases
 * read through them, and throws if a file will not open.
 */
#include "AlienRun.h"

#include <stdexcept>

#include "core/CommandLine.h"

// The log callback captures this and the environment points at random_, so the object must not be
// moved once built.
AlienRun::AlienRun(const GameDir& g, std::vector<float> randoms, FileSystem& fileSystem)
    : random_(std::move(randoms)),
      env_{g.Root(), [this](const std::string& line) { lines_.push_back(line); }, &random_, 0, fileSystem} {
    run_ = std::make_unique<Run>(env_, TurnGameFiles(env_, g.GamePath()));
    Run& r = *run_;
    ReadFarspanConfig(r.log, r.files, r.config);
    VerifyFarspanConfig(r.log, r.config);
    const bool opened = r.io.OpenShips() && r.io.OpenShipXy() && r.io.OpenPlanetXy() && r.io.OpenHulls() &&
                        r.io.OpenAlienDatabase() && r.io.OpenFarspanDatabase() && r.io.OpenPlanets();
    if (!opened) throw std::runtime_error("cannot open the game files");
    LoadFarspans(r.io, r.farspans, r.NumberOfFarspans());
    LoadAlienShips(r.io, r.aliens);
    // Drops the lines logged during set-up, so a test can compare Lines() exactly with what its
    // phase logs.
    lines_.clear();
}
