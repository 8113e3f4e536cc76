// NEXTTURN.HST, the host's stamp of its turn: 18 characters of host time as
// the host writes them ("01-03-202712:00:00", month, day, year, time) and the
// turn number, int16 little-endian; 20 bytes in all. The host writes it when
// it runs; farspan only ever reads it, and a game may have none.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "store/GameFiles.h"
#include "store/StoreFailure.h"

constexpr const char* kHostStampFileName = "NEXTTURN.HST";
constexpr int64_t kHostStampSize = 20;

struct HostStamp {
    std::array<uint8_t, kHostStampSize> bytes{};

    // The turn number of the last host run.
    int Turn() const;
    // The host time as people read it, "2027-01-03 12:00:00"; 18 characters
    // that are no such time are shown as they stand.
    std::string Time() const;
    bool operator==(const HostStamp& other) const { return bytes == other.bytes; }
};

// hostTime: the 18 characters as the host writes them.
HostStamp MakeHostStamp(const std::string& hostTime, int turn);
// "01-03-202712:00:00" for the given civil date and time.
std::string HostTimeText(int year, int month, int day, int hour, int minute, int second);

// What a look at NEXTTURN.HST found.
struct HostStampRead {
    enum class Outcome {
        Missing,    // no such file: no stamp
        WrongSize,  // not 20 bytes: no stamp (size says how long it is)
        Read,       // stamp holds it
        Failed,     // it could not be looked up, opened or read: failure says how
    };
    Outcome outcome = Outcome::Missing;
    HostStamp stamp;
    int64_t size = 0;
    StoreFailure failure;

    bool Known() const { return outcome == Outcome::Read; }
};

// Reads NEXTTURN.HST of the game directory.
HostStampRead ReadHostStamp(const GameFiles& files);
