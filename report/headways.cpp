#include "report/headways.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "events/event_record.h"
#include "report/headway_measures.h"

HeadwayStats headwayStats(const std::vector<double>& times) {
  HeadwayStats stats;
  stats.departures = static_cast<std::int64_t>(times.size());
  if (!stats.hasHeadways()) return stats;
  const std::vector<double> headways = headwaysBetween(times);
  stats.meanMinutes = meanHeadway(headways);
  stats.cv = headwayCv(headways);
  stats.minMinutes = *std::min_element(headways.begin(), headways.end());
  return stats;
}

DepartureCollector::DepartureCollector(const LinePositions& network)
    : network_(network) {
  for (int line = 0; line < lineCountOf(network); ++line) {
    firstOfLine_.push_back(stops_.size());
    for (int stop : network.lineStops[line]) stops_.push_back({line, stop, {}, {}});
  }
}

void DepartureCollector::add(const TableEvent& event) {
  if (event.kind != LeftStop && event.kind != Activated) return;
  const int place = network_.placeOnLine[event.line][event.stop];
  stops_[firstOfLine_[event.line] + place].departures.push_back(event.time);
}

std::vector<StopHeadways> DepartureCollector::finish() {
  for (StopHeadways& stop : stops_) {
    // Tables are in time order; sorting guards hand-made ones.
    if (!std::is_sorted(stop.departures.begin(), stop.departures.end())) {
      std::sort(stop.departures.begin(), stop.departures.end());
    }
    stop.stats = headwayStats(stop.departures);
  }
  return std::move(stops_);
}

std::vector<StopHeadways> headwaysByStop(const std::vector<TableEvent>& events,
                                         const LinePositions& network) {
  DepartureCollector collector(network);
  for (const TableEvent& event : events) collector.add(event);
  return collector.finish();
}

namespace {

// Figures closer than this are equal: the clock's rounding noise (times are
// sums of 0.1) must not pick the worst of stops that are equally bad.
constexpr double kTieTolerance = 1e-6;

bool worse(const HeadwayStats& a, const HeadwayStats& b) {
  if (a.cv > b.cv + kTieTolerance) return true;
  if (a.cv < b.cv - kTieTolerance) return false;
  return a.minMinutes < b.minMinutes - kTieTolerance;
}

}  // namespace

const StopHeadways* worstStop(const std::vector<StopHeadways>& stops) {
  const StopHeadways* worst = nullptr;
  for (const StopHeadways& stop : stops) {
    const HeadwayStats& s = stop.stats;
    if (!s.hasHeadways() || std::isnan(s.cv)) continue;
    if (worst == nullptr || worse(s, worst->stats)) worst = &stop;
  }
  return worst;
}
