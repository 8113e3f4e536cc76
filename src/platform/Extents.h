// The bytes a program wrote over a file image, kept as extents: runs of bytes
// by their offset, none overlapping or touching another; and the image a
// layer keeps of a file, those extents over the file below.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

#include "platform/FileSystem.h"

using Extents = std::map<int64_t, std::vector<uint8_t>>;

// Puts n bytes at offset over the extents, joining every extent they overlap
// or touch into one. The extent the bytes start in grows in place, so a run
// of writes one after the other copies each byte once.
inline void WriteExtent(Extents& extents, int64_t offset, const uint8_t* in, size_t n) {
    if (n == 0) return;
    const int64_t end = offset + static_cast<int64_t>(n);
    const auto endOf = [](const Extents::value_type& e) {
        return e.first + static_cast<int64_t>(e.second.size());
    };
    auto it = extents.upper_bound(offset);
    if (it != extents.begin() && endOf(*std::prev(it)) >= offset) --it;
    if (it == extents.end() || it->first > end) {
        extents.emplace_hint(it, offset, std::vector<uint8_t>(in, in + n));
        return;
    }
    // The extents after the first that the bytes reach; only the last of
    // them can reach past the bytes' end.
    auto stop = std::next(it);
    int64_t last = std::max(end, endOf(*it));
    while (stop != extents.end() && stop->first <= end) {
        last = std::max(last, endOf(*stop));
        ++stop;
    }
    if (it->first <= offset) {
        std::vector<uint8_t>& bytes = it->second;
        const int64_t at = it->first;
        bytes.resize(static_cast<size_t>(last - at));
        for (auto r = std::next(it); r != stop; ++r)
            std::memcpy(bytes.data() + (r->first - at), r->second.data(), r->second.size());
        std::memcpy(bytes.data() + (offset - at), in, n);
        extents.erase(std::next(it), stop);
        return;
    }
    // The bytes start before every extent they join.
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(last - offset));
    bytes.assign(in, in + n);
    const auto& tail = *std::prev(stop);
    if (endOf(tail) > end)
        bytes.insert(bytes.end(), tail.second.begin() + (end - tail.first), tail.second.end());
    extents.erase(it, stop);
    extents.emplace(offset, std::move(bytes));
}

// A file as a layer over it has it: the file below up to `visible`, the
// extents written over it, zeros elsewhere, `length` bytes in all.
struct ExtentImage {
    Extents extents;
    int64_t length = 0;
    int64_t visible = 0;  // the old bytes below this still show through

    // The bytes of [offset, offset + n) into out; below is the file below
    // (null when there is none). A stretch one extent covers whole is read
    // from memory alone.
    FsError Read(FileHandle* below, int64_t offset, uint8_t* out, size_t n) const {
        std::fill(out, out + n, uint8_t{0});
        const int64_t end = offset + static_cast<int64_t>(n);
        auto it = extents.upper_bound(offset);
        bool covered = false;
        if (it != extents.begin()) {
            auto prev = std::prev(it);
            covered = prev->first + static_cast<int64_t>(prev->second.size()) >= end;
        }
        if (!covered && below != nullptr && offset < visible) {
            const int64_t stop = std::min(end, visible);
            if (FsError e = below->ReadAt(offset, out, static_cast<size_t>(stop - offset))) return e;
        }
        CopyExtents(offset, end, out);
        return FsOk();
    }

    // The extents' bytes of [from, to) over out, which holds that stretch.
    void CopyExtents(int64_t from, int64_t to, uint8_t* out) const {
        auto it = extents.upper_bound(from);
        if (it != extents.begin()) --it;
        for (; it != extents.end() && it->first < to; ++it) {
            const int64_t start = std::max(from, it->first);
            const int64_t stop = std::min(to, it->first + static_cast<int64_t>(it->second.size()));
            if (start >= stop) continue;
            std::memcpy(out + (start - from), it->second.data() + (start - it->first),
                        static_cast<size_t>(stop - start));
        }
    }

    // n bytes written at offset; the image grows to hold them.
    void Write(int64_t offset, const uint8_t* in, size_t n) {
        length = std::max(length, offset + static_cast<int64_t>(n));
        WriteExtent(extents, offset, in, n);
    }

    // The image cut or grown to newLength bytes; what a cut drops stays
    // dropped, below as well.
    void Resize(int64_t newLength) {
        if (newLength < length) {
            visible = std::min(visible, newLength);
            extents.erase(extents.lower_bound(newLength), extents.end());
            if (!extents.empty()) {
                auto& [at, bytes] = *extents.rbegin();
                if (at + static_cast<int64_t>(bytes.size()) > newLength)
                    bytes.resize(static_cast<size_t>(newLength - at));
            }
        }
        length = newLength;
    }

    // Nothing left: no bytes below showing, none written.
    void Empty() {
        extents.clear();
        visible = 0;
        length = 0;
    }
};
