// fs_benchtime --runs R [--warmup W] --work DIR ENTRY...: times programs on
// fresh copies of a game. An ENTRY is "NAME|MASTER|PROGRAM ARG...": before each
// run MASTER is copied afresh to DIR, and PROGRAM runs there with its standard
// output sent to /dev/null. The entries take turns, so that a machine that grows
// busier or quieter during the benchmark treats them alike. The copy is not
// timed; the wall time runs from just before the program is started to just
// after it has ended. Prints, per entry, the median, lowest and highest wall
// time, the median user and system time, and the peak resident memory of the
// program (getrusage of the child): the highest and the median of the runs. Exits 1 when any run fails.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace fsys = std::filesystem;

namespace {

struct Entry {
    std::string name;
    std::string master;
    std::vector<std::string> argv;
    std::vector<double> wallMs, userMs, sysMs;
    long maxRssKib = 0;
    std::vector<double> rssKib;
    int failures = 0;
};

bool ParseEntry(const std::string& text, Entry& entry) {
    const size_t a = text.find('|');
    const size_t b = a == std::string::npos ? a : text.find('|', a + 1);
    if (b == std::string::npos) return false;
    entry.name = text.substr(0, a);
    entry.master = text.substr(a + 1, b - a - 1);
    std::string word;
    for (size_t i = b + 1; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == ' ') {
            if (!word.empty()) entry.argv.push_back(word);
            word.clear();
        } else {
            word += text[i];
        }
    }
    return !entry.argv.empty();
}

double Ms(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
}

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One run on a fresh copy; false when the copy or the program failed.
bool RunOnce(Entry& entry, const std::string& work, bool record) {
    std::error_code ec;
    fsys::remove_all(work, ec);
    fsys::copy(entry.master, work, fsys::copy_options::recursive, ec);
    if (ec) {
        std::fprintf(stderr, "fs_benchtime: cannot copy %s: %s\n", entry.master.c_str(),
                     ec.message().c_str());
        return false;
    }
    std::vector<char*> args;
    for (std::string& a : entry.argv) args.push_back(a.data());
    args.push_back(nullptr);

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (chdir(work.c_str()) != 0) _exit(126);
        const int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) dup2(devnull, STDOUT_FILENO);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid) return false;
    const double wall = NowMs() - start;
    const bool ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        std::fprintf(stderr, "fs_benchtime: %s failed (status %d)\n", entry.name.c_str(), status);
        return false;
    }
    if (record) {
        entry.wallMs.push_back(wall);
        entry.userMs.push_back(Ms(usage.ru_utime));
        entry.sysMs.push_back(Ms(usage.ru_stime));
        entry.maxRssKib = std::max(entry.maxRssKib, usage.ru_maxrss);
        entry.rssKib.push_back(static_cast<double>(usage.ru_maxrss));
    }
    return true;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t m = v.size() / 2;
    return v.size() % 2 == 1 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 11;
    int warmup = 1;
    std::string work;
    std::vector<Entry> entries;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::atoi(argv[++i]);
        } else if (a == "--warmup" && i + 1 < argc) {
            warmup = std::atoi(argv[++i]);
        } else if (a == "--work" && i + 1 < argc) {
            work = argv[++i];
        } else {
            Entry s;
            if (!ParseEntry(a, s)) {
                std::fprintf(stderr, "fs_benchtime: bad entry %s\n", a.c_str());
                return 2;
            }
            entries.push_back(std::move(s));
        }
    }
    if (work.empty() || entries.empty() || runs < 1) {
        std::fprintf(
            stderr, "usage: fs_benchtime --runs R [--warmup W] --work DIR 'NAME|MASTER|PROGRAM ARG...'...\n");
        return 2;
    }
    bool ok = true;
    for (int round = 0; round < warmup + runs; ++round) {
        for (size_t k = 0; k < entries.size(); ++k) {
            Entry& s = entries[(k + static_cast<size_t>(round)) % entries.size()];
            if (!RunOnce(s, work, round >= warmup)) {
                ++s.failures;
                ok = false;
            }
        }
    }
    std::error_code ec;
    fsys::remove_all(work, ec);
    for (const Entry& s : entries) {
        const auto [lo, hi] = std::minmax_element(s.wallMs.begin(), s.wallMs.end());
        std::printf(
            "%s median_ms=%.3f min_ms=%.3f max_ms=%.3f user_ms=%.3f sys_ms=%.3f maxrss_kib=%ld "
            "medianrss_kib=%.0f runs=%zu failures=%d\n",
            s.name.c_str(), Median(s.wallMs), s.wallMs.empty() ? 0 : *lo, s.wallMs.empty() ? 0 : *hi,
            Median(s.userMs), Median(s.sysMs), s.maxRssKib, Median(s.rssKib), s.wallMs.size(), s.failures);
    }
    return ok ? 0 : 1;
}
