#include "gtfs/rotations.h"

#include <algorithm>
#include <map>

std::vector<std::vector<int>> chainTrips(const std::vector<ChainTrip>& trips) {
  std::vector<std::vector<int>> chains;
  std::map<std::string, std::size_t> openBlock;  // block -> chain it continues
  std::vector<std::size_t> unblocked;            // chains of trips without a block
  for (std::size_t i = 0; i < trips.size(); ++i) {
    const ChainTrip& trip = trips[i];
    const int index = static_cast<int>(i);
    if (!trip.block.empty()) {
      const auto open = openBlock.find(trip.block);
      if (open != openBlock.end()) {
        const ChainTrip& last = trips[chains[open->second].back()];
        if (last.to == trip.from && last.end <= trip.start) {
          chains[open->second].push_back(index);
          continue;
        }
      }
      openBlock[trip.block] = chains.size();
      chains.push_back({index});
      continue;
    }
    std::size_t best = chains.size();
    for (std::size_t chain : unblocked) {
      const ChainTrip& last = trips[chains[chain].back()];
      if (last.to != trip.from || last.end + kMinLayoverSeconds > trip.start) continue;
      if (best == chains.size() || last.end < trips[chains[best].back()].end) best = chain;
    }
    if (best < chains.size()) {
      chains[best].push_back(index);
    } else {
      unblocked.push_back(chains.size());
      chains.push_back({index});
    }
  }
  // Chains are made in order of their first trips, which come by start.
  return chains;
}
