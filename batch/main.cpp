// korvel-batch: a day without a window, the built-in one or a scenario
// file's. Runs exactly the frames the window runs in automatic mode with no
// other input (one at clock 0, then one after every advance of the clock)
// and prints the event table. With --seeds it runs many days instead and
// prints their measures (batch/sweep_options.h, docs/experiments.md).
//
// Exit status: 0 done, 1 an output could not be written, 2 bad options or
// input, 3 a day stopped at its run limit, 128 + N a sweep stopped by
// signal N (its finished rows printed, batch/sweep_signals.h).
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "batch/merge.h"
#include "batch/plan.h"
#include "batch/progress_bar.h"
#include "batch/row_output.h"
#include "batch/sweep.h"
#include "batch/sweep_options.h"
#include "batch/sweep_rows.h"
#include "batch/sweep_signals.h"
#include "cli/command_line.h"
#include "cli/output_file.h"
#include "cli/version.h"
#include "common/out_of_memory.h"
#include "model/run_limit.h"
#include "model/scenario.h"
#include "model/simulation.h"
#include "provenance/provenance.h"
#include "report/event_table.h"
#include "report/feed_ids.h"
#include "report/line_positions.h"
#include "scenario/scenario_options.h"
#include "scenario/scenario_writer.h"

namespace {

constexpr const char* kProgram = "korvel-batch";
constexpr const char* kUsage =
    "Usage: korvel-batch [--scenario FILE] [--overlay FILE]... [--seed N] [--events FILE]\n"
    "                    [--write-scenario FILE]\n"
    "       korvel-batch [--scenario FILE] --seeds A..B [--jobs N] [--tables DIR]\n"
    "                    [--compare FILE] [--summary FILE] [--plan]\n"
    "       korvel-batch --merge FILE... [--summary FILE]\n"
    "Runs Korvel's built-in day (or a scenario's) without a window and prints\n"
    "the event table (time, kind, text, tab-separated) on standard output.\n"
    "A FILE given alone is the scenario, as with --scenario FILE.\n";
constexpr const char* kWriteUsage =
    "  --write-scenario FILE  write the day as a scenario file to FILE (- for\n"
    "                    standard output) and run nothing\n"
    "  --events FILE     also write the day's events to FILE in tidy form: a\n"
    "                    header, one named column per field, NA where an\n"
    "                    event has no such field (docs/experiments.md)\n"
    "  --feed-ids        with --events: three more columns, the feed's stop_id,\n"
    "                    trip_id and block_id of each event, from a scenario\n"
    "                    korvel-gtfs wrote (docs/gtfs.md)\n";
constexpr const char* kHelpUsage =
    "  -h, --help        print this help and exit\n"
    "      --version     print the version and exit\n";

void printUsage(std::FILE* to) {
  std::fputs(kUsage, to);
  std::fputs(kScenarioOptionsUsage, to);
  std::fputs(kWriteUsage, to);
  std::fputs(kSweepOptionsUsage, to);
  std::fputs(kHelpUsage, to);
}

int usageError(const std::string& what) { return optionError(kProgram, what); }

// Writes `text` to the file `path` ("-": standard output). Returns the exit
// status.
int writeText(const std::string& path, const std::string& text) {
  std::string error;
  if (writeOutputFile(path, text, &error)) return 0;
  std::fprintf(stderr, "korvel-batch: %s\n", error.c_str());
  return 1;
}

// False, said, when `compare` runs on another network than `base`.
bool refuseOtherNetwork(const std::string& compareFile, const Scenario& base,
                        const Scenario& compare) {
  const std::string difference = networkDifference(base, compare);
  if (difference.empty()) return true;
  std::fprintf(stderr,
               "korvel-batch: %s has another network than the scenario (%s): a paired "
               "difference compares days on one network\n",
               compareFile.c_str(), difference.c_str());
  return false;
}

// One command per seed, each a sweep of that seed alone on one thread.
int printPlan(const std::string& program, const ScenarioChoice& choice,
              const SweepOptions& options) {
  // The files are read here too, so that a bad one stops the plan rather
  // than every command of it.
  Scenario scenario;
  Scenario compare;
  std::string error;
  if (!chooseScenario(choice, scenario, error) ||
      (!options.compareFile.empty() && !readScenarioFile(options.compareFile, compare, error))) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (!options.compareFile.empty() && !refuseOtherNetwork(options.compareFile, scenario, compare)) {
    return 2;
  }
  errno = 0;
  const bool written = planInChunks(
      program, choice.file, options,
      [](const std::string& chunk) {
        return std::fwrite(chunk.data(), 1, chunk.size(), stdout) == chunk.size();
      },
      choice.overlays);
  if (written && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "korvel-batch: cannot write the plan: %s\n",
               errno != 0 ? std::strerror(errno) : "write error");
  return 1;
}

// The scenario's file and its overlays', for the provenance lines.
bool addScenarioSources(const ScenarioChoice& choice, const Scenario& scenario,
                        Provenance* provenance, std::string* error) {
  ScenarioSource source;
  if (!scenarioSourceOf("scenario", choice.file, scenario, &source, error)) return false;
  provenance->scenarios.push_back(source);
  for (const std::string& overlay : choice.overlays) {
    if (!scenarioSourceOf("overlay", overlay, scenario, &source, error)) return false;
    provenance->scenarios.push_back(source);
  }
  return true;
}

int sweep(const ScenarioChoice& choice, const SweepOptions& options, Provenance provenance) {
  Scenario base;
  Scenario compare;
  std::string error;
  if (!chooseScenario(choice, base, error) ||
      (!options.compareFile.empty() && !readScenarioFile(options.compareFile, compare, error))) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (!options.compareFile.empty() && !refuseOtherNetwork(options.compareFile, base, compare)) {
    return 2;
  }
  std::string reason;
  if (!options.tablesDir.empty() && !prepareOutputFolder(options.tablesDir, &reason)) {
    std::fprintf(stderr, "korvel-batch: cannot write tables in %s: %s\n", options.tablesDir.c_str(),
                 reason.c_str());
    return 1;
  }
  SweepSetup setup;
  setup.base = &base;
  setup.compare = options.compareFile.empty() ? nullptr : &compare;
  setup.firstSeed = options.firstSeed;
  setup.lastSeed = options.lastSeed;
  setup.jobs = options.jobs > 0
                   ? options.jobs
                   : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  setup.tablesDir = options.tablesDir;
  setup.window = options.window;
  setup.stop = &sweepStopSignal();
  // Every day builds and frees an event log of about 0.6 MB; kept mapped,
  // its pages are not faulted in afresh each day (bench/README.md: about a
  // tenth of a built-in day).
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  SweepProgress progress;
  bool drawn = false;
  if (isatty(STDERR_FILENO)) {
    progress = [&drawn](std::uint64_t done, std::uint64_t total) {
      drawProgress(stderr, done, total);
      drawn = true;
    };
  }
  if (!addScenarioSources(choice, base, &provenance, &error)) {
    std::fprintf(stderr, "korvel-batch: %s\n", error.c_str());
    return 2;
  }
  ScenarioSource source;
  if (setup.compare != nullptr) {
    if (!scenarioSourceOf("compare scenario", options.compareFile, compare, &source, &error)) {
      std::fprintf(stderr, "korvel-batch: %s\n", error.c_str());
      return 2;
    }
    provenance.scenarios.push_back(source);
  }
  // The rows go out as they come (batch/row_output.h); the summary file,
  // opened first, stops the sweep before its days if it cannot be written.
  RowOutput out;
  out.paired = setup.compare != nullptr;
  out.head = provenanceLines(provenance);
  out.summaryFile = options.summaryFile;
  if (!openRowOutput(&out, &error)) {
    std::fprintf(stderr, "korvel-batch: %s\n", error.c_str());
    return 1;
  }
  const SweepRowSink sink = [&out](const SweepRow& row, std::string* why) {
    return addRow(&out, row, why);
  };
  SweepOutcome outcome;
  catchSweepSignals();
  const bool done = runSweep(setup, progress, sink, &error, &outcome);
  endSweepDays();
  if (outcome.jobs > 0 && outcome.jobs < setup.jobs) {
    std::fprintf(stderr,
                 "%skorvel-batch: %d job%s, not %d: a day takes about %zu MB and more do not "
                 "fit in free memory\n",
                 drawn ? "\n" : "", outcome.jobs, outcome.jobs == 1 ? "" : "s", setup.jobs,
                 outcome.dayBytes >> 20);
    drawn = false;
  }
  const std::uint64_t days = setup.lastSeed - setup.firstSeed + 1;
  std::string writeError;
  if (!done) {
    // The message on a line of its own, not after the bar.
    std::fprintf(stderr, "%skorvel-batch: %s\n", drawn ? "\n" : "", error.c_str());
    // Rows that went out already are marked as the rows of a sweep cut
    // short; held ones are dropped.
    if (!finishIncomplete(&out, "an error", outcome.rowsGiven, days, false, &writeError) &&
        writeError != error) {
      std::fprintf(stderr, "korvel-batch: %s\n", writeError.c_str());
    }
    return outcome.overran ? kOverrunStatus : 1;
  }
  if (outcome.stopped) {
    // The finished days are worth keeping; their summary goes after them,
    // never to a --summary file that would pass for the whole sweep's.
    const int signal = sweepStopSignal().load();
    std::fprintf(stderr,
                 "%skorvel-batch: stopped by %s after %llu of %llu days; their rows follow, "
                 "marked incomplete%s\n",
                 drawn ? "\n" : "", endingSignalName(signal),
                 static_cast<unsigned long long>(outcome.rowsGiven),
                 static_cast<unsigned long long>(days),
                 options.summaryFile.empty() ? "" : ", and the summary file is not written");
    if (!finishIncomplete(&out, endingSignalName(signal), outcome.rowsGiven, days, true,
                          &writeError)) {
      std::fprintf(stderr, "korvel-batch: %s\n", writeError.c_str());
      return 1;
    }
    return 128 + signal;
  }
  int status = 0;
  if (!finishRows(&out, &writeError)) {
    std::fprintf(stderr, "korvel-batch: %s\n", writeError.c_str());
    status = 1;
  }
  // Said after the rows, when they are there to be looked at: a standard
  // deviation of 0 is no finding.
  if (status == 0 && !drawsAtRandom(base) &&
      (setup.compare == nullptr || !drawsAtRandom(compare))) {
    std::fprintf(stderr,
                 "korvel-batch: note: nothing in the scenario is random (no dwell spread, no "
                 "Poisson passengers, no running-time noise), so every seed gives the same "
                 "day; an overlay can add them (docs/gtfs.md)\n");
  }
  return status;
}

// The day's events in tidy form, read back from its table, to `path`.
// Returns the exit status.
// With `feedIds`, each row also names the feed's stop, trip and block
// (report/feed_ids.h).
int writeTidyEvents(const std::string& path, const Simulation& simulation, const std::string& table,
                    const std::string& provenance, const Scenario* feedIds) {
  const LinePositions network = linePositionsOf(simulation);
  TidyEventRows rows(feedIds);
  std::string text = provenance + rows.header();
  TableReader reader;
  reader.network = &network;
  reader.sink = [&text, &rows](const TableEvent& event) { rows.append(&text, event); };
  if (!feedTable(&reader, table) || !finishTable(&reader)) {
    // The simulation wrote a table its own reader refuses: a fault here.
    std::fprintf(stderr, "korvel-batch: the day's table line %lld: %s\n",
                 static_cast<long long>(reader.error.line), reader.error.message.c_str());
    return 1;
  }
  return writeText(path, text);
}

// What goes with what; the message for a combination that does not.
std::string conflictIn(const ScenarioChoice& choice, const std::string& writeTo,
                       const std::string& eventsTo, const SweepOptions& options) {
  if (!eventsTo.empty() && (options.merge || options.seedsGiven || !writeTo.empty())) {
    return "option '--events' belongs to a single day's run";
  }
  if (options.partial && !options.merge) return "option '--partial' belongs to '--merge'";
  if (options.merge) {
    if (!choice.file.empty() || choice.seedGiven || !choice.overlays.empty() || !writeTo.empty() ||
        options.plan || !options.tablesDir.empty() || !options.compareFile.empty() ||
        options.jobs != 0 || !options.window.whole()) {
      return "option '--merge' takes row files, '--seeds', '--partial' and '--summary' only";
    }
    if (options.mergeFiles.empty()) return "option '--merge' needs at least one row file";
    return "";
  }
  if (choice.file == "-" && options.compareFile == "-") {
    return "standard input ('-') can be read only once";
  }
  if (options.plan && (choice.file == "-" || options.compareFile == "-")) {
    return "option '--plan' needs scenario files that each command can read, not '-'";
  }
  if (options.seedsGiven) {
    if (choice.seedGiven) return "options '--seed' and '--seeds' exclude each other";
    if (!writeTo.empty()) return "options '--write-scenario' and '--seeds' exclude each other";
    if (options.plan && !options.summaryFile.empty()) {
      return "option '--summary' belongs to a sweep or a merge, not to '--plan'";
    }
    return "";
  }
  if (options.jobs != 0) return "option '--jobs' needs '--seeds A..B'";
  if (!options.tablesDir.empty()) return "option '--tables' needs '--seeds A..B'";
  if (!options.compareFile.empty()) return "option '--compare' needs '--seeds A..B'";
  if (!options.summaryFile.empty()) return "option '--summary' needs '--seeds A..B' or '--merge'";
  if (options.plan) return "option '--plan' needs '--seeds A..B'";
  if (!options.window.whole()) return "options '--from' and '--to' need '--seeds A..B'";
  return "";
}

// What the command line asks for.
struct BatchOptions {
  ScenarioChoice choice;
  SweepOptions sweep;
  std::string writeTo;
  std::string eventsTo;
  bool feedIds = false;  // --feed-ids: the tidy events name the feed's ids
  bool help = false;
  bool version = false;
};

enum BatchOptionId { kWriteScenario = kFirstLongOnlyId, kVersion, kEvents, kFeedIds };

// Reads the command line; false with `error` set if it is bad. Operands are
// the row files of --merge, or else the scenario file.
bool readOptions(int argc, char** argv, BatchOptions* options, std::string* error) {
  std::vector<OptionSpec> optionTable = {{"help", 'h', false},
                                         {"version", kVersion, false},
                                         {"write-scenario", kWriteScenario, true},
                                         {"events", kEvents, true},
                                         {"feed-ids", kFeedIds, false}};
  addScenarioOptions(&optionTable);
  addSweepOptions(&optionTable);
  const TakeOption take = [options](int id, const std::string& value, std::string* message) {
    if (isScenarioOption(id)) return takeScenarioOption(id, value, options->choice, *message);
    if (isSweepOption(id)) return takeSweepOption(id, value, options->sweep, *message);
    if (id == 'h') options->help = true;
    if (id == kVersion) options->version = true;
    if (id == kFeedIds) options->feedIds = true;
    if (id == kWriteScenario) {
      if (value.empty()) {
        *message = "option '--write-scenario' needs a file name";
        return false;
      }
      options->writeTo = value;
    }
    if (id == kEvents) {
      if (value.empty()) {
        *message = "option '--events' needs a file name";
        return false;
      }
      options->eventsTo = value;
    }
    return true;
  };
  std::vector<std::string> operands;
  if (!readCommandLine(argc, argv, optionTable, take, &operands, error)) return false;
  if (options->sweep.merge) {
    options->sweep.mergeFiles = operands;
    return true;
  }
  if (operands.size() > 1 || (operands.size() == 1 && !options->choice.file.empty())) {
    *error = "one scenario at a time: unexpected '" + operands.back() + "'";
    return false;
  }
  if (operands.size() == 1) {
    if (operands[0].empty()) {
      *error = "option '--scenario' needs a file name";
      return false;
    }
    options->choice.file = operands[0];
  }
  return true;
}

}  // namespace

