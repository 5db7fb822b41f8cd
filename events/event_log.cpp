// The Simulation's event log: appending records and dumping the table.
#include "model/simulation.h"

EventRecord& Simulation::appendEvent(const EventRecord& record) {
  EventRecord& stored = eventArena.emplace_back(record);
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
