// The judge of one recovery from any bytes as FARSPAN.JNL, shared by the
// journal's fuzz target and the tests that replay its corpus: a small game in
// the test file system, with files beside it, above it and below it that no
// journal of it may reach; recovery from the bytes, watched call by call.
//
// The input's first byte says how the rest becomes the journal, so that the
// fuzzer reaches past the checksums: 0 (or anything else) the bytes as they
// are; 1 a list sealed with its checksum; 2 sealed and committed; 3 sealed,
// committed and applied.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// What is wrong with the recovery from this input; empty when nothing is:
// every name it looked at lay in the game directory, nothing outside it
// changed, nothing at all when it found the files changed since or the
// journal damaged, only files created empty when it undid, and its memory stayed a
// few blocks (the test file system's disk is small, so a journal that claims
// a huge file meets a full disk, not the machine's memory).
std::vector<std::string> JudgeJournalInput(const uint8_t* data, size_t size);

// The inputs the seed corpus starts from: journals of a real transaction
// over the judge's game, as it leaves them (committed, prepared, applied, the
// older kind), and the same as bodies to be sealed.
std::vector<std::pair<std::string, std::vector<uint8_t>>> JournalSeeds();
