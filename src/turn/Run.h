// One run of the turn processor: everything the phases share, in place of the
// globals of a DOS program. The Run owns every open file, so a run that ends
// early (RunAborted) still closes them all.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/LineSink.h"
#include "data/Databases.h"
#include "data/FarspanConfig.h"
#include "hostio/GameFacts.h"
#include "hostio/RecordFile.h"
#include "hostio/Records.h"
#include "hostio/RunFiles.h"
#include "hostio/VGAP32IO.h"
#include "platform/FileSystem.h"
#include "store/GameFiles.h"
#include "store/ReadCache.h"
#include "store/Session.h"
#include "turn/Random.h"
#include "turn/Report.h"

// What the program gets from the machine; tests hand in their own.
struct Environment {
    std::string currentDirectory;                     // where PLANET.NM and HULLSPEC.DAT live
    std::function<void(const std::string&)> console;  // one line on the console
    RandomSource* random = nullptr;                   // the run's one generator; never null
    int64_t freeMemory = 0;
    FileSystem& fileSystem = SystemFileSystem();  // every file of the run goes through it
    // A turn keeps its changes in a transaction until its commit. Tests that
    // call single phases on a Run of their own set this false, so that each
    // write reaches the files at once.
    bool transaction = true;
    // Told every event of the run (fsstatus's preview); may be null.
    TurnListener* listener = nullptr;
    // When the run runs, as FARSPAN.LST keeps it and the texts show it
    // ("2026-12-21 12:34:56"): the program's clock, or a test's.
    std::string runTime{};
    // One line on standard error: what the run's own console lines cannot
    // say, such as why FARSPAN.LOG could not be opened. Null: not shown.
    std::function<void(const std::string&)> errorLine = nullptr;
    // Writes out the console lines held back (console may hold them, as
    // ConsoleQueueLine does); null for a console that holds none.
    std::function<void()> consoleFlush = nullptr;
};

// The game directory of a run: the program's first argument, taken whole and
// looked for as typed from the current directory (GamePath is its DOS form).
GameFiles TurnGameFiles(const Environment& env, const std::string& gameArgument);

// The console and FARSPAN.LOG (lines ended by CR LF), the run's listener of
// its events: it tells the environment's listener each event, then writes
// the event's lines. Write errors on either are ignored and the run goes on.
// Never opened, it is the console alone. The log is written in pieces of up
// to kLogPieceSize bytes, from a buffer taken when the log is made (the
// out-of-memory stop still writes its lines); Flush writes out what the log
// and the console hold, and so does a fatal signal, as far as it can.
class TurnLog : public LineSink {
  public:
    static constexpr size_t kLogPieceSize = 8192;
    // consoleFlush writes out what the console holds; may be null.
    TurnLog(std::function<void(const std::string&)> console, TurnListener* listener,
            std::function<void()> consoleFlush = nullptr);
    ~TurnLog() override;
    TurnLog(const TurnLog&) = delete;
    TurnLog& operator=(const TurnLog&) = delete;
    // Creates or truncates FARSPAN.LOG in the game directory.
    FsError Open(const GameFiles& files);
    void Close();
    // Everything reported so far reaches the log and the console.
    void Flush();
    // From now on every line, the console's too, is held back (the listener
    // still hears each event at once): the start of a run that may yet find
    // its turn processed already, and must then leave the log as it is.
    void Hold() { holding_ = true; }
    bool Holding() const { return holding_; }
    // Opens FARSPAN.LOG and writes the held lines, to the console and the log,
    // then every line as it comes. A log that cannot be opened is the error,
    // and the held lines are dropped.
    FsError Release(const GameFiles& files);
    // The held lines are forgotten; lines from now on reach the console alone.
    void Drop();
    void Report(const TurnEvent& event);
    void Report(const FileFailure& failure) override { Report(TurnEvent{failure}); }
    void Report(const RunStop& stop) override { Report(TurnEvent{stop}); }
    // A line no event stands for.
    void Line(const std::string& text) override { Report(TurnEvent{TextLine{text}}); }
    // A failed read or write stops the run: throws RunFailed.
    void AfterFileError() override;
#ifdef FARSPAN_COUNT_TRANSFERS
    // Writes of FARSPAN.LOG by every log of the process so far (for the benchmark).
    static int64_t Writes();
#endif

  private:
    void Write(const std::string& text);
    void WritePiece();
    static void FlushOnSignal();

    std::function<void(const std::string&)> console_;
    TurnListener* listener_;
    std::function<void()> consoleFlush_;
    std::unique_ptr<FileHandle> file_;
    int64_t offset_ = 0;
    std::unique_ptr<char[]> piece_;
    size_t held_ = 0;
    bool holding_ = false;
    std::vector<std::string> heldLines_;
};

// ShipFlags bits.
constexpr int16_t BuildRequest = 1;
constexpr int16_t RepairRequest = 2;
constexpr int16_t AttackRequest = 4;
constexpr int16_t TravelRequest = 8;

struct Run {
    Run(Environment& environment, GameFiles gameFiles);

    Environment& env;
    // The environment's file system, each directory listed once (until the
    // run creates, removes or renames a file): everything below goes through it.
    ListingCache listings;
    // The game directory on the machine's file system: the log, the lock and
    // the journal, which are no part of the run's transaction.
    const GameFiles direct;
    // The run's record files, each read once at its open.
    ReadCache cache;
    // The lock, the recovery and the transaction that keeps every change of
    // the run until the commit at its end.
    Session session;
    const GameFiles files;  // the game directory through the transaction; GamePath for log lines
    TurnLog log;
    FarspanConfig config{};
    VGAP32IO io;
    RandomSource& random;

    FarspanTable farspans{};
    AlienShipTable aliens{};
    OneBased<int16_t, kMaxShips> ShipFlags{};
    OneBased<int16_t, kMaxShips> TravelTarget{};

    float BuildCount = 0;
    float RepairCount = 0;
    float AttackCount = 0;
    float TravelCount = 0;
    int16_t AlienShipCount = 0;

    // MESSPNT.TMP (the count, then one pointer per message) and MESS.TMP (the
    // texts, no records), opened at the start when present, else at the first
    // message sent; both then stay open for the rest of the run.
    RecordFile<PointerRecord, Le16> MessagePointerFile{"MESSPNT.TMP"};
    std::unique_ptr<FileHandle> MessageTextFile;
    // Opens the table's message file (MESSPNT.TMP or MESS.TMP) in its place
    // as mode says; a failed open leaves it as it was.
    FsError OpenMessageFile(const RunFile& file, OpenFor mode);
    bool MessageFileOpen(const RunFile& file) const;
    // Whether this run has looked for pointers that list text past the end
    // of MESS.TMP (at its first message).
    bool MessageEndChecked = false;

    void LogLine(const std::string& text) { log.Line(text); }
    void Report(const TurnEvent& event) { log.Report(event); }
    int NumberOfFarspans() const;  // clamped to 0 to 40, the table's size
    FarspanRecord& Slot(int n) { return farspans[n]; }
    // Writes slot n through to FARSPAN.HST; the in-memory change stands either
    // way. A slot past the file's end brings the free slots before it along,
    // with their Ids, so the file stays a row of whole slots.
    void WriteSlot(int n);
};
