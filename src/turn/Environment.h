// What farspan's turn gets from the machine: the current directory, the
// console, the dice, the file system, the clock; tests hand in their own.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/FileSystem.h"
#include "store/GameFiles.h"
#include "turn/Random.h"
#include "turn/Report.h"

struct Environment {
    std::string currentDirectory;                     // where PLANET.NM and HULLSPEC.DAT live
    std::function<void(const std::string&)> console;  // one line on the console
    RandomSource* random = nullptr;                   // the run's one generator; never null
    int64_t freeMemory = 0;
    FileSystem& fileSystem = SystemFileSystem();  // every file of the run goes through it
    // The driver keeps a turn's changes in a transaction until its commit;
    // false: each write reaches the files at once, as it always does for a
    // Run made without the driver (tests calling single phases, fsstatus's
    // scan of the orders).
    bool transaction = true;
    // Told every event of the run (fsstatus's preview); may be null.
    TurnListener* listener = nullptr;
    // When the run runs, as FARSPAN.LST keeps it and the texts show it
    // ("2026-12-21 12:34:56"): the program's clock, or a test's.
    std::string runTime{};
    // One line on standard error: what the run's own console lines cannot
    // say, such as why FARSPAN.LOG could not be opened. Null: not shown.
    std::function<void(const std::string&)> errorLine = nullptr;
    // Writes out the console lines held back (console may hold them, as
    // ConsoleQueueLine does); null for a console that holds none.
    std::function<void()> consoleFlush = nullptr;
};

// The game directory of a run: the program's first argument, taken whole and
// looked for as typed from the current directory (GamePath is its DOS form).
GameFiles TurnGameFiles(const Environment& env, const std::string& gameArgument);
