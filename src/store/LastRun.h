// FARSPAN.LST: what the last completed run of a game left, written within the
// run's own transaction: when it ran, the length and digest of each file the
// host changes between turns as the run left it (so that the next start can
// tell the host has not run since), and, for the undo, the bytes the run
// replaced and the files it created. Only changed bytes are kept.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "store/GameFiles.h"
#include "store/StoreFailure.h"

constexpr const char* kLastRunFileName = "FARSPAN.LST";

// The files the host rewrites when it runs: while all of them are as the last
// run left them, the host has not run since and the turn is processed.
const std::vector<std::string>& FilesTheHostRewrites();

// A file as a run left it.
struct FileMark {
    std::string name;  // DOS name in the game directory: "SHIP.HST"
    bool exists = false;
    int64_t length = 0;
    uint64_t digest = 0;  // of the whole file

    bool operator==(const FileMark& other) const {
        return name == other.name && exists == other.exists && length == other.length &&
               digest == other.digest;
    }
};

// What the next start compares: the run's time and the host's files.
struct RunMark {
    std::string time;  // "2026-12-21 12:34:56", from the run's clock
    std::vector<FileMark> files;
};

struct ReplacedBytes {
    int64_t offset = 0;
    std::vector<uint8_t> bytes;  // the bytes there before the run
};

// One file a run changed, created or removed.
struct WrittenFile {
    std::string name;  // DOS name
    Where where = Where::GameDirectory;
    bool created = false;
    bool removed = false;
    int64_t beforeLength = 0;
    int64_t afterLength = 0;
    uint64_t afterDigest = 0;             // of the whole file as the run left it
    std::vector<ReplacedBytes> replaced;  // ascending, not overlapping
};

struct LastRun {
    RunMark run;
    // False after an undo: the record only recognises the run before it.
    bool canBeTakenBack = false;
    std::vector<WrittenFile> written;
    // The record the run replaced, for the undo to put back (never undoable
    // itself: one level).
    std::optional<RunMark> previous;
};

std::vector<uint8_t> EncodeLastRun(const LastRun& record);
// False for anything but a whole, undamaged record.
bool DecodeLastRun(const std::vector<uint8_t>& bytes, LastRun& record);

// Reads FARSPAN.LST of the game: none when it is missing or damaged (a
// record that cannot be trusted recognises nothing), or when it cannot be
// read (then failure, when given, says why).
std::optional<LastRun> ReadLastRun(const GameFiles& files, StoreFailure* failure = nullptr);

// The file's mark as it stands (a missing file is marked as missing); the
// file is asked to be read whole. False after a file error.
bool MarkFile(const GameFiles& files, const std::string& name, Where where, FileMark& mark,
              StoreFailure* failure = nullptr);

// Whether every file the host rewrites is exactly as the record says; false
// too after a file error.
bool HostFilesAsMarked(const GameFiles& files, const RunMark& mark, StoreFailure* failure = nullptr);

// The record of a run about to commit: files sees the game through the run's
// transaction, before the game as it stands (the old bytes); written are the
// native paths the run wrote. False after a file error.
bool DescribeRun(const GameFiles& files, const GameFiles& before, const std::vector<std::string>& written,
                 const std::string& time, LastRun& record, StoreFailure& failure);

// The first file the run wrote that is no longer as it left it (or that
// could not be read); empty when every one is.
std::string FirstChangedSince(const GameFiles& files, const LastRun& record, StoreFailure* failure = nullptr);

// Puts back the bytes, lengths and files of the game as they were before the
// run, and the record the run replaced (or none), through files (a
// transaction). A file error is returned as writing the file.
StoreFailure TakeBack(const GameFiles& files, const LastRun& record);
