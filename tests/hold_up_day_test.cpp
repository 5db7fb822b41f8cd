// Whole days with real hold-ups, run through the same per-frame function as
// the built-in day: a fast follower behind a slow leader on a small line, and
// the built-in day with two of its vehicles faster than the rest.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "event_lines.h"
#include "model/built_in_network.h"
#include "model/clock.h"
#include "model_invariants.h"
#include "straight_line.h"
#include "tests/file_contents.h"

namespace {

std::string savedFile(const char* name) {
  return contents(std::string(KORVEL_TEST_DATA "/") + name);
}

// The bunching points oldest first, one line each: "x TAB y TAB hits", the
// view place with 9 decimals (the merge distance is 0.0001).
std::string bunchingPointLines(const Simulation& simulation) {
  std::string lines;
  for (const BunchingPoint* p = simulation.firstBunchingPoint; p; p = p->next) {
    char line[96];
    std::snprintf(line, sizeof line, "%.9f\t%.9f\t%d\n", p->x, p->y, p->hits);
    lines += line;
  }
  return lines;
}

}  // namespace

// Vehicles 1 and 2 at 40 km/h instead of 25: each catches up with the
// vehicle that entered its line 10 or 20 minutes before it (3 and 0) and is
// held behind it, on arcs and at arrivals, for the rest of the day. Records
// checked by hand against the rules (arc lengths from the stop positions;
// 1 km of arc takes 0.7153 km of driving, since the step converts with the
// box's x extent 7.1005 and the view with its y extent 9.9264):
// - 50.9 vehicle 3 (1/24 km a step) leaves stop 1 onto arc 0 (0.2127 km of
//   driving), arrives at 51.4 after 6 steps, 0.25 km, and leaves at 52.2.
//   Vehicle 1 (1/15 km a step) leaves at 51.8; its 4th step, at 52.1, would
//   arrive with 0.2667 km > 0.25 + 0.00001: the arrival is stored, then the
//   hold-up. At 52.2 the same again (it is stepped before 3, which leaves
//   after it); at 52.3 it gets in. Both hold-ups register at the place 4
//   steps along the arc, beyond stop 2: (0.556298, -0.835577), the first
//   point (its other 2 hits are the same encounter a round trip later).
// - 74.2 vehicle 1 on arc 16 (0.2963 km of driving), entered at 73.9 after 3
//   at 73.6, is held on the arc: 0.2 + 0.0667 > 6 steps of 3, 0.25. At 74.4
//   it arrives with 0.3333 km, as much as 3's 8 steps: let in, by the
//   tolerance, while 3 still stands there.
TEST(HoldUpDayTest, BuiltInDayWithTwoFastVehiclesMatchesItsSavedTableAndPoints) {
  Simulation simulation(kScenarioStopCount, kScenarioArcCount, kScenarioLineCount,
                        kScenarioVehicleCount);
  simulation.initialise();
  simulation.vehicles[1].speed = 40;
  simulation.vehicles[2].speed = 40;

  const int frameLimit = static_cast<int>(kDayEnd / kClockStep) + 2000;
  ASSERT_EQ(runCheckingFrames(simulation, frameLimit,
                              [&](int, bool) { return modelInvariantViolation(simulation); }),
            "");

  std::ostringstream table;
  ASSERT_TRUE(simulation.dumpEvents(table));
  EXPECT_EQ(table.str(), savedFile("hold_up_day.tsv"));
  EXPECT_EQ(bunchingPointLines(simulation), savedFile("hold_up_day_points.tsv"));
  EXPECT_EQ(simulation.bunchesDetected, 297);
}

TEST(HoldUpDayTest, FastFollowerIsHeldBehindTheSlowLeaderAllDay) {
  // Vehicle 0 enters service at clock 0 at 10 km/h, vehicle 1 at clock 10 at
  // 40 km/h, both out and back along 6 stops 1 km apart.
  StraightLine net(6, 2);
  Simulation& simulation = net.simulation;
  for (int v = 0; v < 2; ++v) {
    simulation.addTask(v, 0);
    simulation.addTask(v, 1);
  }
  net.vehicle(0).speed = 10;
  net.vehicle(1).speed = 40;

  ASSERT_EQ(runCheckingFrames(simulation, 20000,
                              [&](int, bool) { return modelInvariantViolation(simulation); }),
            "");
  EXPECT_GT(simulation.bunchesDetected, 10);
  EXPECT_NE(simulation.firstBunchingPoint, nullptr);
  EXPECT_EQ(countEvents(simulation, NoNewTask), 2);
  // Held at an arrival, the follower stores it once per step: more arrivals
  // than its 2 runs of 5 arcs.
  int followerArrivals = 0;
  for (const std::string& line : eventLines(simulation)) {
    followerArrivals += line.find("\t0\tvehicle\t1\t") != std::string::npos;
  }
  EXPECT_GT(followerArrivals, 10);
}

TEST(HoldUpDayTest, ClosingModeEndsTheDayWithEndOfWork) {
  // One vehicle with more tasks than a day holds.
  StraightLine net(6, 1);
  for (int i = 0; i < 400; ++i) net.simulation.addTask(0, i % 2);
  net.simulation.runToEnd();
  EXPECT_GE(net.simulation.time, kDayEnd);
  EXPECT_EQ(net.simulation.closing, 1);
  EXPECT_EQ(countEvents(net.simulation, EndOfWork), 1);
  EXPECT_EQ(countEvents(net.simulation, NoNewTask), 0);
}
