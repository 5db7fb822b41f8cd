// SIGINT, SIGTERM and SIGHUP (Ctrl-C, kill, a closed terminal) end the run
// the way closing the window does: the table, then exit, with status
// 128 + the signal's number. The handler only records the signal; the next
// timer or display callback ends the run, so the table is never written from
// inside a handler or in the middle of a frame. The timer runs in both modes,
// so that happens within a second.
#pragma once

// Installs the handler for the three signals, except for one the process
// was started with ignored (`nohup`), which stays ignored.
void catchEndingSignals();

// The number of the first ending signal caught; 0 if none.
int caughtEndingSignal();

// The status a run ended by `signal` exits with, its table written.
inline int signalExitStatus(int signal) { return 128 + signal; }
