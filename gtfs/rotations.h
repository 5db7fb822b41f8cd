// Chains a day's trips into vehicle rotations. Trips with a block_id are
// chained by block in time order; a block is cut where a trip does not leave
// from the station its predecessor reached, or leaves before it arrived (the
// block went on with a trip of another route, or the data are inconsistent).
// Trips without one are chained greedily in order of departure: each joins
// the vehicle that has waited longest at its first station, if that vehicle
// arrived at least kMinLayoverSeconds before; else a new vehicle starts it.
#pragma once

#include <string>
#include <vector>

inline constexpr int kMinLayoverSeconds = 180;

struct ChainTrip {
  std::string block;  // "" when the feed gives none
  int start = 0;      // seconds: departure from the first stop
  int end = 0;        // arrival at the last stop
  std::string from;   // station of the first and the last stop
  std::string to;
};

// `trips` by start time. Returns the chains as trip indices, each in running
// order, the chains by their first start.
std::vector<std::vector<int>> chainTrips(const std::vector<ChainTrip>& trips);
