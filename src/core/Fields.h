// Building blocks of the fixed-size little-endian records: 16/32-bit integers,
// singles and blank-padded text fields, all byte-aligned so a record struct is
// exactly its file layout. Assigning a wider value to a 16-bit field clamps it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/Numeric.h"

struct Le16 {
    uint8_t b[2];
    int16_t Get() const { return static_cast<int16_t>(static_cast<uint16_t>(b[0] | (b[1] << 8))); }
    void Set(int64_t v) {
        const auto u = static_cast<uint16_t>(ClampToInt16(v));
        b[0] = static_cast<uint8_t>(u & 0xFF);
        b[1] = static_cast<uint8_t>(u >> 8);
    }
    operator int16_t() const { return Get(); }
    Le16& operator=(int64_t v) {
        Set(v);
        return *this;
    }
};
static_assert(sizeof(Le16) == 2);

struct Le32 {
    uint8_t b[4];
    int32_t Get() const {
        const uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        return static_cast<int32_t>(u);
    }
    void Set(int64_t v) {
        const auto u =
            static_cast<uint32_t>(static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)));
        for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
    }
    operator int32_t() const { return Get(); }
    Le32& operator=(int64_t v) {
        Set(v);
        return *this;
    }
};
static_assert(sizeof(Le32) == 4);

// IEEE 754 single, little-endian.
struct LeSingle {
    uint8_t b[4];
    float Get() const {
        uint32_t u = static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
                     (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }
    void Set(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int i = 0; i < 4; ++i) b[i] = static_cast<uint8_t>((u >> (8 * i)) & 0xFF);
    }
    operator float() const { return Get(); }
    LeSingle& operator=(float f) {
        Set(f);
        return *this;
    }
};
static_assert(sizeof(LeSingle) == 4);

// A text field of N single-byte characters, padded on the right with blanks,
// no terminating zero.
template <size_t N>
struct FixedText {
    char c[N];
    std::string Str() const { return std::string(c, N); }
    // The text with every zero byte as a blank: a field read past the end of
    // a short file is zeros, and a zero byte in a message or a log line is no
    // character at all (the message files would even show it as a line break).
    std::string ZerosAsBlanks() const {
        std::string text = Str();
        std::replace(text.begin(), text.end(), '\0', ' ');
        return text;
    }
    std::string Trimmed() const {
        size_t n = N;
        while (n > 0 && c[n - 1] == ' ') --n;
        return std::string(c, n);
    }
    void Set(std::string_view text) {
        std::memset(c, ' ', N);
        std::memcpy(c, text.data(), std::min(N, text.size()));
    }
    FixedText& operator=(std::string_view text) {
        Set(text);
        return *this;
    }
};

// N fields in a row, one for each value of the enum Kind (0 to N-1, in the
// order they lie in the record), laid out exactly as the plain array.
template <typename Field, typename Kind, size_t N>
struct FieldsByKind {
    Field of[N];
    Field& operator[](Kind kind) { return of[static_cast<size_t>(kind)]; }
    const Field& operator[](Kind kind) const { return of[static_cast<size_t>(kind)]; }
};

// Text without its trailing blanks.
inline std::string TrimRight(const std::string& text) {
    size_t n = text.size();
    while (n > 0 && text[n - 1] == ' ') --n;
    return text.substr(0, n);
}

// A record struct as raw bytes, for reading and writing whole blocks.
template <typename Record>
inline uint8_t* BytesOf(Record& r) {
    return reinterpret_cast<uint8_t*>(&r);
}
template <typename Record>
inline const uint8_t* BytesOf(const Record& r) {
    return reinterpret_cast<const uint8_t*>(&r);
}
