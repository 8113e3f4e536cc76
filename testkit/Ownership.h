// Which bytes of a game directory a turn run may change: for every host file
// and database the record fields some rule writes (everything else, the
// 2-byte file headers and the reserved spans included, must come out as it
// went in; only a ship record in which an alien ship arrives is written
// whole), and for the message files only new pointer records after the
// listed ones, the count, and the texts those new pointers name, at the old
// end of MESS.TMP whatever the pointers list. A file the
// run opens may be created empty; no file shrinks, no other file appears.
#pragma once
#include <string>
#include <vector>

#include "gamewriter/GameImage.h"

struct OwnershipOptions {
    // A file that grew ends on a record boundary (false when writes were made
    // to fail part way, as under a file size limit).
    bool wholeRecordGrowth = true;
    // The message files were sound or damaged only in the ways the writer
    // recognises: a new text covering what MESS.TMP held of a listed message
    // is then named as such.
    bool soundMessageFiles = false;
};

// Compares the directory under root, after a run, with the image it was made
// from. Returns one line per breach; empty when the run kept to its fields.
std::vector<std::string> CheckOwnership(const GameImage& before, const std::string& root,
                                        const OwnershipOptions& options = {});
