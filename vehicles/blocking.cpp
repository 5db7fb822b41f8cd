// Blocking detection: a vehicle may not overtake another one.
#include <limits>
#include <vector>

#include "events/event_store.h"
#include "model/simulation.h"
#include "vehicles/movement.h"

namespace {

// The vehicles listed in either ascending list, each once, in ascending
// order; `visit` returns true to stop.
template <typename Visit>
bool forEachInIndexOrder(const std::vector<int>* a, const std::vector<int>* b, Visit visit) {
  static const std::vector<int> kNone;
  if (a == nullptr) a = &kNone;
  if (b == nullptr) b = &kNone;
  std::size_t i = 0, j = 0;
  while (i < a->size() || j < b->size()) {
    int next;
    if (j >= b->size() || (i < a->size() && (*a)[i] < (*b)[j])) {
      next = (*a)[i++];
    } else if (i >= a->size() || (*b)[j] < (*a)[i]) {
      next = (*b)[j++];
    } else {
      next = (*a)[i++];
      ++j;
    }
    if (visit(next)) return true;
  }
  return false;
}

const std::vector<int>* listFor(const std::vector<std::vector<int>>& lists, int arc) {
  if (arc < 0 || arc >= static_cast<int>(lists.size())) return nullptr;
  return &lists[arc];
}

// Whether `self`, stepping `stepKm`, would close up further than the
// tolerance beyond a vehicle `distance` km along their arc.
bool reaches(const Vehicle& self, double stepKm, double distance) {
  return self.arcDistance + stepKm > distance + kFollowingTolerance;
}

// Whether `other`, on another arc, stands at the stop `self` left, having
// arrived over the same arc, while `self` is less than halfway along its
// next arc: held there if it followed `other` into the stop.
bool standsAtItsLastStop(const Vehicle& self, const Vehicle& other) {
  return other.lastStopArc.index >= 0 && other.lastStopArc.index == self.lastStopArc.index &&
         other.lastStop == self.lastStop && other.progress >= 1 && self.progress < 0.5;
}

// A detection: `self` is held up by `other`.
bool held(Simulation& simulation, const Vehicle& self, const Vehicle& other, bool marked) {
  storeBlocked(simulation, marked, self.index, self.line, other.index, other.line, self.arc.index);
  ++simulation.bunchesDetected;
  return true;
}

// Only two kinds of vehicle can hold this one up: those on its arc, and
// those standing at its last stop having arrived over the same arc. The
// occupancy lists hold exactly these (and perhaps some that no longer
// qualify), so each check looks at a few vehicles, not the fleet; visiting
// them in index order finds the same blocker and writes the same
// pairs as comparing with every vehicle would.
//
// kMayPass: where vehicles may pass (vehicles/passing.h), `overtakes` on
// this arc or `passesAtStops`. A crowded arc's check compares with every
// vehicle on it, so single file, the default, gets a loop of its own
// without the two tests.
template <bool kMayPass>
bool checkAgainstOthers(Vehicle& self, Simulation& simulation, double stepKm,
                        [[maybe_unused]] bool overtakes, [[maybe_unused]] bool passesAtStops) {
  const ArcOccupancy& occupancy = simulation.occupancy;
  // The pairs with this vehicle as follower, written and read in the
  // ascending order of the comparisons.
  BlockRelation::Walk pairs = simulation.followers.walk(self.index);
  // The lists of a city's thousands of arcs lie all over memory, and most
  // checks find nothing in them; two loads that cannot find anybody are
  // left out (a city's day spent a fifth of its time waiting for them):
  // - a vehicle listed under its arc alone is the one entry of its list;
  // - every vehicle on its arc is in `running`, so one that only stands at
  //   its last stop matters only for the hold there, which ends halfway.
  const std::vector<int>* running = listFor(occupancy.running, self.arc.index);
  if (running != nullptr && running->size() == 1 && self.index >= 0 &&
      self.index < static_cast<int>(occupancy.runningKey.size()) &&
      occupancy.runningKey[self.index] == self.arc.index) {
    running = nullptr;
  }
  const std::vector<int>* standing =
      self.progress < 0.5 ? listFor(occupancy.standing, self.lastStopArc.index) : nullptr;
  return forEachInIndexOrder(running, standing, [&](int o) {
    if (o == self.index) return false;
    const Vehicle& other = simulation.vehicles[o];
    if (other.active <= 0) return false;
    bool marked = false;
    if (other.arc.index == self.arc.index) {
      // Equal entry times never block.
      const bool later = self.arcEntryTime > other.arcEntryTime;
      pairs.set(other.index, later);
      if (!later) return false;
      // It overtakes on an arc of two lanes or more; and where vehicles
      // pass at stops, one standing at the arc's end stop is no
      // obstacle (the berths decide whether it gets in).
      if constexpr (kMayPass) {
        if (overtakes || (passesAtStops && other.progress >= 1)) return false;
      }
      if (!reaches(self, stepKm, other.arcDistance)) return false;
    } else {
      if constexpr (kMayPass) {
        if (passesAtStops) return false;  // it leaves first: they change order
      }
      if (!standsAtItsLastStop(self, other) || !pairs.followed(other.index)) return false;
      marked = true;
    }
    return held(simulation, self, other, marked);
  });
}

// The same check on a crowded arc (vehicles/arc_occupancy.h), with the same
// outcome and the same pairs: the blocker is the lowest index among those
// on the arc that entered before this vehicle and are within its reach (a
// few, found in the arc's tree) and those standing at its last stop that
// hold it there; the pairs it would have written on the way to the blocker
// are those not written yet since both have been on the arc.
template <bool kMayPass>
bool checkOnCrowdedArc(Vehicle& self, Simulation& simulation, double stepKm,
                       [[maybe_unused]] bool overtakes, [[maybe_unused]] bool passesAtStops,
                       const CrowdedArc& crowded) {
  constexpr int kNobody = std::numeric_limits<int>::max();
  const std::vector<Vehicle>& vehicles = simulation.vehicles;
  int blocker = kNobody;
  bool marked = false;
  bool mayBeHeldOnArc = true;
  if constexpr (kMayPass) mayBeHeldOnArc = !overtakes;
  if (mayBeHeldOnArc) {
    crowded.visitReaching(
        crowded.enteredBefore(self.arcEntryTime),
        [&](double distance) { return reaches(self, stepKm, distance); },
        [&](int o) {
          if (o >= blocker) return;
          const Vehicle& other = vehicles[o];
          if (!(self.arcEntryTime > other.arcEntryTime)) return;
          if constexpr (kMayPass) {
            if (passesAtStops && other.progress >= 1) return;
          }
          blocker = o;
        });
  }
  bool mayBeHeldAtStop = self.progress < 0.5;
  if constexpr (kMayPass) mayBeHeldAtStop = mayBeHeldAtStop && !passesAtStops;
  const std::vector<int>* standing =
      mayBeHeldAtStop ? listFor(simulation.occupancy.standing, self.lastStopArc.index) : nullptr;
  if (standing != nullptr) {
    for (int o : *standing) {
      if (o >= blocker) break;
      const Vehicle& other = vehicles[o];
      if (o == self.index || other.active <= 0 || other.arc.index == self.arc.index) continue;
      if (standsAtItsLastStop(self, other) && simulation.followers.followed(o, self.index)) {
        blocker = o;
        marked = true;
        break;
      }
    }
  }
  BlockRelation::Walk pairs = simulation.followers.walk(self.index);
  simulation.occupancy.takeUnwritten(self.index, blocker, [&](int leader) {
    pairs.set(leader, self.arcEntryTime > vehicles[leader].arcEntryTime);
  });
  return blocker != kNobody && held(simulation, self, vehicles[blocker], marked);
}

}  // namespace

bool Vehicle::checkBlocking(Simulation& simulation, double stepKm) {
  const bool overtakes = simulation.passing.overtakesOn(arc.index);
  const bool passesAtStops = simulation.passing.atStops;
  if (const CrowdedArc* crowded = simulation.occupancy.crowdedArcOf(*this)) {
    if (overtakes || passesAtStops) {
      return checkOnCrowdedArc<true>(*this, simulation, stepKm, overtakes, passesAtStops, *crowded);
    }
    return checkOnCrowdedArc<false>(*this, simulation, stepKm, false, false, *crowded);
  }
  if (overtakes || passesAtStops) {
    return checkAgainstOthers<true>(*this, simulation, stepKm, overtakes, passesAtStops);
  }
  return checkAgainstOthers<false>(*this, simulation, stepKm, false, false);
}
