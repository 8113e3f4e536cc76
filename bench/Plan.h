// The floor's plan: the file operations of one traced turn run on the game's
// own files, in the order the run made them, for the floor program to replay.
// Binary and in the machine's own layout (written and read on the same
// machine), so that loading it costs the floor next to nothing: the magic, the
// file count, the event count, each file's path relative to the game's root
// (length, then bytes), zero bytes up to the next multiple of 8, then the
// events.
#pragma once
#include <cstdint>

namespace plan {

constexpr char kMagic[8] = {'F', 'S', 'P', 'L', 'A', 'N', '1', '\0'};

enum Op : uint8_t {
    Open = 1,  // flags: the open's flags; fd: the traced descriptor it gave
    Close,     // fd
    Stat,      // file; flags: AT_SYMLINK_NOFOLLOW for an lstat, else 0
    Fstat,     // fd
    Getdents,  // fd; size: buffer size
    Read,      // fd, file, offset (-1: at the current position), size
    Write,     // fd, file, offset (-1: at the current position), size
    Sync,      // fd, file: the file's (or the directory's) data made durable
    Reserve,   // fd, file, offset, size: room reserved without changing the length
    Unlink,    // file: removed (the run's journal, once its run is complete)
};

// Why the run made the call; the floor replays a chosen subset.
enum Category : uint8_t {
    Transfer = 1,  // a record, message or configuration transfer the rules prescribe, or the
                   // journal's transfers, syncs, reservations and removal that make them one
                   // transaction
    Naming,        // looking up a file's name in its directory (DOS names on a POSIX file system)
    Opening,       // opening, examining and closing files
    LogLine,       // the console line and the FARSPAN.LOG line of a LogLine call
};

struct Event {
    uint8_t op;
    uint8_t category;
    uint16_t file;  // index into the file table; 0xFFFF for the console
    int32_t fd;     // the descriptor in the traced run
    int64_t offset;
    uint32_t size;
    int32_t flags;
};
static_assert(sizeof(Event) == 24);

constexpr uint16_t kConsole = 0xFFFF;

}  // namespace plan
