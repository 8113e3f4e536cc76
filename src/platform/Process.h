// The process the programs run in: standard descriptors that are sure to be
// there, a console that may go away, and the stop signals a host can send.
// Policy: nothing here ends the program by itself; a stop signal is only
// noted, and the run decides at its next safe point what it means.
#pragma once

// Opens /dev/null on each of descriptors 0, 1 and 2 that is closed, so that no
// game file opened later can take one of their numbers (and receive console
// lines), and ignores SIGPIPE: a console that is a closed pipe loses its lines
// and the program goes on. Called first thing in main, before any open.
void PrepareProcess();

// From here on SIGINT, SIGTERM and SIGHUP are only noted (a signal the
// program was started with ignored stays ignored, as under nohup), and are
// no longer blocked. A signal noted before is forgotten.
void CatchStopSignals();

// The first stop signal noted since CatchStopSignals, or 0.
int StopSignalReceived();

// "SIGINT", "SIGTERM", "SIGHUP", or "a signal".
const char* StopSignalName(int signal);

// flush is called when a fatal signal (a fault, an abort) ends the program,
// before the system's own end of it: it writes out report lines still held
// in memory, with calls that are safe in a signal handler. Up to four.
void FlushOnFatalSignal(void (*flush)());
// flush is called no more.
void ForgetFatalFlush(void (*flush)());
