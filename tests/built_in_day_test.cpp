// The built-in day run through the core, as the window and korvel-batch run it.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include "event_lines.h"
#include "model/built_in_network.h"
#include "model/clock.h"
#include "model/scenario.h"
#include "model/simulation.h"
#include "tests/file_contents.h"

namespace {

// Runs the built-in day: one frame at clock 0, then one per clock advance.
std::string runBuiltInDay() {
  Simulation simulation(kScenarioStopCount, kScenarioArcCount, kScenarioLineCount,
                        kScenarioVehicleCount);
  simulation.initialise();
  bool over = simulation.runFrame();
  int maxActive = simulation.activeVehicleCount();
  while (!over) {
    simulation.time += kClockStep;
    over = simulation.runFrame();
    maxActive = std::max(maxActive, simulation.activeVehicleCount());
  }
  EXPECT_LT(simulation.time, kDayEnd);
  EXPECT_EQ(maxActive, 4);
  EXPECT_EQ(simulation.bunchesDetected, 0);
  EXPECT_EQ(simulation.firstBunchingPoint, nullptr);
  for (int v : {4, 5, 6, 7, 8, 9}) EXPECT_EQ(simulation.vehicles[v].line, -1);
  std::ostringstream out;
  EXPECT_TRUE(simulation.dumpEvents(out));
  const std::string table = out.str();
  EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), simulation.eventCount);
  return table;
}

std::string goldenDay() { return contents(KORVEL_TEST_DATA "/built_in_day.tsv"); }

}  // namespace

TEST(BuiltInDayTest, TableMatchesTheKnownDayAndRepeatsExactly) {
  const std::string day = runBuiltInDay();
  EXPECT_EQ(day, goldenDay());
  EXPECT_EQ(runBuiltInDay(), day);  // a second run in the same process
}

TEST(BuiltInDayTest, KnownDayHasTheExpectedShape) {
  const std::string day = goldenDay();
  std::istringstream in(day);
  int kinds[6] = {};
  int lines = 0;
  std::vector<std::string> activations;
  for (std::string line; std::getline(in, line); ++lines) {
    ASSERT_EQ(line.back(), '\t');
    const int kind = std::stoi(line.substr(line.find('\t') + 1));
    ++kinds[kind];
    if (kind == Activated) activations.push_back(line);
  }
  EXPECT_EQ(lines, 1124);
  EXPECT_EQ(kinds[ArrivedAtStop], 560);
  EXPECT_EQ(kinds[LeftStop], 556);
  EXPECT_EQ(kinds[Activated], 4);
  EXPECT_EQ(kinds[NoNewTask], 4);
  EXPECT_EQ(kinds[EndOfWork], 0);
  EXPECT_EQ(kinds[Blocked], 0);
  EXPECT_EQ(activations,
            (std::vector<std::string>{"0\t2\tvehicle\t0\t activated on line 0\t at stop 1\t",
                                      "0\t2\tvehicle\t3\t activated on line 1\t at stop 36\t",
                                      "10.1\t2\tvehicle\t1\t activated on line 1\t at stop 36\t",
                                      "20\t2\tvehicle\t2\t activated on line 0\t at stop 1\t"}));
}

TEST(BuiltInDayTest, FirstFrameActivatesAndMovesNobody) {
  Simulation simulation(kScenarioStopCount, kScenarioArcCount, kScenarioLineCount,
                        kScenarioVehicleCount);
  simulation.initialise();
  EXPECT_EQ(simulation.activeVehicleCount(), 0);
  EXPECT_FALSE(simulation.runFrame());
  EXPECT_FALSE(simulation.runFrame());  // same clock: nobody again
  EXPECT_EQ(simulation.eventCount, 2);
  EXPECT_EQ(simulation.vehicles[0].progress, 0.0);
  EXPECT_EQ(simulation.vehicles[3].progress, 0.0);
  EXPECT_EQ(simulation.vehicles[3].lastStop, 36);
  for (int id = 0; id < 10; ++id) {
    EXPECT_EQ(simulation.vehicles[id].tasks->id, id);
  }
  EXPECT_EQ(simulation.vehicles[3].tasks->first->id, 11);
  EXPECT_EQ(simulation.vehicles[3].tasks->count, 5);
}

// As in the window when '+' presses or timer events outrun the frames: the
// clock advances several steps between two frames and may pass over a whole
// dispatch window ([10, 10.5) or [20, 20.5)). Each vehicle with a rotation
// still enters service once, at the first frame at or after its window's
// start; one step per frame is the known day.
TEST(BuiltInDayTest, ClockStepsBetweenFramesDelayNoVehicleForGood) {
  for (int stepsPerFrame : {1, 6, 7, 8, 13, 50}) {
    SCOPED_TRACE(testing::Message() << stepsPerFrame << " clock steps per frame");
    Simulation simulation(kScenarioStopCount, kScenarioArcCount, kScenarioLineCount,
                          kScenarioVehicleCount);
    simulation.initialise();
    bool over = simulation.runFrame();
    for (int frames = 1; !over && frames < 20000; ++frames) {
      for (int i = 0; i < stepsPerFrame; ++i) simulation.time += kClockStep;
      over = simulation.runFrame();
    }
    ASSERT_TRUE(over);
    std::map<int, std::vector<double>> activations;  // vehicle: times
    for (const EventRecord* r = simulation.firstEvent; r; r = r->next) {
      if (r->kind == Activated) activations[r->vehicle].push_back(r->time);
    }
    const double frameGap = stepsPerFrame * kClockStep + 1e-9;
    const std::map<int, double> windowStart = {{0, 0}, {3, 0}, {1, 10}, {2, 20}};
    ASSERT_EQ(activations.size(), windowStart.size());
    for (const auto& [vehicle, from] : windowStart) {
      SCOPED_TRACE(testing::Message() << "vehicle " << vehicle);
      ASSERT_EQ(activations[vehicle].size(), 1u);
      EXPECT_GE(activations[vehicle][0], from - 1e-9);
      EXPECT_LT(activations[vehicle][0], from + frameGap);
    }
    if (stepsPerFrame == 1) {
      std::ostringstream out;
      simulation.dumpEvents(out);
      EXPECT_EQ(out.str(), goldenDay());
    }
  }
}

// At one clock step per frame no window is passed over: a window that holds
// no value of the clock activates nobody, whether empty, narrower than a
// step, or before the day's first frame; one that holds 5.1 activates
// there.
TEST(BuiltInDayTest, AWindowWithoutAClockValueActivatesNobody) {
  Scenario scenario = builtInScenario();
  scenario.dispatch = {{0, 0, 0}, {5.01, 5.09, 1}, {-5, -1, 2}, {5.05, 5.15, 3}};
  Simulation simulation(scenario);
  simulation.initialise(scenario);
  simulation.runFrame();
  while (simulation.time < 7) {
    simulation.time += kClockStep;
    simulation.runFrame();
  }
  std::map<int, std::vector<double>> activations;  // vehicle: times
  for (const EventRecord* r = simulation.firstEvent; r; r = r->next) {
    if (r->kind == Activated) activations[r->vehicle].push_back(r->time);
  }
  ASSERT_EQ(activations.size(), 1u);
  ASSERT_EQ(activations[3].size(), 1u);
  EXPECT_NEAR(activations[3][0], 5.1, 1e-9);
}
