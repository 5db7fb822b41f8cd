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
      standingKey(std::max(vehicleCount, 0), -1),
      crowded(std::max(arcCount, 0)),
      listing(std::max(vehicleCount, 0)) {}

void ArcOccupancy::update(const Vehicle& vehicle) {
  const int v = vehicle.index;
  if (v < 0 || v >= static_cast<int>(runningKey.size())) return;
  const int arcs = static_cast<int>(running.size());
  const auto listable = [arcs](int arc) { return arc >= 0 && arc < arcs ? arc : -1; };
  const bool inService = vehicle.active > 0;
  const int onArc = inService ? listable(vehicle.arc.index) : -1;
  const int standsAt =
      inService && vehicle.progress >= 1 ? listable(vehicle.lastStopArc.index) : -1;
  Listing& listed = listing[v];
  listed.distance = vehicle.arcDistance;
  // Most steps change neither: a vehicle keeps its arc for many steps. A new
  // entry time on the same arc is a new run over it.
  if (onArc != runningKey[v] || (onArc >= 0 && !(vehicle.arcEntryTime == listed.entry))) {
    if (runningKey[v] >= 0) leave(v, runningKey[v]);
    relist(running, runningKey[v], onArc, v);
    runningKey[v] = onArc;
    listed.entry = vehicle.arcEntryTime;
    if (onArc >= 0) join(v, onArc);
  } else {
    placeInTree(v);
  }
  if (standsAt != standingKey[v]) {
    relist(standing, standingKey[v], standsAt, v);
    standingKey[v] = standsAt;
  }
}

void ArcOccupancy::moved(const Vehicle& vehicle) {
  const int v = vehicle.index;
  if (v < 0 || v >= static_cast<int>(runningKey.size())) return;
  listing[v].distance = vehicle.arcDistance;
  placeInTree(v);
}

// Gives `v`'s noted distance to its arc's tree, if the arc is crowded.
void ArcOccupancy::placeInTree(int v) {
  const int arc = runningKey[v];
  if (arc >= 0 && crowded[arc] != nullptr)
    crowded[arc]->setDistance(listing[v].slot, listing[v].distance);
}

const CrowdedArc* ArcOccupancy::crowdedArcOf(const Vehicle& vehicle) const {
  const int v = vehicle.index;
  if (v < 0 || v >= static_cast<int>(runningKey.size())) return nullptr;
  const int arc = runningKey[v];
  if (arc < 0 || arc != vehicle.arc.index || crowded[arc] == nullptr) return nullptr;
  // A vehicle set by hand since its last update() is checked the long way.
  const Listing& listed = listing[v];
  if (!(listed.entry == vehicle.arcEntryTime) || !(listed.distance == vehicle.arcDistance)) {
    return nullptr;
  }
  return crowded[arc].get();
}

// `v`, just listed under `arc`, joins it.
void ArcOccupancy::join(int v, int arc) {
  Listing& listed = listing[v];
  listed.joined = ++listings;
  listed.writtenTo = -1;
  listed.lateJoiners.clear();
  if (crowded[arc] == nullptr) {
    if (static_cast<int>(running[arc].size()) >= crowdedFrom) crowd(arc);
    return;
  }
  CrowdedArc& trees = *crowded[arc];
  if (trees.add(v, listed.entry, listed.distance)) {
    for (int s = 0; s < trees.used; ++s) listing[trees.vehicle[s]].slot = s;
  } else {
    listed.slot = trees.used - 1;
  }
  // Each follower on the arc owes it a write; above its written mark the
  // list says so already.
  for (int follower : running[arc]) {
    Listing& other = listing[follower];
    if (follower == v || v > other.writtenTo) continue;
    other.lateJoiners.emplace_back(v, listed.joined);
    std::push_heap(other.lateJoiners.begin(), other.lateJoiners.end(), laterLeader);
  }
}

// `v`, still listed under `arc`, leaves it.
void ArcOccupancy::leave(int v, int arc) {
  Listing& listed = listing[v];
  listed.joined = 0;
  listed.lateJoiners = {};
  if (crowded[arc] == nullptr) return;
  CrowdedArc& trees = *crowded[arc];
  trees.remove(listed.slot);
  listed.slot = -1;
  // (The list still holds `v`.)
  if (trees.live < crowdedFrom / 2) uncrowd(arc);
}

// The arc has become crowded: nothing is written yet for its vehicles.
void ArcOccupancy::crowd(int arc) {
  // In entry order, so that each goes at the end.
  std::vector<int> members = running[arc];
  std::stable_sort(members.begin(), members.end(),
                   [this](int a, int b) { return listing[a].entry < listing[b].entry; });
  auto trees = std::make_unique<CrowdedArc>();
  for (int v : members) trees->add(v, listing[v].entry, listing[v].distance);
  for (int s = 0; s < trees->used; ++s) {
    Listing& listed = listing[trees->vehicle[s]];
    listed.slot = s;
    listed.writtenTo = -1;
    listed.lateJoiners.clear();
  }
  crowded[arc] = std::move(trees);
}

// Back to passes over the list, which write every pair they pass.
void ArcOccupancy::uncrowd(int arc) {
  for (int v : running[arc]) {
    Listing& listed = listing[v];
    listed.slot = -1;
    listed.writtenTo = -1;
    listed.lateJoiners = {};
  }
  crowded[arc].reset();
}
