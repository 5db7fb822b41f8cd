#include "vehicles/arc_occupancy.h"

#include <algorithm>

#include "vehicles/vehicle.h"

namespace {

void relist(std::vector<std::vector<int>>& lists, int& key, int wanted,
            int vehicle) {
  if (wanted < 0 || wanted >= static_cast<int>(lists.size())) wanted = -1;
  if (key == wanted) return;
  if (key >= 0) {
    std::vector<int>& old = lists[key];
    const auto place = std::lower_bound(old.begin(), old.end(), vehicle);
    if (place != old.end() && *place == vehicle) old.erase(place);
  }
  if (wanted >= 0) {
    std::vector<int>& list = lists[wanted];
    list.insert(std::lower_bound(list.begin(), list.end(), vehicle), vehicle);
  }
  key = wanted;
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
  const bool inService = vehicle.active > 0;
  relist(running, runningKey[v], inService ? vehicle.arc.index : -1, v);
  relist(standing, standingKey[v],
         inService && vehicle.progress >= 1 ? vehicle.lastStopArc.index : -1, v);
}
