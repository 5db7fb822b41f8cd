// Corridors: lines that share stops, with people who wait for their own
// lines (scenarios/corridor.toml), counted by hand; a vehicle turning at a
// terminal boards the people of the line it turns to; and the messages of
// bad line demand.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/simulation.h"
#include "scenario/scenario_reader.h"
#include "scenario/scenario_writer.h"
#include "tests/event_lines.h"
#include "tests/file_contents.h"

namespace {

const std::string kCorridorFile = KORVEL_SOURCE_DIR "/scenarios/corridor.toml";

std::string blocked(double time) {
  std::ostringstream out;
  out << time
      << "\t5\t**vehicle\t1\t on line\t 0\t is blocked by vehicle\t0\t on line\t1\t both on "
         "arc\t2\t";
  return out.str();
}

}  // namespace

// The hand count. Every arc takes 2.0 minutes: left at t, reached at the
// step stamped t + 1.9. A dwell of d minutes stands ceil(d / 0.1) steps, and
// what it overshoots (the carry) comes off the vehicle's next dwell; the
// dwell is 0.22 + 0.1 x boarded. All people came in the first minute.
// - Vehicle 0 (line 1) leaves stop 1 at 1.0 and reaches stop 2 at 2.9. There
//   wait 2 people for any line and 3 for line 0 only: it boards the 2 and
//   leaves the 3 (who are not "left behind": they never waited for it).
//   Dwell 0.42, 5 steps: leaves 3.4, carry 0.08.
// - Vehicle 1 (line 0) leaves stop 0 at 2.0, reaches stop 2 at 3.9 and
//   boards the 3: dwell 0.52, 6 steps, leaves 4.5, carry 0.08.
// - Vehicle 0 reaches stop 3 at 5.3 (over the shared arc 2 -> 3) and boards
//   its 20 and the one person for either line: 21, dwell 0.22 + 2.1 - 0.08 =
//   2.24, 23 steps, leaves 7.6, carry 0.06.
// - Vehicle 1 follows it over the shared arc and reaches stop 3 at 6.4
//   while vehicle 0 stands there (a stop takes both). Nobody is left for
//   line 0: dwell 0.22 - 0.08 = 0.14, 2 steps, ready to leave at 6.6. It
//   may not leave ahead of the vehicle it followed in, which still stands:
//   held up at 6.6, 6.7, ..., 7.5 (ten steps, marked ** as a hold at a
//   stop), moving from 7.6, when vehicle 0 has left.
// - Both reach their last stops at 7.6 + 1.9 = 9.5, dwell 0.22 - 0.06 =
//   0.16 (2 steps) and leave service at 9.7.
TEST(CorridorTest, LinesHoldEachOtherUpAndBoardOnlyTheirOwnPeople) {
  Scenario corridor;
  std::string error;
  ASSERT_TRUE(readScenarioFile(kCorridorFile, corridor, error)) << error;
  std::vector<std::string> expected = {
      "1\t2\tvehicle\t0\t activated on line 1\t at stop 1\t",
      "2\t2\tvehicle\t1\t activated on line 0\t at stop 0\t",
      "2.9\t0\tvehicle\t0\t line\t1\t stop\t2\t boarded\t2\t alighted\t0\t on board\t0\t",
      "3.4\t1\tvehicle\t0\t line\t1\t stop\t2\t boarded\t2\t alighted\t0\t on board\t2\t left "
      "behind\t0\t",
      "3.9\t0\tvehicle\t1\t line\t0\t stop\t2\t boarded\t3\t alighted\t0\t on board\t0\t",
      "4.5\t1\tvehicle\t1\t line\t0\t stop\t2\t boarded\t3\t alighted\t0\t on board\t3\t left "
      "behind\t0\t",
      "5.3\t0\tvehicle\t0\t line\t1\t stop\t3\t boarded\t21\t alighted\t0\t on board\t2\t",
      "6.4\t0\tvehicle\t1\t line\t0\t stop\t3\t boarded\t0\t alighted\t0\t on board\t3\t",
      "6.6\t1\tvehicle\t1\t line\t0\t stop\t3\t boarded\t0\t alighted\t0\t on board\t3\t left "
      "behind\t0\t",
  };
  for (int step = 0; step < 10; ++step) expected.push_back(blocked(6.6 + 0.1 * step));
  for (const char* line : {
           "7.6\t1\tvehicle\t0\t line\t1\t stop\t3\t boarded\t21\t alighted\t0\t on "
           "board\t23\t left behind\t0\t",
           "9.5\t0\tvehicle\t0\t line\t1\t stop\t5\t boarded\t0\t alighted\t0\t on board\t23\t",
           "9.5\t0\tvehicle\t1\t line\t0\t stop\t4\t boarded\t0\t alighted\t0\t on board\t3\t",
           "9.7\t3\tvehicle\t0\t no new task\t at end of line 1\t deactivated at stop 5\t",
           "9.7\t3\tvehicle\t1\t no new task\t at end of line 0\t deactivated at stop 4\t",
       }) {
    expected.push_back(line);
  }
  Simulation simulation(corridor);
  simulation.initialise(corridor);
  simulation.runToEnd();
  EXPECT_EQ(eventLines(simulation), expected);
  // Nobody is left waiting at the end: everyone found a vehicle of a line
  // they wait for.
  for (const LineQueue& queue : simulation.passengers.lineQueues) {
    EXPECT_EQ(queue.queue.waiting, 0.0) << "stop " << queue.stop;
  }

  // The same people without their lines wait for any vehicle: the first,
  // of line 1, boards all five at stop 2, and line 0's finds nobody.
  Scenario anyLine = corridor;
  anyLine.passengers.stops[2].bands = {{0.0, 1.0, 5.0}};
  anyLine.passengers.stops[3].bands = {{0.0, 1.0, 21.0}};
  anyLine.passengers.lineDemand.clear();
  Simulation shared(anyLine);
  shared.initialise(anyLine);
  shared.runToEnd();
  const std::vector<std::string> table = eventLines(shared);
  ASSERT_GE(table.size(), 5u);
  EXPECT_EQ(table[2],
            "2.9\t0\tvehicle\t0\t line\t1\t stop\t2\t boarded\t5\t alighted\t0\t on board\t0\t");
  EXPECT_EQ(table[4],
            "3.9\t0\tvehicle\t1\t line\t0\t stop\t2\t boarded\t0\t alighted\t0\t on board\t0\t");
}

