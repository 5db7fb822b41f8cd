// The Simulation's event log: appending records and dumping the table.
#include "model/simulation.h"

#include <algorithm>
#include <cstring>

EventRecord& Simulation::appendEvent(const EventRecord& record) {
  EventRecord& stored = appendEvent(record.time, record.kind);
  std::memcpy(stored.text, record.text, sizeof stored.text);
  return stored;
}

EventRecord& Simulation::appendEvent(double time, int kind) {
  EventRecord& stored = eventArena.emplace_back(time, kind, nullptr);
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
