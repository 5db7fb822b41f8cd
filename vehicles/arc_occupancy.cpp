#include "vehicles/arc_occupancy.h"

#include <algorithm>

#include "vehicles/vehicle.h"

namespace {

// Moves `vehicle` from list `from` (-1: none) to list `to` (-1: none).
void relist(std::vector<std::vector<int>>& lists, int from, int to, int vehicle) {
  if (from >= 0) {
    std::vector<int>& old = lists[from];
    const auto place = std::lower_bound(old.begin(), old.end(), vehicle);
    if (place != old.end() && *place == vehicle) old.erase(place);
  }
  if (to >= 0) {
    std::vector<int>& list = lists[to];
    list.insert(std::lower_bound(list.begin(), list.end(), vehicle), vehicle);
  }
}

}  // namespace

ArcOccupancy::ArcOccupancy(int arcCount, int vehicleCount)
    : running(std::max(arcCount, 0)),
      standing(std::max(arcCount, 0)),
      runningKey(std::max(vehicleCount, 0), -1),
      standingKey(std::max(vehicleCount, 0), -1) {}

void ArcOccupancy::update(const Vehicle& vehicle) {
  const int v = vehicle.index;
  if (v < 0 || v >= static_cast<int>(runningKey.size())) return;
  const int arcs = static_cast<int>(running.size());
  const auto listable = [arcs](int arc) { return arc >= 0 && arc < arcs ? arc : -1; };
  const bool inService = vehicle.active > 0;
  const int onArc = inService ? listable(vehicle.arc.index) : -1;
  const int standsAt =
      inService && vehicle.progress >= 1 ? listable(vehicle.lastStopArc.index) : -1;
  // Most steps change neither: a vehicle keeps its arc for many steps.
  if (onArc != runningKey[v]) {
    relist(running, runningKey[v], onArc, v);
    runningKey[v] = onArc;
  }
  if (standsAt != standingKey[v]) {
    relist(standing, standingKey[v], standsAt, v);
    standingKey[v] = standsAt;
  }
}
