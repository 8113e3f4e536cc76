// A file error the store met, as every program reports it in its own words:
// the error, the file's plain name, and whether it came opening (or looking
// up), reading or writing that file. The results of the lock, the commit, the
// journal's removal, recovery and the record of the last run all carry it.
#pragma once
#include <string>
#include <utility>

#include "core/LineSink.h"
#include "core/Result.h"
#include "platform/FileSystem.h"

struct [[nodiscard]] StoreFailure {
    using Access = FileAccess;
    FsError error;         // none: nothing failed
    std::string fileName;  // the plain upper-case name of the file concerned ("SHIP.HST")
    Access access = Access::Reading;

    static StoreFailure Opening(FsError error, std::string fileName) {
        return {std::move(error), std::move(fileName), Access::Opening};
    }
    static StoreFailure Reading(FsError error, std::string fileName) {
        return {std::move(error), std::move(fileName), Access::Reading};
    }
    static StoreFailure Writing(FsError error, std::string fileName) {
        return {std::move(error), std::move(fileName), Access::Writing};
    }

    // True when something failed.
    explicit operator bool() const { return static_cast<bool>(error); }

    // The log's line of this failure.
    FileFailure Line() const { return {access, fileName, error.dos}; }
};

// A store's failure dropped on purpose, as DropError drops a file system's.
inline void DropError(const StoreFailure&) {}

// A value the store looked up, or the failure that kept it from being had.
template <class T>
using StoreResult = Result<T, StoreFailure>;
