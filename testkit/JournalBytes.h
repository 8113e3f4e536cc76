// Journals held as bytes, for the tests and the fuzz targets that write or
// judge them by hand: a journal's state read from its bytes in memory, and a
// file's entry filled from the file's two images.
#pragma once
#include <cstdint>
#include <vector>

#include "store/Journal.h"

// The state of a journal held in memory, read as ReadJournal reads one on disk.
JournalState JournalStateOf(const std::vector<uint8_t>& bytes);

// Fills a file's digests and ranges from its image before the run (the file's
// first beforeLength bytes) and after it (afterLength bytes). Runs of equal
// bytes are left out of the ranges; close runs are joined.
void DescribeChange(JournalFile& file, const std::vector<uint8_t>& before, const std::vector<uint8_t>& after,
                    int format = kJournalFormat);
