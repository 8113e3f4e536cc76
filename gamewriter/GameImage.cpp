/*
 * Converts a game image between three forms: memory, a compact stream of operations, and a
 * directory on disk. Each operation in the stream starts with a byte holding the operation in its
 * high half and a file index in its low half, followed by its operands. Decode accepts any bytes
 * at all, ignoring unknown operations and reading zeros past the end, while Encode throws on an
 * image the format cannot hold. Materialise and FromDirectory move images to and from disk, and
 * the layout table kGameFiles gives both directions the same header and record sizes.
 */
#include "gamewriter/GameImage.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace {

// These numbers are part of the encoded form, so renumbering them changes the meaning of streams
// already stored. Each must fit in four bits.
enum Op : uint8_t { kRecord = 0, kBytes = 1, kLength = 2, kDirectory = 3, kRemove = 4, kFill = 5, kLong = 6 };

// Never fails: past the end Byte gives 0 and Take gives what is left. It keeps only a pointer, so
// the input must outlive it.
class Reader {
  public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool AtEnd() const { return at_ >= size_; }
    uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t U16() {
        // Two statements, not one expression, so that the low byte is surely read first.
        const uint16_t lo = Byte();
        const uint16_t hi = Byte();
        return static_cast<uint16_t>(lo | (hi << 8));
    }
    // Up to n bytes; fewer when the input ends.
    std::vector<uint8_t> Take(size_t n) {
        const size_t k = std::min(n, size_ - std::min(at_, size_));
        std::vector<uint8_t> out(data_ + at_, data_ + at_ + k);
        at_ += k;
        return out;
    }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Writes the low byte first, as U16 reads it. Higher bits are dropped, so callers keep v within
// 65535.
void Put16(std::vector<uint8_t>& out, int64_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}

// Writes bytes at offset, zero-filling any gap; ignored beyond the cap.
void WriteInto(ImageEntry& entry, int64_t offset, const std::vector<uint8_t>& bytes) {
    // Tested before the entry is touched, so a write lands whole or not at all.
    if (offset + static_cast<int64_t>(bytes.size()) > kImageFileCap) return;
    entry.directory = false;
    const size_t end = static_cast<size_t>(offset) + bytes.size();
    if (entry.bytes.size() < end) entry.bytes.resize(end, 0);
    std::copy(bytes.begin(), bytes.end(), entry.bytes.begin() + offset);
}

// Cuts the file or extends it with zeros, and turns a directory back into a file.
void Resize(ImageEntry& entry, int64_t length) {
    if (length > kImageFileCap) return;
    entry.directory = false;
    entry.bytes.resize(static_cast<size_t>(length), 0);
}

// Drops the lowest of the four bytes and scales the other 24 bits into [0, 1). The bytes 00 00 00
// 80 give 8388608/16777216, which is 0.5. Missing bytes count as zero.
float ValueOf(const std::vector<uint8_t>& word) {
    uint32_t u = 0;
    for (size_t i = 0; i < 4 && i < word.size(); ++i) u |= static_cast<uint32_t>(word[i]) << (8 * i);
    return static_cast<float>(u >> 8) / 16777216.0f;
}

}  // namespace

