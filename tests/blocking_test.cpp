// Hold-ups: the blocking check on hand-set states, and two vehicles really
// catching up with each other.
#include <gtest/gtest.h>

#include "event_lines.h"
#include "model/clock.h"
#include "straight_line.h"
#include "vehicles/movement.h"

namespace {

// Vehicles 0 (the leader, R) and 1 (the follower, A) in service on line 0.
struct TwoVehicles : StraightLine {
  TwoVehicles() : StraightLine(4, 2) {
    simulation.addTask(0, 0);
    simulation.addTask(1, 0);
    activateAt(0, 1.0);
    activateAt(1, 2.0);
  }
  Vehicle& leader() { return vehicle(0); }
  Vehicle& follower() { return vehicle(1); }
  bool followerBlocked(double stepKm) {
    return follower().checkBlocking(simulation, stepKm);
  }
};

}  // namespace

TEST(BlockingTest, FollowerMayCloseUpToTheToleranceAndNoFurther) {
  TwoVehicles net;
  const double stepKm = 0.5;
  net.leader().arcDistance = stepKm - kFollowingTolerance;
  net.follower().arcDistance = 0.0;
  ASSERT_EQ(net.leader().arcDistance + kFollowingTolerance,
            net.follower().arcDistance + stepKm);
  EXPECT_FALSE(net.followerBlocked(stepKm));
  EXPECT_EQ(net.simulation.blockMatrix[0][1], 1);

  net.leader().arcDistance -= 1e-9;
  EXPECT_TRUE(net.followerBlocked(stepKm));
  EXPECT_EQ(net.simulation.bunchesDetected, 1);
  EXPECT_EQ(eventLines(net.simulation).back(),
            "2\t5\tvehicle\t1\t on line\t 0\t is blocked by vehicle\t0\t on line\t0\t both on arc\t0\t");
}

TEST(BlockingTest, EqualEntryTimesAndLeadersNeverBlock) {
  TwoVehicles net;
  net.follower().arcEntryTime = net.leader().arcEntryTime;
  net.follower().arcDistance = 0.9;
  EXPECT_FALSE(net.followerBlocked(0.1));
  EXPECT_EQ(net.simulation.blockMatrix[0][1], 0);
  // The vehicle that entered first is never held by the one behind it.
  net.follower().arcEntryTime = 5.0;
  EXPECT_FALSE(net.leader().checkBlocking(net.simulation, 0.9));
  EXPECT_EQ(net.simulation.bunchesDetected, 0);
}

// The marked form: the follower has left a stop at which the vehicle it
// followed on the arc into that stop still stands.
TEST(BlockingTest, MarkedFormNeedsTheMatrixFromASharedArc) {
  for (bool followedOnTheArc : {true, false}) {
    SCOPED_TRACE(followedOnTheArc ? "followed" : "never followed");
    TwoVehicles net;
    if (!followedOnTheArc) net.follower().arcEntryTime = net.leader().arcEntryTime;
    net.leader().arcDistance = 0.5;
    EXPECT_FALSE(net.followerBlocked(0.01));  // well behind the leader on arc 0

    // The leader stands at stop 1; the follower has left it along arc 1.
    net.leader().progress = 1.0;
    net.leader().lastStop = 1;
    net.leader().lastStopArc = net.simulation.arcs[0];
    net.follower().lastStop = 1;
    net.follower().lastStopArc = net.simulation.arcs[0];
    net.follower().arc = net.simulation.lines[0].arcs[1];
    net.follower().progress = 0.4;
    net.listAgain();
    EXPECT_EQ(net.followerBlocked(0.01), followedOnTheArc);
    if (followedOnTheArc) {
      EXPECT_EQ(eventLines(net.simulation).back(),
                "2\t5\t**vehicle\t1\t on line\t 0\t is blocked by vehicle\t0\t on line\t0\t both on arc\t1\t");
      net.follower().progress = 0.5;  // halfway along: free
      EXPECT_FALSE(net.followerBlocked(0.01));
    }
  }
}

TEST(BlockingTest, HeldAtArrivalStoresOneArrivalPerStep) {
  TwoVehicles net;
  // The leader dwells at the end of arc 0; the follower is about to arrive
  // there having driven further on the arc.
  net.leader().progress = 1.0;
  net.leader().dwelling = 1;
  net.leader().dwellLeft = 0.25;
  net.leader().arcDistance = 0.5;
  net.follower().progress = 0.999;
  net.follower().arcDistance = 1.0;
  net.listAgain();
  for (int i = 0; i < 3; ++i) {
    net.simulation.time += kClockStep;
    net.step(0);  // leader first, as in a frame
    net.step(1);
  }
  // Two steps held at arrival (the leader still dwelling), then let in as
  // the leader leaves in the third.
  EXPECT_EQ(countEvents(net.simulation, ArrivedAtStop), 3);
  EXPECT_EQ(countEvents(net.simulation, Blocked), 2);
  EXPECT_EQ(countEvents(net.simulation, LeftStop), 1);
  EXPECT_EQ(net.follower().dwelling, 1);
  // Both hold-ups were registered at the same candidate place.
  ASSERT_NE(net.simulation.firstBunchingPoint, nullptr);
  EXPECT_EQ(net.simulation.firstBunchingPoint, net.simulation.lastBunchingPoint);
  EXPECT_EQ(net.simulation.firstBunchingPoint->hits, 2);
}
