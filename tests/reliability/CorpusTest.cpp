// The fuzz targets' checks in every build: each checked-in seed game and each
// input that once failed (fuzz/regressions) is decoded, run whole and judged
// as the fuzz target judges it, here also under the plain and ASan builds; the
// journal target's seeds and failures (fuzz/journal-*) are recovered and judged.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "gamewriter/GameGenerator.h"
#include "gamewriter/GameImage.h"
#include "testkit/ImageRun.h"
#include "testkit/JournalJudge.h"
#include "testkit/LastRunJudge.h"
#include "testkit/Ownership.h"

namespace fsys = std::filesystem;

namespace {

// The source tree's fuzz/ folder, found from this file's own path.
fsys::path FuzzFolder() {
    return fsys::path(__FILE__).parent_path().parent_path().parent_path() / "fuzz";
}

std::vector<fsys::path> InputsIn(const fsys::path& dir) {
    std::vector<fsys::path> files;
    std::error_code ec;
    for (const auto& e : fsys::directory_iterator(dir, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<uint8_t> Bytes(const fsys::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n    " + l;
    return out;
}

// Returns whether the run got as far as the friendly-code scan.
bool Judge(const fsys::path& file) {
    const auto bytes = Bytes(file);
    const GameImage image = GameImage::Decode(bytes.data(), bytes.size());
    ScratchDir dir;
    const ImageRunResult r = RunImage(image, dir.Path());
    const auto ending = CheckRunEnding(r);
    EXPECT_TRUE(ending.empty()) << file.filename() << Joined(ending) << Joined(r.console);
    const auto breaches = CheckOwnership(image, dir.Path());
    EXPECT_TRUE(breaches.empty()) << file.filename() << Joined(breaches);
    return std::find(r.console.begin(), r.console.end(), "Examining ship friendly codes") != r.console.end();
}

}  // namespace

TEST(Corpus, SeedGamesRunCleanAndMostReachThePhases) {
    // The seed corpus is there, every seed is judged clean, and most seeds get
    // past the configuration and the UFO check, so fuzzing starts deep.
    const auto inputs = InputsIn(FuzzFolder() / "corpus");
    ASSERT_GE(inputs.size(), 40u) << FuzzFolder();
    size_t deep = 0;
    for (const auto& file : inputs) deep += Judge(file) ? 1u : 0u;
    EXPECT_GE(deep * 10, inputs.size() * 7);
}

TEST(Corpus, InputsThatOnceFailedRunClean) {
    // Every file of fuzz/regressions: a fuzz finding, kept after its fix.
    for (const auto& file : InputsIn(FuzzFolder() / "regressions")) Judge(file);
}

TEST(Corpus, ImagesSurviveEncoding) {
    // Generated images, with a directory in place of one file and without a
    // configuration, encode to bytes that decode to the same files and nearly
    // the same random values (kept to 24 bits); arbitrary bytes decode
    // without complaint into files no longer than the cap.
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        GameImage image = seed % 2 ? GenerateGame(seed).image : GenerateSmallGame(seed).image;
        if (seed % 3 == 0) image.files["GAME/UFO.HST"] = ImageEntry{true, {}};
        if (seed % 4 == 0) image.files.erase("GAME/FSCONFIG.HST");
        const std::vector<uint8_t> encoded = image.Encode();
        const GameImage back = GameImage::Decode(encoded.data(), encoded.size());
        ASSERT_EQ(back.files.size(), image.files.size()) << seed;
        for (const auto& [path, entry] : image.files) {
            const auto it = back.files.find(path);
            ASSERT_NE(it, back.files.end()) << seed << " " << path;
            EXPECT_EQ(it->second.directory, entry.directory) << seed << " " << path;
            EXPECT_EQ(it->second.bytes, entry.bytes) << seed << " " << path;
        }
        ASSERT_EQ(back.randoms.size(), image.randoms.size()) << seed;
        for (size_t i = 0; i < image.randoms.size(); ++i)
            EXPECT_NEAR(back.randoms[i], image.randoms[i], 1.0 / 16777216.0) << seed << " value " << i;
    }
    std::vector<uint8_t> noise(65536);
    uint32_t x = 12345;
    for (auto& b : noise) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 24);
    }
    const GameImage decoded = GameImage::Decode(noise.data(), noise.size());
    EXPECT_FALSE(decoded.files.empty());
    for (const auto& [path, entry] : decoded.files)
        EXPECT_LE(static_cast<int64_t>(entry.bytes.size()), kImageFileCap) << path;
}

TEST(Corpus, JournalSeedsAndRegressionsRecoverCleanly) {
    // The journal target's seeds are there and each is judged clean, as is
    // every input that once failed.
    const auto seeds = InputsIn(FuzzFolder() / "journal-corpus");
    EXPECT_GE(seeds.size(), 5u);
    std::vector<fsys::path> all = seeds;
    for (const auto& file : InputsIn(FuzzFolder() / "journal-regressions")) all.push_back(file);
    for (const auto& file : all) {
        const auto bytes = Bytes(file);
        const auto wrong = JudgeJournalInput(bytes.data(), bytes.size());
        EXPECT_TRUE(wrong.empty()) << file.filename() << Joined(wrong);
    }
}

TEST(Corpus, LastRunSeedsAndRegressionsUndoCleanly) {
    // The record target's seeds are there and each is judged clean, as is
    // every input that once failed.
    const auto seeds = InputsIn(FuzzFolder() / "last-run-corpus");
    EXPECT_GE(seeds.size(), 3u);
    std::vector<fsys::path> all = seeds;
    for (const auto& file : InputsIn(FuzzFolder() / "last-run-regressions")) all.push_back(file);
    for (const auto& file : all) {
        const auto bytes = Bytes(file);
        const auto wrong = JudgeLastRunInput(bytes.data(), bytes.size());
        EXPECT_TRUE(wrong.empty()) << file.filename() << Joined(wrong);
    }
}
