// A whole day with real hold-ups: a fast follower behind a slow leader,
// run through the same per-frame function as the built-in day.
#include <gtest/gtest.h>

#include "event_lines.h"
#include "model/clock.h"
#include "model_invariants.h"
#include "straight_line.h"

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

  bool over = simulation.runFrame();
  int frames = 1;
  while (!over && frames < 20000) {
    simulation.time += kClockStep;
    over = simulation.runFrame();
    ++frames;
    ASSERT_EQ(modelInvariantViolation(simulation), "") << "at clock " << simulation.time;
  }
  ASSERT_TRUE(over);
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
