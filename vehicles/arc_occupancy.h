// ArcOccupancy: per network arc, the vehicles in service running on it and
// those standing at its end stop having arrived over it, so the blocking
// check looks only at the vehicles that can hold a given one up instead of
// at the whole fleet.
//
// Contract: every vehicle in service is listed under its arc's index in
// `running`, and every vehicle in service with progress 1 (arrived, not yet
// departed) under its lastStopArc's index in `standing`. A list may hold a
// vehicle that no longer qualifies (the check tests every condition again);
// it never misses one that does. Lists are in ascending vehicle index, the
// order the check compares in.
//
// Whoever changes a vehicle's `active`, `arc`, `arcEntryTime`,
// `lastStopArc` or `progress` calls update() for it before another
// vehicle's check runs, and moved() (or update()) when it changed only its
// `arcDistance`; the vehicle step does so at its end, activation and
// set-up likewise.
//
// Crowded arcs: an arc with `crowdedFrom` vehicles running on it or more
// keeps them in a CrowdedArc as well (until fewer than half as many are
// left), and for each of them what the blocking check has still to write
// of the pairs with it as follower (takeUnwritten()). A check on such an
// arc then costs the logarithm of its vehicles for each vehicle less than a
// step ahead, and the pairs it writes, not a pass over every vehicle on it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "vehicles/crowded_arc.h"

struct Vehicle;

// Vehicles on one arc from which it is crowded. A pass over a short list is
// as quick as the tree and keeps none of its books; 64 is a round number,
// not a measured crossover (a test sets `crowdedFrom` to 1 to check every
// arc's way through the tree).
inline constexpr int kCrowdedArcFrom = 64;

struct ArcOccupancy {
  std::vector<std::vector<int>> running;   // by arc index: vehicle indices
  std::vector<std::vector<int>> standing;  // by arc index: vehicle indices
  std::vector<int> runningKey;             // by vehicle: arc it is listed under, -1 none
  std::vector<int> standingKey;            // by vehicle: arc it is listed under, -1 none

  // Crowded arcs, and their vehicles' part in them.
  int crowdedFrom = kCrowdedArcFrom;
  std::vector<std::unique_ptr<CrowdedArc>> crowded;  // by arc; null while not crowded
  struct Listing {
    double entry = 0;          // arcEntryTime when listed under runningKey
    double distance = 0;       // arcDistance at the last update() or moved()
    int slot = -1;             // in its arc's CrowdedArc
    std::uint64_t joined = 0;  // when listed there, in listings; 0 while not listed
    // As follower on a crowded arc: the pair with every vehicle on the arc
    // above `writtenTo` is still unwritten; of those at or below it, the
    // ones in `lateJoiners` (a heap, least leader first) are too.
    int writtenTo = -1;
    std::vector<std::pair<int, std::uint64_t>> lateJoiners;  // (leader, its `joined`)
  };
  // The order of `lateJoiners`' heap: the least leader on top.
  static bool laterLeader(const std::pair<int, std::uint64_t>& a,
                          const std::pair<int, std::uint64_t>& b) {
    return a.first > b.first;
  }
  std::vector<Listing> listing;  // by vehicle
  std::uint64_t listings = 0;

  ArcOccupancy(int arcCount, int vehicleCount);

  // Moves `vehicle` to the lists its fields call for. Arc indices outside
  // the network list it nowhere.
  void update(const Vehicle& vehicle);
  // Takes note of `vehicle`'s new arcDistance.
  void moved(const Vehicle& vehicle);

  // The CrowdedArc `vehicle` runs on, when its arc is crowded and its
  // listing is up to date; null otherwise.
  const CrowdedArc* crowdedArcOf(const Vehicle& vehicle) const;
  // For `follower` on a crowded arc (crowdedArcOf() not null): calls
  // write(leader), in ascending leaders, for each vehicle on its arc with
  // an index up to `upTo` whose pair with it is unwritten since both have
  // been on the arc, and counts those as written.
  template <typename Write>
  void takeUnwritten(int follower, int upTo, Write write);

 private:
  void placeInTree(int v);
  void join(int v, int arc);
  void leave(int v, int arc);
  void crowd(int arc);
  void uncrowd(int arc);
};

template <typename Write>
void ArcOccupancy::takeUnwritten(int follower, int upTo, Write write) {
  Listing& self = listing[follower];
  // Those who joined below the written mark, least first; one that has left
  // the arc (or left and come back) since is no longer owed a write.
  std::vector<std::pair<int, std::uint64_t>>& late = self.lateJoiners;
  while (!late.empty() && late.front().first <= upTo) {
    const auto [leader, joined] = late.front();
    std::pop_heap(late.begin(), late.end(), laterLeader);
    late.pop_back();
    if (listing[leader].joined == joined) write(leader);
  }
  if (upTo <= self.writtenTo) return;
  const std::vector<int>& others = running[runningKey[follower]];
  auto at = std::upper_bound(others.begin(), others.end(), self.writtenTo);
  for (; at != others.end() && *at <= upTo; ++at) {
    if (*at != follower) write(*at);
  }
  self.writtenTo = upTo;
}
