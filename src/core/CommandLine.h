// The command line as both programs read it: blank- or tab-separated words,
// leading blanks removed, letters a to z in upper case.
#pragma once
#include <string>
#include <vector>

// Splits commandLine into at most maxWords words.
std::vector<std::string> ParseCommandLine(const std::string& commandLine, int maxWords);

// The command line as the system hands it to a DOS program: the arguments
// after the program name joined by single blanks.
std::string JoinArguments(int argc, const char* const* argv);

// GamePath from the first word: the word followed by one backslash, always;
// empty when there is no word.
std::string GamePathFromCommandLine(const std::string& commandLine);
