// A layer that overrides nothing is the file system below it: every call of
// the file system and of its handles reaches the one below, with its answer
// and its error, each call once.
#include <gtest/gtest.h>

#include <functional>

#include "store/ForwardingFileSystem.h"
#include "support/TransactionFixture.h"

namespace {

using Operation = MemoryFileSystem::Operation;

// Puts a layer with no overrides of its own over a MemoryFileSystem and checks that nothing is
// lost or added on the way down. One test makes the first call of an operation fail below and
// expects that same error above, with the operation counted once. The other sets no faults and
// compares answers, then takes one file through resizing, writing, reading and locking. Handle
// calls go through OpenForwarded, so that ForwardingHandle is exercised as well.
struct Layer : ForwardingFileSystem {
    using ForwardingFileSystem::ForwardingFileSystem;
};

// Opens path below the layer through a bare forwarding handle.
FsError OpenForwarded(FileSystem& fs, const std::string& path, OpenFor mode,
                      std::unique_ptr<FileHandle>& file) {
    std::unique_ptr<FileHandle> below;
    // A failed open returns before file is assigned, so the caller's pointer stays as it was.
    if (FsError e = fs.Open(path, mode, below)) return e;
    file = std::make_unique<ForwardingHandle>(std::move(below));
    return FsOk();
}

TEST(AForwardingLayer, PassesEveryCallAndItsErrorToTheFileSystemBelow) {
    const FsError failure{DosError::DeviceIo, "Input/output error"};
    const struct {
        const char* what;
        // Names both the call made to fail and the counter read afterwards, so it must be the
        // operation that call ends in.
        Operation operation;
        std::function<FsError(FileSystem&)> call;
    } cases[] = {
        {"an open", Operation::Open,
         [](FileSystem& fs) {
             std::unique_ptr<FileHandle> file;
             return fs.Open("/game/SHIP.HST", OpenFor::Read, file);
         }},
        {"a status look", Operation::Inspect,
         [](FileSystem& fs) {
             EntryInfo info;
             return fs.Inspect("/game/SHIP.HST", info);
         }},
        {"a listing", Operation::List,
         [](FileSystem& fs) {
             std::vector<std::string> names;
             return fs.List("/game", names);
         }},
        {"a removal", Operation::Unlink, [](FileSystem& fs) { return fs.Unlink("/game/UFO.HST"); }},
        {"a directory's sync", Operation::Sync, [](FileSystem& fs) { return fs.SyncDirectory("/game"); }},
        {"a read through the handle", Operation::Read,
         [](FileSystem& fs) {
             std::unique_ptr<FileHandle> file;
             // Only Read is set to fail in this case, so the open succeeds and the error comes
             // from ReadAt.
             if (FsError e = OpenForwarded(fs, "/game/SHIP.HST", OpenFor::Read, file)) return e;
             uint8_t byte = 0;
             return file->ReadAt(0, &byte, 1);
         }},
        {"a write through the handle", Operation::Write,
         [](FileSystem& fs) {
             std::unique_ptr<FileHandle> file;
             if (FsError e = OpenForwarded(fs, "/game/SHIP.HST", OpenFor::ReadWrite, file)) return e;
             return file->WriteAt(0, "x", 1);
         }},
        {"a file's sync through the handle", Operation::Sync,
         [](FileSystem& fs) {
             std::unique_ptr<FileHandle> file;
             if (FsError e = OpenForwarded(fs, "/game/SHIP.HST", OpenFor::ReadWrite, file)) return e;
             return file->Sync();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem fs;
        SetUpGame(fs);
        Layer layer(fs);
        // The 1 means the first call of this operation; the new file system for each case keeps
        // earlier cases out of the count.
        fs.FailAt(c.operation, 1, failure);
        const FsError got = c.call(layer);
        EXPECT_EQ(got.dos, failure.dos);
        EXPECT_EQ(got.system, failure.system);
        // A layer that tried again after the error, or asked twice, would give 2 here.
        EXPECT_EQ(fs.Count(c.operation), 1);
    }
}

TEST(AForwardingLayer, AnswersAsTheFileSystemBelowDoes) {
    MemoryFileSystem fs;
    SetUpGame(fs);
    // With no write bit set, UFO.HST must answer differently from SHIP.HST, so a layer with one
    // fixed answer fails.
    fs.SetMode("/game/UFO.HST", 0444);
    fs.AddSymbolicLink("/game/LINK", "SHIP.HST");
    Layer layer(fs);
    EXPECT_TRUE(layer.MayWrite("/game/SHIP.HST"));
    EXPECT_FALSE(layer.MayWrite("/game/UFO.HST"));
    std::string target;
    ASSERT_FALSE(layer.ReadLink("/game/LINK", target));
    // The link's text comes back as stored, relative and not resolved to /game/SHIP.HST.
    EXPECT_EQ(target, "SHIP.HST");
    EXPECT_EQ(layer.CurrentDirectory(), fs.CurrentDirectory());
    EXPECT_EQ(layer.Separator(), fs.Separator());
    // Starts at 0, so the 1 expected below can only come from the call: the root of \game is its
    // single leading backslash.
    size_t length = 0;
    EXPECT_EQ(layer.RootOf("\\game", length), "/");
    EXPECT_EQ(length, 1u);

    std::unique_ptr<FileHandle> file;
    ASSERT_FALSE(OpenForwarded(layer, "/game/SHIP.HST", OpenFor::ReadWrite, file));
    ASSERT_FALSE(file->Resize(10));
    // Writing 2 bytes at 12 in a file of 10 leaves a gap at 10 and 11 and ends the file at 12 + 2
    // = 14.
    ASSERT_FALSE(file->WriteAt(12, "ab", 2));
    int64_t size = 0;
    ASSERT_FALSE(file->Size(size));
    EXPECT_EQ(size, 14);
    // Taken straight from the file system below, so the read through the handle is checked against
    // what is really stored.
    std::vector<uint8_t> expected(fs.Contents("/game/SHIP.HST"));
    std::vector<uint8_t> read(expected.size());
    ASSERT_FALSE(file->ReadAt(0, read.data(), read.size()));
    EXPECT_EQ(read, expected);
    EXPECT_EQ(expected.size(), 14u);
    EXPECT_EQ(expected[12], 'a');
    ASSERT_FALSE(file->TryLock());
    std::unique_ptr<FileHandle> other;
    // Opened beside the layer while file still holds its lock; the refusal shows that the lock
    // reached the file system below.
    ASSERT_FALSE(fs.Open("/game/SHIP.HST", OpenFor::Read, other));
    EXPECT_EQ(other->TryLock().dos, DosError::FileAlreadyOpen);
    // Starts as Free, so Held must have been filled in by QueryLock.
    LockState state = LockState::Free;
    ASSERT_FALSE(other->QueryLock(state));
    EXPECT_EQ(state, LockState::Held);
}

}  // namespace
