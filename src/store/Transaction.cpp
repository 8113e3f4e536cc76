// The transaction's overlay and its commit. Each file the run opens has one
// overlay: the file as it stood (read through at most once per access) under
// its extent image, the bytes the run wrote on top, its length, and how much
// of the old bytes still show through after a cut.
#include "store/Transaction.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "platform/Extents.h"
#include "platform/Path.h"
#include "store/Digest.h"
#include "store/Journal.h"

struct Transaction::Overlay {
    std::string path;
    std::string name;
    std::unique_ptr<FileHandle> base;  // the file as it stands; null for one to be created
    bool baseWritable = false;
    bool existedBefore = false;
    bool exists = false;
    bool touched = false;
    bool finished = false;  // the transaction is over: no more writes
    int64_t beforeLength = 0;
    ExtentImage image;                   // the file as the run has it over base
    std::unique_ptr<FileChange> change;  // described, and not written since

    // Every change drops the description.
    void Touch() {
        touched = true;
        change.reset();
    }

    FsError Read(int64_t offset, uint8_t* out, size_t n) const {
        return image.Read(base.get(), offset, out, n);
    }

    void Write(int64_t offset, const uint8_t* in, size_t n) {
        Touch();
        if (n == 0) return;
        image.Write(offset, in, n);
    }

    void Resize(int64_t newLength) {
        Touch();
        image.Resize(newLength);
    }

    // The stretches that may differ from the file as it stood: every
    // extent, and whatever lies past the old bytes still showing through.
    // Sets the lengths and adds the ranges.
    FsError Describe(JournalFile& file) const {
        file.beforeLength = existedBefore ? beforeLength : 0;
        file.afterLength = exists ? image.length : 0;
        if (!exists) return FsOk();
        std::vector<std::pair<int64_t, int64_t>> stretches;
        for (const auto& [at, bytes] : image.extents)
            stretches.emplace_back(at, at + static_cast<int64_t>(bytes.size()));
        if (image.visible < image.length) stretches.emplace_back(image.visible, image.length);
        std::sort(stretches.begin(), stretches.end());
        std::vector<uint8_t> before;
        std::vector<uint8_t> after;
        for (size_t i = 0; i < stretches.size();) {
            const int64_t from = stretches[i].first;
            int64_t to = stretches[i].second;
            for (++i; i < stretches.size() && stretches[i].first <= to; ++i)
                to = std::max(to, stretches[i].second);
            if (to <= from) continue;
            after.assign(static_cast<size_t>(to - from), 0);
            image.CopyExtents(from, to, after.data());
            before.clear();
            if (from < file.beforeLength) {
                before.resize(static_cast<size_t>(std::min(to, file.beforeLength) - from));
                if (FsError e = base->ReadAt(from, before.data(), before.size())) return e;
            }
            AddChangedRanges(file, from, before.data(), before.size(), after.data(), after.size());
        }
        return FsOk();
    }

