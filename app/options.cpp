#include "app/options.h"

#include <string_view>

std::string korvelUsage() {
  return std::string(
             "Usage: korvel [--scenario FILE] [--seed N] [--help] [TOOLKIT OPTION]...\n"
             "Runs Korvel's built-in day (or a scenario's) in a window; the event table\n"
             "is printed on standard output when the run ends.\n") +
         kScenarioOptionsUsage +
         "  -h, --help        print this help and exit\n"
         "The window toolkit's options pass through: -display NAME, -geometry WxH+X+Y,\n"
         "-iconic, -direct, -indirect, -gldebug, -sync.\n";
}

namespace {

// The toolkit's options; those with a value take the next argument.
struct ToolkitOption {
  std::string_view name;
  bool takesValue;
};
constexpr ToolkitOption kToolkitOptions[] = {
    {"-display", true}, {"-geometry", true}, {"-iconic", false}, {"-direct", false},
    {"-indirect", false}, {"-gldebug", false}, {"-sync", false},
};

}  // namespace

bool parseKorvelOptions(int argc, char** argv, KorvelOptions& options, std::string& error) {
  options.toolkitArguments.assign(argv, argv + (argc > 0 ? 1 : 0));
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
      continue;
    }
    switch (takeScenarioOption(argc, argv, i, options.scenario, error)) {
      case OptionMatch::Taken: continue;
      case OptionMatch::Bad: return false;
      case OptionMatch::NotMine: break;
    }
    const ToolkitOption* toolkit = nullptr;
    for (const ToolkitOption& option : kToolkitOptions) {
      if (option.name == argument) toolkit = &option;
    }
    if (toolkit == nullptr) {
      error = "unknown argument '" + std::string(argument) + "'";
      return false;
    }
    options.toolkitArguments.push_back(argv[i]);
    if (toolkit->takesValue) {
      if (i + 1 >= argc) {
        error = "option '" + std::string(argument) + "' needs a value";
        return false;
      }
      options.toolkitArguments.push_back(argv[++i]);
    }
  }
  return true;
}