static int runProgram(int argc, char** argv) {
  // Before the options are read: getopt reorders argv.
  Provenance provenance{kProgram, kKorvelVersion, commandLineOf(argc, argv), {}};
  BatchOptions options;
  std::string error;
  if (!readOptions(argc, argv, &options, &error)) return usageError(error);
  if (options.help) {
    printUsage(stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
  }
  if (options.version) return printVersion(kProgram);
  const ScenarioChoice& choice = options.choice;
  const SweepOptions& sweepOptions = options.sweep;
  const std::string& writeTo = options.writeTo;

  if (const std::string conflict = conflictIn(choice, writeTo, options.eventsTo, sweepOptions);
      !conflict.empty()) {
    return usageError(conflict);
  }
  if (options.feedIds && options.eventsTo.empty()) {
    return usageError("option '--feed-ids' belongs to '--events'");
  }
  if (sweepOptions.merge) return mergeRowFiles(sweepOptions, provenanceLines(provenance));
  if (sweepOptions.plan) return printPlan(argv[0], choice, sweepOptions);
  if (sweepOptions.seedsGiven) return sweep(choice, sweepOptions, provenance);

  Scenario scenario;
  if (!chooseScenario(choice, scenario, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 2;
  }
  if (!writeTo.empty()) return writeText(writeTo, writeScenario(scenario));

  Simulation simulation(scenario);
  simulation.initialise(scenario);
  simulation.runToEnd();
  // Large writes: nobody watches a batch run line by line. Pieces of a MiB,
  // not one string, which held a city's table (0.3 GB) beside the day's
  // records (0.7 GB); --events reads the whole table again.
  std::string table;
  errno = 0;
  bool written;
  if (options.eventsTo.empty()) {
    written = simulation.writeEventTable(stdout);
  } else {
    table = simulation.eventTable();
    written = std::fwrite(table.data(), 1, table.size(), stdout) == table.size();
  }
  if (!written || std::fflush(stdout) != 0) {
    std::fprintf(stderr, "korvel-batch: cannot write the event table: %s\n",
                 errno != 0 ? std::strerror(errno) : "write error");
    return 1;
  }
  if (simulation.overran) {
    std::fprintf(
        stderr, "korvel-batch: %s\n",
        overrunMessage(simulation.time, simulation.runLimit, simulation.activeVehicleCount())
            .c_str());
    return kOverrunStatus;
  }
  if (options.eventsTo.empty()) return 0;
  if (!addScenarioSources(choice, scenario, &provenance, &error)) {
    std::fprintf(stderr, "korvel-batch: %s\n", error.c_str());
    return 1;
  }
  return writeTidyEvents(options.eventsTo, simulation, table, provenanceLines(provenance),
                         options.feedIds ? &scenario : nullptr);
}

int main(int argc, char** argv) {
  return exitOnOutOfMemory("korvel-batch", [&] { return runProgram(argc, argv); });
}