    // One pass over the file in blocks, its old bytes read once: the
    // digests of the old bytes outside the ranges, the file as the run leaves
    // it (the old bytes still showing through, the run's on top) with its
    // digests, and the bytes replaced below the old length.
    FsError Walk(FileChange& described) const {
        JournalFile& file = described.entry;
        const int64_t before = file.beforeLength;
        const int64_t after = file.afterLength;
        const int64_t kept = std::min(before, after);
        JournalDigest untouched(kJournalFormat);
        WordDigest whole, appended;
        file.keptDigest = untouched.Value();
        std::vector<uint8_t> old, now;
        for (int64_t at = 0; at < std::max(before, after); at += kChangeBlock) {
            const int64_t to = std::min(std::max(before, after), at + kChangeBlock);
            const int64_t oldTo = std::min(to, before);
            old.resize(static_cast<size_t>(std::max<int64_t>(0, oldTo - at)));
            if (!old.empty()) {
                if (FsError e = base->ReadAt(at, old.data(), old.size())) return e;
            }
            if (at < kept) {
                const int64_t keptTo = std::min(oldTo, kept);
                DigestOutsideRanges(untouched, old.data(), at, keptTo, file.ranges);
                if (keptTo == kept) file.keptDigest = untouched.Value();
            }
            if (oldTo > std::max(at, kept)) {
                const int64_t from = std::max(at, kept);
                DigestOutsideRanges(untouched, old.data() + (from - at), from, oldTo, file.ranges);
            }
            if (at >= after) continue;
            const int64_t newTo = std::min(to, after);
            now.assign(static_cast<size_t>(newTo - at), 0);
            const int64_t shows = std::clamp<int64_t>(std::min(image.visible, oldTo) - at, 0, newTo - at);
            std::copy(old.begin(), old.begin() + shows, now.begin());
            image.CopyExtents(at, newTo, now.data());
            whole.Add(now.data(), now.size());
            const int64_t grown = std::clamp<int64_t>(before - at, 0, newTo - at);
            appended.Add(now.data() + grown, now.size() - static_cast<size_t>(grown));
            if (after >= before) AddReplaced(described.replaced, at, old, now, file.ranges);
        }
        file.untouchedDigest = untouched.Value();
        described.afterDigest = whole.Value();
        described.appendedDigest = appended.Value();
        return FsOk();
    }

    // The runs of bytes of one block, below the old length, where old and
    // now differ: only inside the ranges can they.
    static void AddReplaced(std::vector<JournalRange>& replaced, int64_t at, const std::vector<uint8_t>& old,
                            const std::vector<uint8_t>& now, const std::vector<JournalRange>& ranges) {
        const int64_t end = at + static_cast<int64_t>(std::min(old.size(), now.size()));
        auto it =
            std::upper_bound(ranges.begin(), ranges.end(), at, [](int64_t v, const JournalRange& range) {
                return v < range.offset + static_cast<int64_t>(range.after.size());
            });
        if (it == ranges.end() || it->offset >= end) return;
        const int64_t from = std::max(at, it->offset);
        int64_t to = from;
        for (; it != ranges.end() && it->offset < end; ++it)
            to = std::min(end, it->offset + static_cast<int64_t>(it->after.size()));
        const uint8_t* was = old.data() + (from - at);
        const uint8_t* is = now.data() + (from - at);
        ForEachChangedRun(
            to - from, [&](int64_t i) { return was[i] != is[i]; },
            [&](int64_t p, int64_t q) {
                JournalRange range;
                range.offset = from + p;
                range.before.assign(was + p, was + q);
                range.after.assign(is + p, is + q);
                replaced.push_back(std::move(range));
            });
    }

    // Describes the file's change once: the journal's ranges from the
    // stretches written, then the pass over its blocks.
    FsError DescribeOnce(char separator) {
        if (change != nullptr) return FsOk();
        auto fresh = std::make_unique<FileChange>();
        fresh->path = path;
        fresh->name = name;
        JournalFile& file = fresh->entry;
        file.name = LastComponent(path, separator);
        file.created = !existedBefore;
        file.removed = !exists;
        if (FsError e = Describe(file)) return e;
        fresh->changed =
            !(existedBefore && exists && file.ranges.empty() && file.afterLength == file.beforeLength);
        if (fresh->changed) {
            if (FsError e = Walk(*fresh)) return e;
        }
        change = std::move(fresh);
        return FsOk();
    }

    void Empty() {
        image.Empty();
        Touch();
    }
};

class Transaction::Handle : public FileHandle {
  public:
    Handle(std::shared_ptr<Overlay> overlay, bool writable)
        : overlay_(std::move(overlay)), writable_(writable) {}

