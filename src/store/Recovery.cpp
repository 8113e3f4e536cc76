// Recovery reads the whole journal and looks at every file it names before it
// writes anything, all in blocks of fixed size; a file error stops it where it
// is, keeping the journal, so that the next start can try again from the same
// journal. Every name is checked to be a plain file name before any of them
// is looked at: the only names recovery opens are those in the journal's
// directory.
#include "store/Recovery.h"

#include <algorithm>
#include <cctype>
#include <new>
#include <vector>

#include "platform/Path.h"

namespace {

// What a file's present bytes say about the run.
struct Verdict {
    bool asBefore = false;  // exactly as the list's before image says
    bool onTheWay = false;  // as the run left them at some instant, from before to after
};

bool EqualNoCaseAscii(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

// A directory's path as its words alone resolve it: the root it starts
// from, then each component, "." dropped, ".." taking the one before it, empty
// ones (doubled separators) dropped. Nothing is looked at: recovery looks at
// no name outside the game directory. Empty for a relative path, which says
// nothing of where it lay.
std::string Resolved(const FileSystem& fs, const std::string& path) {
    size_t rootLength = 0;
    const std::string root = fs.RootOf(path, rootLength);
    if (rootLength == 0) return "";
    std::vector<std::string> parts;
    std::string part;
    const std::string separators = std::string("/") + fs.Separator();
    for (size_t i = rootLength; i <= path.size(); ++i) {
        if (i < path.size() && separators.find(path[i]) == std::string::npos) {
            part += path[i];
            continue;
        }
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        part.clear();
    }
    std::string resolved = root;
    for (const std::string& p : parts) {
        if (!resolved.empty() && separators.find(resolved.back()) == std::string::npos)
            resolved += fs.Separator();
        resolved += p;
    }
    return resolved;
}

// The native paths of the journal's files, each its plain name in the
// journal's directory; false when one is not (the journal is damaged). An
// older journal's native paths count when each is a plain name in a
// directory whose path resolves to the journal's, however it is spelled.
bool PathsInDirectory(const FileSystem& fs, const JournalContents& journal, const std::string& directory,
                      std::vector<std::string>& paths, std::vector<std::string>& names) {
    const bool windows = fs.Separator() == '\\';
    const std::string journals = Resolved(fs, directory);
    auto same = [&](const std::string& a, const std::string& b) {
        return !a.empty() && (a == b || (windows && EqualNoCaseAscii(a, b)));
    };
    for (const JournalEntry& entry : journal.files) {
        std::string name = entry.name;
        if (journal.pathsNative) {
            const size_t at = entry.name.find_last_of(std::string("/") + fs.Separator());
            if (at == std::string::npos) return false;
            name = LastComponent(entry.name, fs.Separator());
            const std::string joined = JoinPath(directory, name, fs.Separator());
            if (joined != entry.name && !(windows && EqualNoCaseAscii(joined, entry.name))) {
                const std::string spelled = at == 0 ? entry.name.substr(0, 1) : entry.name.substr(0, at);
                if (!same(Resolved(fs, spelled), journals)) return false;
            }
        }
        if (!IsPlainFileName(name)) return false;
        for (const std::string& other : names) {
            if (EqualNoCaseAscii(other, name)) return false;
        }
        names.push_back(name);
        paths.push_back(JoinPath(directory, name, fs.Separator()));
    }
    return true;
}

// Whether a file the journal creates is already there in another spelling
// (ship.hst beside SHIP.HST): no run creates a second spelling of a file, so
// the journal is not a run's. The directory is listed once, and only when
// the journal creates anything.
FsError CreatesBesideAnotherSpelling(FileSystem& fs, const JournalContents& journal,
                                     const std::string& directory, const std::vector<std::string>& names,
                                     bool& found) {
    found = false;
    const bool creates = std::any_of(journal.files.begin(), journal.files.end(),
                                     [](const JournalEntry& entry) { return entry.created; });
    if (!creates) return FsOk();
    std::vector<std::string> listed;
    if (FsError e = fs.List(directory, listed)) return e;
    for (size_t i = 0; i < names.size() && !found; ++i) {
        if (!journal.files[i].created) continue;
        found = std::any_of(listed.begin(), listed.end(), [&](const std::string& entry) {
            return entry != names[i] && EqualNoCaseAscii(entry, names[i]);
        });
    }
    return FsOk();
}

// The blocks one recovery reads through.
struct Blocks {
    std::vector<uint8_t> file = std::vector<uint8_t>(kJournalBlock);
    std::vector<uint8_t> after = std::vector<uint8_t>(kJournalBlock);
    std::vector<uint8_t> before = std::vector<uint8_t>(kJournalBlock);
};

// Compares the present file with a journal entry in one pass of blocks.
class Judge {
  public:
    Judge(BlockReader& journal, int format, Blocks& blocks, const std::string& journalName)
        : journal_(journal), blocks_(blocks), journalName_(journalName), format_(format), digest_(format) {}

    bool Look(FileSystem& fs, const std::string& path, const std::string& name, const JournalEntry& entry,
              Verdict& verdict, StoreFailure& failure) {
        verdict = Verdict{};
        EntryInfo info;
        if (FsError e = fs.Inspect(path, info)) return Fail(failure, e, name);
        if (info.kind == EntryKind::Missing) {
            // Not created yet, or removed already.
            verdict.asBefore = entry.created;
            verdict.onTheWay = entry.created || entry.removed;
            return true;
        }
        if (info.target != EntryKind::Regular) return true;
        std::unique_ptr<FileHandle> handle;
        if (FsError e = fs.Open(path, OpenFor::Read, handle)) return Fail(failure, e, name);
        int64_t length = 0;
        if (FsError e = handle->Size(length)) return Fail(failure, e, name);
        const int64_t low = std::min(entry.beforeLength, entry.afterLength);
        const int64_t high = std::max(entry.beforeLength, entry.afterLength);
        verdict.asBefore = length == entry.beforeLength;
        // Shorter than before, only the final cut makes it so.
        verdict.onTheWay = entry.removed ? length == entry.beforeLength
                                         : length >= low && length <= high &&
                                               (length >= entry.beforeLength || length == entry.afterLength);
        if (!verdict.asBefore && !verdict.onTheWay) return true;

        BlockReader file(*handle, length);
        digest_ = JournalDigest(format_);
        digestEnd_ = std::min(length, entry.beforeLength);
        beforeLength_ = entry.beforeLength;
        RangeCursor ranges(journal_, entry);
        JournalRangeAt range;
        int64_t at = 0;
        FsError error;
        while (ranges.Next(range, error)) {
            if (!Gap(file, at, std::min(range.offset, length), verdict, failure, name)) return false;
            if (!Range(file, range, length, verdict, failure, name)) return false;
            at = std::max(at, range.End());
            if (!verdict.asBefore && !verdict.onTheWay) return true;
        }
        if (error) return Fail(failure, error, journalName_);
        if (!Gap(file, at, length, verdict, failure, name)) return false;
        if (length >= entry.beforeLength) {
            const bool untouched = digest_.Value() == entry.untouchedDigest;
            verdict.asBefore = verdict.asBefore && untouched;
            verdict.onTheWay = verdict.onTheWay && untouched;
        } else {
            verdict.asBefore = false;
            verdict.onTheWay = verdict.onTheWay && digest_.Value() == entry.keptDigest;
        }
        return true;
    }

  private:
    static bool Fail(StoreFailure& failure, const FsError& error, const std::string& name) {
        failure = StoreFailure::Reading(error, name);
        return false;
    }

    // Bytes outside every range: digested below the old length, zero past it.
    bool Gap(BlockReader& file, int64_t from, int64_t to, Verdict& verdict, StoreFailure& failure,
             const std::string& name) {
        for (int64_t at = from; at < to;) {
            const auto n =
                static_cast<size_t>(std::min<int64_t>(to - at, static_cast<int64_t>(kJournalBlock)));
            FsError error;
            if (!file.Read(at, blocks_.file.data(), n, error)) return Fail(failure, error, name);
            const int64_t digested = std::clamp<int64_t>(digestEnd_ - at, 0, static_cast<int64_t>(n));
            digest_.Add(blocks_.file.data(), static_cast<size_t>(digested));
            const int64_t zeroFrom = std::clamp<int64_t>(beforeLength_ - at, 0, static_cast<int64_t>(n));
            for (auto i = static_cast<size_t>(zeroFrom); i < n && verdict.onTheWay; ++i) {
                if (blocks_.file[i] != 0) verdict.onTheWay = false;
            }
            at += static_cast<int64_t>(n);
        }
        return true;
    }

    // The bytes of one range that the file holds: each the byte before the
    // run (zero where the file was shorter) or the run's.
    bool Range(BlockReader& file, const JournalRangeAt& range, int64_t length, Verdict& verdict,
               StoreFailure& failure, const std::string& name) {
        const int64_t end = std::min(range.End(), length);
        for (int64_t at = range.offset; at < end;) {
            const auto n =
                static_cast<size_t>(std::min<int64_t>(end - at, static_cast<int64_t>(kJournalBlock)));
            const int64_t i = at - range.offset;
            const auto known = static_cast<size_t>(std::clamp<int64_t>(
                static_cast<int64_t>(range.beforeLength) - i, 0, static_cast<int64_t>(n)));
            FsError error;
            if (!file.Read(at, blocks_.file.data(), n, error)) return Fail(failure, error, name);
            if (!journal_.Read(range.afterAt + i, blocks_.after.data(), n, error) ||
                !journal_.Read(range.beforeAt + i, blocks_.before.data(), known, error))
                return Fail(failure, error, journalName_);
            for (size_t k = 0; k < n; ++k) {
                const uint8_t byte = blocks_.file[k];
                const uint8_t was = k < known ? blocks_.before[k] : 0;
                if (k >= known || byte != was) verdict.asBefore = false;
                if (byte != blocks_.after[k] && byte != was) verdict.onTheWay = false;
            }
            if (!verdict.asBefore && !verdict.onTheWay) return true;
            at += static_cast<int64_t>(n);
        }
        return true;
    }

    BlockReader& journal_;
    Blocks& blocks_;
    const std::string& journalName_;
    int format_;
    JournalDigest digest_;
    int64_t digestEnd_ = 0;
    int64_t beforeLength_ = 0;
};

// A journal read from disk: each entry's ranges read in blocks as they are
// written.
class JournalOnDisk final : public JournalToApply {
  public:
    JournalOnDisk(const JournalContents& contents, const std::vector<std::string>& paths,
                  const std::vector<std::string>& names, BlockReader& journal, Blocks& blocks,
                  const std::string& journalName, char separator)
        : contents_(contents),
          paths_(paths),
          names_(names),
          journal_(journal),
          blocks_(blocks),
          journalName_(journalName),
          separator_(separator) {}
    size_t Files() const override { return contents_.files.size(); }

    FileToApply File(size_t i) override {
        const JournalEntry& entry = contents_.files[i];
        return {paths_[i], PlainFileName(names_[i], separator_), entry.created, entry.removed,
                entry.afterLength};
    }

    StoreFailure WriteRanges(size_t i, FileHandle& handle) override {
        RangeCursor ranges(journal_, contents_.files[i]);
        JournalRangeAt range;
        FsError error;
        while (ranges.Next(range, error)) {
            for (uint32_t at = 0; at < range.afterLength;) {
                const auto n = static_cast<size_t>(std::min<uint64_t>(range.afterLength - at, kJournalBlock));
                if (!journal_.Read(range.afterAt + at, blocks_.after.data(), n, error))
                    return StoreFailure::Reading(error, journalName_);
                if (FsError e = handle.WriteAt(range.offset + at, blocks_.after.data(), n))
                    return StoreFailure::Writing(e, PlainFileName(names_[i], separator_));
                at += static_cast<uint32_t>(n);
            }
        }
        if (error) return StoreFailure::Reading(error, journalName_);
        return {};
    }

  private:
    const JournalContents& contents_;
    const std::vector<std::string>& paths_;
    const std::vector<std::string>& names_;
    BlockReader& journal_;
    Blocks& blocks_;
    const std::string& journalName_;
    char separator_;
};

RecoveryResult Recover(FileSystem& fs, const std::string& journalPath) {
    RecoveryResult result;
    const std::string journalName = PlainFileName(journalPath, fs.Separator());
    const std::string directory = DirectoryOfPath(fs, journalPath);
    auto fail = [&](StoreFailure failure) {
        result.outcome = RecoveryResult::Outcome::Failed;
        failure.fileName = PlainFileName(failure.fileName, fs.Separator());
        result.failure = std::move(failure);
        return result;
    };
    auto stop = [&](RecoveryResult::Outcome outcome) {
        result.outcome = outcome;
        return result;
    };

    EntryInfo info;
    if (FsError e = fs.Inspect(journalPath, info)) {
        // Neither there nor missing: nothing is known, nothing is written.
        result.failure = StoreFailure::Reading(e, journalName);
        return stop(RecoveryResult::Outcome::NotLookedAt);
    }
    if (info.kind == EntryKind::Missing) return result;
    if (info.kind != EntryKind::Regular) {
        // No program writes its journal as a link, a directory or a device.
        result.failure = StoreFailure::Reading(NotAFileError(info.kind), journalName);
        return stop(RecoveryResult::Outcome::NotAFile);
    }

    std::unique_ptr<FileHandle> handle;
    if (FsError e = fs.Open(journalPath, OpenFor::Read, handle))
        return fail(StoreFailure::Reading(e, journalName));
    int64_t length = 0;
    if (FsError e = handle->Size(length)) return fail(StoreFailure::Reading(e, journalName));
    BlockReader journal(*handle, length);
    JournalContents contents;
    if (FsError e = ReadJournal(journal, contents)) return fail(StoreFailure::Reading(e, journalName));
    result.kind = contents.kind;
    if (contents.state == JournalState::Damaged) return stop(RecoveryResult::Outcome::Damaged);

    std::vector<std::string> paths, names;
    if (!PathsInDirectory(fs, contents, directory, paths, names))
        return stop(RecoveryResult::Outcome::Damaged);
    bool spelledOtherwise = false;
    if (FsError e = CreatesBesideAnotherSpelling(fs, contents, directory, names, spelledOtherwise))
        return fail(StoreFailure::Reading(e, journalName));
    if (spelledOtherwise) return stop(RecoveryResult::Outcome::Damaged);

    Blocks blocks;
    bool complete = false;
    if (contents.state == JournalState::Committed || contents.state == JournalState::Prepared) {
        // A committed run is completed when every file is on its way; one whose
        // commit record is not whole is decided by the files: all as before,
        // it had not committed; some with the run's bytes, it had.
        Judge judge(journal, contents.format, blocks, journalName);
        bool allBefore = true, allOnTheWay = true;
        std::string changed;  // the file found neither on the way nor as before
        for (size_t i = 0; i < paths.size() && allOnTheWay; ++i) {
            Verdict verdict;
            StoreFailure failure;
            if (!judge.Look(fs, paths[i], names[i], contents.files[i], verdict, failure))
                return fail(failure);
            allBefore = allBefore && verdict.asBefore;
            allOnTheWay = allOnTheWay && verdict.onTheWay;
            if (!verdict.onTheWay) changed = PlainFileName(names[i], fs.Separator());
        }
        if (contents.state == JournalState::Committed) {
            if (!allOnTheWay) {
                result.changedFile = changed;
                return stop(RecoveryResult::Outcome::FilesChanged);
            }
            complete = true;
        } else if (!allBefore) {
            if (!allOnTheWay) {
                result.changedFile = changed;
                return stop(RecoveryResult::Outcome::Damaged);
            }
            complete = true;
        }
    }

    if (contents.state == JournalState::Applied) {
        // Complete since; the host may have changed the files: nothing to look at.
        result.outcome = RecoveryResult::Outcome::Nothing;
    } else if (complete) {
        JournalOnDisk source(contents, paths, names, journal, blocks, journalName, fs.Separator());
        if (StoreFailure failed = ApplyJournal(fs, source, result.syncs)) return fail(std::move(failed));
        result.outcome = RecoveryResult::Outcome::Completed;
    } else {
        // Before the commit point only the files it was creating can be
        // there, and they are still empty.
        for (size_t i = 0; i < paths.size(); ++i) {
            if (!contents.files[i].created) continue;
            EntryInfo created;
            if (FsError e = fs.Inspect(paths[i], created)) return fail(StoreFailure::Reading(e, names[i]));
            if (created.kind != EntryKind::Regular || created.size != 0) continue;
            if (FsError e = fs.Unlink(paths[i])) return fail(StoreFailure::Writing(e, names[i]));
        }
        result.outcome = RecoveryResult::Outcome::Undone;
    }

    handle.reset();
    if (FsError removal = fs.Unlink(journalPath)) {
        if (result.outcome != RecoveryResult::Outcome::Completed)
            return fail(StoreFailure::Writing(removal, journalName));
        // The files are complete: the journal must not be completed again
        // over the host's next changes.
        int markSyncs = 0;  // recovery's figures count the syncs of a journal it removes
        if (!MarkJournalApplied(fs, journalPath, contents.listLength, contents.commitRecord,
                                contents.appliedRecord, markSyncs)) {
            result.outcome = RecoveryResult::Outcome::NotRemoved;
            result.failure = StoreFailure::Writing(removal, journalName);
        }
        return result;
    }
    // A journal whose removal is lost to a power cut is only recovered once
    // more, to the same files: a failed sync here changes nothing.
    ++result.syncs;
    DropError(fs.SyncDirectory(directory));
    return result;
}

}  // namespace

const char* RecoveryResult::Line() const {
    // One line per outcome, for a run, a save and an undo.
    struct Lines {
        const char* undone;
        const char* completed;
        const char* filesChanged;
        const char* damaged;
        const char* failed;
        const char* notRemoved;
    };
    static constexpr Lines kRun{RecoveryText::kUndone,  RecoveryText::kCompleted, RecoveryText::kFilesChanged,
                                RecoveryText::kDamaged, RecoveryText::kFailed,    RecoveryText::kNotRemoved};
    static constexpr Lines kSave{RecoveryText::kSaveUndone,       RecoveryText::kSaveCompleted,
                                 RecoveryText::kSaveFilesChanged, RecoveryText::kSaveDamaged,
                                 RecoveryText::kSaveFailed,       RecoveryText::kSaveNotRemoved};
    static constexpr Lines kUndo{RecoveryText::kUndoUndone,       RecoveryText::kUndoCompleted,
                                 RecoveryText::kUndoFilesChanged, RecoveryText::kUndoDamaged,
                                 RecoveryText::kUndoFailed,       RecoveryText::kUndoNotRemoved};
    const Lines& lines = kind == JournalKind::Save ? kSave : kind == JournalKind::Undo ? kUndo : kRun;
    switch (outcome) {
        case Outcome::Nothing:
            return nullptr;
        case Outcome::Undone:
            return lines.undone;
        case Outcome::Completed:
            return lines.completed;
        case Outcome::FilesChanged:
            return lines.filesChanged;
        case Outcome::Damaged:
            return lines.damaged;
        case Outcome::Failed:
            return lines.failed;
        case Outcome::NotRemoved:
            return lines.notRemoved;
        case Outcome::NotLookedAt:
            return RecoveryText::kNotLookedAt;
        case Outcome::NotAFile:
            return RecoveryText::kNotAFile;
        case Outcome::TwoJournals:
            return RecoveryText::kTwoJournals;
    }
    return nullptr;
}

FsError NotAFileError(EntryKind kind) {
    if (kind == EntryKind::SymbolicLink) return {DosError::PathFileAccess, "Is a symbolic link"};
    if (kind == EntryKind::Directory) return {DosError::PathFileAccess, "Is a directory"};
    return {DosError::PathFileAccess, "Not a regular file"};
}

FsError InterruptedRunAwaits(FileSystem& fs, const std::string& journalPath, bool& awaits) {
    awaits = false;
    EntryInfo info;
    if (FsError e = fs.Inspect(journalPath, info)) return e;
    if (info.kind == EntryKind::Missing) return FsOk();
    // A journal that is there but cannot be read waits: recovery meets its error.
    awaits = true;
    std::unique_ptr<FileHandle> handle;
    int64_t length = 0;
    if (info.target != EntryKind::Regular || fs.Open(journalPath, OpenFor::Read, handle) ||
        handle->Size(length))
        return FsOk();
    BlockReader journal(*handle, length);
    awaits = !LooksApplied(journal);
    return FsOk();
}

RecoveryResult RecoverInterruptedRun(FileSystem& fs, const std::string& journalPath) {
    try {
        return Recover(fs, journalPath);
    } catch (const std::bad_alloc&) {
        RecoveryResult result;
        result.outcome = RecoveryResult::Outcome::Failed;
        result.failure = StoreFailure::Reading({DosError::OutOfMemory, "Not enough memory"},
                                               PlainFileName(journalPath, fs.Separator()));
        return result;
    }
}
