// A run's directory listings: listed once, and listed anew after every
// creation, removal or rename made through the run's file system.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "store/GameFiles.h"
#include "testkit/MemoryFileSystem.h"

namespace {

// Checks that a caching layer over a file system passes a directory listing down only once, until
// a change made through that layer puts the names out of date. Each case lists a directory twice
// on a fresh in-memory file system, makes one change and lists again, comparing both the names and
// the number of listings that reached the file system below. A listing that failed must not be
// kept either. Names are sorted before they are compared, so the order in which a listing gives
// them does not matter.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

TEST(ListingCache, EachCreationRemovalOrRenameIsSeenByTheNextListing) {
    struct Case {
        const char* what;
        std::function<FsError(FileSystem&)> change;
        std::vector<std::string> after;  // the directory's names after the change
        bool listedAgain;                // the change makes the next look-up list the directory
    };
    // Only the result of the open counts here; the handle is released when the function returns.
    const auto open = [](const char* path, OpenFor mode) {
        return [=](FileSystem& fs) {
            std::unique_ptr<FileHandle> file;
            return fs.Open(path, mode, file);
        };
    };
    // Create and Truncate add a name in these rows, so the kept listing is out of date. Read and
    // ReadWrite open a file that is already there and leave the names as they were.
    const Case cases[] = {
        {"a file created", open("/g/FARSPAN.JNL", OpenFor::Create), {"FARSPAN.JNL", "SHIP.HST"}, true},
        {"a file created by its cut",
         open("/g/FARSPAN.LST", OpenFor::Truncate),
         {"FARSPAN.LST", "SHIP.HST"},
         true},
        {"a file removed", [](FileSystem& fs) { return fs.Unlink("/g/SHIP.HST"); }, {}, true},
        {"a file renamed",
         [](FileSystem& fs) { return fs.Rename("/g/SHIP.HST", "/g/MESS.TMP"); },
         {"MESS.TMP"},
         true},
        {"a file read", open("/g/SHIP.HST", OpenFor::Read), {"SHIP.HST"}, false},
        {"a file opened to write", open("/g/SHIP.HST", OpenFor::ReadWrite), {"SHIP.HST"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemoryFileSystem base;
        base.AddDirectory("/g");
        base.AddFile("/g/SHIP.HST", {1, 2});
        ListingCache listings(base);
        std::vector<std::string> names;
        ASSERT_FALSE(listings.List("/g", names));
        ASSERT_FALSE(listings.List("/g", names));
        const int64_t listed = base.Count(MemoryFileSystem::Operation::List);
        EXPECT_EQ(listed, 1) << "a second look-up lists the directory again";
        // The change goes through the cache and not straight to base, since that is how the cache
        // learns of it.
        ASSERT_FALSE(c.change(listings));
        ASSERT_FALSE(listings.List("/g", names));
        EXPECT_EQ(Sorted(names), c.after);
        // The difference counts only listings made since the change: 1 when the directory was read
        // again, 0 when the kept names were used.
        EXPECT_EQ(base.Count(MemoryFileSystem::Operation::List) - listed, c.listedAgain ? 1 : 0);
    }
}

TEST(ListingCache, AListingThatFailsIsAskedAgain) {
    MemoryFileSystem base;
    base.AddDirectory("/g");
    base.AddFile("/g/SHIP.HST", {1});
    base.FailAt(MemoryFileSystem::Operation::List, 1, {DosError::DeviceIo, "Input/output error"});
    ListingCache listings(base);
    std::vector<std::string> names;
    EXPECT_EQ(listings.List("/g", names).dos, DosError::DeviceIo);
    // The same request now succeeds, which it could not if the failure had been kept as the
    // directory's answer.
    ASSERT_FALSE(listings.List("/g", names));
    EXPECT_EQ(names, std::vector<std::string>{"SHIP.HST"});
}
