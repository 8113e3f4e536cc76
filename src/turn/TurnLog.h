// The turn's log: its events as lines on the console and in FARSPAN.LOG.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/LineSink.h"
#include "platform/FileSystem.h"
#include "store/GameFiles.h"
#include "turn/Report.h"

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
