#include "vehicles/crowded_arc.h"

#include <algorithm>
#include <limits>

namespace {
constexpr double kNowhere = std::numeric_limits<double>::infinity();
}  // namespace

bool CrowdedArc::add(int v, double entryTime, double arcDistance) {
  // Vehicles enter at the clock's time, the latest so far, so they go at
  // the end; one set by hand to an earlier time, or a full tree, renumbers.
  if (used == capacity || (used > 0 && entryTime < entry[used - 1]) || entryTime != entryTime) {
    renumber(v, entryTime, arcDistance);
    return true;
  }
  entry[used] = entryTime;
  vehicle[used] = v;
  setDistance(used, arcDistance);
  ++used;
  ++live;
  return false;
}

void CrowdedArc::remove(int slot) {
  vehicle[slot] = -1;
  setDistance(slot, kNowhere);
  --live;
}

void CrowdedArc::setDistance(int slot, double arcDistance) {
  int node = capacity + slot;
  least[node] = arcDistance;
  for (node /= 2; node >= 1; node /= 2) {
    least[node] = std::min(least[2 * node], least[2 * node + 1]);
  }
}

int CrowdedArc::enteredBefore(double entryTime) const {
  return static_cast<int>(std::lower_bound(entry.begin(), entry.begin() + used, entryTime) -
                          entry.begin());
}

void CrowdedArc::renumber(int v, double entryTime, double arcDistance) {
  struct Held {
    double entry;
    int vehicle;
    double distance;
  };
  std::vector<Held> held;
  held.reserve(live + 1);
  for (int s = 0; s < used; ++s) {
    if (vehicle[s] >= 0) held.push_back({entry[s], vehicle[s], least[capacity + s]});
  }
  // A time that is not a number sorts first: it is below no other, so no
  // vehicle counts as having entered before it, and it before none.
  held.push_back({entryTime != entryTime ? -kNowhere : entryTime, v, arcDistance});
  std::stable_sort(held.begin(), held.end(),
                   [](const Held& a, const Held& b) { return a.entry < b.entry; });
  live = static_cast<int>(held.size());
  used = live;
  capacity = 16;
  while (capacity < 2 * live) capacity *= 2;
  entry.assign(capacity, kNowhere);
  vehicle.assign(capacity, -1);
  least.assign(2 * static_cast<std::size_t>(capacity), kNowhere);
  for (int s = 0; s < used; ++s) {
    entry[s] = held[s].entry;
    vehicle[s] = held[s].vehicle;
    least[capacity + s] = held[s].distance;
  }
  for (int node = capacity - 1; node >= 1; --node) {
    least[node] = std::min(least[2 * node], least[2 * node + 1]);
  }
}
