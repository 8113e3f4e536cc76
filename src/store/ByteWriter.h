// The little-endian writer of the store's own files (the journal and the
// record of the last run): bytes appended in the order they are put.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class ByteWriter {
  public:
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        out.insert(out.end(), p, p + n);
    }
    void U8(uint8_t v) { out.push_back(v); }
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void U64(uint64_t v) {
        for (int i = 0; i < 8; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
    void I64(int64_t v) { U64(static_cast<uint64_t>(v)); }
    // A text of at most 255 bytes after its length byte; a longer one is cut.
    void Text(const std::string& s) {
        U8(static_cast<uint8_t>(std::min<size_t>(s.size(), 255)));
        Bytes(s.data(), std::min<size_t>(s.size(), 255));
    }
    std::vector<uint8_t> out;
};
