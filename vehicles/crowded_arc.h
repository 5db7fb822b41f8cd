// CrowdedArc: the vehicles running on one arc, in the order they entered it,
// with their distances on it. A vehicle can be held up on its arc only by
// one that entered before it (a prefix of this order) and is less than a
// step ahead of where it would get to; a tree of the least distance under
// each node finds those without passing the rest of the arc.
//
// Slots are numbered in entry order, ties in the order added. A vehicle
// keeps its slot until add() renumbers them; a removed one leaves an empty
// slot until then. Memory: about four words a slot, and at most twice as
// many slots as vehicles on the arc.
#pragma once

#include <vector>

struct CrowdedArc {
  std::vector<double> entry;  // by slot: arcEntryTime, ascending
  std::vector<int> vehicle;   // by slot: vehicle index, -1 when empty
  // By node: the least arcDistance below it; root 1, and slot s's own
  // (+infinity when empty) at leaf `capacity` + s.
  std::vector<double> least;
  int capacity = 0;  // leaves of the tree, a power of two
  int used = 0;      // slots handed out since the last renumbering
  int live = 0;      // vehicles in the slots

  // Adds vehicle `v`. True when the slots were renumbered: every vehicle's
  // slot is then to be read again from `vehicle`.
  bool add(int v, double entryTime, double arcDistance);
  void remove(int slot);
  void setDistance(int slot, double arcDistance);

  // The number of leading slots whose vehicles entered before `entryTime`.
  int enteredBefore(double entryTime) const;

  // Calls visit(vehicle) for each vehicle in slots [0, end) with a distance
  // d for which mayReach(d) holds. mayReach must not hold for a distance
  // above one it fails for: a node is skipped when its least distance fails.
  template <typename MayReach, typename Visit>
  void visitReaching(int end, MayReach mayReach, Visit visit) const {
    if (end > 0 && capacity > 0) visitNode(1, 0, capacity, end, mayReach, visit);
  }

 private:
  template <typename MayReach, typename Visit>
  void visitNode(int node, int from, int to, int end, MayReach& mayReach, Visit& visit) const {
    if (from >= end || !mayReach(least[node])) return;
    if (to - from == 1) {
      visit(vehicle[from]);
      return;
    }
    const int middle = from + (to - from) / 2;
    visitNode(2 * node, from, middle, end, mayReach, visit);
    visitNode(2 * node + 1, middle, to, end, mayReach, visit);
  }
  void renumber(int v, double entryTime, double arcDistance);
};
