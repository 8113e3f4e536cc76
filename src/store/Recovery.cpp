// Recovery reads the whole journal and every file it names before it writes
// anything; a file error stops it where it is, keeping the journal, so that
// the next start can try again from the same journal.
#include "store/Recovery.h"

#include <algorithm>
#include <vector>

#include "store/Journal.h"
#include "store/Transaction.h"

namespace {

FsError ReadWhole(FileSystem& fs, const std::string& path, std::vector<uint8_t>& bytes) {
    std::unique_ptr<FileHandle> file;
    if (FsError e = fs.Open(path, OpenFor::Read, file)) return e;
    int64_t size = 0;
    if (FsError e = file->Size(size)) return e;
    bytes.assign(static_cast<size_t>(size), 0);
    if (size > 0) return file->ReadAt(0, bytes.data(), bytes.size());
    return FsOk();
}

}  // namespace

const char* RecoveryResult::Line() const {
    switch (outcome) {
        case Outcome::Nothing:
            return nullptr;
        case Outcome::Undone:
            return undo ? RecoveryText::kUndoUndone : RecoveryText::kUndone;
        case Outcome::Completed:
            return undo ? RecoveryText::kUndoCompleted : RecoveryText::kCompleted;
        case Outcome::FilesChanged:
            return undo ? RecoveryText::kUndoFilesChanged : RecoveryText::kFilesChanged;
        case Outcome::Failed:
            return undo ? RecoveryText::kUndoFailed : RecoveryText::kFailed;
    }
    return nullptr;
}

bool InterruptedRunAwaits(FileSystem& fs, const std::string& journalPath) {
    EntryInfo info;
    if (fs.Inspect(journalPath, info)) return false;
    return info.kind != EntryKind::Missing;
}

RecoveryResult RecoverInterruptedRun(FileSystem& fs, const std::string& journalPath) {
    RecoveryResult result;
    const char separator = fs.Separator();
    const std::string journalName = PlainFileName(journalPath, separator);
    auto fail = [&](FsError error, const std::string& name, bool writing) {
        result.outcome = RecoveryResult::Outcome::Failed;
        result.error = std::move(error);
        result.fileName = name;
        result.writing = writing;
        return result;
    };

    EntryInfo info;
    if (FsError e = fs.Inspect(journalPath, info)) return fail(e, journalName, false);
    if (info.kind == EntryKind::Missing) return result;

    std::vector<uint8_t> bytes;
    if (FsError e = ReadWhole(fs, journalPath, bytes)) return fail(e, journalName, false);
    Journal journal;
    const JournalState state = DecodeJournal(bytes, journal);
    result.undo = journal.undo;
    std::vector<std::string> directories{DirectoryOfPath(journalPath, separator)};

    if (state != JournalState::Committed) {
        // Before the commit point only the files it was creating can be
        // there, and they are still empty.
        for (const JournalFile& file : journal.files) {
            if (!file.created) continue;
            EntryInfo created;
            if (FsError e = fs.Inspect(file.path, created))
                return fail(e, PlainFileName(file.path, separator), false);
            if (created.kind != EntryKind::Regular || created.size != 0) continue;
            if (FsError e = fs.Unlink(file.path)) return fail(e, PlainFileName(file.path, separator), true);
        }
        result.outcome = RecoveryResult::Outcome::Undone;
    } else {
        for (const JournalFile& file : journal.files) {
            EntryInfo present;
            const std::string name = PlainFileName(file.path, separator);
            if (FsError e = fs.Inspect(file.path, present)) return fail(e, name, false);
            const bool exists = present.kind != EntryKind::Missing;
            std::vector<uint8_t> now;
            if (exists) {
                if (present.target != EntryKind::Regular) {
                    result.outcome = RecoveryResult::Outcome::FilesChanged;
                    return result;
                }
                if (FsError e = ReadWhole(fs, file.path, now)) return fail(e, name, false);
            }
            if (!IsOnTheWay(file, exists, now)) {
                result.outcome = RecoveryResult::Outcome::FilesChanged;
                return result;
            }
        }
        for (const JournalFile& file : journal.files) {
            const std::string name = PlainFileName(file.path, separator);
            if (file.created || file.removed) {
                const std::string directory = DirectoryOfPath(file.path, separator);
                if (std::find(directories.begin(), directories.end(), directory) == directories.end())
                    directories.push_back(directory);
            }
            if (file.removed) {
                FsError e = fs.Unlink(file.path);
                if (e && e.dos != DosError::FileNotFound) return fail(e, name, true);
                continue;
            }
            std::unique_ptr<FileHandle> handle;
            if (FsError e = fs.Open(file.path, file.created ? OpenFor::Create : OpenFor::ReadWrite, handle))
                return fail(e, name, true);
            if (FsError e = CompleteFile(*handle, file, result.syncs)) return fail(e, name, true);
        }
        result.outcome = RecoveryResult::Outcome::Completed;
    }

    if (FsError e = fs.Unlink(journalPath)) return fail(e, journalName, true);
    // A journal whose removal is lost to a power cut is only recovered once
    // more, to the same files: a failed sync here changes nothing.
    for (const std::string& directory : directories) {
        ++result.syncs;
        fs.SyncDirectory(directory);
    }
    return result;
}
