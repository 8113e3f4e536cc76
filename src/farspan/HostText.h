// Text fields read from host files that may be missing or short: the access
// layer reads past the end as zero bytes, and a zero byte stored in a message
// or a log line is no character at all (the message files would even show it
// as a line break). Such fields read as blanks.
#pragma once
#include <algorithm>
#include <string>

inline std::string ZerosAsBlanks(std::string text) {
    std::replace(text.begin(), text.end(), '\0', ' ');
    return text;
}
