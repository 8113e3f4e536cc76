// The judge of one --undo from any bytes as FARSPAN.LST, shared by the
// record's fuzz target and the tests that replay its corpus: a small game as
// one farspan run left it, in the test file system, with files beside it and
// above it that no record of it may reach; the record read, the turn judged,
// then the undo run by the real driver.
//
// The input's first byte says how the rest becomes the record, so that the
// fuzzer reaches past the checksum: 1 the rest sealed with the checksum its
// format takes; anything else the rest as it is.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// What is wrong with reading, judging and undoing from this input; empty when
// nothing is: a record read back encodes to its own bytes, an undo that
// refuses or stops changes nothing, one that completes changes nothing
// outside the game, grows no file beyond the record's own length, leaves no
// journal, and the game then holds no FARSPAN.LST the undo could
// not read.
std::vector<std::string> JudgeLastRunInput(const uint8_t* data, size_t size);

// The inputs the seed corpus starts from: the record of the judge's game as
// its run wrote it, the same unsealed, and the same in the first format.
std::vector<std::pair<std::string, std::vector<uint8_t>>> LastRunSeeds();
