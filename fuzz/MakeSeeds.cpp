// Writes the seed corpus: small generated games (every phase has something to
// do in most of them) and a few with a file replaced by a directory, each as
// one compact game image named after its seed; and, given a second directory,
// the journal target's seeds there, and given a third, the record target's.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "gamewriter/GameGenerator.h"
#include "testkit/JournalJudge.h"
#include "testkit/LastRunJudge.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: fuzz_seeds DIRECTORY [JOURNAL-DIRECTORY [LAST-RUN-DIRECTORY]]\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::filesystem::create_directories(out);
    auto write = [&](const std::string& name, const GameImage& image) {
        const auto bytes = image.Encode();
        std::ofstream file(out / name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    for (uint64_t seed = 1; seed <= 48; ++seed) {
        char name[32];
        std::snprintf(name, sizeof name, "game-%02llu", static_cast<unsigned long long>(seed));
        write(name, GenerateSmallGame(seed).image);
    }
    const char* const replaced[] = {"GAME/SHIP.HST", "GAME/UFO.HST", "GAME/MESS.TMP", "GAME/FARSPAN.HST"};
    int k = 0;
    for (const char* path : replaced) {
        GameImage image = GenerateSmallGame(100 + static_cast<uint64_t>(k)).image;
        image.files[path] = ImageEntry{true, {}};
        write("directory-" + std::to_string(++k), image);
    }
    const auto writeSeeds = [](const std::filesystem::path& directory, const auto& seeds) {
        std::filesystem::create_directories(directory);
        for (const auto& [name, bytes] : seeds) {
            std::ofstream file(directory / name, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
    };
    if (argc >= 3) writeSeeds(argv[2], JournalSeeds());
    if (argc == 4) writeSeeds(argv[3], LastRunSeeds());
    return 0;
}
