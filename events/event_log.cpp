// The Simulation's event log: appending records and printing the table.
#include <algorithm>
#include <cstdio>
#include <string>

#include "events/event_format.h"
#include "model/simulation.h"

EventRecord& Simulation::appendEvent(const EventRecord& record) {
  EventRecord& stored = appendEvent(record.time, record.kind);
  EventRecord* const prev = stored.prev;
  stored = record;
  stored.prev = prev;
  stored.next = nullptr;
  return stored;
}

EventRecord& Simulation::appendEvent(double time, int kind) {
  if (eventsInLastBlock == kEventsPerBlock) {
    eventArena.emplace_back();
    eventsInLastBlock = 0;
  }
  // Still as constructed: no fields but these, which the caller may fill.
  EventRecord& stored = eventArena.back().records[eventsInLastBlock++];
  stored.time = time;
  stored.kind = kind;
  stored.prev = lastEvent;
  stored.next = nullptr;
  if (firstEvent == nullptr) {
    firstEvent = &stored;
  } else {
    lastEvent->next = &stored;
  }
  lastEvent = &stored;
  ++eventCount;
  return stored;
}

bool Simulation::dumpEvents(std::ostream& out) const {
  char line[kEventLineSize];
  for (const EventRecord* record = firstEvent; record != nullptr; record = record->next) {
    out.write(line, writeEventLine(*record, line));
    out.flush();
    if (!out) return false;
  }
  out.flush();
  return static_cast<bool>(out);
}

std::string Simulation::eventTable() const {
  std::string table;
  // Lines of the built-in day run to about 40 characters.
  table.reserve(static_cast<std::size_t>(std::max(eventCount, 0)) * 48);
  char line[kEventLineSize];
  for (const EventRecord* record = firstEvent; record != nullptr; record = record->next) {
    table.append(line, writeEventLine(*record, line));
  }
  return table;
}

bool Simulation::writeEventTable(std::FILE* out, std::size_t pieceBytes) const {
  std::string piece;
  piece.reserve(pieceBytes + kEventLineSize);
  char line[kEventLineSize];
  for (const EventRecord* record = firstEvent; record != nullptr; record = record->next) {
    piece.append(line, writeEventLine(*record, line));
    if (piece.size() >= pieceBytes || record->next == nullptr) {
      if (std::fwrite(piece.data(), 1, piece.size(), out) != piece.size()) return false;
      piece.clear();
    }
  }
  return true;
}
