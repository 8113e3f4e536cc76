// fsconfig without a screen, for scripts and automatic hosts: the rules shown
// as Name=Value lines, or changed by such lines and saved as OK does, every
// question OK would ask answered by --yes or refused, every box printed.
#pragma once
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "data/FarspanConfig.h"
#include "platform/FileSystem.h"

struct HeadlessRequest {
    std::string baseDirectory;          // the current directory: relative game paths start here
    std::string gameArgument;           // the game directory as given on the command line
    std::vector<std::string> settings;  // NAME=VALUE, in order; a later one wins
    bool newGame = false;               // then prepare a new game, as Yes does
    bool yes = false;                   // answer Yes to OK's questions
    bool keepAuxHost = false;           // leave AUXHOST2.INI as it is
    std::function<float()> uniform;     // values in [0, 1) for the farspan id shuffle
    FileSystem& fileSystem = SystemFileSystem();
};

// The rules as the editor starts from them without a file: the forms' designed values.
FarspanConfig DesignedConfig();

// The configuration's lines, "Name=Value" in the record's order: the toggles
// as 0 or 1, the chance of loss in the shortest text that reads back the
// same single.
std::vector<std::string> ConfigLines(const FarspanConfig& config);

// Prints the game's rules on out (problems on err); changes nothing. The
// exit status: 0 shown, 1 the file could not be read, 2 no such game
// directory, 5 a journal awaits recovery.
int ShowConfiguration(const HeadlessRequest& request, std::ostream& out, std::ostream& err);

// Applies the settings to the game's rules, checks and saves them as OK does
// (and prepares a new game when asked), with the closing line on out and
// every box and question on err. The exit status: 0 saved; 1 a file error, a
// question not answered by --yes, or no room for the ancient farspan; 2 a bad
// setting, a configuration farspan would refuse, or no such game directory;
// 4 the game is locked; 5 recovery kept its journal or a save did not reach
// every file.
int SetConfiguration(const HeadlessRequest& request, std::ostream& out, std::ostream& err);
