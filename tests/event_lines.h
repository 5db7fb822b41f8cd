// The event table of a Simulation as printed, one string per line (without
// the newline), or of a whole day as one string, for comparisons in tests.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "model/scenario.h"
#include "model/simulation.h"

inline std::vector<std::string> eventLines(const Simulation& simulation) {
  std::ostringstream out;
  simulation.dumpEvents(out);
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Number of stored events of `kind`.
inline int countEvents(const Simulation& simulation, int kind) {
  int count = 0;
  for (const EventRecord* r = simulation.firstEvent; r; r = r->next) {
    count += r->kind == kind;
  }
  return count;
}

// The table of the day `scenario` describes, run to its end.
inline std::string tableOf(const Scenario& scenario) {
  Simulation simulation(scenario);
  simulation.initialise(scenario);
  simulation.runToEnd();
  std::ostringstream out;
  simulation.dumpEvents(out);
  return out.str();
}
