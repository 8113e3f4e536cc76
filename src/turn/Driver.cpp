#include "turn/Driver.h"

#include "core/Abort.h"
#include "core/CommandLine.h"
#include "core/NumberText.h"
#include "platform/Path.h"
#include "platform/System.h"

namespace {

void PrintBanner(Run& run) {
    const std::string rule(50, '-');
    run.LogLine(" ");
    run.LogLine(rule);
    run.LogLine(std::string("            Farspan -- Version ") + kVersion);
    run.LogLine(rule);
    run.LogLine(" ");
}

// Opens every file of the run in the fixed order; the first that fails ends
// the run, leaving the files opened before it unchanged.
void OpenFiles(Run& run) {
    VGAP32IO& io = run.io;
    const std::string& g = run.GamePath;
    struct Step {
        std::string name;
        bool (VGAP32IO::*open)(const std::string&);
    };
    std::string raceNames = g + "RACE.NM";
    if (!FileExists(run.env.currentDirectory, raceNames)) raceNames = "RACE.NM";
    const Step steps[] = {
        {g + "SHIP.HST", &VGAP32IO::OpenShips},
        {g + "UFO.HST", &VGAP32IO::OpenUfos},
        {g + "XYPLAN.DAT", &VGAP32IO::OpenPlanetXy},
        {"PLANET.NM", &VGAP32IO::OpenPlanetNames},
        {"HULLSPEC.DAT", &VGAP32IO::OpenHulls},
        {g + "SHIPXY.HST", &VGAP32IO::OpenShipXy},
        {g + "ALIENSHP.HST", &VGAP32IO::OpenAlienDatabase},
        {g + "FARSPAN.HST", &VGAP32IO::OpenFarspanDatabase},
        {g + "PDATA.HST", &VGAP32IO::OpenPlanets},
        {raceNames, &VGAP32IO::OpenRaceNames},
    };
    for (const Step& step : steps) {
        if (!(io.*step.open)(step.name)) AbortOnOpenFailure(run.log, step.name);
    }
}

void ApplyPhases(Run& run, const std::vector<Phase>& phases) {
    for (const Phase& phase : phases) {
        if (phase.condition != nullptr && !phase.condition(run)) continue;
        run.LogLine(phase.progress);
        phase.apply(run);
    }
}

}  // namespace

int ProcessTurn(Environment& env, const std::string& commandLine, const std::vector<Phase>& phases) {
    // A file that may grow no further is a full disk to the run: its write
    // fails with 61 and the run goes on as after any failed write.
    TreatFileSizeLimitAsDiskFull();
    Run run(env);
    run.GamePath = GamePathFromCommandLine(commandLine);

    const std::string logName = run.GamePath + "FARSPAN.LOG";
    if (run.log.Open(ResolveDosPath(env.currentDirectory, logName)) != 0) {
        // No log: these lines reach the console only.
        if (env.console) {
            env.console("Farspan Error:");
            env.console("    Could not open the LOG file.  Aborting program.");
            env.console("    Path being processed: " + logName);
            env.console("");
        }
        return 0;
    }

    try {
        PrintBanner(run);
        run.LogLine("Free Memory:" + NumberText(env.freeMemory));
        run.LogLine("FSConfig resides in: " + env.currentDirectory);
        run.LogLine("Path to be processed: " + run.GamePath);
        run.LogLine("");

        run.LogLine("Reading configuration file");
        ReadFarspanConfig(run.log, env.currentDirectory, run.GamePath, run.config);
        run.LogLine("Verifying configuration file");
        VerifyFarspanConfig(run.log, run.config);

        OpenFiles(run);
        ApplyPhases(run, phases);

        run.LogLine("Farspan finished.");
        run.LogLine(" ");
    } catch (const RunAborted&) {
        // The abort lines are printed; files close as the run goes out of scope.
    } catch (const UnhandledFileError& error) {
        run.LogLine(UnhandledFileErrorLine(error));
        return 1;
    }
    run.log.Close();
    run.io.CloseAll();
    return 0;
}
