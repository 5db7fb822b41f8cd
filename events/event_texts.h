// The texts of the stored events, one place for each format. Each function
// appends a record stamped with the Simulation's current time and formats
// its text into the record's 256 characters. "\t" in a text is a real tab: the
// fields of a text are columns of the printed table.
#pragma once

struct Simulation;
struct StopService;

// ArrivedAtStop or LeftStop: "vehicle\t%d\t line\t%d\t stop\t%d".
// With passengers (`service` not null) followed by
// "\t boarded\t%g\t alighted\t%g\t on board\t%g", and on a departure by
// "\t left behind\t%g".
void storeStopEvent(Simulation& simulation, int kind, int vehicle, int line,
                    int stop, const StopService* service = nullptr);

// ControlHold: "vehicle\t%d\t line\t%d\t stop\t%d\t held\t%g\t strategy\t%s".
void storeControlHold(Simulation& simulation, int vehicle, int line, int stop,
                      double heldMinutes, const char* strategy);

// "vehicle\t%d\t activated on line %d\t at stop %d".
void storeActivated(Simulation& simulation, int vehicle, int line, int stop);

// "vehicle\t%d\t no new task\t at end of line %d\t deactivated at stop %d".
void storeNoNewTask(Simulation& simulation, int vehicle, int line, int stop);

// "vehicle\t%d\t end of work\t end of line %d\t deactivated at stop %d".
void storeEndOfWork(Simulation& simulation, int vehicle, int line, int stop);

// "vehicle\t%d\t on line\t %d\t is blocked by vehicle\t%d\t on line\t%d\t both
// on arc\t%d", with a leading "**" in the marked form (held at a stop by the
// vehicle it followed into it).
void storeBlocked(Simulation& simulation, bool marked, int vehicle, int line,
                  int blocker, int blockerLine, int arc);
