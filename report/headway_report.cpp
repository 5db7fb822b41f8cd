#include "report/headway_report.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "events/event_record.h"

namespace {

constexpr const char* kNoFigure = "-";

const char* directionOf(const LinePositions& network, int line) {
  return runsUp(network, line) ? "outbound" : "inbound";
}

// "1 run", "2 runs".
std::string counted(std::int64_t count, const char* noun) {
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

void countEvent(SummaryCounter* counter, const TableEvent& event) {
  ReportSummary& summary = counter->summary;
  ++summary.events;
  std::vector<bool>& seen = counter->vehicleSeen;
  if (static_cast<std::size_t>(event.vehicle) >= seen.size()) {
    seen.resize(event.vehicle + 1);
  }
  if (!seen[event.vehicle]) {
    seen[event.vehicle] = true;
    ++summary.vehicles;
  }
  if (event.kind == kControlHoldKind) {
    ++summary.controlHolds;
    summary.controlHeldMinutes += event.heldMinutes;
  }
  if (event.kind != Blocked) return;
  ++summary.holdUps;
  if (event.marked) ++summary.holdUpsAtStops;
}

ReportSummary finishSummary(const SummaryCounter& counter, const VehicleRuns& runs,
                            const std::vector<StopHeadways>& stops) {
  ReportSummary summary = counter.summary;
  summary.runs = runs.runCount;
  for (const StopHeadways& stop : stops) {
    summary.anyHeadways = summary.anyHeadways || stop.stats.hasHeadways();
  }
  summary.worst = worstStop(stops);
  return summary;
}

ReportSummary summarise(const std::vector<TableEvent>& events,
                        const VehicleRuns& runs,
                        const std::vector<StopHeadways>& stops) {
  SummaryCounter counter;
  for (const TableEvent& event : events) countEvent(&counter, event);
  return finishSummary(counter, runs, stops);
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
    std::snprintf(text, sizeof text, "%4d  %-9s %4d  %10lld  %12s  %6s  %11s\n",
                  stop.line, directionOf(network, stop.line), stop.stop,
                  static_cast<long long>(stop.stats.departures), row.mean.c_str(), row.cv.c_str(),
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
  // Only tables of controlled scenarios have control holds; others keep
  // the summary they always had.
  if (summary.controlHolds > 0) {
    char held[64];
    std::snprintf(held, sizeof held, " (%.1f min held); ", summary.controlHeldMinutes);
    out << counted(summary.controlHolds, "control hold") << held;
  }
  if (summary.worst == nullptr) {
    // Without a worst stop either no stop has a headway, or every stop that
    // has some saw all its departures at one time (a mean of 0, no CV).
    out << (summary.anyHeadways
                ? "worst stop: none (every stop's departures are at one time)\n"
                : "worst stop: none (no stop has two departures)\n");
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
