/*
 * Converts a host stamp to readable text, and a civil time and a turn number to a stamp.
 * HostTimeText builds the characters that MakeHostStamp packs, and ReadableHostTime rearranges
 * them for display.
 */
#include "hostio/HostStamp.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

constexpr size_t kTimeLength = 18;

// Does no bounds check: at + n must lie within text. The cast matters because isdigit is undefined
// for negative char values.
bool Digits(const std::string& text, size_t at, size_t n) {
    for (size_t i = at; i < at + n; ++i)
        if (std::isdigit(static_cast<unsigned char>(text[i])) == 0) return false;
    return true;
}

std::string TwoDigits(int value) {
    const std::string digits = std::to_string(value);
    return digits.size() < 2 ? "0" + digits : digits;
}

}  // namespace

std::string ReadableHostTime(const HostStamp& stamp) {
    const std::string t = stamp.HostTime();
    // MM-DD-YYYYHH:MM:SS
    const bool shaped = Digits(t, 0, 2) && t[2] == '-' && Digits(t, 3, 2) && t[5] == '-' && Digits(t, 6, 4) &&
                        Digits(t, 10, 2) && t[12] == ':' && Digits(t, 13, 2) && t[15] == ':' &&
                        Digits(t, 16, 2);
    // Only digits and separators were tested, not ranges, so month 13 still passes as a time.
    if (!shaped) {
        std::string shown;
        for (const char c : t) shown += std::isprint(static_cast<unsigned char>(c)) != 0 ? c : '?';
        return shown;
    }
    return t.substr(6, 4) + "-" + t.substr(0, 2) + "-" + t.substr(3, 2) + " " + t.substr(10, 8);
}

HostStamp MakeHostStamp(const std::string& hostTime, int turn) {
    HostStamp stamp;
    // The cap keeps a longer text out of the two turn bytes behind it.
    std::memcpy(stamp.bytes.data(), hostTime.data(), std::min(hostTime.size(), kTimeLength));
    const auto number = static_cast<uint16_t>(static_cast<int16_t>(turn));
    // Low byte first: turn 300 (0x012C) is stored as 2C, then 01.
    stamp.bytes[kTimeLength] = static_cast<uint8_t>(number & 0xFF);
    stamp.bytes[kTimeLength + 1] = static_cast<uint8_t>(number >> 8);
    return stamp;
}

std::string HostTimeText(int year, int month, int day, int hour, int minute, int second) {
    return TwoDigits(month) + "-" + TwoDigits(day) + "-" + std::to_string(year) + TwoDigits(hour) + ":" +
           TwoDigits(minute) + ":" + TwoDigits(second);
}