    FsError ReadAt(int64_t offset, void* buffer, size_t n) override {
        if (offset < 0) return {DosError::BadFileName, "Invalid argument"};
        return overlay_->Read(offset, static_cast<uint8_t*>(buffer), n);
    }
    FsError WriteAt(int64_t offset, const void* buffer, size_t n) override {
        if (!writable_ || overlay_->finished) return {DosError::BadFileNumber, "Bad file descriptor"};
        if (offset < 0) return {DosError::BadFileName, "Invalid argument"};
        overlay_->Write(offset, static_cast<const uint8_t*>(buffer), n);
        return FsOk();
    }
    FsError Size(int64_t& size) override {
        size = overlay_->image.length;
        return FsOk();
    }
    FsError Resize(int64_t length) override {
        if (!writable_ || overlay_->finished) return {DosError::BadFileNumber, "Bad file descriptor"};
        if (length < 0) return {DosError::BadFileName, "Invalid argument"};
        overlay_->Resize(length);
        return FsOk();
    }
    // The commit reserves the room and syncs; inside the run both are free.
    FsError Reserve(int64_t, int64_t) override { return FsOk(); }
    FsError Sync() override { return FsOk(); }
    FsError TryLock() override {
        if (overlay_->base == nullptr) return FsOk();
        return overlay_->base->TryLock();
    }
    FsError QueryLock(LockState& state) override {
        state = LockState::Free;
        if (overlay_->base == nullptr) return FsOk();
        return overlay_->base->QueryLock(state);
    }
    // The file as it stood is read whole below the overlay: the run's reads
    // and the commit's both find it there.
    FsError ReadWhole() override {
        if (overlay_->base == nullptr) return FsOk();
        return overlay_->base->ReadWhole();
    }

  private:
    std::shared_ptr<Overlay> overlay_;
    bool writable_;
};

const char* StateName(TransactionState state) {
    switch (state) {
        case TransactionState::Started:
            return "started";
        case TransactionState::Locked:
            return "locked";
        case TransactionState::WithoutLock:
            return "without a lock";
        case TransactionState::Ready:
            return "ready";
        case TransactionState::Begun:
            return "begun";
        case TransactionState::Prepared:
            return "prepared";
        case TransactionState::Committed:
            return "committed";
        case TransactionState::Applied:
            return "applied";
        case TransactionState::Closed:
            return "closed";
        case TransactionState::Ended:
            return "ended";
        case TransactionState::Abandoned:
            return "abandoned";
    }
    return "?";
}

void StepOutOfOrder(const char* step, TransactionState state) {
    std::fprintf(stderr, "%s out of the session's order: the session is %s\n", step, StateName(state));
    std::abort();
}

void Transaction::Expect(const char* step, std::initializer_list<TransactionState> from) const {
    if (std::find(from.begin(), from.end(), state_) == from.end()) StepOutOfOrder(step, state_);
}

Transaction::Transaction(FileSystem& base, std::string journalPath, JournalKind kind, TransactionState start)
    : ForwardingFileSystem(base), journalPath_(std::move(journalPath)), kind_(kind), state_(start) {
    journalDirectory_ = DirectoryOfPath(base_, journalPath_);
}

// Handles may still hold overlays at this point; marking them finished makes a late write fail
// instead of being lost unnoticed. The journal file is not removed here: that is left to Commit's
// undo, Abandon or Close.
Transaction::~Transaction() {
    for (auto& [path, overlay] : files_) overlay->finished = true;
}

namespace {
const FsError kOver{DosError::BadFileMode, "The transaction is over"};

// Whether the run may still open and remove files through the transaction.
bool Writable(TransactionState state) {
    return state == TransactionState::Started || state == TransactionState::Locked ||
           state == TransactionState::WithoutLock || state == TransactionState::Ready ||
           state == TransactionState::Ended || state == TransactionState::Begun;
}
}  // namespace

