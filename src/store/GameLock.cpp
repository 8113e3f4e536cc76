// The lock is taken without waiting: a second program is told at once.
#include "store/GameLock.h"

FsError GameLock::Take(FileSystem& fs, const std::string& lockPath) {
    std::unique_ptr<FileHandle> handle;
    if (FsError e = fs.Open(lockPath, OpenFor::Create, handle)) return e;
    // Only a handle that has its lock reaches handle_; on a failure here the new handle closes on
    // return and handle_ keeps what it held.
    if (FsError e = handle->TryLock()) return e;
    handle_ = std::move(handle);
    return FsOk();
}

FsError GameLock::Query(FileSystem& fs, const std::string& lockPath, LockState& state) {
    // Set before anything can fail, so an early error return leaves state at Free.
    state = LockState::Free;
    EntryInfo info;
    if (FsError e = fs.Inspect(lockPath, info)) return e;
    if (info.kind == EntryKind::Missing) return FsOk();
    std::unique_ptr<FileHandle> handle;
    if (FsError e = fs.Open(lockPath, OpenFor::Read, handle)) return e;
    return handle->QueryLock(state);
}
