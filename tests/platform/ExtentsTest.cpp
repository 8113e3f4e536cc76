// The extents a program's writes leave over a file image: the same bytes as
// writing into a plain array, held as runs that neither overlap nor touch.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/Extents.h"

namespace {

// The image the extents stand for: '.' where nothing was written.
std::string Picture(const Extents& extents, size_t length) {
    // The length must reach past the last run, since the loop below stores bytes without a bounds
    // check.
    std::string out(length, '.');
    for (const auto& [at, bytes] : extents) {
        for (size_t i = 0; i < bytes.size(); ++i)
            out[static_cast<size_t>(at) + i] = static_cast<char>(bytes[i]);
    }
    return out;
}

// Runs that overlap or touch (or are empty) break the extents' promise.
bool Separate(const Extents& extents) {
    // Starting at -1 lets a first run at position 0 pass the test below.
    int64_t end = -1;
    for (const auto& [at, bytes] : extents) {
        // The end is one past a run's last byte, so equality means touching: after "ab" at 2 the
        // end is 4, a run at 4 fails and one at 5 passes. Runs visited out of ascending order fail
        // too.
        if (bytes.empty() || at <= end) return false;
        end = at + static_cast<int64_t>(bytes.size());
    }
    return true;
}

struct Put {
    int64_t at;
    std::string bytes;
};

void Apply(Extents& extents, const Put& put) {
    WriteExtent(extents, put.at, reinterpret_cast<const uint8_t*>(put.bytes.data()), put.bytes.size());
}

}  // namespace

TEST(Extents, WritesLeaveTheBytesOfAPlainArrayInSeparateRuns) {
    struct Case {
        const char* what;
        std::vector<Put> puts;
        std::string picture;  // 16 bytes
        size_t runs;
    };
    // In the case over several runs, ten bytes at 0 cover positions 0 to 9: they swallow the runs
    // at 1, 3 and 5 and the "de" of the run at 8, leaving "fg" at 10 and 11 in the same run.
    const Case cases[] = {
        {"one write", {{2, "ab"}}, "..ab............", 1},
        {"inside a run", {{2, "abcd"}, {3, "X"}}, "..aXcd..........", 1},
        {"right after a run", {{2, "ab"}, {4, "cd"}}, "..abcd..........", 1},
        {"right before a run", {{4, "cd"}, {2, "ab"}}, "..abcd..........", 1},
        {"with a gap", {{2, "ab"}, {5, "cd"}}, "..ab.cd.........", 2},
        {"bridging two runs", {{1, "ab"}, {6, "ef"}, {3, "XYZ"}}, ".abXYZef........", 1},
        {"over several runs and into the last",
         {{1, "a"}, {3, "b"}, {5, "c"}, {8, "defg"}, {0, "WXYZWXYZWX"}},
         "WXYZWXYZWXfg....",
         1},
        {"from a run over the next one's start",
         {{0, "abc"}, {5, "defgh"}, {2, "XYZWV"}},
         "abXYZWVfgh......",
         1},
        {"starting before the first run, ending inside it", {{4, "abcd"}, {2, "XYZ"}}, "..XYZbcd........", 1},
        {"over a run exactly", {{4, "abcd"}, {4, "WXYZ"}}, "....WXYZ........", 1},
        {"nothing written", {{4, ""}}, "................", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Extents extents;
        for (const Put& put : c.puts) Apply(extents, put);
        EXPECT_EQ(Picture(extents, 16), c.picture);
        // The picture looks the same whether "abcd" is held as one run or two; the count tells
        // them apart.
        EXPECT_EQ(extents.size(), c.runs);
        EXPECT_TRUE(Separate(extents));
    }
}

TEST(Extents, ManyScatteredWritesMatchAPlainArray) {
    // Fixed seeds make a failing sequence repeatable.
    for (uint32_t seed = 1; seed <= 20; ++seed) {
        std::mt19937 random(seed);
        Extents extents;
        std::string plain(300, '.');
        for (int i = 0; i < 200; ++i) {
            // The highest start is 279 and the longest write 19 bytes, so writes end by 298,
            // inside the 300 bytes compared. A length of 0 also occurs and must leave no empty
            // run.
            const auto at = static_cast<int64_t>(random() % 280);
            const size_t n = random() % 20;
            std::string bytes(n, ' ');
            for (char& b : bytes) b = static_cast<char>('a' + random() % 26);
            Apply(extents, {at, bytes});
            plain.replace(static_cast<size_t>(at), n, bytes);
            // Checked after every write, because a later write could cover up a bad split or
            // merge; the bytes are compared once per seed.
            ASSERT_TRUE(Separate(extents)) << "seed " << seed << " write " << i;
        }
        EXPECT_EQ(Picture(extents, 300), plain) << "seed " << seed;
    }
}
