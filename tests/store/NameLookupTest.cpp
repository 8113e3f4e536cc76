// DOS-style names found on a case-sensitive disk: what each name resolves to
// when the directory holds a given set of entries, and what a GameFiles says
// about the files of its game directory and the current directory.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamewriter/TemporaryDirectory.h"
#include "platform/Path.h"
#include "store/GameFiles.h"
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

// The path a typed name resolves to (relative to the directory) and the
// entries it clashes over (none: empty).
struct Resolved {
    std::string path;
    std::vector<std::string> clashing;
    bool operator==(const Resolved&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Resolved& r) {
    out << r.path << " clashing:";
    for (const std::string& e : r.clashing) out << " " << e;
    return out;
}

TEST(NameLookup, ATypedNameIsFoundAsTypedThenInAnyCaseAndSeveralOthersClash) {
    // A directory with the given entries and a name as the host typed it: the
    // path it resolves to and the entries it cannot choose between.
    const TestCase<Lookup, Resolved> cases[] = {
        // The name as typed exists: it wins beside other spellings.
        {{{"game1/", "Game1/"}, "Game1"}, {"Game1", {}}},
        {{{"game1/", "Game1/"}, "game1"}, {"game1", {}}},
        // Only another spelling exists: it is found, in every component.
        {{{"Game1/"}, "GAME1"}, {"Game1", {}}},
        {{{"game/ship.hst"}, "GAME\\SHIP.HST"}, {"game/ship.hst", {}}},
        {{{"Game/Ship.Hst"}, "GAME/SHIP.HST"}, {"Game/Ship.Hst", {}}},
        // Several other spellings and none exact: a clash.
        {{{"game1/", "Game1/"}, "GAME1"}, {"Game1", {"Game1", "game1"}}},
        {{{"a/game1/", "a/Game1/"}, "A\\GAME1"}, {"a/Game1", {"Game1", "game1"}}},
        // A missing last component keeps its name as written, so a file
        // created under it gets that name; a missing directory too.
        {{{"game/"}, "GAME\\NEW.HST"}, {"game/NEW.HST", {}}},
        {{{}, "NOWHERE\\SHIP.HST"}, {"NOWHERE/SHIP.HST", {}}},
        // Empty components are skipped; both separators separate; blanks are
        // part of a name.
        {{{"game/ship.hst"}, "GAME\\\\SHIP.HST"}, {"game/ship.hst", {}}},
        {{{"game/ship.hst"}, "GAME\\"}, {"game", {}}},
        {{{"my game/"}, "MY GAME"}, {"my game", {}}},
        // A name that merely starts like an entry is no match.
        {{{"SHIP.HS"}, "SHIP.HST"}, {"SHIP.HST", {}}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        const TemporaryDirectory dir("fsname");
        MakeEntries(dir.Path(), c.input.entries);
        const PathLookup found = ResolveTyped(SystemFileSystem(), dir.String(), c.input.dosName);
        const std::string prefix = dir.String() + "/";
        ASSERT_EQ(found.path.rfind(prefix, 0), 0u) << found.path;
        EXPECT_EQ((Resolved{found.path.substr(prefix.size()), found.clashing}), c.expected);
    }
}

TEST(NameLookup, ADosFileNameIsEveryEntryThatDiffersInCaseOnly) {
    // A directory with the given entries and a DOS file name: the entry it
    // stands for, and the entries that make it one DOS file with two contents.
    const TestCase<Lookup, Resolved> cases[] = {
        {{{}, "SHIP.HST"}, {"SHIP.HST", {}}},
        {{{"SHIP.HST"}, "SHIP.HST"}, {"SHIP.HST", {}}},
        {{{"ship.hst"}, "SHIP.HST"}, {"ship.hst", {}}},
        {{{"SHIP.HST", "ship.hst"}, "SHIP.HST"}, {"SHIP.HST", {"SHIP.HST", "ship.hst"}}},
        {{{"Ship.hst", "ship.HST"}, "SHIP.HST"}, {"Ship.hst", {"Ship.hst", "ship.HST"}}},
        {{{"SHIP.HST", "SHIPXY.HST"}, "SHIP.HST"}, {"SHIP.HST", {}}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        const TemporaryDirectory dir("fsname");
        MakeEntries(dir.Path(), c.input.entries);
        const EntryLookup found =
            LookUpEntry(SystemFileSystem(), dir.String(), c.input.dosName, NameKind::Dos);
        EXPECT_EQ((Resolved{found.entry, found.clashing}), c.expected);
    }
}

TEST(NameLookup, AnAbsoluteNameStartsAtTheRoot) {
    // A name starting with a separator ignores the base directory.
    const TemporaryDirectory dir("fsname");
    MakeEntries(dir.Path(), {"Game/"});
    std::string dosName = dir.String() + "/GAME";
    for (char& ch : dosName) ch = ch == '/' ? '\\' : ch;
    EXPECT_EQ(ResolveTyped(SystemFileSystem(), "/elsewhere", dosName).path, dir.String() + "/Game");
}

namespace {

// The native path a look-up that must succeed gives.
std::string PathOf(const GameFiles& files, const std::string& name, Where where = Where::GameDirectory) {
    std::string path;
    EXPECT_FALSE(files.Find(name, path, where)) << name;
    return path;
}

bool Exists(const GameFiles& files, const std::string& name, Where where = Where::GameDirectory) {
    bool exists = false;
    EXPECT_FALSE(files.Exists(name, exists, where)) << name;
    return exists;
}

}  // namespace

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
    EXPECT_EQ(PathOf(files, "SHIP.HST"), root + "/game1/ship.hst");
    EXPECT_EQ(PathOf(files, "PLANET.NM", Where::CurrentDirectory), root + "/planet.nm");
    EXPECT_EQ(PathOf(files, "UFO.HST"), root + "/game1/UFO.HST");
    EXPECT_TRUE(Exists(files, "SHIP.HST"));
    EXPECT_FALSE(Exists(files, "PLANET.NM"));
    EXPECT_TRUE(Exists(files, "PLANET.NM", Where::CurrentDirectory));

    std::unique_ptr<FileHandle> file;
    ASSERT_FALSE(files.Open("SHIP.HST", OpenFor::Read, file));
    char byte = 0;
    ASSERT_FALSE(file->ReadAt(0, &byte, 1));
    EXPECT_EQ(byte, 'x');

    const GameFiles missing(SystemFileSystem(), root, "NOPE", "NOPE\\");
    EXPECT_FALSE(missing.DirectoryExists());
    EXPECT_EQ(missing.Open("SHIP.HST", OpenFor::Read, file).dos, 76);
    EXPECT_FALSE(files.DirectoryClash());
    const auto none =
        files.FileClash({{"SHIP.HST", Where::GameDirectory}, {"PLANET.NM", Where::CurrentDirectory}});
    EXPECT_FALSE(none.clash);
    EXPECT_FALSE(none.error);
}

TEST(GameFiles, NamesThatStandForSeveralEntriesAreClashes) {
    // Two spellings of the typed game directory, and of a file in each place:
    // each clash names the name looked for and every entry, in name order.
    const TemporaryDirectory dir("fsgame");
    const std::string root = dir.String();
    MakeEntries(dir.Path(), {"Game1/SHIP.HST", "Game1/ship.hst", "gAME1/", "planet.nm", "Planet.NM"});

    const GameFiles ambiguous(SystemFileSystem(), root, "game1", "GAME1\\");
    ASSERT_TRUE(ambiguous.DirectoryClash());
    EXPECT_EQ(ambiguous.DirectoryClash()->name, "game1");
    EXPECT_EQ(ambiguous.DirectoryClash()->paths,
              (std::vector<std::string>{root + "/Game1", root + "/gAME1"}));

    const GameFiles exact(SystemFileSystem(), root, "Game1", "GAME1\\");
    EXPECT_FALSE(exact.DirectoryClash());
    EXPECT_FALSE(exact.FileClash({{"UFO.HST", Where::GameDirectory}}).clash);
    const auto ship =
        exact.FileClash({{"UFO.HST", Where::GameDirectory}, {"SHIP.HST", Where::GameDirectory}}).clash;
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->name, "SHIP.HST");
    EXPECT_EQ(ship->paths, (std::vector<std::string>{root + "/Game1/SHIP.HST", root + "/Game1/ship.hst"}));
    const auto planets = exact.FileClash({{"PLANET.NM", Where::CurrentDirectory}}).clash;
    ASSERT_TRUE(planets);
    EXPECT_EQ(planets->paths, (std::vector<std::string>{root + "/Planet.NM", root + "/planet.nm"}));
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
    EXPECT_EQ(PathOf(files, "FSCONFIG.HST"), root + "/FSCONFIG.HST");
    EXPECT_TRUE(files.DirectoryExists());
}
