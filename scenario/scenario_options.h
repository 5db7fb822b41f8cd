// The command-line options korvel and korvel-batch share for choosing the
// day to run:
//   --scenario FILE   run the scenario file FILE instead of the built-in day
//   --seed N          seed the run's random streams with N (0 to 2^63-1),
//                     in place of the file's seed
// Both also take the form --option=VALUE.
#pragma once

#include <cstdint>
#include <string>

#include "model/scenario.h"
#include "scenario/scenario_reader.h"

struct ScenarioChoice {
  std::string file;  // empty: the built-in day
  bool seedGiven = false;
  std::uint64_t seed = 0;
};

enum class OptionMatch {
  NotMine,  // argv[i] is none of these options
  Taken,    // taken, with its value; i points at the last argument used
  Bad,      // one of these options, but its value is missing or wrong: see error
};

// Looks at argv[i]; takes it (and its value) if it is one of the options.
OptionMatch takeScenarioOption(int argc, char** argv, int& i, ScenarioChoice& choice,
                               std::string& error);

// The chosen day: the built-in one or the file's, with the seed applied.
// Returns false with the reader's message in `error` if the file is bad.
bool chooseScenario(const ScenarioChoice& choice, Scenario& scenario, std::string& error,
                    const ScenarioLimits& limits = {});

// The usage lines of these options, for a program's --help.
extern const char* const kScenarioOptionsUsage;
