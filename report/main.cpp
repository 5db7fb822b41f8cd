// korvel-report: turns a Korvel event table into a headway report and, with
// -o, a time-space diagram (PREFIX.svg and PREFIX.png).
//
// The whole table is read and checked before anything is written, so bad
// input never leaves an output file behind. Exit status: 0 done (also for an
// empty table), 1 an output could not be written, 2 bad options or input.
#include <sys/stat.h>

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
#include "report/line_measures.h"
#include "report/line_positions.h"
#include "report/options.h"
#include "report/vehicle_runs.h"

namespace {

constexpr const char* kProgram = "korvel-report";
constexpr int kOutputFailed = 1;
constexpr int kBadInput = 2;

int fail(int status, const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kProgram, message.c_str());
  return status;
}

// Reads the table named by `input` ("-": standard input) through `reader`.
// Returns 0, or the exit status after printing the message.
int readTable(const std::string& input, TableReader* reader) {
  const bool fromStdin = input == "-";
  std::ifstream file;
  if (!fromStdin) {
    file.open(input, std::ios::binary);
    if (!file.is_open()) {
      return fail(kBadInput, "cannot read '" + input + "': " + std::strerror(errno));
    }
  }
  std::istream& in = fromStdin ? std::cin : file;
  if (readEventTable(in, reader)) return 0;
  const TableError& error = reader->error;
  const std::string name = fromStdin ? "<stdin>" : input;
  if (error.line == 0) return fail(kBadInput, name + ": " + error.message);
  return fail(kBadInput, name + ":" + std::to_string(error.line) + ": " + error.message);
}

// Room for the trace points of the table named by `input`: one per event of
// the most a file of its size can hold (real lines are longer than the
// shortest, which leaves room for the few extra points at the ends of runs).
// 0 when the size is not known beforehand (a pipe): the points grow as they
// come. Reserved pages that are never written cost no memory.
std::size_t mostPointsIn(const std::string& input) {
  struct stat status {};
  if (input == "-" || stat(input.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return 0;
  }
  return mostEventsIn(static_cast<std::size_t>(status.st_size));
}

// The scheduled headway and the bunching threshold. A scenario's dispatch
// headways, once scenarios are read (--scenario), go to
// settings.scheduled.byLine, one per line; --headway stays for every line.
LineMeasureSettings measureSettingsOf(const ReportOptions& options) {
  LineMeasureSettings settings;
  settings.scheduled.minutes = options.scheduledHeadway;
  settings.bunchedFraction = options.bunchedFraction;
  return settings;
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

  // Every figure is built while the table is read, so no event is kept; a
  // bad line anywhere still stops everything before a file is written.
  const LinePositions network = builtInLinePositions();
  const std::string& input = options.inputs.front();
  const bool drawing = !options.outputPrefix.empty();
  RunBuilder runBuilder(network, drawing, drawing ? mostPointsIn(input) : 0);
  DepartureCollector departures(network);
  SummaryCounter counter;
  TableReader reader;
  reader.network = &network;
  reader.sink = [&](const TableEvent& event) {
    runBuilder.add(event);
    departures.add(event);
    countEvent(&counter, event);
  };
  if (const int status = readTable(input, &reader); status != 0) {
    return status;
  }
  if (counter.summary.events == 0) {
    std::fprintf(stderr, "%s: the table holds no events: nothing to draw\n", kProgram);
    return 0;
  }

  const VehicleRuns runs = runBuilder.finish();
  if (drawing && !writeDiagramFiles(options.outputPrefix, runs, network, &error)) {
    return fail(kOutputFailed, error);
  }
  const std::vector<StopHeadways> stops = departures.finish();
  const LineMeasureSettings settings = measureSettingsOf(options);
  const LineMeasures measures = measureLine(stops, lineCountOf(network), settings);
  if (options.tsv) {
    printHeadwayTsv(std::cout, stops, measures, network);
  } else {
    printHeadwayTable(std::cout, stops, measures, network);
    std::cout << '\n';
    printMeasureNotes(std::cout, settings);
    printSummary(std::cout, finishSummary(counter, runs, stops), network);
  }
  if (!std::cout.flush()) return fail(kOutputFailed, "cannot write the report");
  return 0;
}
