// A whole game directory as one byte string, the form the fuzz target and the
// checked-in seed corpus use: every file the turn run opens (configuration,
// host files, databases, message files, the names and hull specs of the
// current directory) with any length, plus the run's random values. The
// decoder accepts every byte string: unknown or cut-off chunks are skipped,
// and files are capped in size so no input can fill the disk.
//
// Format: a sequence of chunks, each a header byte h followed by its
// arguments. h & 0x0F picks the file (kGameFiles, 14 = the random
// values, 15 = nothing); h >> 4 picks the operation:
//   0 record  n:u16, then one unit of bytes written as unit n of the file
//             (n >= 1 at header + (n-1)*unit; n = 0 writes the header bytes)
//   1 bytes   len:u16, then len bytes appended to the file
//   2 length  len:u16: the file is cut or zero-filled to len bytes
//   3 dir     the file becomes a directory
//   4 remove  the file does not exist
//   5 fill    n:u16 b:u8: unit n (as in record) filled with byte b
//   6 long    len:u16: the file is cut or zero-filled to header + len*unit
// Without a chunk for it the configuration is DefaultConfig() (so most inputs
// reach the phases) and every other file is absent. Random values are 32-bit
// words, each giving a value in [0, 1).
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gamewriter/GameLayout.h"

constexpr int kRandomValuesIndex = kGameFileCount;

// Largest file the decoder builds.
constexpr int64_t kImageFileCap = int64_t{256} << 10;

struct ImageEntry {
    bool directory = false;
    std::vector<uint8_t> bytes;
};

struct GameImage {
    std::map<std::string, ImageEntry> files;  // by path; absent = no such file
    std::vector<float> randoms;
    // Made by Materialise even when no file of the image lies in it.
    std::string gameDirectory = "GAME";

    // The bytes of a file, created empty when the image has none.
    std::vector<uint8_t>& File(const std::string& path) { return files[path].bytes; }
    template <typename R>
    void Put(const std::string& path, int64_t header, int n, const R& record) {
        PutRecord(File(path), header, n, record);
    }
    template <typename R>
    void Append(const std::string& path, const R& record) {
        AppendRecord(File(path), record);
    }

    static GameImage Decode(const uint8_t* data, size_t size);
    // A compact encoding that decodes to exactly this image.
    std::vector<uint8_t> Encode() const;

    // Creates root/gameDirectory and writes every file of the image under
    // root (each in one open, its directories made as needed). Existing files
    // are overwritten. Throws std::runtime_error when a file cannot be written.
    void Materialise(const std::string& root) const;

    // The files of kGameFiles as they are under root now (no random values).
    static GameImage FromDirectory(const std::string& root);
};

// The contents of root/path as it is now: absent, a directory, or the bytes.
// Files above kReadCap bytes are read up to kReadCap only, and flagged.
struct DiskEntry {
    bool exists = false;
    bool directory = false;
    bool truncatedRead = false;
    int64_t size = 0;
    std::vector<uint8_t> bytes;
};
constexpr int64_t kReadCap = int64_t{8} << 20;
DiskEntry ReadDiskEntry(const std::string& root, const std::string& path);
// n bytes of root/path from offset; fewer where the file ends.
std::vector<uint8_t> ReadDiskRange(const std::string& root, const std::string& path, int64_t offset,
                                   size_t n);

// The lines of a text the programs write with CR LF line ends (FARSPAN.LOG);
// a last line without its CR LF counts too.
std::vector<std::string> SplitCrLfLines(const std::vector<uint8_t>& bytes);
