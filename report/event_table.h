// An event table as Korvel prints it, read back into records: one line per
// event, "time TAB kind TAB text TAB", where the text holds its own
// tab-separated fields (the formats of events/event_texts.h).
//
// Reading is strict about what the simulation writes (field counts, the
// fixed words of each text, numbers that exist in the network) so that a
// damaged or foreign table is refused with the number of its first bad line
// rather than drawn wrongly. It tolerates what editors and pipes add: empty
// lines, a CR before the newline and a missing trailing tab.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "report/line_positions.h"

struct TableEvent {
  double time = 0.0;     // minutes since the start of the day
  int kind = 0;          // an EventKind code, 0..5
  int vehicle = -1;      // the vehicle the event is about
  int line = -1;         // the line it serves
  int stop = -1;         // kinds 0..4: the stop; -1 for Blocked
  int blocker = -1;      // Blocked: the vehicle ahead
  int blockerLine = -1;  // Blocked: the line of the vehicle ahead
  int arc = -1;          // Blocked: the arc the held vehicle is on
  bool marked = false;   // Blocked: the "**" form, held at a stop it followed another into
};

struct TableError {
  int line = 0;         // line number in the table, from 1; 0 for a read error
  std::string message;  // what is wrong, without the line number
};

// Parses one line (without its newline) into `event`, checking its numbers
// against `network`. Returns true iff the line is a well-formed event; else
// sets `message`.
bool parseEventLine(std::string_view text, const LinePositions& network,
                    TableEvent* event, std::string* message);

// Reads a whole table. Returns true and fills `events` in table order iff
// every non-empty line is a well-formed event and the stream could be read;
// otherwise sets `error` for the first problem and returns false.
bool readEventTable(std::istream& in, const LinePositions& network,
                    std::vector<TableEvent>* events, TableError* error);
