#include "AlienRun.h"

#include <stdexcept>

#include "core/CommandLine.h"

AlienRun::AlienRun(const GameDir& g, std::vector<float> randoms)
    : random_(std::move(randoms)),
      env_{g.Root(), [this](const std::string& line) { lines_.push_back(line); }, &random_, 0} {
    run_ = std::make_unique<Run>(env_);
    Run& r = *run_;
    r.GamePath = GamePathFromCommandLine(g.GamePath());
    ReadFarspanConfig(r.log, env_.currentDirectory, r.GamePath, r.config);
    VerifyFarspanConfig(r.log, r.config);
    const bool opened =
        r.io.OpenShips(r.GamePath + "SHIP.HST") && r.io.OpenShipXy(r.GamePath + "SHIPXY.HST") &&
        r.io.OpenPlanetXy(r.GamePath + "XYPLAN.DAT") && r.io.OpenHulls("HULLSPEC.DAT") &&
        r.io.OpenAlienDatabase(r.GamePath + "ALIENSHP.HST") &&
        r.io.OpenFarspanDatabase(r.GamePath + "FARSPAN.HST") && r.io.OpenPlanets(r.GamePath + "PDATA.HST");
    if (!opened) throw std::runtime_error("cannot open the game files");
    LoadFarspans(r.io, r.farspans, r.NumberOfFarspans());
    LoadAlienShips(r.io, r.aliens);
    lines_.clear();
}
