#include "events/event_texts.h"

#include "events/event_text.h"
#include "model/simulation.h"
#include "vehicles/passengers.h"

namespace {

void store(Simulation& simulation, int kind, const EventText& text) {
  simulation.appendEvent(EventRecord(simulation.time, kind, text.c_str()));
}

}  // namespace

void storeStopEvent(Simulation& simulation, int kind, int vehicle, int line,
                    int stop, const StopService* service) {
  EventText text;
  text << "vehicle\t" << vehicle << "\t line\t" << line << "\t stop\t" << stop;
  if (service != nullptr) {
    text << "\t boarded\t" << service->boarded << "\t alighted\t" << service->alighted
         << "\t on board\t" << service->onBoard;
    if (kind == LeftStop) text << "\t left behind\t" << service->leftBehind;
  }
  store(simulation, kind, text);
}

void storeControlHold(Simulation& simulation, int vehicle, int line, int stop,
                      double heldMinutes, const char* strategy) {
  EventText text;
  text << "vehicle\t" << vehicle << "\t line\t" << line << "\t stop\t" << stop
       << "\t held\t" << heldMinutes << "\t strategy\t" << strategy;
  store(simulation, ControlHold, text);
}

void storeActivated(Simulation& simulation, int vehicle, int line, int stop) {
  EventText text;
  text << "vehicle\t" << vehicle << "\t activated on line " << line
       << "\t at stop " << stop;
  store(simulation, Activated, text);
}

void storeNoNewTask(Simulation& simulation, int vehicle, int line, int stop) {
  EventText text;
  text << "vehicle\t" << vehicle << "\t no new task\t at end of line " << line
       << "\t deactivated at stop " << stop;
  store(simulation, NoNewTask, text);
}

void storeEndOfWork(Simulation& simulation, int vehicle, int line, int stop) {
  EventText text;
  text << "vehicle\t" << vehicle << "\t end of work\t end of line " << line
       << "\t deactivated at stop " << stop;
  store(simulation, EndOfWork, text);
}

void storeBlocked(Simulation& simulation, bool marked, int vehicle, int line,
                  int blocker, int blockerLine, int arc) {
  EventText text;
  text << (marked ? "**" : "") << "vehicle\t" << vehicle << "\t on line\t "
       << line << "\t is blocked by vehicle\t" << blocker << "\t on line\t"
       << blockerLine << "\t both on arc\t" << arc;
  store(simulation, Blocked, text);
}