FsError Transaction::Begin() {
    Expect("Begin", {TransactionState::Ready, TransactionState::WithoutLock});
    EntryInfo info;
    if (FsError e = base_.Inspect(journalPath_, info)) return e;
    // A journal left by an interrupted run is recovery's to read, never ours to cut.
    if (info.kind != EntryKind::Missing) return {DosError::FileAlreadyExists, "File exists"};
    if (FsError e = base_.Open(journalPath_, OpenFor::Truncate, journal_)) {
        // An open that created the journal and then failed (its first status
        // look) must not leave an empty journal for the next start to announce.
        EntryInfo left;
        if (!base_.Inspect(journalPath_, left) && left.kind == EntryKind::Regular)
            DropError(base_.Unlink(journalPath_));
        return e;
    }
    if (FsError e = SyncDirectoryCounted(journalDirectory_)) {
        // Not durable, so no journal: the next start must not announce a run
        // that changed nothing.
        journal_.reset();
        DropError(base_.Unlink(journalPath_));
        return e;
    }
    state_ = TransactionState::Begun;
    return FsOk();
}

// Counts the request before making it, so a sync that fails is counted too.
FsError Transaction::SyncDirectoryCounted(const std::string& directory) {
    ++syncs_;
    return base_.SyncDirectory(directory);
}

FsError Transaction::OpenOverlay(const std::string& path, OpenFor mode, Overlay*& overlay) {
    const bool writing = mode != OpenFor::Read;
    auto found = files_.find(path);
    if (found == files_.end()) {
        auto fresh = std::make_shared<Overlay>();
        fresh->path = path;
        fresh->name = PlainFileName(path, base_.Separator());
        EntryInfo info;
        if (FsError e = base_.Inspect(path, info)) return e;
        if (info.kind == EntryKind::Missing && mode != OpenFor::Read && mode != OpenFor::ReadWrite) {
            // Created at the commit: its directory must be there now.
            EntryInfo directory;
            if (FsError e = base_.Inspect(DirectoryOfPath(base_, path), directory)) return e;
            if (directory.target != EntryKind::Directory)
                return {DosError::PathNotFound, "No such file or directory"};
        } else {
            // An existing file (a symbolic link too) is opened where it
            // stands; through the transaction it is never cut or created
            // before the commit.
            if (info.kind == EntryKind::SymbolicLink && info.target == EntryKind::Missing && writing)
                return {DosError::PathFileAccess, "Too many levels of symbolic links"};
            if (FsError e = base_.Open(path, writing ? OpenFor::ReadWrite : OpenFor::Read, fresh->base))
                return e;
            fresh->baseWritable = writing;
            fresh->existedBefore = true;
            fresh->exists = true;
            if (FsError e = fresh->base->Size(fresh->beforeLength)) return e;
            fresh->image.length = fresh->image.visible = fresh->beforeLength;
        }
        found = files_.emplace(path, std::move(fresh)).first;
    }
    Overlay& o = *found->second;
    if (!o.exists) {
        if (mode == OpenFor::Read || mode == OpenFor::ReadWrite)
            return {DosError::FileNotFound, "No such file or directory"};
        o.exists = true;
        o.Touch();
    }
    if (writing && o.base != nullptr && !o.baseWritable) {
        std::unique_ptr<FileHandle> writable;
        if (FsError e = base_.Open(path, OpenFor::ReadWrite, writable)) return e;
        o.base = std::move(writable);
        o.baseWritable = true;
    }
    if (mode == OpenFor::Truncate && o.image.length > 0) o.Empty();
    overlay = &o;
    return FsOk();
}

FsError Transaction::Open(const std::string& path, OpenFor mode, std::unique_ptr<FileHandle>& file) {
    if (!Writable(state_)) return kOver;
    Overlay* overlay = nullptr;
    if (FsError e = OpenOverlay(path, mode, overlay)) return e;
    file = std::make_unique<Handle>(files_.at(path), mode != OpenFor::Read);
    return FsOk();
}

StoreFailure Transaction::DescribeWritten(std::vector<FileChange*>& changes) {
    changes.clear();
    for (auto& [path, holder] : files_) {
        Overlay& o = *holder;
        if (!o.touched || (!o.existedBefore && !o.exists)) continue;
        if (FsError e = o.DescribeOnce(base_.Separator())) return StoreFailure::Reading(e, o.name);
        changes.push_back(o.change.get());
    }
    return {};
}

