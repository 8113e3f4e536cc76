// The opens of a real farspan run against what a host's directory may hold in
// a file's place: a FIFO or a device (refused at once, never waited on), a
// symbolic link (followed for an existing data file, never written through
// for a file the run creates or truncates), and a file the host's user may
// not write (refused before any change, checked as an unprivileged user).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ProcessGame.h"
#include "support/Programs.h"

namespace fsys = std::filesystem;

namespace {

const std::string kRule = "----------------------------";

// The last lines of the log after a refused open of file, named in the
// abort block as shown.
std::vector<std::string> OpenFailure(const std::string& file, int error, const std::string& shown) {
    return {"    ==> ERROR opening " + file + "     ERR: " + std::to_string(error),
            "Farspan Error:",
            kRule,
            "Unable to open '" + shown + "'",
            kRule,
            "Aborting program."};
}

std::vector<std::string> Tail(const std::vector<std::string>& lines, size_t n) {
    if (lines.size() < n) return lines;
    return {lines.end() - static_cast<long>(n), lines.end()};
}

// farspan under a watchdog: a run that waits on a FIFO is ended after a
// while and shows as status 124 instead of hanging the suite.
Spawned RunGuarded(const ProcessGame& game) {
    SpawnOptions options;
    options.workingDirectory = game.g.Root();
    std::vector<std::string> argv = {"/usr/bin/timeout", "30"};
    for (const std::string& a : game.Argv()) argv.push_back(a);
    return Spawn(argv, options);
}

}  // namespace

TEST(Opens, AFifoInAFilesPlaceIsRefusedAtOnce) {
    // A FIFO (nobody writing to it) where the run expects a file: the log, the
    // configuration, a host file it writes, one it only reads, a file of the
    // current directory, a message file. Each run ends at once with status 1
    // (never the watchdog's 124), refuses the FIFO with error 75 and leaves
    // every other file as it was.
    struct Case {
        const char* path;  // below the root
        std::vector<std::string> logTail;
    };
    const Case cases[] = {
        {"GAME/FARSPAN.LOG", {}},
        {"GAME/FSCONFIG.HST",
         {"Farspan Error:", kRule, "       Err: 75", "Error text: Path/File access error",
          "Unexpected error occurred while", "trying to read FSCONFIG.HST.", kRule, "Aborting program."}},
        {"GAME/SHIP.HST", OpenFailure("SHIP.HST", 75, "GAME\\SHIP.HST")},
        {"GAME/XYPLAN.DAT", OpenFailure("XYPLAN.DAT", 75, "GAME\\XYPLAN.DAT")},
        {"PLANET.NM", OpenFailure("PLANET.NM", 75, "PLANET.NM")},
        {"GAME/MESS.TMP", OpenFailure("MESS.TMP", 75, "GAME\\MESS.TMP")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ProcessGame game;
        const std::string fifo = game.g.Root() + "/" + c.path;
        fsys::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
        const auto before = game.Files();
        const Spawned r = RunGuarded(game);
        EXPECT_EQ(r.status, 1) << r.output;
        EXPECT_EQ(Changed(before, game.Files()), std::vector<std::string>{});
        if (c.logTail.empty()) {
            EXPECT_EQ(Lines(r.output),
                      (std::vector<std::string>{
                          "Farspan Error:", "    Could not open the LOG file.  Aborting program.",
                          "    Path being processed: GAME\\FARSPAN.LOG", "",
                          "farspan: cannot open " + fifo + ": Not a regular file"}));
        } else {
            EXPECT_EQ(Tail(game.Log(), c.logTail.size()), c.logTail);
        }
    }
}

TEST(Opens, ADeviceInAFilesPlaceIsRefused) {
    // /dev/zero linked in as SHIP.HST would read as an endless file of empty
    // ships: refused with 75 like a FIFO.
    ProcessGame game;
    fsys::remove(game.g.InGame("SHIP.HST"));
    fsys::create_symlink("/dev/zero", game.g.InGame("SHIP.HST"));
    const auto before = game.Files();
    const Spawned r = RunGuarded(game);
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_EQ(Tail(game.Log(), 6), OpenFailure("SHIP.HST", 75, "GAME\\SHIP.HST"));
    EXPECT_TRUE(fsys::is_symlink(game.g.InGame("SHIP.HST")));
    EXPECT_EQ(Changed(before, game.Files()), std::vector<std::string>{});
}

TEST(Opens, ALogThatIsASymbolicLinkIsNotWrittenThrough) {
    // FARSPAN.LOG links to a file outside the game (the host's own notes):
    // the log cannot be opened, the notes keep their bytes, the link stays,
    // and no game file changes.
    ProcessGame game;
    const std::string notes = game.g.InRoot("notes.txt");
    GameDir::WriteBytes(notes, {'k', 'e', 'e', 'p'});
    fsys::create_symlink(notes, game.g.InGame("FARSPAN.LOG"));
    const auto before = game.Files();
    const Spawned r = RunGuarded(game);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Lines(r.output), (std::vector<std::string>{
                                   "Farspan Error:", "    Could not open the LOG file.  Aborting program.",
                                   "    Path being processed: GAME\\FARSPAN.LOG", "",
                                   "farspan: cannot open " + game.g.InGame("FARSPAN.LOG") +
                                       ": Too many levels of symbolic links"}));
    EXPECT_TRUE(fsys::is_symlink(game.g.InGame("FARSPAN.LOG")));
    EXPECT_EQ(GameDir::ReadBytes(notes), (std::vector<uint8_t>{'k', 'e', 'e', 'p'}));
    EXPECT_EQ(Changed(before, game.Files()), std::vector<std::string>{});
}

