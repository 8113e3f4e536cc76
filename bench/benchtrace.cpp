// fs_benchtrace TRACE ROOT PLAN [BEFORE PHYSICAL]: reads the system-call trace
// of one turn run (strace -f -y -s 0 output) made in the game root ROOT, prints
// how many calls of each kind the run made, and writes the floor's plan
// (Plan.h) of the calls on the game's own files; with BEFORE (the game's root
// as it stood before the run) also the physical floor's plan, PHYSICAL: each
// file read once, the changed bytes written once, the journal and the syncs
// as traced. Kinds:
//   record     a transfer on one of the host files or databases the access layer keeps
//   message    a transfer on MESSPNT.TMP or MESS.TMP
//   config     a transfer on FSCONFIG.HST
//   lastrun    a transfer on the record of the last run, FARSPAN.LST
//   journal    a transfer on the run's journal, FARSPAN.JNL
//   syncs      fsync and fdatasync calls (files and directories), reservations
//              (fallocate) and the journal's removal are counted apart
//   console    a line written to standard output
//   logfile    a line written to FARSPAN.LOG
//   opens      naming, opening, examining and closing files (any file)
//   other      everything else: start-up, memory, clock, the benchmark's own report
#include <fcntl.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Plan.h"

namespace {

// One finished line of the trace. The arguments stay as strace printed them, with quotes and
// descriptor annotations, and ParseFd, Unquote and OpenFlags take them apart when needed.
struct Call {
    std::string name;
    std::vector<std::string> args;
    long long result = -1;
    std::string resultPath;  // the -y annotation of a returned descriptor
};

// Splits "name(a, b, c) = r" into its parts; false for lines that are no
// finished call (signals, exits, interrupted calls).
bool ParseCall(const std::string& line, Call& call) {
    // With -f a line may begin with a process number, which is skipped here.
    size_t at = 0;
    while (at < line.size() && (std::isdigit(static_cast<unsigned char>(line[at])) != 0)) ++at;
    while (at < line.size() && line[at] == ' ') ++at;
    const size_t open = line.find('(', at);
    if (open == std::string::npos) return false;
    call.name = line.substr(at, open - at);
    if (call.name.empty() || call.name.find(' ') != std::string::npos) return false;
    // strace splits a call in two when another process gets in between. Neither half is used, and
    // main counts each one as unparsed, so a count above zero means that calls may be absent from
    // the plan.
    if (line.find("<unfinished") != std::string::npos || line.find("resumed>") != std::string::npos)
        return false;

    // Arguments at the top level: quotes, braces, brackets and the -y
    // annotations <...> nest.
    int depth = 0;
    // Inside a string, commas and brackets are plain text. For example, read(3</g/SHIP.HST>,
    // ""..., 107) gives three arguments: 3</g/SHIP.HST>, ""... and 107.
    bool quoted = false;
    std::string current;
    size_t i = open + 1;
    for (; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            current += c;
            if (c == '\\' && i + 1 < line.size()) {
                // The character after a backslash is copied along with it, so an escaped quote
                // does not end the string.
                current += line[++i];
            } else if (c == '"') {
                quoted = false;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            current += c;
        } else if (c == '{' || c == '[' || c == '<') {
            ++depth;
            current += c;
        } else if ((c == '}' || c == ']' || c == '>') && depth > 0) {
            // Only reached with something open, so a stray closing sign at the top level is
            // ordinary text and depth cannot go below zero.
            --depth;
            current += c;
        } else if (c == ')' && depth == 0) {
            break;
        } else if (c == ',' && depth == 0) {
            call.args.push_back(current);
            current.clear();
            if (i + 1 < line.size() && line[i + 1] == ' ') ++i;
        } else {
            current += c;
        }
    }
    // The line ended before the call's closing parenthesis.
    if (i >= line.size()) return false;
    if (!current.empty()) call.args.push_back(current);
    // Searched for from the closing parenthesis on, so that an equals sign inside an argument is
    // not taken for the result.
    const size_t eq = line.find(" = ", i);
    if (eq == std::string::npos) return false;
    const std::string result = line.substr(eq + 3);
    // strace prints a question mark for a call that never returned, such as exit_group.
    if (result.empty() || result[0] == '?') return false;
    char* end = nullptr;
    // Base 0 also reads the hexadecimal addresses that calls such as mmap return. For a failed
    // call the number is -1 and the error name after it is ignored.
    call.result = std::strtoll(result.c_str(), &end, 0);
    if (end != nullptr && *end == '<') {
        const char* close = std::strchr(end, '>');
        if (close != nullptr) call.resultPath = std::string(end + 1, static_cast<size_t>(close - end - 1));
    }
    return true;
}

// "3</path/FILE>" -> 3 and /path/FILE.
bool ParseFd(const std::string& arg, int& fd, std::string& path) {
    // Callers ignore the return value and go by what is set: fd is -1 when the text has no leading
    // number, and path is empty when there is no annotation. AT_FDCWD</g> thus gives -1 and /g.
    char* end = nullptr;
    const long n = std::strtol(arg.c_str(), &end, 10);
    if (end == arg.c_str()) {
        fd = -1;  // AT_FDCWD and the like
    } else {
        fd = static_cast<int>(n);
    }
    const size_t lt = arg.find('<');
    if (lt == std::string::npos || arg.back() != '>') {
        path.clear();
        return end != arg.c_str();
    }
    // Leaves out the opening bracket and the last character: for 3</a/F> that is four characters
    // from position 2.
    path = arg.substr(lt + 1, arg.size() - lt - 2);
    return true;
}

std::string Unquote(const std::string& arg) {
    if (arg.size() < 2 || arg.front() != '"') return arg;
    // Going by the last quote also drops the dots that strace puts after a shortened string.
    // Escapes inside the text are left as they are.
    const size_t last = arg.rfind('"');
    return arg.substr(1, last - 1);
}

// Turns text such as O_RDWR|O_CREAT|O_CLOEXEC back into this machine's numeric flags. A name not
// in the table is dropped without notice, so the replay would open the file without it.
int OpenFlags(const std::string& text) {
    static const std::map<std::string, int> known = {
        {"O_RDONLY", O_RDONLY},       {"O_WRONLY", O_WRONLY},     {"O_RDWR", O_RDWR},
        {"O_CREAT", O_CREAT},         {"O_TRUNC", O_TRUNC},       {"O_APPEND", O_APPEND},
        {"O_EXCL", O_EXCL},           {"O_CLOEXEC", O_CLOEXEC},   {"O_NOCTTY", O_NOCTTY},
        {"O_DIRECTORY", O_DIRECTORY}, {"O_NONBLOCK", O_NONBLOCK}, {"O_NOFOLLOW", O_NOFOLLOW},
    };
    int flags = 0;
    size_t start = 0;
    // The end of the text counts as a final bar, which moves start past the size and ends the
    // loop, also for empty text.
    while (start <= text.size()) {
        size_t bar = text.find('|', start);
        if (bar == std::string::npos) bar = text.size();
        const auto it = known.find(text.substr(start, bar - start));
        if (it != known.end()) flags |= it->second;
        start = bar + 1;
    }
    return flags;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// File names are compared in capitals because the disk may hold them in either case. The plan
// keeps the spelling from the trace, which the replay needs to find the file.
std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Entries must be in capitals. Transfers on a game file that is neither here nor among the names
// tested in Classify count as other and stay out of both plans.
const std::set<std::string> kRecordFiles = {
    "SHIP.HST", "SHIPXY.HST",   "PDATA.HST",   "UFO.HST",   "XYPLAN.DAT", "PLANET.NM",  "HULLSPEC.DAT",
    "RACE.NM",  "ALIENSHP.HST", "FARSPAN.HST", "BDATA.HST", "MINES.HST",  "HCONFIG.HST"};
// Membership only makes a call count as an open. Events come from the branches at the end of
// Classify, so a name added here does not reach the plan by itself.
const std::set<std::string> kOpenCalls = {"open",     "openat",    "openat2",    "creat",      "close",
                                          "stat",     "lstat",     "fstat",      "newfstatat", "statx",
                                          "access",   "faccessat", "faccessat2", "getdents64", "getdents",
                                          "readlink", "readlinkat"};

// Each parsed call adds one to total and one to exactly one of the other counters, so these add up
// to total. The exception is journalBytes, which sums sizes.
struct Counts {
    long total = 0;
    long opens = 0;
    long console = 0;
    long logfile = 0;
    long record = 0;
    long message = 0;
    long config = 0;
    long journal = 0;
    long journalBytes = 0;
    long syncs = 0;
    long reserves = 0;
    long unlinks = 0;
    long other = 0;
    long lastrun = 0;
    std::map<std::string, long> openDetail;                        // by call
    std::map<std::string, long> otherDetail;                       // by call
    std::map<std::string, long> gameOpens;                         // opens of a game file, by file
    std::map<std::string, std::pair<long, long>> transfersByFile;  // reads, writes
    // Holds the descriptors only while they are open, since their numbers are reused for other
    // files.
    std::set<int> directoryFds;  // open directories of the game, being searched for a name
};

// Collects the file table and the events that point into it. A file's index is its position in
// files_, so entries may only be added at the end, and index_ must be updated with them.
class PlanWriter {
  public:
    // The root must be the resolved path, as it is compared character by character with the paths
    // in the trace. main passes the canonical one.
    explicit PlanWriter(std::string root) : root_(std::move(root)) {}

    // The path relative to the game root, or empty when it lies outside.
    std::string Relative(const std::string& path) const {
        // The slash is required so that /game2 is not taken to lie in /game. The root directory
        // itself also gives an empty result.
        if (path.size() > root_.size() && path.compare(0, root_.size(), root_) == 0 &&
            path[root_.size()] == '/')
            return path.substr(root_.size() + 1);
        return "";
    }
    uint16_t FileIndex(const std::string& relative) {
        const auto it = index_.find(relative);
        if (it != index_.end()) return it->second;
        // The index has 16 bits and 0xFFFF stands for the console, so the table must stay below
        // 65535 files.
        const auto n = static_cast<uint16_t>(files_.size());
        files_.push_back(relative);
        index_[relative] = n;
        return n;
    }
    void Add(const plan::Event& e) { events_.push_back(e); }
    size_t EventCount() const { return events_.size(); }
    const std::vector<std::string>& Files() const { return files_; }
    const std::vector<plan::Event>& Events() const { return events_; }
    // Replaces the events but keeps the file table, so new events may go on using the indices
    // already given.
    void SetEvents(std::vector<plan::Event> events) { events_ = std::move(events); }

    bool Write(const std::string& outPath) const {
        std::ofstream out(outPath, std::ios::binary | std::ios::trunc);
        out.write(plan::kMagic, 8);
        const auto fileCount = static_cast<uint32_t>(files_.size());
        const auto eventCount = static_cast<uint32_t>(events_.size());
        out.write(reinterpret_cast<const char*>(&fileCount), 4);
        out.write(reinterpret_cast<const char*>(&eventCount), 4);
        // The magic and the two counts take 16 bytes. The running size decides the padding below.
        size_t written = 16;
        for (const std::string& f : files_) {
            const auto length = static_cast<uint32_t>(f.size());
            out.write(reinterpret_cast<const char*>(&length), 4);
            out.write(f.data(), static_cast<std::streamsize>(f.size()));
            written += 4 + f.size();
        }
        static const char zeros[8] = {};
        // The outer remainder makes the padding zero when the size is already a multiple of 8: 45
        // bytes written need 3 more, 48 need none.
        out.write(zeros, static_cast<std::streamsize>((8 - written % 8) % 8));
        out.write(reinterpret_cast<const char*>(events_.data()),
                  static_cast<std::streamsize>(events_.size() * sizeof(plan::Event)));
        out.close();
        // Tested after closing, so that an error in writing out the last buffered bytes, or in
        // opening the file at all, is reported too.
        return static_cast<bool>(out);
    }

  private:
    std::string root_;
    std::vector<std::string> files_;
    std::map<std::string, uint16_t> index_;
    std::vector<plan::Event> events_;
};

plan::Event MakeEvent(uint8_t op, uint8_t category, uint16_t file, int fd) {
    plan::Event e{};
    e.op = op;
    e.category = category;
    e.file = file;
    e.fd = fd;
    // Minus one means the current position. Callers overwrite it only when the call named an
    // offset; size and flags start at zero.
    e.offset = -1;
    return e;
}

// Examining a directory opened for a name search is part of the search.
uint8_t FstatCategory(const Counts& counts, int fd) {
    return counts.directoryFds.count(fd) ? plan::Naming : plan::Opening;
}

// Counts one call and, if it touches the game's files, adds its event to the plan. Each group of
// calls returns before the next is tested, so a call is counted in one group only.
void Classify(const Call& c, Counts& counts, PlanWriter& plan) {
    ++counts.total;
    const std::string& n = c.name;
    // What makes the run's changes one transaction: syncs, reservations and
    // the journal's removal, replayed by the floor with the transfers.
    if ((n == "fsync" || n == "fdatasync" || n == "fallocate") && !c.args.empty()) {
        int fd = -1;
        std::string path;
        ParseFd(c.args[0], fd, path);
        const std::string relative = plan.Relative(path);
        if (relative.empty()) {
            ++counts.other;
            ++counts.otherDetail[n];
            return;
        }
        const bool reserve = n == "fallocate";
        ++(reserve ? counts.reserves : counts.syncs);
        plan::Event e =
            MakeEvent(reserve ? plan::Reserve : plan::Sync, plan::Transfer, plan.FileIndex(relative), fd);
        if (reserve && c.args.size() >= 4) {
            // The arguments of fallocate are descriptor, mode, offset and length. The mode is not
            // kept in the event.
            e.offset = std::strtoll(c.args[2].c_str(), nullptr, 10);
            e.size = static_cast<uint32_t>(std::strtoul(c.args[3].c_str(), nullptr, 10));
        }
        plan.Add(e);
        return;
    }
    if ((n == "unlink" || n == "unlinkat") && !c.args.empty()) {
        std::string full = Unquote(c.args[0]);
        if (n == "unlinkat" && c.args.size() >= 2) {
            int dirFd = -1;
            std::string dir;
            ParseFd(c.args[0], dirFd, dir);
            const std::string name = Unquote(c.args[1]);
            // An absolute name ignores the directory descriptor. Otherwise the annotation supplies
            // the directory: AT_FDCWD</g> with "GAME/FARSPAN.JNL" gives /g/GAME/FARSPAN.JNL.
            full = !name.empty() && name[0] == '/' ? name : dir + "/" + name;
        }
        const std::string relative = plan.Relative(full);
        // A failed removal changed nothing on the disk, so it is counted as other and not
        // replayed.
        if (relative.empty() || c.result != 0) {
            ++counts.other;
            ++counts.otherDetail[n];
            return;
        }
        ++counts.unlinks;
        plan.Add(MakeEvent(plan::Unlink, plan::Transfer, plan.FileIndex(relative), -1));
        return;
    }
    const bool positioned = n == "pread64" || n == "pwrite64";
    const bool transfer = positioned || n == "read" || n == "write";
    if (transfer && !c.args.empty()) {
        int fd = -1;
        std::string path;
        ParseFd(c.args[0], fd, path);
        const bool isWrite = n == "pwrite64" || n == "write";
        // This is the size asked for, not the number of bytes the call returned, so a read at the
        // end of a file keeps its full request.
        const uint32_t size =
            c.args.size() > 2 ? static_cast<uint32_t>(std::strtoul(c.args[2].c_str(), nullptr, 10)) : 0;
        const int64_t offset =
            positioned && c.args.size() > 3 ? std::strtoll(c.args[3].c_str(), nullptr, 10) : -1;
        const std::string base = Upper(BaseName(path));
        const std::string relative = plan.Relative(path);
        uint8_t category = 0;
        uint16_t file = 0;
        // Tested before the file names, so output to descriptor 1 is console output even when it
        // is redirected to a file.
        if (fd == 1 && isWrite) {
            ++counts.console;
            category = plan::LogLine;
            file = plan::kConsole;
        } else if (!relative.empty() && base == "FARSPAN.LOG") {
            ++counts.logfile;
            category = plan::LogLine;
            file = plan.FileIndex(relative);
        } else if (!relative.empty() &&
                   (kRecordFiles.count(base) || base == "MESSPNT.TMP" || base == "MESS.TMP" ||
                    base == "FSCONFIG.HST" || base == "FARSPAN.JNL" || base == "FARSPAN.LST")) {
            // The journal is tested first and has its own counter. The last branch needs no test,
            // because only MESSPNT.TMP and MESS.TMP are left by then.
            if (base == "FARSPAN.JNL") {
                ++counts.journal;
                counts.journalBytes += size;
            } else if (kRecordFiles.count(base))
                ++counts.record;
            else if (base == "FSCONFIG.HST")
                ++counts.config;
            else if (base == "FARSPAN.LST")
                ++counts.lastrun;
            else
                ++counts.message;
            // The key is the bare name in capitals, so files of the same name in different
            // directories share one entry.
            auto& rw = counts.transfersByFile[base];
            (isWrite ? rw.second : rw.first) += 1;
            category = plan::Transfer;
            file = plan.FileIndex(relative);
        } else {
            ++counts.other;
            ++counts.otherDetail[n + (fd == 2 ? " (stderr)" : "")];
            return;
        }
        plan::Event e = MakeEvent(isWrite ? plan::Write : plan::Read, category, file, fd);
        e.offset = offset;
        e.size = size;
        plan.Add(e);
        return;
    }
    if (!kOpenCalls.count(n)) {
        ++counts.other;
        ++counts.otherDetail[n];
        return;
    }
    // Counted before the path is looked at, so failed opens and files outside the game are in
    // these numbers without being in the plan.
    ++counts.opens;
    ++counts.openDetail[n];
    if (c.args.empty()) return;
    int fd = -1;
    std::string path;
    ParseFd(c.args[0], fd, path);
    if ((n == "openat" || n == "open") && c.result >= 0) {
        // The path comes from the returned descriptor's annotation, not from the name argument,
        // which may be relative.
        const std::string relative = plan.Relative(c.resultPath);
        if (relative.empty()) return;
        // The flags follow the path, and openat has a directory descriptor in front of it.
        const size_t flagArg = n == "openat" ? 2 : 1;
        const int flags = c.args.size() > flagArg ? OpenFlags(c.args[flagArg]) : 0;
        // A directory is opened to search it for a name.
        const bool directory = (flags & O_DIRECTORY) != 0;
        // Remembered so that later fstat and close calls on this descriptor count as part of the
        // name search.
        if (directory) counts.directoryFds.insert(static_cast<int>(c.result));
        ++counts.gameOpens[Upper(BaseName(relative))];
        plan::Event e = MakeEvent(plan::Open, directory ? plan::Naming : plan::Opening,
                                  plan.FileIndex(relative), static_cast<int>(c.result));
        e.flags = flags;
        plan.Add(e);
    } else if (n == "close" && !plan.Relative(path).empty()) {
        // Removing the descriptor also tells whether it was a directory. If it stayed in the set,
        // an ordinary file that later got the same number would be taken for a name search.
        const bool directory = counts.directoryFds.erase(fd) > 0;
        plan.Add(MakeEvent(plan::Close, directory ? plan::Naming : plan::Opening,
                           plan.FileIndex(plan.Relative(path)), fd));
    } else if (n == "fstat" && !plan.Relative(path).empty()) {
        plan.Add(MakeEvent(plan::Fstat, FstatCategory(counts, fd), plan.FileIndex(plan.Relative(path)), fd));
    } else if (n == "getdents64" && !plan.Relative(path).empty()) {
        plan::Event e = MakeEvent(plan::Getdents, plan::Naming, plan.FileIndex(plan.Relative(path)), fd);
        e.size = c.args.size() > 2 ? static_cast<uint32_t>(std::strtoul(c.args[2].c_str(), nullptr, 10)) : 0;
        plan.Add(e);
    } else if (n == "newfstatat" && c.args.size() >= 4) {
        const std::string name = Unquote(c.args[1]);
        const bool nofollow = c.args[3].find("AT_SYMLINK_NOFOLLOW") != std::string::npos;
        // An empty name examines the descriptor itself, so the call is recorded as an Fstat.
        if (name.empty()) {
            if (!plan.Relative(path).empty())
                plan.Add(MakeEvent(plan::Fstat, FstatCategory(counts, fd),
                                   plan.FileIndex(plan.Relative(path)), fd));
            return;
        }
        const std::string full = name[0] == '/' ? name : path + "/" + name;
        const std::string relative = plan.Relative(full);
        if (relative.empty()) return;
        // The result is not looked at: a lookup that found no file is replayed as well.
        plan::Event e = MakeEvent(plan::Stat, plan::Naming, plan.FileIndex(relative), -1);
        e.flags = nofollow ? AT_SYMLINK_NOFOLLOW : 0;
        plan.Add(e);
    } else if ((n == "lstat" || n == "stat") && !c.args.empty()) {
        const std::string relative = plan.Relative(Unquote(c.args[0]));
        if (relative.empty()) return;
        plan::Event e = MakeEvent(plan::Stat, plan::Naming, plan.FileIndex(relative), -1);
        e.flags = n == "lstat" ? AT_SYMLINK_NOFOLLOW : 0;
        plan.Add(e);
    }
}

// A file that cannot be opened gives an empty vector, the same as an empty file. MakePhysicalPlan
// relies on this for files the run created.
std::vector<uint8_t> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The bytes that differ between a file before and after the run, as ranges
// [from, to); ranges at most kGap bytes apart are one, as the commit writes
// them.
std::vector<std::pair<int64_t, int64_t>> ChangedRanges(const std::vector<uint8_t>& before,
                                                       const std::vector<uint8_t>& after) {
    constexpr int64_t kGap = 4096;
    std::vector<std::pair<int64_t, int64_t>> ranges;
    // Only the length after the run is walked, so bytes cut off the end give no range.
    const auto n = static_cast<int64_t>(after.size());
    for (int64_t i = 0; i < n; ++i) {
        // Bytes past the old end count as changed, which makes a new file one range covering all
        // of it.
        const bool differs = i >= static_cast<int64_t>(before.size()) ||
                             before[static_cast<size_t>(i)] != after[static_cast<size_t>(i)];
        if (!differs) continue;
        // The distance runs from the end of the last range. After a change at byte 10, one at 4107
        // is 4096 away and extends the range to [10, 4108), unchanged bytes included, while one at
        // 4108 starts a new range.
        if (!ranges.empty() && i - ranges.back().second <= kGap)
            ranges.back().second = i + 1;
        else
            ranges.emplace_back(i, i + 1);
    }
    return ranges;
}

// The physical floor of the run: each game file it transfers read once,
// whole, before anything else; the bytes the run changed written once, as
// ranges, where the run first wrote the file; and the journal's transfers,
// the syncs, reservations and the journal's removal as traced. The traced
// opens are kept for their flags (the floor opens each file once, up front).
void MakePhysicalPlan(PlanWriter& plan, const std::string& before, const std::string& after) {
    // Built apart from the plan, because the three passes below all read the plan's traced events.
    // They are replaced only at the end.
    std::vector<plan::Event> events;
    std::set<uint16_t> read, written;
    // True for files whose transfers are worked out anew. The journal is not among them, so its
    // transfers pass through as traced.
    const auto gameFile = [&](uint16_t file) {
        const std::string base = Upper(BaseName(plan.Files()[file]));
        return kRecordFiles.count(base) || base == "MESSPNT.TMP" || base == "MESS.TMP" ||
               base == "FSCONFIG.HST" || base == "FARSPAN.LST";
    };
    for (const plan::Event& e : plan.Events())
        if (e.op == plan::Open) events.push_back(e);
    for (const plan::Event& e : plan.Events()) {
        // The console test must come before gameFile, which would otherwise use 0xFFFF as an index
        // into the file table.
        if (e.category != plan::Transfer || e.file == plan::kConsole || !gameFile(e.file)) continue;
        // The set lets only a file's first transfer event through. That event may also be a write
        // or a sync, so a file the run never read is still read once here.
        if (!read.insert(e.file).second) continue;
        const auto bytes = FileBytes(before + "/" + plan.Files()[e.file]);
        // A file that was missing or empty before the run has nothing to read.
        if (bytes.empty()) continue;
        plan::Event whole = MakeEvent(plan::Read, plan::Transfer, e.file, e.fd);
        whole.offset = 0;
        whole.size = static_cast<uint32_t>(bytes.size());
        events.push_back(whole);
    }
    for (const plan::Event& e : plan.Events()) {
        if (e.category != plan::Transfer) continue;
        if (e.file == plan::kConsole || !gameFile(e.file)) {
            events.push_back(e);
            continue;
        }
        if (e.op == plan::Sync || e.op == plan::Reserve) {
            events.push_back(e);
            continue;
        }
        // Traced reads are dropped, as the whole file has been read above. The first write stands
        // for all of the file's writes, which keeps its place among the journal's transfers and
        // the syncs.
        if (e.op != plan::Write || !written.insert(e.file).second) continue;
        const std::string& relative = plan.Files()[e.file];
        for (const auto& [from, to] :
             ChangedRanges(FileBytes(before + "/" + relative), FileBytes(after + "/" + relative))) {
            plan::Event w = MakeEvent(plan::Write, plan::Transfer, e.file, e.fd);
            w.offset = from;
            w.size = static_cast<uint32_t>(to - from);
            events.push_back(w);
        }
    }
    plan.SetEvents(std::move(events));
}

// Gives text such as close:12,openat:9. The map is sorted by name, so outputs of two runs can be
// compared directly.
std::string Detail(const std::map<std::string, long>& detail) {
    std::string out;
    for (const auto& [name, count] : detail)
        out += (out.empty() ? "" : ",") + name + ":" + std::to_string(count);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: fs_benchtrace TRACE ROOT PLAN [BEFORE PHYSICAL]\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "fs_benchtrace: cannot read %s\n", argv[1]);
        return 1;
    }
    std::error_code ec;
    // Resolves links and relative parts, so that the root matches the full paths strace prints for
    // descriptors.
    const std::string root = std::filesystem::canonical(argv[2], ec).string();
    if (ec) {
        std::fprintf(stderr, "fs_benchtrace: no directory %s\n", argv[2]);
        return 1;
    }
    PlanWriter plan(root);
    Counts counts;
    long unparsed = 0;
    std::string line;
    while (std::getline(in, line)) {
        Call call;
        if (ParseCall(line, call))
            Classify(call, counts, plan);
        else if (line.find("+++") == std::string::npos && line.find("---") == std::string::npos)
            ++unparsed;
    }
    // The traced plan must be written before MakePhysicalPlan, which replaces the events it
    // consists of.
    if (!plan.Write(argv[3])) {
        std::fprintf(stderr, "fs_benchtrace: cannot write %s\n", argv[3]);
        return 1;
    }
    if (argc == 6) {
        const std::string before = std::filesystem::canonical(argv[4], ec).string();
        if (ec) {
            std::fprintf(stderr, "fs_benchtrace: no directory %s\n", argv[4]);
            return 1;
        }
        // The root serves as the state after the run, so it must still hold the files just as the
        // traced run left them.
        MakePhysicalPlan(plan, before, root);
        if (!plan.Write(argv[5])) {
            std::fprintf(stderr, "fs_benchtrace: cannot write %s\n", argv[5]);
            return 1;
        }
        long reads = 0, writes = 0, syncs = 0;
        for (const plan::Event& e : plan.Events()) {
            if (e.category != plan::Transfer) continue;
            // Each comparison adds 1 or 0. Opens have been skipped by the category test above.
            reads += e.op == plan::Read;
            writes += e.op == plan::Write;
            syncs += e.op == plan::Sync;
        }
        std::printf("physical_reads=%ld\nphysical_writes=%ld\nphysical_syncs=%ld\n", reads, writes, syncs);
    }
    std::printf(
        "syscalls=%ld\nopens=%ld\nconsole=%ld\nlogfile=%ld\nrecord=%ld\nmessage=%ld\nconfig=%ld\nother=%ld\n",
        counts.total, counts.opens, counts.console, counts.logfile, counts.record, counts.message,
        counts.config, counts.other);
    std::printf("journal=%ld\njournal_bytes=%ld\nsyncs=%ld\nreserves=%ld\nunlinks=%ld\n", counts.journal,
                counts.journalBytes, counts.syncs, counts.reserves, counts.unlinks);
    std::printf("lastrun=%ld\n", counts.lastrun);
    std::printf("unparsed=%ld\nplan_events=%zu\n", unparsed, plan.EventCount());
    std::printf("opens_detail=%s\n", Detail(counts.openDetail).c_str());
    std::printf("game_opens=%s\n", Detail(counts.gameOpens).c_str());
    std::printf("other_detail=%s\n", Detail(counts.otherDetail).c_str());
    // Each file appears with its reads and writes, such as SHIP.HST:3r/2w.
    std::string byFile;
    for (const auto& [name, rw] : counts.transfersByFile)
        byFile += (byFile.empty() ? "" : ",") + name + ":" + std::to_string(rw.first) + "r/" +
                  std::to_string(rw.second) + "w";
    std::printf("transfers_by_file=%s\n", byFile.c_str());
    return 0;
}
