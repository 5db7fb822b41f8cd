// The vehicle movement step.
#include <algorithm>
#include <cmath>
#include <limits>

#include "events/event_store.h"
#include "model/simulation.h"
#include "model/units.h"
#include "vehicles/control.h"
#include "vehicles/passengers.h"
#include "vehicles/passing.h"
#include "vehicles/vehicle.h"

void Vehicle::step(Simulation& simulation) {
  if (!(simulation.time > 0) || active <= 0) return;
  // What the occupancy lists are made of. Most steps change none of it (a
  // vehicle keeps its arc for many steps, and stands for many), and then
  // the lists, up to date since its last step or activation, need only its
  // new distance.
  const int arcBefore = arc.index;
  const double entryBefore = arcEntryTime;
  const int lastStopArcBefore = lastStopArc.index;
  const bool standingBefore = progress >= 1;
  stepInService(simulation);
  if (active > 0 && arc.index == arcBefore && arcEntryTime == entryBefore &&
      lastStopArc.index == lastStopArcBefore && (progress >= 1) == standingBefore) {
    simulation.occupancy.moved(*this);
    return;
  }
  // Later vehicles of the frame check against where this one is now.
  simulation.occupancy.update(*this);
}

// A task's departure, brought half a step early: the clock is a running sum
// of 0.1 steps and drifts off exact values, and the step nearest the time
// should be the one that leaves.
static bool departureAhead(const Task* task, const Simulation& simulation) {
  return task != nullptr && simulation.time < task->departure - kStepMinutes / 2;
}

void Vehicle::stepInService(Simulation& simulation) {
  // A vehicle put into service before its first task's departure stands at
  // the first stop until then.
  if (dwelling == 0 && progress == 0 && arc.position == 0 &&
      departureAhead(tasks != nullptr ? tasks->current : nullptr, simulation)) {
    return;
  }
  if (dwelling == 1) {
    if (countDownDwell(simulation)) return;
    if (decideHold(simulation)) return;
    if (!depart(simulation)) return;
  }
  move(simulation);
}

bool Vehicle::countDownDwell(Simulation& simulation) {
  double left = dwellLeft - kStepMinutes;
  if (!(left > 0) && doorsOpen && hold == HoldState::Dwelling)
    left = boardDuringDwell(simulation, left);
  if (left > 0) {
    dwellLeft = left;
    return true;
  }
  // With passengers, what this step overshot the dwell by comes off the
  // next dwell; the countdown of a hold, or of the wait to decide one, is
  // not a dwell's, nor is a step standing on for the next task (which would
  // carry a whole step).
  if (simulation.passengers.enabled() && hold == HoldState::Dwelling && !standsOn) {
    dwellCarry = -left;
  }
  return false;
}

// A round of boarding that adds less than this ends the dwell: in
// deterministic mode the rounds add a geometric series (ratio boarding time x
// rate), and its tail is far below the clock's step. The cap on rounds is a
// guard: rounds of at least kLastRoundMinutes cross the at most one step a
// dwell can overshoot long before it.
constexpr double kLastRoundMinutes = 1e-6;
constexpr int kMaxRoundsAStep = 100000;

double Vehicle::boardDuringDwell(Simulation& simulation, double left) {
  PassengerState& passengers = simulation.passengers;
  const double loadBefore = load - service.boarded;
  for (int round = 0; round < kMaxRoundsAStep; ++round) {
    const double before =
        passengerDwell(passengers.settings, service.alighted, service.boarded, loadBefore);
    // Those who came by the dwell's unrounded end (the clock less what this
    // step overshoots it by) board and lengthen it.
    if (!(boardLatecomers(passengers, *this, arc.toStop, simulation.time + left) > 0)) break;
    const double added =
        passengerDwell(passengers.settings, service.alighted, service.boarded, loadBefore) - before;
    left += added;
    if (left > 0) return left;
    if (added < kLastRoundMinutes) break;
  }
  doorsOpen = false;
  dwellEnded = simulation.time;
  return left;
}