GameImage GameImage::Decode(const uint8_t* data, size_t size) {
    GameImage image;
    // Set before any operation, so even an empty stream yields a configuration; a stream that
    // wants none must remove it.
    image.files[kGameFiles[0].path].bytes = DefaultConfigBytes();
    Reader in(data, size);
    while (!in.AtEnd()) {
        const uint8_t h = in.Byte();
        const int index = h & 0x0F;
        const int op = h >> 4;
        const bool isFile = index < kGameFileCount;
        const int64_t header = isFile ? kGameFiles[index].header : 0;
        const int64_t unit = isFile ? kGameFiles[index].unit : 4;
        // Looking the entry up also creates it, and the index is good only for a real file, so
        // callers test isFile first.
        auto entry = [&]() -> ImageEntry& { return image.files[kGameFiles[index].path]; };
        switch (op) {
            case kRecord: {
                const int n = in.U16();
                // Operands are consumed even when the index names no file, which keeps the
                // following operations in step. Record 0 stands for the header; records proper
                // count from 1.
                const auto bytes = in.Take(static_cast<size_t>(n == 0 ? header : unit));
                if (isFile)
                    WriteInto(entry(), n == 0 ? 0 : header + (n - 1) * unit, bytes);
                else if (index == kRandomValuesIndex)
                    image.randoms.push_back(ValueOf(bytes));
                break;
            }
            case kBytes: {
                const auto bytes = in.Take(in.U16());
                if (isFile) {
                    ImageEntry& e = entry();
                    // Appends to a file but starts at 0 for a directory, which WriteInto then
                    // turns into a file.
                    WriteInto(e, e.directory ? 0 : static_cast<int64_t>(e.bytes.size()), bytes);
                } else if (index == kRandomValuesIndex) {
                    // Whole groups of four only; one to three bytes left over are dropped.
                    for (size_t i = 0; i + 4 <= bytes.size(); i += 4)
                        image.randoms.push_back(ValueOf({bytes.begin() + static_cast<long>(i),
                                                         bytes.begin() + static_cast<long>(i) + 4}));
                }
                break;
            }
            case kLength: {
                const int64_t length = in.U16();
                if (isFile) Resize(entry(), length);
                break;
            }
            case kLong: {
                const int64_t units = in.U16();
                // Counts records rather than bytes, so it reaches lengths above the 65535 that
                // kLength can state.
                if (isFile) Resize(entry(), header + units * unit);
                break;
            }
            case kDirectory:
                if (isFile) {
                    ImageEntry& e = entry();
                    e.directory = true;
                    e.bytes.clear();
                }
                break;
            case kRemove:
                if (isFile) image.files.erase(kGameFiles[index].path);
                break;
            case kFill: {
                const int n = in.U16();
                const uint8_t b = in.Byte();
                if (isFile) {
                    const size_t count = static_cast<size_t>(n == 0 ? header : unit);
                    WriteInto(entry(), n == 0 ? 0 : header + (n - 1) * unit, std::vector<uint8_t>(count, b));
                }
                break;
            }
            default:
                break;
        }
    }
    return image;
}

std::vector<uint8_t> GameImage::Encode() const {
    std::vector<uint8_t> out;
    auto head = [&](int op, int index) { out.push_back(static_cast<uint8_t>((op << 4) | index)); };
    // Decode starts with this file present, so its absence has to be written out.
    if (files.find(kGameFiles[0].path) == files.end()) head(kRemove, 0);
    for (const auto& item : files) {
        const std::string& path = item.first;
        const ImageEntry& entry = item.second;
        const int index = GameFileIndex(path.c_str());
        if (index < 0) throw std::logic_error("no image slot for " + path);
        if (entry.directory) {
            head(kDirectory, index);
            continue;
        }
        const GameFileLayout& f = kGameFiles[index];
        const auto size = static_cast<int64_t>(entry.bytes.size());
        // Decode adds such bytes at the current end of the file, so this works only once the
        // decoded length equals from. The count has 16 bits, hence pieces of at most 65535.
        auto appendBytes = [&](int64_t from, int64_t to) {
            for (int64_t at = from; at < to; at += 0xFFFF) {
                const int64_t n = std::min<int64_t>(0xFFFF, to - at);
                head(kBytes, index);
                Put16(out, n);
                out.insert(out.end(), entry.bytes.begin() + at, entry.bytes.begin() + at + n);
            }
        };
        if (size <= f.header) {
            // Length 0 first empties what Decode may already hold, so the bytes that follow start
            // at offset 0.
            head(kLength, index);
            Put16(out, 0);
            appendBytes(0, size);
            continue;
        }
        const int64_t full = (size - f.header) / f.unit;
        const int64_t fullEnd = f.header + full * f.unit;
        // Both the long length and the record numbers are 16-bit, so a larger count cannot be
        // expressed.
        if (full > 0xFFFF) throw std::logic_error("too many units to encode in " + path);
        if (fullEnd <= 0xFFFF) {
            head(kLength, index);
            Put16(out, fullEnd);
        } else {
            head(kLong, index);
            Put16(out, full);
        }
        auto nonZero = [&](int64_t from, int64_t n) {
            return std::any_of(entry.bytes.begin() + from, entry.bytes.begin() + from + n,
                               [](uint8_t b) { return b != 0; });
        };
        if (f.header > 0 && nonZero(0, f.header)) {
            head(kRecord, index);
            Put16(out, 0);
            out.insert(out.end(), entry.bytes.begin(), entry.bytes.begin() + f.header);
        }
        for (int64_t n = 1; n <= full; ++n) {
            const int64_t at = f.header + (n - 1) * f.unit;
            if (!nonZero(at, f.unit)) continue;
            head(kRecord, index);
            Put16(out, n);
            out.insert(out.end(), entry.bytes.begin() + at, entry.bytes.begin() + at + f.unit);
        }
        // The length was set to fullEnd and no record reaches beyond it, so an incomplete last
        // record is appended in the right place.
        appendBytes(fullEnd, size);
    }
    if (!randoms.empty()) {
        head(kBytes, kRandomValuesIndex);
        Put16(out, static_cast<int64_t>(randoms.size() * 4));
        for (float v : randoms) {
            // The inverse of ValueOf: 24 bits moved up by 8, with the low byte zero. The clamp
            // brings 1.0 down to 16777215, and values below zero to 0.
            const auto u = static_cast<uint32_t>(
                               std::clamp(std::floor(static_cast<double>(v) * 16777216.0), 0.0, 16777215.0))
                           << 8;
            for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>((u >> (8 * i)) & 0xFF));
        }
    }
    return out;
}

