// Every report line of a run goes to one sink: the console and FARSPAN.LOG in a
// real run, a captured list in tests. The lower floors report a failed file
// operation and the end of a run as events; a sink that only wants lines gets
// them rendered by the one formatter of these events.
#pragma once
#include <string>
#include <utility>
#include <vector>

// What a failed call of a file was doing; the store's errors and the log's
// lines name it alike.
enum class FileAccess {
    Opening,  // looking the file up or opening it
    Reading,
    Writing,
};

// A failed open, read or write of a file of the game.
struct FileFailure {
    using Access = FileAccess;
    Access access = Access::Opening;
    std::string fileName;  // as the line names it: SHIP.HST, or a DOS path
    int dos = 0;           // the DOS error number
};

// Why a run stops before its end. Kinds the checks of fsstatus tell apart.
enum class StopKind {
    CannotOpen,          // a file of the run would not open (file)
    ConfigMissing,       // no FSCONFIG.HST
    ConfigUnreadable,    // FSCONFIG.HST could not be read
    ConfigItemBad,       // an item out of its range (item)
    UfoRecordTakenOver,  // a farspan's UFO record carries another parent id (item: the record, slot)
    FarspanDatabaseCut,  // FARSPAN.HST is not a whole number of records (file)
    DirectoryClash,      // the game directory's name stands for several directories
    FileClash,           // a file of the run in more than one spelling (file)
    Undone,              // stopped before the commit point: nothing of the game changed
    CommitUnfinished,    // stopped after the commit point: the next run completes it
    NoLog,               // FARSPAN.LOG could not be opened (file: its DOS path)
    GameLocked,          // another run holds the game
};

struct RunStop {
    RunStop(StopKind k, std::vector<std::string> lines, std::string fileName = "", int itemNumber = 0,
            int slotNumber = 0)
        : kind(k), reason(std::move(lines)), file(std::move(fileName)), item(itemNumber), slot(slotNumber) {}
    StopKind kind;
    std::vector<std::string> reason;  // the lines of the reason, as the block shows them
    std::string file;                 // the file concerned
    int item = 0;                     // the configuration item, or the UFO record
    int slot = 0;                     // the farspan slot whose UFO record was taken over
};

class LineSink {
  public:
    virtual ~LineSink() = default;
    virtual void Line(const std::string& text) = 0;
    // Called right after the error line of a failed read or write of a game
    // file. A run stops there (its sink throws RunFailed); other sinks go on.
    virtual void AfterFileError() {}

    // The events; a plain sink writes their lines.
    virtual void Report(const FileFailure& failure);
    virtual void Report(const RunStop& stop);
};

// The lines of the events, as every log and console shows them.
std::string FileFailureLine(const FileFailure& failure);
std::vector<std::string> RunStopLines(const RunStop& stop);

// Keeps the lines in memory (tests, and callers that need to inspect them).
class CapturedLines : public LineSink {
  public:
    void Line(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};