bool Vehicle::decideHold(Simulation& simulation) {
  if (!simulation.control.enabled() || hold == HoldState::Decided) return false;
  hold = HoldState::Ready;
  if (waitsForVehicleAhead(simulation, *this)) {
    dwellLeft = kStepMinutes / 2;  // ready again at the next step
    return true;
  }
  const int steps = holdSteps(simulation, *this);
  // An external point's caller answers first; this step is then taken
  // again from its start, nothing having changed.
  if (steps == kAwaitingAnswer) return true;
  hold = HoldState::Decided;
  heldSteps = steps;
  if (heldSteps == 0) return false;
  // Half a step short of the hold, so that rounding in the countdown never
  // adds a step.
  dwellLeft = (heldSteps - 0.5) * kStepMinutes;
  return true;
}

bool Vehicle::depart(Simulation& simulation) {
  dwelling = 0;
  dwellLeft = 0;
  if (!std::isnan(dwellEnded)) {
    // Boarding until departure: who came while it was held (or waited to
    // decide) boards; the hold's end stays the departure.
    if (simulation.time > dwellEnded + kStepMinutes / 2) {
      boardLatecomers(simulation.passengers, *this, arc.toStop, simulation.time);
    }
    dwellEnded = std::numeric_limits<double>::quiet_NaN();
  }
  const Line& current = simulation.lines[line];
  if (simulation.control.enabled()) {
    // A hold's record precedes a departure; a vehicle that leaves service
    // here (closing mode may have begun during its hold) stores none.
    const bool leaves = arc.position >= current.arcCount - 1 &&
                        (simulation.closing > 0 || tasks->current->next == nullptr);
    if (leaves) heldSteps = 0;
    leaveControlStop(simulation);
  }
  if (arc.position < current.arcCount - 1) {
    arc = current.arcs[arc.position + 1];
    arcDistance = 0;
    arcEntryTime = simulation.time;
  } else if (simulation.closing > 0) {
    storeEndOfWork(simulation, index, line, arc.toStop);
    active = 0;
    return false;
  } else {
    Task* nextTask = tasks->current->next;
    if (nextTask == nullptr) {
      storeNoNewTask(simulation, index, line, arc.toStop);
      active = 0;
      return false;
    }
    if (departureAhead(nextTask, simulation)) {
      // Its timetable lets it leave later: it stands on at the terminal.
      dwelling = 1;
      standsOn = true;
      return false;
    }
    tasks->current = nextTask;
    standsOn = false;
    arc = simulation.lines[nextTask->line].arcs[0];
    line = nextTask->line;
    arcDistance = 0;
    tripDistance = 0;
    arcEntryTime = simulation.time;
  }
  progress = 0;
  enterArcTimes(simulation);
  if (simulation.noise.enabled()) enterArcNoise(simulation);
  if (simulation.control.enabled()) noteStopDeparture(simulation, *this, arc.fromStop);
  storeStopEvent(simulation, LeftStop, index, line, arc.fromStop,
                 simulation.passengers.enabled() ? &service : nullptr);
  return true;
}

void Vehicle::leaveControlStop(Simulation& simulation) {
  const int stop = arc.toStop;
  if (heldSteps > 0) {
    const ControlPointState& state =
        simulation.control.points[simulation.control.pointAtStop[stop]];
    storeControlHold(simulation, index, line, stop, heldSteps * kStepMinutes, state.point.strategy);
  }
  noteDeparture(simulation, *this);
  heldSteps = 0;
}

void Vehicle::enterArcTimes(const Simulation& simulation) {
  const Task* task = tasks != nullptr ? tasks->current : nullptr;
  if (task == nullptr || task->timing < 0) return;
  const std::vector<double>& minutes =
      simulation.lines[line].timings[static_cast<std::size_t>(task->timing)].runningMinutes;
  if (arc.position >= 0 && static_cast<std::size_t>(arc.position) < minutes.size()) {
    arc.runningMinutes = minutes[static_cast<std::size_t>(arc.position)];
  }
}

