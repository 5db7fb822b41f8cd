// libFuzzer target over the shell's command surface: the input bytes are
// decoded into keys, menu values, timer ticks and display calls, and every
// action is followed by the invariant checks. A violation aborts, so the
// fuzzer keeps the input that shows it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "command_driver.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  CommandDriver driver;
  Action action;
  while (nextAction(data, size, action)) {
    std::string violation = driver.perform(action);
    if (violation.empty()) violation = driver.invariantViolation();
    if (!violation.empty()) {
      std::fprintf(stderr, "invariant violated: %s\n", violation.c_str());
      std::abort();
    }
  }
  return 0;
}