FsError Transaction::Inspect(const std::string& path, EntryInfo& info) {
    const auto found = files_.find(path);
    if (found == files_.end()) return base_.Inspect(path, info);
    const Overlay& o = *found->second;
    info = EntryInfo{};
    if (!o.exists) return FsOk();
    if (o.existedBefore) {
        if (FsError e = base_.Inspect(path, info)) return e;
    } else {
        info.kind = info.target = EntryKind::Regular;
        info.mode = 0644;
    }
    info.size = o.image.length;
    return FsOk();
}

FsError Transaction::List(const std::string& directory, std::vector<std::string>& names) {
    if (FsError e = base_.List(directory, names)) return e;
    for (const auto& [path, overlay] : files_) {
        if (DirectoryOfPath(base_, path) != directory) continue;
        const std::string name = LastComponent(path, base_.Separator());
        const auto at = std::find(names.begin(), names.end(), name);
        if (overlay->exists && at == names.end()) names.push_back(name);
        if (!overlay->exists && at != names.end()) names.erase(at);
    }
    return FsOk();
}

FsError Transaction::Rename(const std::string&, const std::string&) {
    return {DosError::BadFileMode, "No renaming inside a transaction"};
}

FsError Transaction::Unlink(const std::string& path) {
    if (!Writable(state_)) return kOver;
    auto found = files_.find(path);
    if (found == files_.end()) {
        Overlay* overlay = nullptr;
        if (FsError e = OpenOverlay(path, OpenFor::Read, overlay)) return e;
        found = files_.find(path);
    }
    Overlay& o = *found->second;
    if (!o.exists) return {DosError::FileNotFound, "No such file or directory"};
    o.Empty();
    o.exists = false;
    return FsOk();
}

FsError Transaction::SyncDirectory(const std::string&) {
    return FsOk();  // the commit syncs
}

void Transaction::UndoCommit(const std::vector<Overlay*>& created) {
    for (Overlay* o : created) {
        o->base.reset();
        DropError(base_.Unlink(o->path));
    }
    if (journal_ != nullptr) {
        journal_.reset();
        DropError(base_.Unlink(journalPath_));
        DropError(SyncDirectoryCounted(journalDirectory_));
    }
    state_ = TransactionState::Abandoned;
}

FsError Transaction::Abandon() {
    // Past the commit point the journal is the run's: the next start completes it.
    if (PastCommitPoint()) return {DosError::BadFileMode, "The commit point is passed"};
    // A commit that was undone has already cleaned up and left this state, so calling Abandon
    // after it is harmless and succeeds.
    if (state_ == TransactionState::Abandoned) return FsOk();
    for (auto& [path, overlay] : files_) overlay->finished = true;
    state_ = TransactionState::Abandoned;
    if (journal_ == nullptr) return FsOk();
    journal_.reset();
    if (FsError e = base_.Unlink(journalPath_)) return e;
    return SyncDirectoryCounted(journalDirectory_);
}

CommitResult Transaction::Undone(const std::vector<Overlay*>& created, StoreFailure failure) {
    UndoCommit(created);
    return {CommitResult::Outcome::Undone, std::move(failure)};
}

CommitResult Transaction::Commit() {
    const std::string journalName = PlainFileName(journalPath_, base_.Separator());
    Expect("Commit", {TransactionState::Begun});
    for (auto& [path, overlay] : files_) overlay->finished = true;
    std::vector<Overlay*> changed, created;
    try {
        if (auto stopped = DescribeChanges(changed)) return *stopped;
        if (prepared_.files.empty()) {
            state_ = TransactionState::Applied;
            return {};
        }
        if (auto stopped = WriteList(changed, created)) return *stopped;
        if (auto stopped = PassCommitPoint(created)) return *stopped;
        return ApplyChanges(changed);
    } catch (const std::bad_alloc&) {
        const FsError memory{DosError::OutOfMemory, "Not enough memory"};
        if (!PastCommitPoint()) return Undone(created, StoreFailure::Writing(memory, journalName));
        return {CommitResult::Outcome::Interrupted, StoreFailure::Writing(memory, journalName)};
    }
}

