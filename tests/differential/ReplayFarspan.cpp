// fs_replay_farspan: the turn processor with its random draws read from a
// file instead of the clock, for the tests that run the Linux and the Windows
// programs on the same game and compare what they leave. Never installed.
//
// FARSPAN_REPLAY_DRAWS names the file (from the current directory): 32-bit
// little-endian IEEE values, one per draw, zero once they run out.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "main/Phases.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "platform/System.h"
#include "turn/Random.h"

namespace {

std::vector<float> ReadDraws(const char* name) {
    std::vector<float> draws;
    if (name == nullptr) return draws;
    std::ifstream in(name, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                           std::istreambuf_iterator<char>());
    for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
        const uint32_t bits = static_cast<uint32_t>(bytes[at]) | static_cast<uint32_t>(bytes[at + 1]) << 8 |
                              static_cast<uint32_t>(bytes[at + 2]) << 16 |
                              static_cast<uint32_t>(bytes[at + 3]) << 24;
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        draws.push_back(value);
    }
    return draws;
}

}  // namespace

int main(int argc, char** argv) {
    PrepareProcess();
    CatchStopSignals();
    FileSystem& fs = SystemFileSystem();
    ScriptedRandom random(ReadDraws(std::getenv("FARSPAN_REPLAY_DRAWS")));
    Environment env{fs.CurrentDirectory(), ConsoleWriteLine, &random, FreeMemoryBytes(), fs};
    // The clock held still: both builds keep the same time in FARSPAN.LST.
    env.runTime = "2026-12-21 12:34:56";
    return ProcessTurn(env, FirstProgramArgument(argc, argv), FarspanPhases());
}
