// The little-endian reader of the store's own files, ByteWriter's other half:
// every read is checked against what is left, so that no length or count
// read from a file can reach past its end or ask for more memory than the
// file holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

class ByteReader {
  public:
    ByteReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t At() const { return at_; }
    size_t Left() const { return size_ - at_; }

    bool Bytes(void* out, size_t n) {
        if (n > Left()) return false;
        if (n > 0) std::memcpy(out, data_ + at_, n);
        at_ += n;
        return true;
    }
    // n bytes into v; nothing is allocated for a count the bytes left cannot hold.
    bool Vector(std::vector<uint8_t>& v, uint64_t n) {
        if (n > Left()) return false;
        v.assign(data_ + at_, data_ + at_ + n);
        at_ += static_cast<size_t>(n);
        return true;
    }
    bool U8(uint8_t& v) { return Bytes(&v, 1); }
    bool U32(uint32_t& v) {
        uint64_t w = 0;
        if (!Le(w, 4)) return false;
        v = static_cast<uint32_t>(w);
        return true;
    }
    bool U64(uint64_t& v) { return Le(v, 8); }
    // A length or an offset: never negative.
    bool I64(int64_t& v) {
        uint64_t u = 0;
        if (!U64(u) || u > static_cast<uint64_t>(INT64_MAX)) return false;
        v = static_cast<int64_t>(u);
        return true;
    }
    bool Text(std::string& s) {
        uint8_t n = 0;
        if (!U8(n) || n > Left()) return false;
        s.assign(reinterpret_cast<const char*>(data_ + at_), n);
        at_ += n;
        return true;
    }

  private:
    bool Le(uint64_t& v, int n) {
        if (static_cast<size_t>(n) > Left()) return false;
        v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | data_[at_ + static_cast<size_t>(i)];
        at_ += static_cast<size_t>(n);
        return true;
    }

    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};
