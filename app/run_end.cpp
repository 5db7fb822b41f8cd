#include "app/run_end.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>

#include "model/simulation.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace {

bool ending = false;

// Under LeakSanitizer: the leak check that would run at exit, run now. The
// graphics drivers are unloaded while the process exits, after which the
// leaks inside them can no longer be traced to a library and the
// suppressions for the graphics stack would not match them. Korvel's own
// allocations are checked all the same. Ends the process if it finds leaks.
void checkLeaksBeforeExit() {
#if defined(__SANITIZE_ADDRESS__)
  __lsan_do_leak_check();
#endif
}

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
  const int status = finishRun(simulation, std::cout, std::cerr);
  checkLeaksBeforeExit();
  std::exit(status);
}

void abandonRun(const Simulation& simulation, const char* why) {
  ending = true;
  std::cerr << "korvel: " << why << "; ending the run\n";
  finishRun(simulation, std::cout, std::cerr);
  checkLeaksBeforeExit();
  std::exit(1);
}
