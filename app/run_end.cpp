#include "app/run_end.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "model/simulation.h"

int finishRun(const Simulation& simulation, std::ostream& out, std::ostream& err) {
  errno = 0;
  if (simulation.dumpEvents(out)) return 0;
  err << "korvel: cannot write the event table: "
      << (errno != 0 ? std::strerror(errno) : "write error") << '\n';
  return 1;
}

void endRun(const Simulation& simulation) {
  std::exit(finishRun(simulation, std::cout, std::cerr));
}

void abandonRun(const Simulation& simulation, const char* why) {
  std::cerr << "korvel: " << why << "; ending the run\n";
  finishRun(simulation, std::cout, std::cerr);
  std::exit(1);
}