void Vehicle::enterArcNoise(Simulation& simulation) {
  runningFactor = drawRunningFactor(simulation.noise, index, line, arc.position, simulation.time);
}

void Vehicle::move(Simulation& simulation) {
  if (simulation.trueKm) {
    moveByKm(simulation);
    return;
  }
  // The running-time factor stretches the arc's time: the step covers
  // 1 / factor of what it would (1 without noise, which changes no bit).
  double stepKm = stepLengthKm(speed) / runningFactor;
  const double runningMinutes = arc.runningMinutes * runningFactor;
  // The x extent of the widened box converts km to view units; the aspect
  // factors of the view mapping do not enter. Stops that all share one x
  // leave no x extent: the y extent, which then spans the view, stands in.
  const double extent = simulation.kmToViewExtent();
  double viewStep = extent > 0 ? 2 * stepKm / extent : 0.0;
  if (runningMinutes > 0) {
    // An arc with a running time is crossed in that many steps whatever the
    // conversion (the step that leaves counted, the one that arrives too);
    // its km follow from the same conversion backwards. A billionth more,
    // so that rounding in the summed progress never costs a whole step.
    viewStep = arc.length * kStepMinutes / runningMinutes * (1 + 1e-9);
    stepKm = extent > 0 ? viewStep * extent / 2 : 0.0;
  }
  const double dx = arc.x2 - arc.x1;
  const double dy = arc.y2 - arc.y1;
  const double len = arc.length;
  // Candidate offset from the arc's start point after the step. An arc of
  // length 0 has no direction: it counts as reached at once, at its start,
  // unless it has a running time, which holds whatever the distance (the
  // vehicle stands at its start, its progress counting the steps).
  double offsetX = 0, offsetY = 0, candidate = 1;
  if (len > 0) {
    offsetX = viewStep * dx / len + progress * dx;
    offsetY = viewStep * dy / len + progress * dy;
    candidate = std::sqrt(offsetX * offsetX + offsetY * offsetY) / len;
  } else if (runningMinutes > 0) {
    candidate = progress + kStepMinutes / runningMinutes * (1 + 1e-9);
  }

  // Where the step would take the vehicle, as the window draws it: on the
  // arc's shape where it has one (its points are drawn under this rule too).
  const auto reached = [&] {
    if (simulation.arcShape(arc.index).empty()) {
      return ViewPoint{arc.x1 + offsetX, arc.y1 + offsetY};
    }
    return simulation.pointOnArc(arc, std::min(candidate, 1.0));
  };
  if (candidate < 1) {
    if (checkBlocking(simulation, stepKm)) {
      const ViewPoint point = reached();
      simulation.addBunchingPoint(point.x, point.y);
    } else {
      progress = candidate;
      tripDistance += stepKm;
      arcDistance += stepKm;
    }
    return;
  }

  const ViewPoint point = reached();
  arrive(simulation, stepKm, point.x, point.y);
}

void Vehicle::moveByKm(Simulation& simulation) {
  // The arc's own km: progress is the share of them covered, and a step's
  // share is its km over the arc's. A running time makes the share fixed
  // (the same billionth more as above) and the km follow from it. An arc
  // of 0 km without a running time is reached at once. The running-time
  // factor stretches the arc's time as in move().
  double stepKm = stepLengthKm(speed) / runningFactor;
  const double runningMinutes = arc.runningMinutes * runningFactor;
  double share = 1.0;
  if (runningMinutes > 0) {
    share = kStepMinutes / runningMinutes * (1 + 1e-9);
    stepKm = share * arc.lengthKm;
  } else if (arc.lengthKm > 0) {
    share = stepKm / arc.lengthKm;
  }
  const double candidate = progress + share;
  if (candidate < 1) {
    if (checkBlocking(simulation, stepKm)) {
      const ViewPoint point = simulation.pointOnArc(arc, candidate);
      simulation.addBunchingPoint(point.x, point.y);
    } else {
      progress = candidate;
      tripDistance += stepKm;
      arcDistance += stepKm;
    }
    return;
  }
  const ViewPoint end = simulation.pointOnArc(arc, 1.0);
  arrive(simulation, stepKm, end.x, end.y);
}

