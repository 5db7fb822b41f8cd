#include "report/line_measures.h"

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