// A vehicle that ends line 0 at stop 1 and turns there to line 1 boards
// line 1's people on arriving (the stop's own queue would board any
// vehicle; a line queue needs the turn). Leaves stop 0 at 1.0, reaches
// stop 1 at 2.9, boards 4: dwell 0.22 + 0.4 = 0.62, 7 steps, leaves on line
// 1 at 3.6 with the 4.
TEST(CorridorTest, AVehicleTurningAtATerminalBoardsTheNextLinesPeople) {
  const std::string file =
      "[passengers]\narrivals = \"deterministic\"\nboarding = 0.1\ndead = 0.22\n"
      "[[demand]]\nstop = 1\nlines = [1]\nbands = [[0.0, 1.0, 4.0]]\n"
      "[[stops]]\nnumber = 0\nx = 0.0\ny = 0.0\n[[stops]]\nnumber = 1\nx = 1.0\ny = 0.0\n"
      "[[lines]]\nnumber = 0\nname = \"out\"\ncolour = [1, 1, 0]\nstops = [0, 1]\n"
      "running_minutes = [2.0]\n"
      "[[lines]]\nnumber = 1\nname = \"back\"\ncolour = [1, 1, 0]\nstops = [1, 0]\n"
      "running_minutes = [2.0]\n"
      "[[vehicles]]\nnumber = 0\nspeed = 25.0\nrotation = [0, 1]\n"
      "[[dispatch]]\nfrom = 0.95\nto = 1.05\nvehicle = 0\n";
  Scenario turning;
  std::string error;
  ASSERT_TRUE(readScenario(file, "turn.toml", turning, error)) << error;
  Simulation simulation(turning);
  simulation.initialise(turning);
  simulation.runToEnd();
  const std::vector<std::string> table = eventLines(simulation);
  ASSERT_GE(table.size(), 3u);
  EXPECT_EQ(table[1],
            "2.9\t0\tvehicle\t0\t line\t0\t stop\t1\t boarded\t4\t alighted\t0\t on board\t0\t");
  EXPECT_EQ(table[2],
            "3.6\t1\tvehicle\t0\t line\t1\t stop\t1\t boarded\t4\t alighted\t0\t on board\t4\t "
            "left behind\t0\t");
}