// The line of the task a vehicle arriving at its line's last stop turns to
// there (its next task's, when that line starts at this stop and the day is
// not closing), whose people it boards too; -1 elsewhere. Only line queues
// ask: the stop's own queue boards every vehicle.
static int turningLine(const Simulation& simulation, const Vehicle& vehicle) {
  if (simulation.passengers.lineQueues.empty() || simulation.closing > 0) return -1;
  const Line& current = simulation.lines[vehicle.line];
  if (vehicle.arc.position < current.arcCount - 1 || vehicle.tasks == nullptr ||
      vehicle.tasks->current == nullptr || vehicle.tasks->current->next == nullptr) {
    return -1;
  }
  const int next = vehicle.tasks->current->next->line;
  const Line& nextLine = simulation.lines[next];
  if (nextLine.arcCount < 1 || nextLine.arcs[0].fromStop != vehicle.arc.toStop) return -1;
  return next;
}

void Vehicle::arrive(Simulation& simulation, double stepKm, double pointX, double pointY) {
  lastStopArc = simulation.arcs[arc.index];
  lastStop = arc.toStop;
  orderKey = index / 10000.0 + simulation.time;
  StopService plan;
  int nextLine = -1;
  if (simulation.passengers.enabled()) {
    // Counted at the unrounded arrival: the time the carried overshoot of
    // earlier dwells made this one late by.
    countArrivals(simulation.passengers, arc.toStop, simulation.time - dwellCarry);
    nextLine = turningLine(simulation, *this);
    plan = planService(simulation.passengers, *this, arc.toStop, nextLine);
  }
  storeStopEvent(simulation, ArrivedAtStop, index, line, arc.toStop,
                 simulation.passengers.enabled() ? &plan : nullptr);
  if (checkBlocking(simulation, stepKm) || waitsForBerth(simulation, *this)) {
    // Not let in: the next step arrives (and stores the arrival) again.
    simulation.addBunchingPoint(pointX, pointY);
    return;
  }
  progress = 1;
  dwelling = 1;
  hold = HoldState::Dwelling;
  heldSteps = 0;
  if (simulation.control.enabled()) noteArrival(simulation, *this);
  if (simulation.passengers.enabled()) {
    serveStop(simulation.passengers, *this, arc.toStop, plan, nextLine);
    doorsOpen = simulation.passengers.settings.boardUntilDeparture;
    dwellEnded = std::numeric_limits<double>::quiet_NaN();
  }
  dwellLeft = dwellAt(simulation, plan);
  // Distances count whole steps, also when less was needed to reach the stop.
  tripDistance += stepKm;
  arcDistance += stepKm;
}

double Vehicle::dwellAt(Simulation& simulation, const StopService& served) {
  if (simulation.passengers.enabled()) {
    return passengerDwell(simulation.passengers.settings, served.alighted, served.boarded,
                          served.onBoard - served.alighted) -
           dwellCarry;
  }
  const Task* task = tasks != nullptr ? tasks->current : nullptr;
  double dwell = simulation.lines[line].baseDwellAt(arc.position + 1, simulation.dwellBase,
                                                    task != nullptr ? task->timing : -1);
  if (simulation.dwellSpread != 0) {
    const auto draw = static_cast<int>(simulation.dwellStream.below(1001));
    dwell += simulation.dwellSpread * 2 * draw / 1000.0;
  }
  return dwell;
}