void GameImage::Materialise(const std::string& root) const {
    namespace fsys = std::filesystem;
    // Made even when the image has no files. Files already under root that the image does not name
    // are left alone.
    fsys::create_directories(fsys::path(root) / gameDirectory);
    for (const auto& [path, entry] : files) {
        const fsys::path full = fsys::path(root) / path;
        if (entry.directory) {
            fsys::create_directories(full);
            continue;
        }
        fsys::create_directories(full.parent_path());
        std::ofstream out(full, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(entry.bytes.data()),
                  static_cast<std::streamsize>(entry.bytes.size()));
        // Closed before the test so that a failure to flush the last bytes is caught too.
        out.close();
        if (!out) throw std::runtime_error("cannot write " + full.string());
    }
}

DiskEntry ReadDiskEntry(const std::string& root, const std::string& path) {
    namespace fsys = std::filesystem;
    DiskEntry e;
    const fsys::path full = fsys::path(root) / path;
    std::error_code ec;
    // Does not follow links, so a link counts as existing and is not reported as a directory even
    // when it points to one.
    const fsys::file_status status = fsys::symlink_status(full, ec);
    if (ec || !fsys::exists(status)) return e;
    e.exists = true;
    if (fsys::is_directory(status)) {
        e.directory = true;
        return e;
    }
    const auto size = fsys::file_size(full, ec);
    e.size = ec ? 0 : static_cast<int64_t>(size);
    const int64_t want = std::min(e.size, kReadCap);
    e.truncatedRead = want < e.size;
    std::ifstream in(full, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + full.string());
    e.bytes.resize(static_cast<size_t>(want));
    in.read(reinterpret_cast<char*>(e.bytes.data()), static_cast<std::streamsize>(want));
    // size keeps the length reported by the system, while bytes holds only what was read, at most
    // kReadCap.
    e.bytes.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return e;
}

// Gives fewer than n bytes near the end of the file, and none when it cannot be opened, where
// ReadDiskEntry would throw.
std::vector<uint8_t> ReadDiskRange(const std::string& root, const std::string& path, int64_t offset,
                                   size_t n) {
    std::ifstream in(std::filesystem::path(root) / path, std::ios::binary);
    if (!in) return {};
    std::vector<uint8_t> out(n);
    in.seekg(offset);
    if (!in) return {};
    in.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(n));
    out.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return out;
}

// A missing file gets no entry, which differs from an empty one. Bytes past kReadCap are not
// carried over.
GameImage GameImage::FromDirectory(const std::string& root) {
    GameImage image;
    for (const GameFileLayout& f : kGameFiles) {
        const DiskEntry e = ReadDiskEntry(root, f.path);
        if (!e.exists) continue;
        ImageEntry& entry = image.files[f.path];
        entry.directory = e.directory;
        entry.bytes = e.bytes;
    }
    return image;
}

// Only the pair ends a line; a lone CR or LF stays in the text. "a", CR LF, CR LF, "b" gives "a",
// "" and "b", while a pair at the very end adds no empty line.
std::vector<std::string> SplitCrLfLines(const std::vector<uint8_t>& bytes) {
    std::vector<std::string> lines;
    std::string current;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') {
            lines.push_back(current);
            current.clear();
            ++i;
        } else {
            current += static_cast<char>(bytes[i]);
        }
    }
    if (!current.empty()) lines.push_back(current);
    return lines;
}
