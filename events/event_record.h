// One stored event of the run, a node of the Simulation's event log.
//
// The log prints each record as one line of the event table:
//   time TAB kind TAB text TAB NEWLINE
// where time is formatted as a default std::ostream formats a double
// (general notation, 6 significant digits), so the clock's rounding noise
// from repeated additions of 0.1 prints clean ("12.3", "1440").
#pragma once

#include <ostream>

enum EventKind {
  ArrivedAtStop = 0,
  LeftStop = 1,
  Activated = 2,
  NoNewTask = 3,
  EndOfWork = 4,
  Blocked = 5,
  ControlHold = 6,  // only in days with control stops
};

struct EventRecord {
  static constexpr int kTextSize = 256;  // text holds at most 255 characters
  // Room for a whole table line: time, kind, text, tabs, newline, NUL.
  static constexpr int kLineSize = kTextSize + 64;

  double time = 0.0;  // simulation minutes when stored
  int kind = 0;       // an EventKind
  // Up to its NUL; the bytes after it are never read, and left unset, as a
  // block of records in the log is made before any text is known.
  char text[kTextSize];
  EventRecord* prev = nullptr;  // older record; null for the oldest
  EventRecord* next = nullptr;  // newer record; null for the newest

  // Time 0, kind 0, an empty text, no links.
  EventRecord() { text[0] = '\0'; }
  // Copies `text`, cut to 255 characters; a null text is stored empty.
  EventRecord(double time, int kind, const char* text);

  // Formats the record's table line, newline included, into `line`;
  // returns its length.
  int formatLine(char (&line)[kLineSize]) const;

  // Writes the record as one table line and flushes. Returns false when the
  // stream has failed (now or earlier).
  bool print(std::ostream& out) const;
};
