// The driver of one run: game directory from the command line, the log, the
// banner and start lines, the configuration, the opens in their fixed order,
// then the phases of the table the program supplies, each announced by its
// progress line, and the closing lines.
#pragma once
#include <string>
#include <vector>

#include "turn/Run.h"

struct Phase {
    const char* progress;
    void (*apply)(Run&);
    // Null: the phase always runs. Otherwise tested once, just before the phase.
    bool (*condition)(const Run&) = nullptr;
};

// Processes one turn; returns the exit status (0 on every orderly end, 1 after a
// file error that no handler covers).
int ProcessTurn(Environment& env, const std::string& commandLine, const std::vector<Phase>& phases);

constexpr const char* kVersion = "2.00";
