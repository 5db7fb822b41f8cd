// korvel-report: turns a Korvel event table into a headway report and, with
// -o, a time-space diagram (PREFIX.svg and PREFIX.png).
//
// The whole table is read and checked before anything is written, so bad
// input never leaves an output file behind. Exit status: 0 done (also for an
// empty table), 1 an output could not be written, 2 bad options or input.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "report/diagram_files.h"
#include "report/event_table.h"
#include "report/headway_report.h"
#include "report/headways.h"
#include "report/line_positions.h"
#include "report/options.h"
#include "report/vehicle_runs.h"
#include "model/simulation.h"
#include "scenario/scenario_reader.h"

namespace {

constexpr const char* kProgram = "korvel-report";
constexpr int kOutputFailed = 1;
constexpr int kBadInput = 2;

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return status;
}

// Reads the table named by `input` ("-": standard input) into `events`.
// Returns 0, or the exit status after printing the message.
int readTable(const std::string& input, const LinePositions& network,
              std::vector<TableEvent>* events) {
  const bool fromStdin = input == "-";
  std::ifstream file;
  if (!fromStdin) {
    file.open(input);
    if (!file.is_open()) {
      return fail(kBadInput, "cannot read '" + input + "': " + std::strerror(errno));
    }
  }
  std::istream& in = fromStdin ? std::cin : file;
  TableError error;
  if (readEventTable(in, network, events, &error)) return 0;
  const std::string name = fromStdin ? "<stdin>" : input;
  if (error.line == 0) return fail(kBadInput, name + ": " + error.message);
  return fail(kBadInput, name + ":" + std::to_string(error.line) + ": " + error.message);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  ReportOptions options;
  std::string error;
  if (!parseReportOptions(argc, argv, &options, &error)) {
    return fail(kBadInput, error + "\nTry 'korvel-report --help' for more information.");
  }
  if (options.help) {
    std::cout << kReportUsage;
    return std::cout.flush() ? 0 : kOutputFailed;
  }

  LinePositions network;
  if (options.scenarioFile.empty()) {
    network = builtInLinePositions();
  } else {
    Scenario scenario;
    if (!readScenarioFile(options.scenarioFile, scenario, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      return kBadInput;
    }
    Simulation simulation(scenario);
    simulation.initialise(scenario);
    network = linePositionsOf(simulation);
  }
  std::vector<TableEvent> events;
  if (const int status = readTable(options.input, network, &events); status != 0) {
    return status;
  }
  if (events.empty()) {
    std::fprintf(stderr, "%s: the table holds no events: nothing to draw\n", kProgram);
    return 0;
  }

  const VehicleRuns runs = buildVehicleRuns(events, network);
  if (!options.outputPrefix.empty() &&
      !writeDiagramFiles(options.outputPrefix, runs, network, &error)) {
    return fail(kOutputFailed, error);
  }
  const std::vector<StopHeadways> stops = headwaysByStop(events, network);
  if (options.tsv) {
    printHeadwayTsv(std::cout, stops, network);
  } else {
    printHeadwayTable(std::cout, stops, network);
    std::cout << '\n';
    printSummary(std::cout, summarise(events, runs, stops), network);
  }
  if (!std::cout.flush()) return fail(kOutputFailed, "cannot write the report");
  return 0;
}
