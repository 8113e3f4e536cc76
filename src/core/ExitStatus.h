// The exit statuses of farspan, fsconfig, fsmessages and fsstatus: one table,
// the numbers a host's scripts test. Each program gives a number the meaning
// of its own column in the README's table; the same number never means a
// different kind of end in two programs.
#pragma once

// 0: farspan's turn completed (or recovery found it completed); fsconfig
// saved or was left without saving; fsmessages listed; fsstatus says the next
// run would complete.
constexpr int kStatusCompleted = 0;
// 1: farspan stopped with an abort block before any change; fsconfig met a
// file error (nothing further written); fsmessages found damaged message
// files; fsstatus says the next run would stop.
constexpr int kStatusStoppedBeforeAnyChange = 1;
constexpr int kStatusFileError = 1;
constexpr int kStatusDamaged = 1;
constexpr int kStatusWouldStop = 1;
// 1 too: any of the four ran out of memory (a line on standard error says so).
constexpr int kStatusOutOfMemory = 1;
// 2: a bad argument (fsconfig: no terminal; fsstatus: the map not writable).
constexpr int kStatusBadArgument = 2;
// 3: farspan met an error or a stop signal before its commit: undone.
constexpr int kStatusUndone = 3;
// 4: another run or save holds the game's lock.
constexpr int kStatusGameLocked = 4;
// 5: recovery impossible, or a failure after the commit point: the journal is kept.
constexpr int kStatusJournalKept = 5;
// 129 and 130: fsconfig's terminal went away (hang-up), or Ctrl+C.
constexpr int kStatusHangup = 129;
constexpr int kStatusInterrupted = 130;
