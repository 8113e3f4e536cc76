// The machine's own file system: each way of opening against what stands at
// the path (nothing, a file, a directory, a FIFO, symbolic links), the DOS
// numbers and system words of its failures, transfers past the end, space
// reserved without growing, and locks between two opens of one file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gamewriter/TemporaryDirectory.h"
#include "platform/FileSystem.h"
#include "support/GameDir.h"

namespace {

namespace fsys = std::filesystem;

enum class Standing { Nothing, File, Directory, Fifo, LinkToFile, LinkToNothing, NoDirectory };

const char* NameOf(Standing s) {
    switch (s) {
        case Standing::Nothing:
            return "nothing";
        case Standing::File:
            return "a file";
        case Standing::Directory:
            return "a directory";
        case Standing::Fifo:
            return "a FIFO";
        case Standing::LinkToFile:
            return "a link to a file";
        case Standing::LinkToNothing:
            return "a link to nothing";
        case Standing::NoDirectory:
            return "no directory";
    }
    return "?";
}

struct OpenCase {
    Standing standing;
    OpenFor mode;
};

std::ostream& operator<<(std::ostream& out, const OpenCase& s) {
    return out << NameOf(s.standing) << ", mode " << static_cast<int>(s.mode);
}

// What the open did: its DOS number, and what stands at the path and at the
// link's target afterwards.
struct Outcome {
    int dos;
    bool targetCreated;   // the link's target (or the file itself) now exists
    std::string content;  // of the file or the link's target afterwards
};

bool operator==(const Outcome& a, const Outcome& b) {
    return a.dos == b.dos && a.targetCreated == b.targetCreated && a.content == b.content;
}
std::ostream& operator<<(std::ostream& out, const Outcome& o) {
    return out << "dos " << o.dos << ", target " << (o.targetCreated ? "exists" : "missing") << ", content '"
               << o.content << "'";
}

std::string Content(const fsys::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Puts s at dir/F (the target of a link is dir/T) and opens dir/F.
Outcome OpenOver(const fsys::path& dir, const OpenCase& s) {
    const fsys::path at = s.standing == Standing::NoDirectory ? dir / "missing" / "F" : dir / "F";
    const fsys::path target = dir / "T";
    switch (s.standing) {
        case Standing::Nothing:
        case Standing::NoDirectory:
            break;
        case Standing::File:
            std::ofstream(at) << "old";
            break;
        case Standing::Directory:
            fsys::create_directory(at);
            break;
        case Standing::Fifo:
            ::mkfifo(at.c_str(), 0666);
            break;
        case Standing::LinkToFile:
            std::ofstream(target) << "old";
            fsys::create_symlink(target, at);
            break;
        case Standing::LinkToNothing:
            fsys::create_symlink(target, at);
            break;
    }
    std::unique_ptr<FileHandle> file;
    const FsError error = SystemFileSystem().Open(at.string(), s.mode, file);
    const bool linked = s.standing == Standing::LinkToFile || s.standing == Standing::LinkToNothing;
    const fsys::path looked = linked ? target : at;
    const bool exists = fsys::is_regular_file(fsys::symlink_status(looked));
    return {error.dos, exists, exists ? Content(looked) : ""};
}

}  // namespace

TEST(PosixFileSystem, EachOpenAgainstWhatStandsAtThePath) {
    // What stands at the path and how it is opened: the DOS number, whether a
    // file (or a link's target) exists afterwards and what it holds. A FIFO is
    // refused at once, never waited on; nothing is created at the end of a
    // symbolic link, and Truncate refuses a link in the file's place.
    using S = Standing;
    using M = OpenFor;
    const TestCase<OpenCase, Outcome> cases[] = {
        {{S::Nothing, M::Read}, {53, false, ""}},          {{S::NoDirectory, M::Read}, {76, false, ""}},
        {{S::Nothing, M::ReadWrite}, {53, false, ""}},     {{S::NoDirectory, M::ReadWrite}, {76, false, ""}},
        {{S::Nothing, M::Create}, {0, true, ""}},          {{S::NoDirectory, M::Create}, {76, false, ""}},
        {{S::Nothing, M::Truncate}, {0, true, ""}},        {{S::File, M::Read}, {0, true, "old"}},
        {{S::File, M::ReadWrite}, {0, true, "old"}},       {{S::File, M::Create}, {0, true, "old"}},
        {{S::File, M::Truncate}, {0, true, ""}},           {{S::Directory, M::Read}, {75, false, ""}},
        {{S::Directory, M::ReadWrite}, {75, false, ""}},   {{S::Directory, M::Create}, {75, false, ""}},
        {{S::Directory, M::Truncate}, {75, false, ""}},    {{S::Fifo, M::Read}, {75, false, ""}},
        {{S::Fifo, M::ReadWrite}, {75, false, ""}},        {{S::Fifo, M::Create}, {75, false, ""}},
        {{S::Fifo, M::Truncate}, {75, false, ""}},         {{S::LinkToFile, M::Read}, {0, true, "old"}},
        {{S::LinkToFile, M::ReadWrite}, {0, true, "old"}}, {{S::LinkToFile, M::Create}, {0, true, "old"}},
        {{S::LinkToFile, M::Truncate}, {75, true, "old"}}, {{S::LinkToNothing, M::Read}, {53, false, ""}},
        {{S::LinkToNothing, M::Create}, {75, false, ""}},  {{S::LinkToNothing, M::Truncate}, {75, false, ""}},
    };
    for (const auto& c : cases) {
        const auto trace = c.Trace();
        const TemporaryDirectory dir("fsopen");
        EXPECT_EQ(OpenOver(dir.Path(), c.input), c.expected);
    }
}

TEST(PosixFileSystem, FailuresCarryTheSystemsOwnWords) {
    // A missing file, a directory and a FIFO in a file's place: the DOS
    // number with the system's text for the underlying error.
    const TemporaryDirectory dir("fsopen");
    fsys::create_directory(dir.Path() / "D");
    ::mkfifo((dir.Path() / "P").c_str(), 0666);
    std::unique_ptr<FileHandle> file;
    const FsError missing = SystemFileSystem().Open((dir.Path() / "F").string(), OpenFor::Read, file);
    EXPECT_EQ(missing.dos, 53);
    EXPECT_EQ(missing.system, "No such file or directory");
    const FsError directory = SystemFileSystem().Open((dir.Path() / "D").string(), OpenFor::ReadWrite, file);
    EXPECT_EQ(directory.dos, 75);
    EXPECT_EQ(directory.system, "Is a directory");
    const FsError fifo = SystemFileSystem().Open((dir.Path() / "P").string(), OpenFor::Read, file);
    EXPECT_EQ(fifo.dos, 75);
    EXPECT_EQ(fifo.system, "Not a regular file");
    EXPECT_EQ(SystemFileSystem().Unlink((dir.Path() / "F").string()).dos, 53);
    EXPECT_EQ(file, nullptr);  // a failed open hands out no file
}

TEST(PosixFileSystem, TransfersPastTheEndReadZerosAndWritesExtend) {
    // A 3-byte file: a read across its end gives the bytes and then zeros, a
    // write past the end extends the file, Resize cuts it, and space reserved
    // past the end leaves the length as it was.
    const TemporaryDirectory dir("fsio");
    const std::string path = (dir.Path() / "F").string();
    std::ofstream(path) << "abc";
    std::unique_ptr<FileHandle> file;
    ASSERT_FALSE(SystemFileSystem().Open(path, OpenFor::ReadWrite, file));

    char bytes[6] = {'?', '?', '?', '?', '?', '?'};
    ASSERT_FALSE(file->ReadAt(1, bytes, sizeof bytes));
    EXPECT_EQ(std::string(bytes, sizeof bytes), std::string("bc\0\0\0\0", 6));

    ASSERT_FALSE(file->WriteAt(5, "XY", 2));
    int64_t size = 0;
    ASSERT_FALSE(file->Size(size));
    EXPECT_EQ(size, 7);
    EXPECT_EQ(Content(path), std::string("abc\0\0XY", 7));

    ASSERT_FALSE(file->Reserve(7, 4096));
    ASSERT_FALSE(file->Size(size));
    EXPECT_EQ(size, 7);

    ASSERT_FALSE(file->Resize(2));
    ASSERT_FALSE(file->Sync());
    EXPECT_EQ(Content(path), "ab");
    EXPECT_EQ(file->ReadAt(-1, bytes, 1).dos, 64);
    // Nothing to read or write, from an empty buffer that is no buffer at all.
    EXPECT_FALSE(file->ReadAt(0, nullptr, 0));
    EXPECT_FALSE(file->WriteAt(0, nullptr, 0));
}

TEST(PosixFileSystem, ALockHeldThroughOneOpenRefusesAnotherUntilItCloses) {
    // Two opens of one lock file in this process: the first takes the lock,
    // the second is refused (55) and sees it held; once the first handle is
    // gone the lock is free again.
    const TemporaryDirectory dir("fslock");
    const std::string path = (dir.Path() / "LOCK").string();
    std::unique_ptr<FileHandle> first, second;
    ASSERT_FALSE(SystemFileSystem().Open(path, OpenFor::Create, first));
    ASSERT_FALSE(SystemFileSystem().Open(path, OpenFor::Create, second));
    LockState state = LockState::Held;
    ASSERT_FALSE(second->QueryLock(state));
    EXPECT_EQ(state, LockState::Free);

    ASSERT_FALSE(first->TryLock());
    EXPECT_EQ(second->TryLock().dos, 55);
    ASSERT_FALSE(second->QueryLock(state));
    EXPECT_EQ(state, LockState::Held);

    first.reset();
    ASSERT_FALSE(second->QueryLock(state));
    EXPECT_EQ(state, LockState::Free);
    EXPECT_FALSE(second->TryLock());
}

TEST(PosixFileSystem, InspectListRenameAndReadLink) {
    // A directory with a file, a subdirectory and two links: what Inspect
    // tells of each, the names List gives, a rename over a file, a link read.
    const TemporaryDirectory dir("fsdir");
    const fsys::path d = dir.Path();
    std::ofstream(d / "file") << "12345";
    fsys::create_directory(d / "sub");
    fsys::create_symlink("file", d / "link");
    fsys::create_symlink("gone", d / "dangling");
    FileSystem& fs = SystemFileSystem();

    struct Seen {
        EntryKind kind, target;
        int64_t size;
    };
    const std::vector<std::pair<std::string, Seen>> expected = {
        {"file", {EntryKind::Regular, EntryKind::Regular, 5}},
        {"sub", {EntryKind::Directory, EntryKind::Directory, -1}},
        {"link", {EntryKind::SymbolicLink, EntryKind::Regular, 5}},
        {"dangling", {EntryKind::SymbolicLink, EntryKind::Missing, -1}},
        {"nothing", {EntryKind::Missing, EntryKind::Missing, 0}},
    };
    for (const auto& [name, seen] : expected) {
        EntryInfo info;
        ASSERT_FALSE(fs.Inspect((d / name).string(), info)) << name;
        EXPECT_EQ(info.kind, seen.kind) << name;
        EXPECT_EQ(info.target, seen.target) << name;
        if (seen.size >= 0) {
            EXPECT_EQ(info.size, seen.size) << name;
        }
    }

    std::vector<std::string> names;
    ASSERT_FALSE(fs.List(d.string(), names));
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"dangling", "file", "link", "sub"}));

    std::string target;
    ASSERT_FALSE(fs.ReadLink((d / "link").string(), target));
    EXPECT_EQ(target, "file");

    std::ofstream(d / "new") << "new";
    ASSERT_FALSE(fs.Rename((d / "new").string(), (d / "file").string()));
    EXPECT_EQ(Content(d / "file"), "new");
    EXPECT_FALSE(fsys::exists(d / "new"));
    EXPECT_FALSE(fs.SyncDirectory(d.string()));
    EXPECT_EQ(fs.List((d / "nothing").string(), names).dos, 76);
}
