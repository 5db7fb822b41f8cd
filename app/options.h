// korvel's command line:
//   korvel [--scenario FILE] [--seed N] [--help] [TOOLKIT OPTION]...
// The toolkit's own options (-display NAME, -geometry WxH+X+Y, -iconic,
// -direct, -indirect, -gldebug, -sync) pass through to it in their order;
// anything else is refused, so a mistyped option never goes unnoticed.
#pragma once

#include <string>
#include <vector>

#include "scenario/scenario_options.h"

struct KorvelOptions {
  ScenarioChoice scenario;
  bool help = false;
  // argv[0] and the toolkit's options, for glutInit; the pointers are argv's.
  std::vector<char*> toolkitArguments;
};

std::string korvelUsage();  // the whole --help text

// Returns true iff the arguments are valid; else sets `error`.
bool parseKorvelOptions(int argc, char** argv, KorvelOptions& options, std::string& error);