TEST(Opens, DataFilesThatAreSymbolicLinksStayLinks) {
    // The host keeps SHIP.HST, PDATA.HST and PLANET.NM in a shared directory
    // and links them in (SHIP.HST by a relative link). The run completes, its
    // changes reach the shared files, and the links are still links to them:
    // the same bytes as a run on plain files.
    ProcessGame plain;
    ASSERT_EQ(SpawnIn(plain.g.Root(), plain.Argv()).status, 0);

    ProcessGame game;
    const std::string shared = game.g.InRoot("shared");
    fsys::create_directory(shared);
    struct Link {
        std::string name, link, target;
        bool relative;
    };
    const Link links[] = {
        {"SHIP.HST", game.g.InGame("SHIP.HST"), shared + "/SHIP.HST", true},
        {"PDATA.HST", game.g.InGame("PDATA.HST"), shared + "/PDATA.HST", false},
        {"PLANET.NM", game.g.InRoot("PLANET.NM"), shared + "/PLANET.NM", false},
    };
    for (const Link& l : links) {
        fsys::rename(l.link, l.target);
        fsys::create_symlink(l.relative ? fsys::path("../shared") / l.name : fsys::path(l.target), l.link);
    }
    const Spawned r = SpawnIn(game.g.Root(), game.Argv());
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(game.Log(), plain.Log());
    for (const Link& l : links) {
        SCOPED_TRACE(l.name);
        EXPECT_TRUE(fsys::is_symlink(l.link));
        EXPECT_EQ(fsys::canonical(l.link), fsys::canonical(l.target));
        const std::string below = l.link.substr(game.g.Root().size() + 1);
        EXPECT_EQ(GameDir::ReadBytes(l.target), plain.Files().at(below));
    }
}

namespace {

// The game and a copy of farspan in a directory every user may enter, as an
// unprivileged user needs them: the test may run as root in a private home.
struct WorldGame {
    ProcessGame game;
    std::string program = game.g.InRoot("farspan");
    WorldGame() {
        fsys::copy_file(BuiltProgram("farspan"), program);
        fsys::permissions(program, fsys::perms::owner_all | fsys::perms::group_read |
                                       fsys::perms::group_exec | fsys::perms::others_read |
                                       fsys::perms::others_exec);
        for (const auto& entry : fsys::recursive_directory_iterator(game.g.Root())) {
            if (entry.path() == program) continue;
            fsys::permissions(entry.path(), entry.is_directory()
                                                ? fsys::perms::all
                                                : fsys::perms::owner_read | fsys::perms::owner_write |
                                                      fsys::perms::group_read | fsys::perms::group_write |
                                                      fsys::perms::others_read | fsys::perms::others_write);
        }
        fsys::permissions(game.g.Root(), fsys::perms::all);
    }
    // Run as the unprivileged user "nobody" when the test is root.
    Spawned Run() const {
        std::vector<std::string> argv;
        if (::geteuid() == 0) argv = {"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        argv.push_back(program);
        argv.push_back("GAME");
        SpawnOptions options;
        options.workingDirectory = game.g.Root();
        return Spawn(argv, options);
    }
};

}  // namespace

TEST(Opens, AFileTheUserMayNotWriteIsRefusedBeforeAnyChange) {
    // As an unprivileged user, one file at a time made read-only: a host file
    // the run writes, a database, an existing message file. The run stops at
    // its open with error 70 and status 1, and no file changes. Files the run
    // only reads may be read-only: that run completes.
    struct Case {
        const char* path;  // below the root
        std::vector<std::string> logTail;
    };
    const Case cases[] = {
        {"GAME/SHIP.HST", OpenFailure("SHIP.HST", 70, "GAME\\SHIP.HST")},
        {"GAME/UFO.HST", OpenFailure("UFO.HST", 70, "GAME\\UFO.HST")},
        {"GAME/FARSPAN.HST", OpenFailure("FARSPAN.HST", 70, "GAME\\FARSPAN.HST")},
        {"GAME/MESSPNT.TMP", OpenFailure("MESSPNT.TMP", 70, "GAME\\MESSPNT.TMP")},
        {"PLANET.NM", {"Farspan finished.", " "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        WorldGame world;
        const std::string file = world.game.g.Root() + "/" + c.path;
        if (!fsys::exists(file)) GameDir::WriteBytes(file, {0, 0});
        fsys::permissions(file, fsys::perms::owner_read | fsys::perms::group_read | fsys::perms::others_read);
        const auto before = world.game.Files();
        const Spawned r = world.Run();
        const bool completes = c.logTail.size() == 2;
        EXPECT_EQ(r.status, completes ? 0 : 1) << r.output;
        EXPECT_EQ(Tail(world.game.Log(), c.logTail.size()), c.logTail);
        if (!completes) {
            EXPECT_EQ(Changed(before, world.game.Files()), std::vector<std::string>{});
        }
        EXPECT_EQ(fsys::status(file).permissions() & fsys::perms::all,
                  fsys::perms::owner_read | fsys::perms::group_read | fsys::perms::others_read);
    }
}
