// NEXTTURN.HST as people and the host's stand-ins see it: its time as people
// read it, and a stamp made from a time and a turn number as the host writes
// it. Farspan itself only ever reads the file (store/LastRun.h).
#pragma once
#include <string>

#include "store/LastRun.h"

constexpr int64_t kHostStampSize = static_cast<int64_t>(HostStamp::kSize);

// The host time as people read it, "2027-01-03 12:00:00"; 18 characters that
// are no such time are shown as they stand (unprintable ones as '?').
std::string ReadableHostTime(const HostStamp& stamp);

// hostTime: the 18 characters as the host writes them.
HostStamp MakeHostStamp(const std::string& hostTime, int turn);
// "01-03-202712:00:00" for the given civil date and time.
std::string HostTimeText(int year, int month, int day, int hour, int minute, int second);
