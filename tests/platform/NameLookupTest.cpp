// DOS-style names found on a case-sensitive disk: what each name resolves to
// when the directory holds a given set of entries, and what a GameFiles says
// about the files of its game directory and the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamewriter/TemporaryDirectory.h"
#include "platform/GameFiles.h"
#include "platform/Path.h"
#include "support/GameDir.h"

namespace {

namespace fsys = std::filesystem;

// Entries ending in "/" are directories, the others empty files.
void MakeEntries(const fsys::path& root, const std::vector<std::string>& entries) {
    for (const std::string& entry : entries) {
        if (!entry.empty() && entry.back() == '/') {
            fsys::create_directories(root / entry);
        } else {
            fsys::create_directories((root / entry).parent_path());
            std::ofstream(root / entry) << "x";
        }
    }
}

struct Lookup {
    std::vector<std::string> entries;
    std::string dosName;
};

std::ostream& operator<<(std::ostream& out, const Lookup& l) {
    out << "'" << l.dosName << "' among";
    for (const std::string& e : l.entries) out << " " << e;
    return out;
}

}  // namespace

TEST(NameLookup, EachComponentIsFoundWhateverItsCaseAndAnExactSpellingWins) {
    // A directory with the given entries and a DOS-style name: the path the
    // name resolves to, relative to the directory.
    const TestCase<Lookup, std::string> cases[] = {
        // The name as written exists: it is taken, even beside other spellings.
        {{{"SHIP.HST", "ship.hst"}, "SHIP.HST"}, "SHIP.HST"},
        {{{"SHIP.HST", "ship.hst"}, "ship.hst"}, "ship.hst"},
        {{{"game1/", "Game1/"}, "Game1"}, "Game1"},
        // Only another spelling exists: it is found.
        {{{"ship.hst"}, "SHIP.HST"}, "ship.hst"},
        {{{"game/ship.hst"}, "GAME\\SHIP.HST"}, "game/ship.hst"},
        {{{"Game/Ship.Hst"}, "GAME/SHIP.HST"}, "Game/Ship.Hst"},
        // Several other spellings: the first in name order.
        {{{"ship.hst", "Ship.hst"}, "SHIP.HST"}, "Ship.hst"},
        // A missing last component keeps its name as written, so a file
        // created under it gets that name.
        {{{"game/"}, "GAME\\NEW.HST"}, "game/NEW.HST"},
        // A missing directory is kept as written too.
        {{{}, "NOWHERE\\SHIP.HST"}, "NOWHERE/SHIP.HST"},
        // Empty components are skipped; both separators separate.
        {{{"game/ship.hst"}, "GAME\\\\SHIP.HST"}, "game/ship.hst"},
        {{{"game/ship.hst"}, "GAME\\"}, "game"},
        // A name that merely starts like an entry is no match.
        {{{"SHIP.HS"}, "SHIP.HST"}, "SHIP.HST"},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        const TemporaryDirectory dir("fsname");
        MakeEntries(dir.Path(), c.input.entries);
        EXPECT_EQ(ResolveDosPath(SystemFileSystem(), dir.String(), c.input.dosName),
                  dir.String() + "/" + c.expected);
    }
}

TEST(NameLookup, AnAbsoluteNameStartsAtTheRoot) {
    // A name starting with a separator ignores the base directory.
    const TemporaryDirectory dir("fsname");
    MakeEntries(dir.Path(), {"Game/"});
    std::string dosName = dir.String() + "/GAME";
    for (char& ch : dosName) ch = ch == '/' ? '\\' : ch;
    EXPECT_EQ(ResolveDosPath(SystemFileSystem(), "/elsewhere", dosName), dir.String() + "/Game");
}

TEST(GameFiles, NamesLookupsAndOpensGoToTheGameDirectoryOrTheCurrentOne) {
    // A working directory with a lower-case game directory inside: the DOS
    // names for log lines, the native paths, existence and an open by name.
    const TemporaryDirectory dir("fsgame");
    const std::string root = dir.String();
    MakeEntries(dir.Path(), {"game1/ship.hst", "planet.nm"});
    const GameFiles files(SystemFileSystem(), root, "GAME1", "GAME1\\");

    EXPECT_EQ(files.GamePath(), "GAME1\\");
    EXPECT_EQ(files.Directory(), root + "/game1");
    EXPECT_TRUE(files.DirectoryExists());
    EXPECT_EQ(files.DosName("SHIP.HST"), "GAME1\\SHIP.HST");
    EXPECT_EQ(files.DosName("PLANET.NM", Where::CurrentDirectory), "PLANET.NM");
    EXPECT_EQ(files.PathOf("SHIP.HST"), root + "/game1/ship.hst");
    EXPECT_EQ(files.PathOf("PLANET.NM", Where::CurrentDirectory), root + "/planet.nm");
    EXPECT_EQ(files.PathOf("UFO.HST"), root + "/game1/UFO.HST");
    EXPECT_TRUE(files.Exists("SHIP.HST"));
    EXPECT_FALSE(files.Exists("PLANET.NM"));
    EXPECT_TRUE(files.Exists("PLANET.NM", Where::CurrentDirectory));

    std::unique_ptr<FileHandle> file;
    ASSERT_FALSE(files.Open("SHIP.HST", OpenFor::Read, file));
    char byte = 0;
    ASSERT_FALSE(file->ReadAt(0, &byte, 1));
    EXPECT_EQ(byte, 'x');

    const GameFiles missing(SystemFileSystem(), root, "NOPE", "NOPE\\");
    EXPECT_FALSE(missing.DirectoryExists());
    EXPECT_EQ(missing.Open("SHIP.HST", OpenFor::Read, file).dos, 76);
}

TEST(GameFiles, NoGameDirectoryIsTheCurrentDirectory) {
    // An empty game directory: GamePath is empty and every file is looked for
    // in the current directory.
    const TemporaryDirectory dir("fsgame");
    const std::string root = dir.String();
    MakeEntries(dir.Path(), {"FSCONFIG.HST"});
    const GameFiles files(SystemFileSystem(), root, "", "");
    EXPECT_EQ(files.Directory(), root);
    EXPECT_EQ(files.DosName("FSCONFIG.HST"), "FSCONFIG.HST");
    EXPECT_EQ(files.PathOf("FSCONFIG.HST"), root + "/FSCONFIG.HST");
    EXPECT_TRUE(files.DirectoryExists());
}