std::optional<CommitResult> Transaction::DescribeChanges(std::vector<Overlay*>& changed) {
    // What changes: each file's written stretches against the bytes they
    // cover, described once (FARSPAN.LST's record took the same); the bytes
    // the run left alone are only digested. The journal names each file by
    // its plain name in the journal's directory, so that it recovers wherever
    // the directory is copied or moved.
    prepared_ = Journal{};
    prepared_.kind = kind_;
    for (auto& [path, holder] : files_) {
        Overlay& o = *holder;
        if (!o.touched || (!o.existedBefore && !o.exists)) continue;
        const std::string name = LastComponent(o.path, base_.Separator());
        if (!IsPlainFileName(name) || JoinPath(journalDirectory_, name, base_.Separator()) != o.path)
            return Undone({}, StoreFailure::Writing(
                                  {DosError::BadFileName, "Not a file of the game directory"}, o.name));
        if (FsError e = o.DescribeOnce(base_.Separator()))
            return Undone({}, StoreFailure::Reading(e, o.name));
        if (!o.change->changed) continue;
        // The overlay is finished: its description goes to the journal.
        prepared_.files.push_back(std::move(o.change->entry));
        o.change.reset();
        changed.push_back(&o);
    }
    return std::nullopt;
}

std::optional<CommitResult> Transaction::WriteList(const std::vector<Overlay*>& changed,
                                                   std::vector<Overlay*>& created) {
    const std::string journalName = PlainFileName(journalPath_, base_.Separator());
    const std::vector<uint8_t> list = EncodeJournalList(prepared_);
    // The commit record goes directly behind the list, so a list of 300 bytes puts it at offset
    // 300. Both records are made now, from the encoded list, because the ranges are cleared as
    // they are applied and Close may still need the records.
    listLength_ = static_cast<int64_t>(list.size());
    commitRecord_ = EncodeCommitRecord(list);
    appliedRecord_ = EncodeAppliedRecord(list);
    if (FsError e = journal_->WriteAt(0, list.data(), list.size()))
        return Undone({}, StoreFailure::Writing(e, journalName));
    state_ = TransactionState::Prepared;

    // Files are created before the commit point, once the journal that names
    // them is durable, so that an interruption can remove them again.
    const bool creates = std::any_of(prepared_.files.begin(), prepared_.files.end(),
                                     [](const JournalFile& f) { return f.created; });
    // Without new files this sync can be left out: the one at the commit point makes the list and
    // the commit record durable together.
    if (creates) {
        ++syncs_;
        if (FsError e = journal_->Sync()) return Undone({}, StoreFailure::Writing(e, journalName));
    }
    for (size_t i = 0; i < changed.size(); ++i) {
        Overlay& o = *changed[i];
        const JournalFile& file = prepared_.files[i];
        if (file.created) {
            if (FsError e = base_.Open(o.path, OpenFor::Create, o.base))
                return Undone(created, StoreFailure::Writing(e, o.name));
            // Added right after its open succeeds, so a failure on a later file, or in reserving
            // room for this one, removes it again.
            created.push_back(&o);
        }
        // Room for growth, without changing a length.
        if (!file.removed && file.afterLength > file.beforeLength) {
            // Room is asked for while a refusal can still be undone; after the commit point the
            // same refusal would interrupt the run. A file growing from 100 to 160 bytes reserves
            // 60 from offset 100.
            if (FsError e = o.base->Reserve(file.beforeLength, file.afterLength - file.beforeLength))
                return Undone(created, StoreFailure::Writing(e, o.name));
        }
    }
    return std::nullopt;
}

