// fs_floor PLAN MODE: the benchmark's floor. Replays, in the current
// directory (a fresh copy of the game's root), the file operations that a
// traced turn run made, with bare system calls and nothing else: no parsing,
// no rules, no formatting. The mode chooses what is replayed:
//   none   nothing: the cost of starting this program and mapping the plan
//   bare   every record, message and configuration transfer, and the
//          journal's transfers, the syncs, reservations and the journal's
//          removal that make them one transaction, each file opened once at
//          the start: the floor the turn run is measured against
//   names  bare, and the run's look-ups of file names where it made them
//   files  bare, and the run's opens and closes where it made them
//   opens  bare, names and files together
//   full   opens, and the console and log lines too: every file operation
//   careful  what a careful program needs for the same work, derived from the
//          plan: each file the run read, read once, whole; a journal of
//          twice the changed bytes plus 256, written in one write and synced
//          once, the directory synced after its creation; each changed file
//          opened once, its written ranges joined across gaps of up to 4 KiB
//          and written, then synced once; the console and the log written
//          once, whole, never synced; the journal removed and the directory
//          synced. Prints its counts of reads and writes and of syncs on
//          standard error.
// Written data are zeros of the traced sizes: the cost of a transfer does not
// depend on its bytes.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Plan.h"

namespace {

// Maps the plan rather than reading it: its pages come straight from the
// page cache, so the floor pays next to nothing for its own input.
struct Bytes {
    const char* data = nullptr;
    size_t size = 0;
};
bool MapWhole(const char* path, Bytes& bytes) {
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_size <= 0) return false;
    bytes.size = static_cast<size_t>(st.st_size);
    void* p = ::mmap(nullptr, bytes.size, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (p == MAP_FAILED) return false;
    bytes.data = static_cast<const char*>(p);
    return true;
}

struct Plan {
    std::vector<std::string> files;
    const plan::Event* events = nullptr;
    size_t eventCount = 0;
};

bool Parse(const Bytes& bytes, Plan& out) {
    size_t at = 0;
    const auto take = [&](void* to, size_t n) {
        if (at + n > bytes.size) return false;
        std::memcpy(to, bytes.data + at, n);
        at += n;
        return true;
    };
    char magic[8];
    uint32_t fileCount = 0;
    uint32_t eventCount = 0;
    if (!take(magic, 8) || std::memcmp(magic, plan::kMagic, 8) != 0) return false;
    if (!take(&fileCount, 4) || !take(&eventCount, 4)) return false;
    for (uint32_t i = 0; i < fileCount; ++i) {
        uint32_t length = 0;
        if (!take(&length, 4) || at + length > bytes.size) return false;
        out.files.emplace_back(bytes.data + at, length);
        at += length;
    }
    at = (at + 7) & ~static_cast<size_t>(7);  // the events start on an 8-byte boundary
    if (at > bytes.size || bytes.size - at != static_cast<size_t>(eventCount) * sizeof(plan::Event))
        return false;
    // The events are read in place, on the page-aligned mapping.
    out.events = reinterpret_cast<const plan::Event*>(bytes.data + at);
    out.eventCount = eventCount;
    return true;
}

bool EndsWithName(const std::string& path, const char* name) {
    const size_t at = path.find_last_of('/');
    std::string base = at == std::string::npos ? path : path.substr(at + 1);
    for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return base == name;
}

// The careful program's replay (see the top of the file).
int Careful(const Plan& p) {
    constexpr int64_t kJoinGap = 4096;
    const size_t n = p.files.size();
    size_t journal = n, log = n;
    for (size_t f = 0; f < n; ++f) {
        if (EndsWithName(p.files[f], "FARSPAN.JNL")) journal = f;
        if (EndsWithName(p.files[f], "FARSPAN.LOG")) log = f;
    }
    if (journal == n || log == n) {
        std::fprintf(stderr, "fs_floor: the plan has no journal or no log\n");
        return 1;
    }
    std::vector<bool> read(n, false);
    std::vector<std::vector<std::pair<int64_t, int64_t>>> written(n);
    int64_t changed = 0, logBytes = 0, consoleBytes = 0;
    std::string directory;
    for (size_t i = 0; i < p.eventCount; ++i) {
        const plan::Event& e = p.events[i];
        if (e.file == plan::kConsole) {
            if (e.op == plan::Write) consoleBytes += e.size;
            continue;
        }
        if (e.file >= n) continue;
        if (e.file == log) {
            if (e.op == plan::Write) logBytes += e.size;
            continue;
        }
        if (e.file == journal) continue;
        if (e.op == plan::Read) read[e.file] = true;
        if (e.op == plan::Write && e.offset >= 0) {
            written[e.file].emplace_back(e.offset, e.offset + e.size);
            changed += e.size;
        }
    }
    const size_t slash = p.files[journal].find_last_of('/');
    directory = slash == std::string::npos ? "." : p.files[journal].substr(0, slash);
    long transfers = 0, syncs = 0, failures = 0;
    const auto check = [&](long result) {
        if (result < 0) ++failures;
    };
    std::vector<int> fd(n, -1);
    std::vector<char> buffer;
    const auto room = [&](int64_t size) {
        if (buffer.size() < static_cast<size_t>(size)) buffer.resize(static_cast<size_t>(size), 0);
    };
    // Each file read once, whole; the log created.
    for (size_t f = 0; f < n; ++f) {
        if (!read[f]) continue;
        fd[f] = ::open(p.files[f].c_str(), (written[f].empty() ? O_RDONLY : O_RDWR) | O_CLOEXEC);
        struct stat st {};
        check(fd[f] < 0 ? -1 : ::fstat(fd[f], &st));
        room(st.st_size);
        check(::pread(fd[f], buffer.data(), static_cast<size_t>(st.st_size), 0));
        ++transfers;
    }
    fd[log] = ::open(p.files[log].c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    check(fd[log]);
    // The journal, durable in its directory.
    const int dir = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    fd[journal] = ::open(p.files[journal].c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    check(fd[journal]);
    check(::fsync(dir));
    ++syncs;
    // The commit: the journal in one write, synced; then each changed file.
    const int64_t journalBytes = 2 * changed + 256;
    room(journalBytes);
    check(::pwrite(fd[journal], buffer.data(), static_cast<size_t>(journalBytes), 0));
    ++transfers;
    check(::fsync(fd[journal]));
    ++syncs;
    for (size_t f = 0; f < n; ++f) {
        auto& ranges = written[f];
        if (ranges.empty()) continue;
        if (fd[f] < 0) fd[f] = ::open(p.files[f].c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        check(fd[f]);
        std::sort(ranges.begin(), ranges.end());
        for (size_t r = 0; r < ranges.size();) {
            const int64_t from = ranges[r].first;
            int64_t to = ranges[r].second;
            for (++r; r < ranges.size() && ranges[r].first <= to + kJoinGap; ++r)
                to = std::max(to, ranges[r].second);
            room(to - from);
            check(::pwrite(fd[f], buffer.data(), static_cast<size_t>(to - from), static_cast<off_t>(from)));
            ++transfers;
        }
        check(::fsync(fd[f]));
        ++syncs;
    }
    // The console and the log, once each, whole.
    const std::vector<char> text(static_cast<size_t>(std::max(logBytes, consoleBytes)), ' ');
    check(::write(STDOUT_FILENO, text.data(), static_cast<size_t>(consoleBytes)));
    check(::write(fd[log], text.data(), static_cast<size_t>(logBytes)));
    ++transfers;
    // The journal's removal, durable.
    check(::close(fd[journal]));
    fd[journal] = -1;
    check(::unlink(p.files[journal].c_str()));
    check(::fsync(dir));
    ++syncs;
    ::close(dir);
    for (int f : fd) {
        if (f >= 0) ::close(f);
    }
    std::fprintf(stderr, "fs_floor: careful transfers=%ld syncs=%ld\n", transfers, syncs);
    if (failures > 0) std::fprintf(stderr, "fs_floor: %ld operations failed\n", failures);
    return failures > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    static const char* const kModes[][2] = {{"none", ""},    {"bare", "T"},    {"names", "TN"},
                                            {"files", "TO"}, {"opens", "TNO"}, {"full", "TNOL"},
                                            {"careful", "C"}};
    const char* replayed = nullptr;
    for (const auto& m : kModes)
        if (argc == 3 && std::strcmp(argv[2], m[0]) == 0) replayed = m[1];
    if (replayed == nullptr) {
        std::fprintf(stderr, "usage: fs_floor PLAN none|bare|names|files|opens|full|careful\n");
        return 2;
    }
    Bytes bytes;
    Plan p;
    if (!MapWhole(argv[1], bytes) || !Parse(bytes, p)) {
        std::fprintf(stderr, "fs_floor: cannot read plan %s\n", argv[1]);
        return 1;
    }
    if (*replayed == '\0') return 0;
    if (*replayed == 'C') return Careful(p);
    const bool withNames = std::strchr(replayed, 'N') != nullptr;
    const bool withFiles = std::strchr(replayed, 'O') != nullptr;
    const bool withLog = std::strchr(replayed, 'L') != nullptr;

    // Without the run's own opens, each file is opened once, up front, and
    // the transfers find it by name rather than by the run's descriptor.
    const bool asTraced = withFiles;
    uint32_t largest = 0;
    for (size_t i = 0; i < p.eventCount; ++i) largest = std::max(largest, p.events[i].size);
    std::vector<char> buffer(largest + 1, 0);

    // bare: one descriptor per file, opened up front with the flags of the
    // run's first open of that file (without truncation), for reading and
    // writing when any open of it writes (a file read first and written later).
    std::vector<int> byFile(p.files.size(), -1);
    if (!asTraced) {
        std::vector<int> flags(p.files.size(), -1);
        std::vector<bool> writes(p.files.size(), false);
        for (size_t i = 0; i < p.eventCount; ++i) {
            const plan::Event& e = p.events[i];
            if (e.op != plan::Open || e.file >= flags.size()) continue;
            if (flags[e.file] < 0) flags[e.file] = e.flags & ~O_TRUNC;
            if ((e.flags & O_ACCMODE) != O_RDONLY) writes[e.file] = true;
        }
        for (size_t f = 0; f < flags.size(); ++f) {
            if (flags[f] >= 0 && writes[f]) flags[f] = (flags[f] & ~O_ACCMODE) | O_RDWR;
        }
        for (size_t i = 0; i < p.eventCount; ++i) {
            const plan::Event& e = p.events[i];
            if (e.category != plan::Transfer || e.file >= byFile.size() || byFile[e.file] >= 0) continue;
            const int f = flags[e.file] < 0 ? O_RDWR : flags[e.file];
            byFile[e.file] = ::open(p.files[e.file].c_str(), f | O_CLOEXEC, 0666);
            if (byFile[e.file] < 0) {
                std::fprintf(stderr, "fs_floor: cannot open %s\n", p.files[e.file].c_str());
                return 1;
            }
        }
    }

    std::vector<int> byTracedFd(4096, -1);
    const auto live = [&](const plan::Event& e) {
        if (e.file == plan::kConsole) return STDOUT_FILENO;
        if (!asTraced && e.category != plan::Naming) return e.file < byFile.size() ? byFile[e.file] : -1;
        const int traced = e.fd >= 0 && static_cast<size_t>(e.fd) < byTracedFd.size()
                               ? byTracedFd[static_cast<size_t>(e.fd)]
                               : -1;
        // A sync of the game directory whose descriptor came from a name
        // search that this mode leaves out: the directory is opened once here.
        if (traced < 0 && e.op == plan::Sync && e.file < byFile.size()) {
            if (byFile[e.file] < 0) byFile[e.file] = ::open(p.files[e.file].c_str(), O_RDONLY | O_CLOEXEC);
            return byFile[e.file];
        }
        return traced;
    };

    long failures = 0;
    for (size_t i = 0; i < p.eventCount; ++i) {
        const plan::Event& e = p.events[i];
        if (e.category == plan::Naming && !withNames) continue;
        if (e.category == plan::Opening && !withFiles) continue;
        if (e.category == plan::LogLine && !withLog) continue;
        struct stat st {};
        ssize_t result = 0;
        switch (e.op) {
            case plan::Open: {
                const int fd = ::open(p.files[e.file].c_str(), e.flags, 0666);
                if (fd >= 0 && e.fd >= 0 && static_cast<size_t>(e.fd) < byTracedFd.size())
                    byTracedFd[static_cast<size_t>(e.fd)] = fd;
                result = fd;
                break;
            }
            case plan::Close: {
                const int fd = live(e);
                result = fd >= 0 ? ::close(fd) : -1;
                if (e.fd >= 0 && static_cast<size_t>(e.fd) < byTracedFd.size())
                    byTracedFd[static_cast<size_t>(e.fd)] = -1;
                break;
            }
            case plan::Stat:
                // A name the run looked for in vain is missing here too: not a failure.
                if (e.flags & AT_SYMLINK_NOFOLLOW)
                    (void)::lstat(p.files[e.file].c_str(), &st);
                else
                    (void)::stat(p.files[e.file].c_str(), &st);
                break;
            case plan::Fstat:
                result = ::fstat(live(e), &st);
                break;
            case plan::Getdents:
                result = ::syscall(SYS_getdents64, live(e), buffer.data(), e.size);
                break;
            case plan::Read:
                result = e.offset < 0 ? ::read(live(e), buffer.data(), e.size)
                                      : ::pread(live(e), buffer.data(), e.size, static_cast<off_t>(e.offset));
                break;
            case plan::Write:
                result = e.offset < 0
                             ? ::write(live(e), buffer.data(), e.size)
                             : ::pwrite(live(e), buffer.data(), e.size, static_cast<off_t>(e.offset));
                break;
            case plan::Sync:
                result = ::fsync(live(e));
                break;
            case plan::Reserve:
                result = ::fallocate(live(e), FALLOC_FL_KEEP_SIZE, static_cast<off_t>(e.offset),
                                     static_cast<off_t>(e.size));
                break;
            case plan::Unlink:
                result = ::unlink(p.files[e.file].c_str());
                break;
            default:
                break;
        }
        if (result < 0) ++failures;
    }
    if (failures > 0) std::fprintf(stderr, "fs_floor: %ld operations failed\n", failures);
    return failures > 0 ? 1 : 0;
}
