#include "report/headway_report.h"

#include <cmath>
#include <cstdio>
#include <set>
#include <string>

#include "events/event_record.h"

namespace {

constexpr const char* kNoFigure = "-";

const char* directionOf(const LinePositions& network, int line) {
  return runsUp(network, line) ? "outbound" : "inbound";
}

// "1 run", "2 runs".
std::string counted(int count, const char* noun) {
  return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

// `value` formatted with `format`, or "-" when the figure does not exist.
std::string figure(bool exists, const char* format, double value) {
  if (!exists || std::isnan(value)) return kNoFigure;
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// The row's fields as text; `precise` for the machine-readable form.
struct Row {
  std::string mean, cv, min;
};

Row rowOf(const HeadwayStats& stats, bool precise) {
  const bool has = stats.hasHeadways();
  return {figure(has, precise ? "%.4f" : "%.2f", stats.meanMinutes),
          figure(has, precise ? "%.4f" : "%.3f", stats.cv),
          figure(has, precise ? "%.4f" : "%.2f", stats.minMinutes)};
}

}  // namespace

ReportSummary summarise(const std::vector<TableEvent>& events,
                        const VehicleRuns& runs,
                        const std::vector<StopHeadways>& stops) {
  ReportSummary summary;
  summary.events = static_cast<int>(events.size());
  summary.runs = static_cast<int>(runs.runs.size());
  std::set<int> vehicles;
  for (const TableEvent& event : events) {
    vehicles.insert(event.vehicle);
    if (event.kind != Blocked) continue;
    ++summary.holdUps;
    if (event.marked) ++summary.holdUpsAtStops;
  }
  summary.vehicles = static_cast<int>(vehicles.size());
  summary.worst = worstStop(stops);
  return summary;
}

void printHeadwayTable(std::ostream& out, const std::vector<StopHeadways>& stops,
                       const LinePositions& network) {
  char text[160];
  std::snprintf(text, sizeof text, "%4s  %-9s %4s  %10s  %12s  %6s  %11s\n",
                "line", "direction", "stop", "departures", "mean headway", "CV",
                "min headway");
  out << text;
  for (const StopHeadways& stop : stops) {
    const Row row = rowOf(stop.stats, false);
    std::snprintf(text, sizeof text, "%4d  %-9s %4d  %10d  %12s  %6s  %11s\n",
                  stop.line, directionOf(network, stop.line), stop.stop,
                  stop.stats.departures, row.mean.c_str(), row.cv.c_str(),
                  row.min.c_str());
    out << text;
  }
}

void printHeadwayTsv(std::ostream& out, const std::vector<StopHeadways>& stops,
                     const LinePositions& network) {
  out << "line\tdirection\tstop\tdepartures\tmean_headway_min\tcv\tmin_headway_min\n";
  for (const StopHeadways& stop : stops) {
    const Row row = rowOf(stop.stats, true);
    out << stop.line << '\t' << directionOf(network, stop.line) << '\t'
        << stop.stop << '\t' << stop.stats.departures << '\t' << row.mean
        << '\t' << row.cv << '\t' << row.min << '\n';
  }
}

void printSummary(std::ostream& out, const ReportSummary& summary,
                  const LinePositions& network) {
  out << "Summary: " << counted(summary.events, "event") << ", "
      << counted(summary.vehicles, "vehicle") << ", " << counted(summary.runs, "run")
      << "; " << counted(summary.holdUps, "hold-up") << " ("
      << summary.holdUpsAtStops << " at stops); ";
  if (summary.worst == nullptr) {
    out << "worst stop: none (no stop has two departures)\n";
    return;
  }
  const StopHeadways& worst = *summary.worst;
  char text[160];
  std::snprintf(text, sizeof text,
                "worst stop: %d %s (line %d), CV %.3f, min headway %.2f min\n",
                worst.stop, directionOf(network, worst.line), worst.line,
                worst.stats.cv, worst.stats.minMinutes);
  out << text;
}
