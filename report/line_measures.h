// The headway measures (report/headway_measures.h) of a table's stops, of
// each direction and of the whole line.
//
// A direction's and the line's figures are the means of their stops'
// figures (every stop with headways weighing the same), so a direction's CV
// is the mean of its stops' CVs.
//
// The scheduled headway H comes from ScheduledHeadways: one for every line
// (korvel-report --headway), or one per line from a scenario's dispatch
// once scenarios are read (the `byLine` hook); otherwise each stop's own
// mean headway.
#pragma once

#include <vector>

#include "report/headway_measures.h"
#include "report/headways.h"

struct ScheduledHeadways {
  double minutes = 0.0;        // every line's; 0: each stop's mean
  std::vector<double> byLine;  // by line number, overrides `minutes`; 0: not given
};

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
