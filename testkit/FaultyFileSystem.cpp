// The faults counted per kind of call; a handle opened through the file
// system counts its reads, writes and syncs with it.
#include "testkit/FaultyFileSystem.h"

// Stands in front of another file system so that a chosen call can be made to fail. Each call
// overridden here goes through Tally first, which counts it by kind and returns the planned error
// when it is due; a call that fails this way never reaches the base. Handles count into the file
// system that opened them, so the counts run across its open files, and it must outlive them.
class FaultyFileSystem::Handle : public ForwardingHandle {
  public:
    Handle(FaultyFileSystem& fs, std::unique_ptr<FileHandle> inner)
        : ForwardingHandle(std::move(inner)), fs_(fs) {}

    FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
        if (FsError e = fs_.Tally(Operation::Read)) return e;
        return file_->ReadAt(offset, buffer, n);
    }
    FsError WriteAt(int64_t offset, const void* buffer, size_t n) override {
        if (FsError e = fs_.Tally(Operation::Write)) return e;
        return file_->WriteAt(offset, buffer, n);
    }
    FsError Resize(int64_t length) override {
        // A change of length shares the count of the writes, so it moves the number at which a
        // planned write fails.
        if (FsError e = fs_.Tally(Operation::Write)) return e;
        return file_->Resize(length);
    }
    FsError Sync() override {
        if (FsError e = fs_.Tally(Operation::Sync)) return e;
        return file_->Sync();
    }

  private:
    FaultyFileSystem& fs_;
};

void FaultyFileSystem::FailAt(Operation operation, int64_t n, FsError error) {
    const auto i = static_cast<size_t>(operation);
    // n counts from now: after 3 reads, n = 2 fails read 5 alone. Zero removes the fault.
    failAt_[i] = n == 0 ? 0 : counts_[i] + n;
    failWith_[i] = std::move(error);
    failOn_[i] = false;
}

void FaultyFileSystem::FailFrom(Operation operation, int64_t n, FsError error) {
    FailAt(operation, n, std::move(error));
    // Must follow FailAt, which clears this flag.
    failOn_[static_cast<size_t>(operation)] = n != 0;
}

// The counts are kept, so a later FailAt still starts from the calls made so far.
void FaultyFileSystem::ClearFaults() {
    for (int64_t& at : failAt_) at = 0;
    for (bool& on : failOn_) on = false;
}

FsError FaultyFileSystem::Tally(Operation operation) {
    const auto i = static_cast<size_t>(operation);
    ++counts_[i];
    // The call is counted before the test, failed or not. With the fault at 5, call 5 fails; with
    // failOn_ set, 6 and later fail too.
    if (failAt_[i] != 0 && (counts_[i] == failAt_[i] || (failOn_[i] && counts_[i] > failAt_[i])))
        return failWith_[i];
    return FsOk();
}

FsError FaultyFileSystem::Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) {
    if (FsError e = Tally(Operation::Open)) return e;
    std::unique_ptr<FileHandle> inner;
    if (FsError e = base_.Open(path, mode, inner)) return e;
    file = std::make_unique<Handle>(*this, std::move(inner));
    return FsOk();
}

FsError FaultyFileSystem::Inspect(const std::string& path, EntryInfo& info) {
    if (FsError e = Tally(Operation::Inspect)) {
        // Reset so that the caller is not left with an earlier entry's facts.
        info = EntryInfo{};
        return e;
    }
    return base_.Inspect(path, info);
}

FsError FaultyFileSystem::List(const std::string& directory, std::vector<std::string>& names) {
    if (FsError e = Tally(Operation::List)) {
        names.clear();
        return e;
    }
    return base_.List(directory, names);
}

FsError FaultyFileSystem::Unlink(const std::string& path) {
    if (FsError e = Tally(Operation::Unlink)) return e;
    return base_.Unlink(path);
}

FsError FaultyFileSystem::SyncDirectory(const std::string& directory) {
    if (FsError e = Tally(Operation::Sync)) return e;
    return base_.SyncDirectory(directory);
}

bool FaultyFileSystem::MayWrite(const std::string& path) {
    // There is no error to return here, so a planned fault reads as "may not write". The question
    // counts as an Inspect.
    if (Tally(Operation::Inspect)) return false;
    return base_.MayWrite(path);
}
