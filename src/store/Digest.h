// The store's 64-bit digest of bytes, taken eight bytes at a time: the same
// value whether the bytes come whole or in pieces of any size.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class WordDigest {
  public:
    explicit WordDigest(uint64_t seed = 0x9e3779b97f4a7c15ull) : h_(seed) {}

    void Add(const uint8_t* bytes, size_t n) {
        length_ += n;
        if (pending_ > 0) {
            while (pending_ < 8 && n > 0) {
                word_[pending_++] = *bytes++;
                --n;
            }
            if (pending_ < 8) return;
            Mix(Load(word_));
            pending_ = 0;
        }
        for (; n >= 8; n -= 8, bytes += 8) Mix(Load(bytes));
        // Fewer than eight left, and nothing pending.
        pending_ = n & 7;
        if (pending_ > 0) std::memcpy(word_, bytes, pending_);
    }

    uint64_t Value() const {
        uint64_t h = h_;
        uint8_t last[8] = {};
        std::memcpy(last, word_, pending_);
        h = Step(h, Load(last) ^ (static_cast<uint64_t>(pending_) << 56));
        h ^= length_;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdull;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ull;
        h ^= h >> 33;
        return h;
    }

  private:
    static uint64_t Load(const uint8_t* p) {
        uint64_t w = 0;
        for (int i = 7; i >= 0; --i) w = (w << 8) | p[i];
        return w;
    }
    static uint64_t Step(uint64_t h, uint64_t w) {
        w *= 0x87c37b91114253d5ull;
        w = (w << 31) | (w >> 33);
        w *= 0x4cf5ad432745937full;
        h ^= w;
        h = (h << 27) | (h >> 37);
        return h * 5 + 0x52dce729;
    }
    void Mix(uint64_t w) { h_ = Step(h_, w); }

    uint64_t h_;
    uint64_t length_ = 0;
    uint8_t word_[8] = {};
    size_t pending_ = 0;
};

// The digest of n bytes.
inline uint64_t DigestWords(const uint8_t* bytes, size_t n) {
    WordDigest digest;
    digest.Add(bytes, n);
    return digest.Value();
}
