#include "turn/Driver.h"

#include "core/Abort.h"
#include "core/NumberText.h"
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
    struct Step {
        const char* name;
        Where where;
        bool (VGAP32IO::*open)(Where);
    };
    constexpr Where game = Where::GameDirectory, current = Where::CurrentDirectory;
    const Where raceNames = run.files.Exists("RACE.NM", game) ? game : current;
    const Step steps[] = {
        {"SHIP.HST", game, &VGAP32IO::OpenShips},
        {"UFO.HST", game, &VGAP32IO::OpenUfos},
        {"XYPLAN.DAT", game, &VGAP32IO::OpenPlanetXy},
        {"PLANET.NM", current, &VGAP32IO::OpenPlanetNames},
        {"HULLSPEC.DAT", current, &VGAP32IO::OpenHulls},
        {"SHIPXY.HST", game, &VGAP32IO::OpenShipXy},
        {"ALIENSHP.HST", game, &VGAP32IO::OpenAlienDatabase},
        {"FARSPAN.HST", game, &VGAP32IO::OpenFarspanDatabase},
        {"PDATA.HST", game, &VGAP32IO::OpenPlanets},
        {"RACE.NM", raceNames, &VGAP32IO::OpenRaceNames},
    };
    for (const Step& step : steps) {
        if (!(io.*step.open)(step.where))
            AbortOnOpenFailure(run.log, run.files.DosName(step.name, step.where));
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
    Run run(env, TurnGameFiles(env, commandLine));

    const std::string logName = run.files.DosName("FARSPAN.LOG");
    if (run.log.Open(run.files) != 0) {
        // No log: these lines reach the console only.
        if (env.console) {
            env.console("Farspan Error:");
            env.console("    Could not open the LOG file.  Aborting program.");
            env.console("    Path being processed: " + logName);
            env.console("");
        }
        return kStatusStoppedBeforeAnyChange;
    }

    try {
        PrintBanner(run);
        run.LogLine("Free Memory:" + NumberText(env.freeMemory));
        run.LogLine("FSConfig resides in: " + env.currentDirectory);
        run.LogLine("Path to be processed: " + run.files.GamePath());
        run.LogLine("");

        run.LogLine("Reading configuration file");
        ReadFarspanConfig(run.log, run.files, run.config);
        run.LogLine("Verifying configuration file");
        VerifyFarspanConfig(run.log, run.config);

        OpenFiles(run);
        ApplyPhases(run, phases);

        run.LogLine("Farspan finished.");
        run.LogLine(" ");
    } catch (const RunAborted&) {
        // The abort lines are printed; files close as the run goes out of scope.
        return kStatusStoppedBeforeAnyChange;
    } catch (const UnhandledFileError& error) {
        run.LogLine(UnhandledFileErrorLine(error));
        return kStatusUndone;
    }
    run.log.Close();
    run.io.CloseAll();
    return kStatusCompleted;
}
