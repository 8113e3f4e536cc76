// The bytes a program wrote over a file image, kept as extents: runs of bytes
// by their offset, none overlapping or touching another.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <map>
#include <vector>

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
