// The Simulation's event log: appending records and dumping the table.
#include "model/simulation.h"

#include <algorithm>
#include <cstring>

EventRecord& Simulation::appendEvent(const EventRecord& record) {
  EventRecord& stored = appendEvent(record.time, record.kind);
  const std::size_t length = strnlen(record.text, EventRecord::kTextSize - 1);
  std::memcpy(stored.text, record.text, length);
  stored.text[length] = '\0';
  return stored;
}

EventRecord& Simulation::appendEvent(double time, int kind) {
  if (eventsInLastBlock == kEventsPerBlock) {
    eventArena.emplace_back();
    eventsInLastBlock = 0;
  }
  // Still as constructed: an empty text, which the caller may fill.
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
  for (const EventRecord* record = firstEvent; record != nullptr;
       record = record->next) {
    if (!record->print(out)) return false;
  }
  out.flush();
  return static_cast<bool>(out);
}

std::string Simulation::eventTable() const {
  std::string table;
  // Lines of the built-in day run to about 40 characters.
  table.reserve(static_cast<std::size_t>(std::max(eventCount, 0)) * 48);
  char line[EventRecord::kLineSize];
  for (const EventRecord* record = firstEvent; record != nullptr;
       record = record->next) {
    table.append(line, record->formatLine(line));
  }
  return table;
}
