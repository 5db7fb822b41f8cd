#include "report/vehicle_runs.h"

#include <algorithm>
#include <cstddef>

#include "events/event_record.h"

namespace {

// What the builder remembers of one vehicle between its events.
struct VehicleState {
  int run = -1;         // index of its latest run; -1 before the first
  bool open = false;    // the latest run has not reached its line's last stop
  int lastStop = -1;    // stop of the latest point of the latest run
};

// A Blocked record waiting for its run's trace to be complete.
struct PendingHoldUp {
  int run = -1;  // -1 when the vehicle had no run yet
  const TableEvent* event = nullptr;
};

class RunBuilder {
 public:
  explicit RunBuilder(const LinePositions& network)
      : network_(network), states_(network.vehicleCount) {}

  void add(const TableEvent& event) {
    switch (event.kind) {
      case Activated: activated(event); break;
      case LeftStop: leftStop(event); break;
      case ArrivedAtStop: arrived(event); break;
      case NoNewTask:
      case EndOfWork: leftService(event); break;
      case Blocked: holdUps_.push_back({states_[event.vehicle].run, &event}); break;
      default: break;
    }
  }

  VehicleRuns finish() {
    for (const PendingHoldUp& pending : holdUps_) placeHoldUp(pending);
    return std::move(result_);
  }

 private:
  double km(int stop) const { return network_.stopKm[stop]; }

  void startRun(const TableEvent& event) {
    VehicleState& state = states_[event.vehicle];
    state.run = static_cast<int>(result_.runs.size());
    state.open = true;
    state.lastStop = event.stop;
    result_.runs.push_back({event.vehicle, event.line, {{event.time, km(event.stop)}}});
  }

  // Adds a point to the vehicle's latest run.
  void extend(const TableEvent& event) {
    VehicleState& state = states_[event.vehicle];
    result_.runs[state.run].points.push_back({event.time, km(event.stop)});
    state.lastStop = event.stop;
  }

  bool continuesRun(const TableEvent& event) const {
    const VehicleState& state = states_[event.vehicle];
    return state.run >= 0 && state.open &&
           result_.runs[state.run].line == event.line;
  }

  // True when the vehicle's latest run ended standing at the event's stop:
  // the event closes that run's final dwell.
  bool endsDwellOfLastRun(const TableEvent& event) const {
    const VehicleState& state = states_[event.vehicle];
    return state.run >= 0 && !state.open && state.lastStop == event.stop;
  }

  void mark(MarkKind kind, const TableEvent& event) {
    result_.marks.push_back({kind, event.vehicle, event.time, km(event.stop)});
  }

  void activated(const TableEvent& event) {
    startRun(event);
    mark(MarkKind::Activated, event);
  }

  void leftStop(const TableEvent& event) {
    if (continuesRun(event)) {
      extend(event);
      return;
    }
    if (endsDwellOfLastRun(event)) extend(event);
    startRun(event);
  }

  void arrived(const TableEvent& event) {
    if (continuesRun(event)) {
      extend(event);
    } else {
      startRun(event);
    }
    if (event.stop == lastStopOf(network_, event.line)) {
      states_[event.vehicle].open = false;
    }
  }

  void leftService(const TableEvent& event) {
    VehicleState& state = states_[event.vehicle];
    if (state.run >= 0 && state.lastStop == event.stop) extend(event);
    state.open = false;
    mark(MarkKind::LeftService, event);
  }

  void placeHoldUp(const PendingHoldUp& pending) {
    const TableEvent& event = *pending.event;
    const double where =
        pending.run >= 0 ? kmAtTime(result_.runs[pending.run], event.time)
                         : km(network_.arcFromStop[event.arc]);
    result_.marks.push_back({event.marked ? MarkKind::HeldUpAtStop : MarkKind::HeldUp,
                             event.vehicle, event.time, where});
  }

  const LinePositions& network_;
  std::vector<VehicleState> states_;
  std::vector<PendingHoldUp> holdUps_;
  VehicleRuns result_;
};

}  // namespace

VehicleRuns buildVehicleRuns(const std::vector<TableEvent>& events,
                             const LinePositions& network) {
  RunBuilder builder(network);
  for (const TableEvent& event : events) builder.add(event);
  return builder.finish();
}

double kmAtTime(const VehicleRun& run, double time) {
  const std::vector<TracePoint>& points = run.points;
  // The first point later than `time`; a dwell's two points share a km, so
  // taking the last of equal times is right at both ends of a dwell.
  const auto after = std::upper_bound(
      points.begin(), points.end(), time,
      [](double t, const TracePoint& point) { return t < point.time; });
  if (after == points.begin()) return points.front().km;
  if (after == points.end()) return points.back().km;
  const TracePoint& a = *(after - 1);
  const TracePoint& b = *after;
  if (b.time <= a.time) return b.km;  // only in a table whose times go back
  return a.km + (b.km - a.km) * (time - a.time) / (b.time - a.time);
}