// Bad line demand, appended to the corridor's file (its line 101 is the
// last, 102 is blank): each message names the place.
TEST(CorridorTest, BadLineDemandIsRefusedWithItsPlace) {
  const std::string corridor = contents(kCorridorFile);
  const std::string passengers = "[passengers]\n";
  const struct {
    std::string demand;
    std::string message;
  } cases[] = {
      {"\n[[demand]]\nstop = 0\nlines = [1]\n",
       "bad.toml:105:10: line 1 does not call at stop 0: its people would wait for ever"},
      {"\n[[demand]]\nstop = 2\nlines = [0, 2]\n",
       "bad.toml:105:13: line 2 does not exist (lines are numbered 0 to 1)"},
      {"\n[[demand]]\nstop = 2\nlines = [1, 1]\n",
       "bad.toml:105:13: line 1 is named twice in 'lines'"},
      {"\n[[demand]]\nstop = 2\nlines = []\n",
       "bad.toml:105:9: 'lines' must be a non-empty array of line numbers, not an empty array"},
      {"\n[[demand]]\nstop = 2\nlines = 0\n",
       "bad.toml:105:9: 'lines' must be a non-empty array of line numbers, not an integer"},
      {"\n[[demand]]\nstop = 3\nlines = [1, 0]\n",
       "bad.toml:104:8: the demand at stop 3 for lines [0, 1] is given twice (first on line "
       "28)"},
      {"\n[[demand]]\nstop = 3\nlines = [0]\nalight = 0.5\n",
       "bad.toml:106:10: 'alight' is the stop's, not its lines' people's: give it in the stop's "
       "[[demand]] entry without 'lines'"},
      {"\n[[demand]]\nstop = 3\nlines = [0]\nrate = -1\n",
       "bad.toml:106:8: 'rate' must be from 0 to 10000 people a minute, not -1"},
      {"\n[[demand]]\nstop = 3\nlines = [0]\nbands = [[2, 1, 1]]\n",
       "bad.toml:106:10: the band starts at 2, not before its end at 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.demand);
    Scenario scenario;
    std::string error;
    EXPECT_FALSE(readScenario(corridor + c.demand, "bad.toml", scenario, error));
    EXPECT_EQ(error, c.message);
  }
}

// Line demand written and read back gives the same day; an overlay's entry
// for a (stop, lines) the scenario has replaces the keys it gives, and a new
// one is added.
TEST(CorridorTest, LineDemandIsWrittenAndOverlaid) {
  Scenario corridor;
  std::string error;
  ASSERT_TRUE(readScenarioFile(kCorridorFile, corridor, error)) << error;
  const std::string written = writeScenario(corridor);
  Scenario again;
  ASSERT_TRUE(readScenario(written, "written.toml", again, error)) << error;
  EXPECT_EQ(writeScenario(again), written);
  EXPECT_EQ(tableOf(again), tableOf(corridor));

  ASSERT_TRUE(
      readOverlay("[[demand]]\nstop = 3\nlines = [1, 0]\nrate = 0.5\n"
                  "[[demand]]\nstop = 2\nlines = [1]\nrate = 2\n",
                  "study.toml", corridor, error))
      << error;
  const std::vector<LineDemand>& demand = corridor.passengers.lineDemand;
  ASSERT_EQ(demand.size(), 4u);
  EXPECT_EQ(demand[2].stop, 3);
  EXPECT_EQ(demand[2].lines, (std::vector<int>{0, 1}));
  EXPECT_EQ(demand[2].rate, 0.5);
  EXPECT_EQ(demand[2].bands.size(), 1u);  // kept: the overlay gave none
  EXPECT_EQ(demand[3].stop, 2);
  EXPECT_EQ(demand[3].lines, (std::vector<int>{1}));
  EXPECT_EQ(demand[3].rate, 2.0);
}
