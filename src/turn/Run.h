// One run of the turn processor as its phases see it, in place of the globals
// of a DOS program: the game's records, the configuration, the farspan and
// alien tables, the ships' orders and counts, the log and the dice. The lock,
// the journal, the read cache and FARSPAN.LOG itself are the driver's
// (turn/Driver.cpp), which hands a Run the files through its transaction and
// its log; the Run owns the record files it opens, so a run that ends early
// (RunAborted) still closes them all.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "data/Databases.h"
#include "data/FarspanConfig.h"
#include "hostio/GameFacts.h"
#include "hostio/RecordFile.h"
#include "hostio/Records.h"
#include "hostio/RunFiles.h"
#include "hostio/VGAP32IO.h"
#include "platform/FileSystem.h"
#include "store/GameFiles.h"
#include "turn/Environment.h"
#include "turn/Random.h"
#include "turn/Report.h"
#include "turn/TurnLog.h"

struct Run {
    // The driver's run: the game's files as its transaction keeps them, the
    // lines to its log.
    Run(const GameFiles& files, TurnLog& log, RandomSource& random);
    // A run without the driver, for phases called one by one (tests, fsstatus's
    // scan of the orders): no lock and no journal, each write reaching the
    // environment's file system at once, the lines on its console alone.
    Run(Environment& environment, const GameFiles& gameFiles);
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

  private:
    // What a run without the driver keeps itself: the listing of its
    // directories and its console log.
    struct OwnStore;
    std::unique_ptr<OwnStore> own_;

  public:
    const GameFiles files;  // the game directory as the run writes it; GamePath for log lines
    TurnLog& log;
    FarspanConfig config{};
    VGAP32IO io;
    RandomSource& random;

    FarspanTable farspans{};
    AlienShipTable aliens{};
    // Each ship's orders this turn, bits the scan of the friendly codes sets
    // (farspan/Operations.h), and where a jump goes; cleared for a record an
    // alien ship takes.
    OneBased<int16_t, kMaxShips> ShipFlags{};
    OneBased<int16_t, kMaxShips> TravelTarget{};

    // The scan's counts of the orders, in the log's count lines. They stay
    // single-precision: they are counted as the original program counted them.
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
