#include <gtest/gtest.h>

#include "model/simulation.h"

namespace {

std::vector<int> hitsOf(const Simulation& simulation) {
  std::vector<int> hits;
  for (const BunchingPoint* p = simulation.firstBunchingPoint; p; p = p->next) {
    hits.push_back(p->hits);
  }
  return hits;
}

}  // namespace

TEST(BunchingPointTest, MergesBelowTheDistanceOnBothAxesIntoTheOldest) {
  Simulation simulation(0, 0, 0, 0);
  simulation.addBunchingPoint(0.5, 0.5);
  simulation.addBunchingPoint(0.5 + 0.00009, 0.5 - 0.00009);  // merges
  simulation.addBunchingPoint(0.5 + 0.00011, 0.5);            // x too far
  simulation.addBunchingPoint(0.5, 0.5 + 0.0002);             // y too far
  EXPECT_EQ(hitsOf(simulation), (std::vector<int>{2, 1, 1}));
  // Lies within reach of the first and the second: the oldest takes it.
  simulation.addBunchingPoint(0.50005, 0.5);
  EXPECT_EQ(hitsOf(simulation), (std::vector<int>{3, 1, 1}));
  // A point keeps the place of its first registration.
  EXPECT_EQ(simulation.firstBunchingPoint->x, 0.5);
  EXPECT_EQ(simulation.bunchingHitCount, 5);

  // prev walks back over the same points.
  int count = 0;
  const BunchingPoint* newer = nullptr;
  for (const BunchingPoint* p = simulation.lastBunchingPoint; p; p = p->prev) {
    EXPECT_EQ(p->next, newer);
    newer = p;
    ++count;
  }
  EXPECT_EQ(count, 3);
  EXPECT_EQ(newer, simulation.firstBunchingPoint);
}
