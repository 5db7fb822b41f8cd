// korvel-batch: a day without a window, the built-in one or a scenario
// file's. Runs exactly the frames the window runs in automatic mode with no
// other input (one at clock 0, then one after every advance of the clock)
// and prints the event table.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>

#include "model/scenario.h"
#include "model/simulation.h"
#include "scenario/scenario_options.h"
#include "scenario/scenario_writer.h"

namespace {

constexpr const char* kUsage =
    "Usage: korvel-batch [--scenario FILE] [--seed N] [--write-scenario FILE] [--help]\n"
    "Runs Korvel's built-in day (or a scenario's) without a window and prints\n"
    "the event table (time, kind, text, tab-separated) on standard output.\n";
constexpr const char* kWriteUsage =
    "  --write-scenario FILE  write the day as a scenario file to FILE (- for\n"
    "                    standard output) and run nothing\n";

void printUsage(std::FILE* to) {
  std::fputs(kUsage, to);
  std::fputs(kScenarioOptionsUsage, to);
  std::fputs(kWriteUsage, to);
}

int usageError(const std::string& what) {
  std::fprintf(stderr, "korvel-batch: %s\n", what.c_str());
  printUsage(stderr);
  return 2;
}

// Writes `text` to `path` ("-": standard output). Returns the exit status.
int writeText(const std::string& path, const std::string& text) {
  errno = 0;
  bool written;
  if (path == "-") {
    written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() &&
              std::fflush(stdout) == 0;
  } else {
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    written = static_cast<bool>(out);
  }
  if (written) return 0;
  std::fprintf(stderr, "korvel-batch: cannot write %s: %s\n", path.c_str(),
               errno != 0 ? std::strerror(errno) : "write error");
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  ScenarioChoice choice;
  std::string writeTo;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      printUsage(stdout);
      return std::fflush(stdout) == 0 ? 0 : 1;
    }
    std::string error;
    switch (takeScenarioOption(argc, argv, i, choice, error)) {
      case OptionMatch::Taken: continue;
      case OptionMatch::Bad: return usageError(error);
      case OptionMatch::NotMine: break;
    }
    if (argument == "--write-scenario" || argument.starts_with("--write-scenario=")) {
      if (argument == "--write-scenario") {
        if (i + 1 >= argc) return usageError("option '--write-scenario' needs a file name");
        writeTo = argv[++i];
      } else {
        writeTo = std::string(argument.substr(std::string_view("--write-scenario=").size()));
      }
      if (writeTo.empty()) return usageError("option '--write-scenario' needs a file name");
      continue;
    }
    return usageError("unknown argument '" + std::string(argument) + "'");
  }

  Scenario scenario;
  std::string error;
  if (!chooseScenario(choice, scenario, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (!writeTo.empty()) return writeText(writeTo, writeScenario(scenario));

  Simulation simulation(scenario);
  simulation.initialise(scenario);
  simulation.runToEnd();
  // One write for the whole table: nobody watches a batch run line by line.
  const std::string table = simulation.eventTable();
  errno = 0;
  if (std::fwrite(table.data(), 1, table.size(), stdout) != table.size() ||
      std::fflush(stdout) != 0) {
    std::fprintf(stderr, "korvel-batch: cannot write the event table: %s\n",
                 errno != 0 ? std::strerror(errno) : "write error");
    return 1;
  }
  return 0;
}