std::optional<CommitResult> Transaction::PassCommitPoint(const std::vector<Overlay*>& created) {
    const std::string journalName = PlainFileName(journalPath_, base_.Separator());
    // The gate is asked once the list is written and the room reserved, with just the commit
    // record left to write. A refusal carries an empty failure, which tells it apart from a file
    // error.
    if (gate_ && !gate_()) return Undone(created, {});
    if (FsError e = journal_->WriteAt(listLength_, commitRecord_.data(), commitRecord_.size()))
        return Undone(created, StoreFailure::Writing(e, journalName));
    ++syncs_;
    if (FsError e = journal_->Sync()) return Undone(created, StoreFailure::Writing(e, journalName));
    // The commit point is passed: from here on the run is completed, now or
    // by the next start.
    state_ = TransactionState::Committed;
    return std::nullopt;
}

namespace {

// The commit's journal as it holds it: each file's overlay beside its entry,
// the ranges' bytes in memory.
class PreparedJournal final : public JournalToApply {
  public:
    // Holds references to the transaction's journal and to Commit's list of overlays, so it must
    // not outlive the ApplyChanges call that makes it.
    PreparedJournal(Journal& journal, const std::vector<Transaction::Overlay*>& changed)
        : journal_(journal), changed_(changed) {}
    size_t Files() const override { return journal_.files.size(); }
    FileToApply File(size_t i) override;
    StoreFailure WriteRanges(size_t i, FileHandle& handle) override;

  private:
    Journal& journal_;
    const std::vector<Transaction::Overlay*>& changed_;
};

}  // namespace

FileToApply PreparedJournal::File(size_t i) {
    Transaction::Overlay& o = *changed_[i];
    const JournalFile& file = journal_.files[i];
    // Passes the address of the overlay's own handle, so the file already opened for the run, or
    // created by WriteList, is at hand for the writing.
    return {o.path, o.name, file.created, file.removed, file.afterLength, &o.base};
}

StoreFailure PreparedJournal::WriteRanges(size_t i, FileHandle& handle) {
    JournalFile& file = journal_.files[i];
    if (FsError e = WriteJournalRanges(handle, file)) return StoreFailure::Writing(e, changed_[i]->name);
    // Clearing after each file gives its memory back early. The created and removed flags remain,
    // and Close needs them to decide whether to sync the directory.
    file.ranges.clear();  // written: the facts stay for the journal's removal
    return {};
}

CommitResult Transaction::ApplyChanges(const std::vector<Overlay*>& changed) {
    PreparedJournal journal(prepared_, changed);
    // On failure the state stays Committed, so Close refuses to remove the journal and answers
    // Kept.
    if (StoreFailure failed = ApplyJournal(base_, journal, syncs_))
        return {CommitResult::Outcome::Interrupted, std::move(failed)};
    state_ = TransactionState::Applied;
    return {};
}

CloseResult Transaction::Close() {
    Expect("Close", {TransactionState::Applied});
    const std::string journalName = PlainFileName(journalPath_, base_.Separator());
    state_ = TransactionState::Closed;
    if (journal_ == nullptr) return {};
    // Files created or removed must stay so before the journal can go.
    const bool createsOrRemoves = std::any_of(prepared_.files.begin(), prepared_.files.end(),
                                              [](const JournalFile& f) { return f.created || f.removed; });
    if (createsOrRemoves) {
        if (FsError e = SyncDirectoryCounted(journalDirectory_)) {
            journal_.reset();
            return {CloseResult::Outcome::Kept, StoreFailure::Writing(e, journalName)};
        }
    }
    journal_.reset();
    if (FsError removal = base_.Unlink(journalPath_)) {
        // The files are complete: the next start must not complete the
        // journal again over the host's next changes.
        const bool marked =
            MarkJournalApplied(base_, journalPath_, listLength_, commitRecord_, appliedRecord_, syncs_);
        return {marked ? CloseResult::Outcome::MarkedApplied : CloseResult::Outcome::Kept,
                StoreFailure::Writing(removal, journalName)};
    }
    // Every file is complete; a journal whose removal a power cut loses is
    // only completed once more, to the same files.
    DropError(SyncDirectoryCounted(journalDirectory_));
    return {};
}
