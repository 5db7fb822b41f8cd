// korvel-batch: the built-in day without a window. Runs exactly the frames
// the window runs in automatic mode with no other input (one at clock 0,
// then one after every advance of the clock) and prints the event table.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string_view>

#include "model/built_in_network.h"
#include "model/simulation.h"

namespace {

constexpr const char* kUsage =
    "Usage: korvel-batch [--help]\n"
    "Runs Korvel's built-in day without a window and prints the event table\n"
    "(time, kind, text, tab-separated) on standard output.\n";

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      std::fputs(kUsage, stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::fprintf(stderr, "korvel-batch: unknown argument '%s'\n%s", argv[i],
                 kUsage);
    return 2;
  }

  Simulation simulation(kScenarioStopCount, kScenarioArcCount,
                        kScenarioLineCount, kScenarioVehicleCount);
  simulation.initialise();
  simulation.runToEnd();
  errno = 0;
  if (!simulation.dumpEvents(std::cout)) {
    std::fprintf(stderr, "korvel-batch: cannot write the event table: %s\n",
                 errno != 0 ? std::strerror(errno) : "write error");
    return 1;
  }
  return 0;
}
