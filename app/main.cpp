// korvel: the built-in day in a window. Start-up in this order: descriptors
// 0 to 2 made sure of, the Simulation (constructed before main) initialised,
// the random generator seeded, then the window opened; from then on
// everything happens in the toolkit's callbacks, and the run ends through
// the end-of-run path.
#include <cstdlib>

#include "app/callbacks.h"
#include "app/standard_descriptors.h"
#include "app/window.h"

int main(int argc, char** argv) {
  if (!holdStandardDescriptors()) return 1;
  processShell().simulation.initialise();
  std::srand(0);
  runWindow(&argc, argv);
  return 0;
}
