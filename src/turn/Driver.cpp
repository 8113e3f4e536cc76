#include "turn/Driver.h"

#include <functional>
#include <utility>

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

// The console alone, for the ends of a run that has no log.
class ConsoleSink : public LineSink {
  public:
    explicit ConsoleSink(const std::function<void(const std::string&)>& console) : console_(console) {}
    void Line(const std::string& text) override {
        if (console_) console_(text);
    }

  private:
    const std::function<void(const std::string&)>& console_;
};

// The abort block's reason for a name that stands for several entries.
void NameClashReason(LineSink& sink, const std::string& opening, const NameClash& clash,
                     const std::string& advice) {
    ErrorHeader(sink);
    sink.Line(opening);
    for (const std::string& path : clash.paths) sink.Line("    " + path);
    sink.Line(advice);
}

void DirectoryClashReason(LineSink& sink, const NameClash& clash) {
    NameClashReason(sink, "The game directory '" + clash.name + "' could be any of these:", clash,
                    "Give its name exactly as it is spelled.");
}

void FileClashReason(LineSink& sink, const NameClash& clash) {
    NameClashReason(sink, clash.name + " is there in more than one spelling, one DOS file with two contents:",
                    clash, "Remove or rename the one the game does not use.");
}

// Ends a run that has no log with the abort block on the console.
int StopOnTheConsole(LineSink& console) {
    console.Line(kErrorRule);
    console.Line("Aborting program.");
    return kStatusStoppedBeforeAnyChange;
}

// Every file of the game directory and of the current directory the run
// looks up or may create, by its DOS name.
std::vector<std::pair<std::string, Where>> FilesOfTheRun(const GameFiles& files) {
    constexpr Where game = Where::GameDirectory, current = Where::CurrentDirectory;
    std::vector<std::pair<std::string, Where>> names = {
        {"FSCONFIG.HST", game},    {"SHIP.HST", game},     {"UFO.HST", game},     {"XYPLAN.DAT", game},
        {"SHIPXY.HST", game},      {"ALIENSHP.HST", game}, {"FARSPAN.HST", game}, {"PDATA.HST", game},
        {"RACE.NM", game},         {"MESSPNT.TMP", game},  {"MESS.TMP", game},    {"PLANET.NM", current},
        {"HULLSPEC.DAT", current},
    };
    // The current directory's RACE.NM counts only when the game has none.
    if (!files.Exists("RACE.NM", game)) names.emplace_back("RACE.NM", current);
    return names;
}

void ApplyPhases(Run& run, const std::vector<Phase>& phases) {
    for (const Phase& phase : phases) {
        if (phase.condition != nullptr && !phase.condition(run)) continue;
        run.LogLine(phase.progress);
        phase.apply(run);
    }
}

}  // namespace

int ProcessTurn(Environment& env, const std::string& gameArgument, const std::vector<Phase>& phases) {
    Run run(env, TurnGameFiles(env, gameArgument));

    // A name that stands for several entries leaves no log to write to.
    ConsoleSink console(env.console);
    if (const auto& clash = run.files.DirectoryClash()) {
        DirectoryClashReason(console, *clash);
        return StopOnTheConsole(console);
    }
    if (const auto clash = run.files.FileClash({{"FARSPAN.LOG", Where::GameDirectory}})) {
        FileClashReason(console, *clash);
        return StopOnTheConsole(console);
    }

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
        if (const auto clash = run.files.FileClash(FilesOfTheRun(run.files))) {
            FileClashReason(run.log, *clash);
            FatalAbort(run.log);
        }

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
