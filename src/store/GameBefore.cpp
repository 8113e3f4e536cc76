// The game before a journal's run, read from the journal's bytes before.
#include "store/GameBefore.h"

#include <vector>

#include "platform/Path.h"
#include "store/Journal.h"

bool PutBackTheGameBefore(FileSystem& files, const std::string& journalPath) {
    std::unique_ptr<FileHandle> handle;
    int64_t length = 0;
    // An FsError tests true on failure, so a failed Open ends here before the handle is used.
    if (files.Open(journalPath, OpenFor::Read, handle) || handle->Size(length)) return false;
    BlockReader journal(*handle, length);
    JournalContents contents;
    if (ReadJournal(journal, contents)) return false;
    if (contents.state != JournalState::Committed && contents.state != JournalState::Prepared) return false;
    const std::string directory = DirectoryOfPath(files, journalPath);
    std::vector<uint8_t> bytes;
    for (const JournalEntry& entry : contents.files) {
        // This is tested entry by entry, so false can come after earlier files were put back;
        // nothing here undoes those writes.
        if (contents.pathsNative || !IsPlainFileName(entry.name) || entry.removed) return false;
        const std::string path = JoinPath(directory, entry.name, files.Separator());
        if (entry.created) {
            DropError(files.Unlink(path));
            continue;
        }
        std::unique_ptr<FileHandle> file;
        int64_t now = 0;
        if (files.Open(path, OpenFor::ReadWrite, file) || file->Size(now)) return false;
        // Cut already: the bytes past the new end are in no range.
        if (now < entry.beforeLength && entry.afterLength < entry.beforeLength) return false;
        RangeCursor ranges(journal, entry);
        JournalRangeAt range;
        FsError error;
        // Next gives false both at the end of the ranges and on a failed read; the test of error
        // after the loop tells them apart.
        while (ranges.Next(range, error)) {
            bytes.resize(range.beforeLength);
            if (!journal.Read(range.beforeAt, bytes.data(), bytes.size(), error)) return false;
            // With an old length of 100, a range of 20 bytes at 100 has no bytes before: nothing
            // is written, and the Resize to 100 cuts it off.
            if (!bytes.empty() && file->WriteAt(range.offset, bytes.data(), bytes.size())) return false;
        }
        if (error || file->Resize(entry.beforeLength)) return false;
    }
    // The journal is closed before it is unlinked, as Windows can refuse to delete an open file.
    handle.reset();
    return !files.Unlink(journalPath);
}
