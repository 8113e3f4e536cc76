// Every report line of a run goes to one sink: the console and FARSPAN.LOG in a
// real run, a captured list in tests.
#pragma once
#include <string>
#include <vector>

class LineSink {
  public:
    virtual ~LineSink() = default;
    virtual void Line(const std::string& text) = 0;
    // Called right after the error line of a failed read or write of a game
    // file. A run stops there (its sink throws RunFailed); other sinks go on.
    virtual void AfterFileError() {}
};

// Keeps the lines in memory (tests, and callers that need to inspect them).
class CapturedLines : public LineSink {
  public:
    void Line(const std::string& text) override { lines.push_back(text); }
    std::vector<std::string> lines;
};
