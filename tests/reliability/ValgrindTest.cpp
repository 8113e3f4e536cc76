// The built farspan program under valgrind's memcheck on the busy game: no
// invalid access, no use of uninitialised memory, no leak. Skipped when
// valgrind is not installed, and in sanitizer builds, whose runtime valgrind
// cannot host.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/BusyGame.h"

namespace fsys = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

std::string FindOnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t from = 0;
    while (from <= dirs.size()) {
        const size_t to = std::min(dirs.find(':', from), dirs.size());
        const fsys::path candidate = fsys::path(dirs.substr(from, to - from)) / program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        from = to + 1;
    }
    return "";
}

// The farspan program built next to this test: tests/ sits in the build tree.
std::string BuiltFarspan() {
    std::error_code ec;
    const fsys::path self = fsys::read_symlink("/proc/self/exe", ec);
    if (ec) return "";
    return (self.parent_path().parent_path() / "farspan").string();
}

// Runs argv in directory dir; returns the exit status, or -1 for a signal.
int RunIn(const std::string& dir, const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (::chdir(dir.c_str()) != 0) ::_exit(126);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

TEST(Valgrind, WholeRunIsMemcheckClean) {
    // The busy game run by the real program (its own clock-seeded random
    // numbers) under memcheck: valgrind's error exit status 99 never comes,
    // the program ends with 0 and its log with "Farspan finished.".
    if (kSanitized) GTEST_SKIP() << "sanitizer build";
    const std::string valgrind = FindOnPath("valgrind");
    if (valgrind.empty()) GTEST_SKIP() << "valgrind is not installed";
    const std::string farspan = BuiltFarspan();
    ASSERT_TRUE(fsys::exists(farspan)) << farspan;
    BusyGame game;
    const int status =
        RunIn(game.g.Root(), {valgrind, "--quiet", "--error-exitcode=99", "--leak-check=full",
                              "--errors-for-leak-kinds=definite,indirect", "--track-origins=yes",
                              "--log-file=" + game.g.InRoot("memcheck.txt"), farspan, "GAME"});
    const auto report = GameDir::ReadBytes(game.g.InRoot("memcheck.txt"));
    EXPECT_EQ(status, 0) << std::string(report.begin(), report.end());
    const auto log = GameDir::SplitLines(GameDir::ReadBytes(game.g.InGame("FARSPAN.LOG")));
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "Farspan finished.");
}
