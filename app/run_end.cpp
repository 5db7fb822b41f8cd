#include "app/run_end.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "model/simulation.h"

namespace {
bool ending = false;
}  // namespace

bool runEnding() { return ending; }

int finishRun(const Simulation& simulation, std::ostream& out, std::ostream& err) {
  errno = 0;
  if (simulation.dumpEvents(out)) return 0;
  err << "korvel: cannot write the event table: "
      << (errno != 0 ? std::strerror(errno) : "write error") << '\n';
  return 1;
}

void endRun(const Simulation& simulation) {
  ending = true;
  std::exit(finishRun(simulation, std::cout, std::cerr));
}

void abandonRun(const Simulation& simulation, const char* why) {
  ending = true;
  std::cerr << "korvel: " << why << "; ending the run\n";
  finishRun(simulation, std::cout, std::cerr);
  std::exit(1);
}
