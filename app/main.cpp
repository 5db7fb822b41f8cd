// korvel: the built-in day in a window. Start-up in this order: the
// Simulation (constructed before main) is initialised, the random generator
// seeded, then the window opened; from then on everything happens in the
// toolkit's callbacks, and the run ends through the end-of-run path.
#include <cstdlib>

#include "app/callbacks.h"
#include "app/window.h"

int main(int argc, char** argv) {
  processShell().simulation.initialise();
  runWindow(&argc, argv);
  return 0;
}
