#include "events/event_texts.h"

#include <cstdio>

#include "model/simulation.h"

namespace {

// Appends a record of `kind` whose text has already been formatted into `text`.
void store(Simulation& simulation, int kind, const char* text) {
  simulation.appendEvent(EventRecord(simulation.time, kind, text));
}

}  // namespace

void storeStopEvent(Simulation& simulation, int kind, int vehicle, int line,
                    int stop) {
  char text[EventRecord::kTextSize];
  std::snprintf(text, sizeof text, "vehicle\t%d\t line\t%d\t stop\t%d", vehicle,
                line, stop);
  store(simulation, kind, text);
}

void storeActivated(Simulation& simulation, int vehicle, int line, int stop) {
  char text[EventRecord::kTextSize];
  std::snprintf(text, sizeof text,
                "vehicle\t%d\t activated on line %d\t at stop %d", vehicle,
                line, stop);
  store(simulation, Activated, text);
}

void storeNoNewTask(Simulation& simulation, int vehicle, int line, int stop) {
  char text[EventRecord::kTextSize];
  std::snprintf(text, sizeof text,
                "vehicle\t%d\t no new task\t at end of line %d\t deactivated at stop %d",
                vehicle, line, stop);
  store(simulation, NoNewTask, text);
}

void storeEndOfWork(Simulation& simulation, int vehicle, int line, int stop) {
  char text[EventRecord::kTextSize];
  std::snprintf(text, sizeof text,
                "vehicle\t%d\t end of work\t end of line %d\t deactivated at stop %d",
                vehicle, line, stop);
  store(simulation, EndOfWork, text);
}

void storeBlocked(Simulation& simulation, bool marked, int vehicle, int line,
                  int blocker, int blockerLine, int arc) {
  char text[EventRecord::kTextSize];
  std::snprintf(text, sizeof text,
                "%svehicle\t%d\t on line\t %d\t is blocked by vehicle\t%d\t on line\t%d\t both on arc\t%d",
                marked ? "**" : "", vehicle, line, blocker, blockerLine, arc);
  store(simulation, Blocked, text);
}
