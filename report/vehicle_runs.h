// The traces of a time-space diagram: one per vehicle run, plus the marks of
// entries into service, exits from service and hold-ups.
//
// A run is one task: from the vehicle's departure at its line's first stop
// (or its activation there) to its arrival at the line's last stop, followed
// by the dwell there until the vehicle leaves that stop (on its next run, or
// out of service), so that every dwell shows as a flat step. A table that
// starts or stops in the middle of a run still gives a trace for the part it
// holds: a stop event that does not continue the vehicle's current run on the
// same line starts a new one.
//
// A hold-up is marked on the held vehicle's trace at the time of the Blocked
// record. The table does not say where on its arc the vehicle stood, so the
// mark sits where the trace, drawn straight between departure and arrival,
// passes at that time.
#pragma once

#include <vector>

#include "report/event_table.h"
#include "report/line_positions.h"

struct TracePoint {
  double time = 0.0;  // minutes
  double km = 0.0;    // position along the line's axis
};

struct VehicleRun {
  int vehicle = -1;
  int line = -1;
  std::vector<TracePoint> points;  // in time order; equal km in a row is a dwell
};

enum class MarkKind {
  Activated,      // entry into service
  LeftService,    // no new task, or end of work
  HeldUp,         // a plain Blocked record
  HeldUpAtStop,   // a marked ("**") Blocked record
};

struct DiagramMark {
  MarkKind kind = MarkKind::Activated;
  int vehicle = -1;
  double time = 0.0;  // minutes
  double km = 0.0;
};

struct VehicleRuns {
  std::vector<VehicleRun> runs;     // in the order they start in the table
  // Entries into and exits from service in table order, then the hold-ups
  // in table order.
  std::vector<DiagramMark> marks;
};

// REQUIRES: every event passed parseEventLine's checks against `network`.
VehicleRuns buildVehicleRuns(const std::vector<TableEvent>& events,
                             const LinePositions& network);

// The km of `run`'s trace at `time`, straight between its points; the end
// points' km outside the run's time span.
// REQUIRES: run.points is not empty.
double kmAtTime(const VehicleRun& run, double time);
