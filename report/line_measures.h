// The headway measures (report/headway_measures.h) of a table's stops, of
// each direction and of the whole line.
//
// A direction's and the line's figures are the means of their stops'
// figures (every stop with headways weighing the same), so a direction's CV
// is the mean of its stops' CVs.
//
// The scheduled headway H comes from ScheduledHeadways: one for every line
// (korvel-report --headway), or one per line from a scenario's timetable
// (its [[headways]] periods, `byLine`); otherwise each stop's own mean
// headway.
//
// A timetable's headway that changes over the day is measured as one H per
// line: the periods' headways weighted by the periods' lengths. Half of it
// is the timetable's own expected wait (a period of length T at headway h
// adds T h / 2 to the integral of the wait over the day), so the excess
// wait against it is exactly the wait beyond the timetable's. Bunched share
// and adherence are read against the same H; the periods' own headways are
// set beside the measured ones in measurePeriods().
#pragma once

#include <cstdint>
#include <vector>

#include "model/scenario.h"
#include "report/headway_measures.h"
#include "report/headways.h"

// A timetable's headway on one line from its departure at `from` to the
// one at `to` (minutes, at the line's first stop).
struct ScheduledPeriod {
  int line = 0;
  double from = 0.0;
  double to = 0.0;
  double minutes = 0.0;
};

struct ScheduledHeadways {
  double minutes = 0.0;        // every line's; 0: each stop's mean
  std::vector<double> byLine;  // by line number, overrides `minutes`; 0: not given
  std::vector<ScheduledPeriod> periods;  // where `byLine` came from; may be empty
};

// `byLine` from `periods`: each line's periods' headways weighted by their
// lengths (a period of length 0 weighs as one headway of its own); 0 for a
// line without periods.
std::vector<double> headwaysByLineOf(const std::vector<ScheduledPeriod>& periods, int lineCount);

// A scenario's timetable headways ([[headways]]) as periods and `byLine`;
// `minutes` stays 0. Empty when the scenario has none.
ScheduledHeadways scheduledHeadwaysOf(const Scenario& scenario, int lineCount);

// A period beside what the table shows in it: the headways at the line's
// first stop between departures both within [from, to] (half a clock step
// of slack either side).
struct PeriodHeadways {
  ScheduledPeriod period;
  std::int64_t headways = 0;
  double meanMinutes = 0.0;  // NaN without headways
};
std::vector<PeriodHeadways> measurePeriods(const std::vector<StopHeadways>& stops,
                                           const std::vector<ScheduledPeriod>& periods);

struct LineMeasureSettings {
  ScheduledHeadways scheduled;
  double bunchedFraction = kDefaultBunchedFraction;
};

struct LineMeasures {
  std::vector<HeadwayMeasures> stops;       // parallel to the stops measured
  std::vector<HeadwayMeasures> directions;  // by line number
  HeadwayMeasures whole;                    // both directions
};

// H for the stops of `line`; 0 for "each stop's mean".
double scheduledHeadwayOf(const ScheduledHeadways& scheduled, int line);

// REQUIRES: every stop's line lies in 0 .. lineCount - 1.
LineMeasures measureLine(const std::vector<StopHeadways>& stops, int lineCount,
                         const LineMeasureSettings& settings);
