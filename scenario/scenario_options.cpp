#include "scenario/scenario_options.h"

#include <charconv>
#include <limits>
#include <string_view>

const char* const kScenarioOptionsUsage =
    "  --scenario FILE   run the scenario in FILE (docs/scenario.md) instead of\n"
    "                    the built-in day\n"
    "  --seed N          seed the random dwells with N (0 to 9223372036854775807)\n"
    "                    instead of the scenario's seed\n";

namespace {

// The value of option `name` given as argv[i] "--name=VALUE" or as
// "--name" "VALUE"; false if argv[i] is not the option.
bool optionValue(int argc, char** argv, int& i, std::string_view name, bool& missing,
                 std::string& value) {
  const std::string_view argument = argv[i];
  missing = false;
  if (argument == name) {
    if (i + 1 >= argc) {
      missing = true;
      return true;
    }
    value = argv[++i];
    return true;
  }
  if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
      argument[name.size()] == '=') {
    value = std::string(argument.substr(name.size() + 1));
    return true;
  }
  return false;
}

}  // namespace

OptionMatch takeScenarioOption(int argc, char** argv, int& i, ScenarioChoice& choice,
                               std::string& error) {
  std::string value;
  bool missing = false;
  if (optionValue(argc, argv, i, "--scenario", missing, value)) {
    if (missing || value.empty()) {
      error = "option '--scenario' needs a file name";
      return OptionMatch::Bad;
    }
    choice.file = value;
    return OptionMatch::Taken;
  }
  if (optionValue(argc, argv, i, "--seed", missing, value)) {
    std::uint64_t seed = 0;
    const auto [end, status] = std::from_chars(value.data(), value.data() + value.size(), seed);
    if (missing || value.empty() || status != std::errc() || end != value.data() + value.size() ||
        seed > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      error = "option '--seed' needs a whole number from 0 to 9223372036854775807";
      if (!missing) error += ", not '" + value + "'";
      return OptionMatch::Bad;
    }
    choice.seedGiven = true;
    choice.seed = seed;
    return OptionMatch::Taken;
  }
  return OptionMatch::NotMine;
}

bool chooseScenario(const ScenarioChoice& choice, Scenario& scenario, std::string& error,
                    const ScenarioLimits& limits) {
  if (choice.file.empty()) {
    scenario = builtInScenario();
  } else if (!readScenarioFile(choice.file, scenario, error, limits)) {
    return false;
  }
  if (choice.seedGiven) scenario.seed = choice.seed;
  return true;
}
