#include "report/line_measures.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Half a 0.1-minute step: simulated departures sit on the clock's steps,
// whose running sum drifts off the timetable's exact minutes.
constexpr double kPeriodSlackMinutes = 0.05;

}  // namespace

std::vector<double> headwaysByLineOf(const std::vector<ScheduledPeriod>& periods,
                                     int lineCount) {
  std::vector<double> weighted(static_cast<std::size_t>(std::max(lineCount, 0)), 0.0);
  std::vector<double> length(weighted.size(), 0.0);
  for (const ScheduledPeriod& period : periods) {
    if (period.line < 0 || period.line >= lineCount) continue;
    const double span = std::max(period.to - period.from, period.minutes);
    weighted[period.line] += span * period.minutes;
    length[period.line] += span;
  }
  for (std::size_t line = 0; line < weighted.size(); ++line) {
    if (length[line] > 0) weighted[line] /= length[line];
  }
  return weighted;
}

ScheduledHeadways scheduledHeadwaysOf(const Scenario& scenario, int lineCount) {
  ScheduledHeadways scheduled;
  for (const ScenarioHeadway& headway : scenario.headways) {
    scheduled.periods.push_back({headway.line, headway.from, headway.to, headway.minutes});
  }
  if (!scheduled.periods.empty()) {
    scheduled.byLine = headwaysByLineOf(scheduled.periods, lineCount);
  }
  return scheduled;
}

std::vector<PeriodHeadways> measurePeriods(const std::vector<StopHeadways>& stops,
                                           const std::vector<ScheduledPeriod>& periods) {
  std::vector<PeriodHeadways> result;
  for (const ScheduledPeriod& period : periods) {
    PeriodHeadways& figures = result.emplace_back();
    figures.period = period;
    figures.meanMinutes = std::numeric_limits<double>::quiet_NaN();
    // Stops come in running order, a line's first stop first.
    const StopHeadways* first = nullptr;
    for (const StopHeadways& stop : stops) {
      if (stop.line == period.line) {
        first = &stop;
        break;
      }
    }
    if (first == nullptr) continue;
    std::vector<double> within;
    for (const double departure : first->departures) {
      if (departure >= period.from - kPeriodSlackMinutes &&
          departure <= period.to + kPeriodSlackMinutes) {
        within.push_back(departure);
      }
    }
    if (within.size() < 2) continue;
    figures.headways = static_cast<std::int64_t>(within.size() - 1);
    figures.meanMinutes = (within.back() - within.front()) / static_cast<double>(figures.headways);
  }
  return result;
}

double scheduledHeadwayOf(const ScheduledHeadways& scheduled, int line) {
  if (line >= 0 && static_cast<std::size_t>(line) < scheduled.byLine.size() &&
      scheduled.byLine[line] > 0) {
    return scheduled.byLine[line];
  }
  return scheduled.minutes;
}

LineMeasures measureLine(const std::vector<StopHeadways>& stops, int lineCount,
                         const LineMeasureSettings& settings) {
  LineMeasures result;
  std::vector<std::vector<HeadwayMeasures>> byLine(lineCount);
  for (const StopHeadways& stop : stops) {
    const MeasureSettings measure{scheduledHeadwayOf(settings.scheduled, stop.line),
                                  settings.bunchedFraction};
    const std::vector<double> headways = headwaysBetween(stop.departures);
    result.stops.push_back(measureHeadways(headways, measure));
    byLine[stop.line].push_back(result.stops.back());
  }
  for (const std::vector<HeadwayMeasures>& line : byLine) {
    result.directions.push_back(meanOfStops(line));
  }
  result.whole = meanOfStops(result.stops);
  return result;
}
