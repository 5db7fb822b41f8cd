// Days with passengers and control: the single-delay closed form, a full
// vehicle leaving people behind, holds and their caps, two-sided holding
// evening out a bunched ring, the same seed giving the same table.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "event_lines.h"
#include "events/event_format.h"
#include "model/scenario.h"
#include "model/simulation.h"
#include "passenger_scenarios.h"
#include "report/headway_measures.h"

namespace {

// One stop record of the table, read back from its text.
struct StopRecord {
  double time = 0;
  int kind = 0;
  int vehicle = -1;
  int line = -1;
  int stop = -1;
  double boarded = 0, alighted = 0, onBoard = 0, leftBehind = 0;
  double held = 0;
  std::string strategy;
};

std::vector<StopRecord> stopRecords(const Simulation& simulation) {
  std::vector<StopRecord> records;
  for (const EventRecord* r = simulation.firstEvent; r; r = r->next) {
    StopRecord record;
    record.time = r->time;
    record.kind = r->kind;
    if (r->kind != ArrivedAtStop && r->kind != LeftStop && r->kind != ControlHold) continue;
    // The numbers as the table holds them.
    const EventRecord read = tableRecord(*r);
    record.vehicle = read.vehicle;
    record.line = read.line;
    record.stop = read.stop;
    if (r->kind == ControlHold) {
      record.held = read.heldMinutes;
      record.strategy = strategyName(read.strategy);
    } else {
      record.boarded = read.boarded;
      record.alighted = read.alighted;
      record.onBoard = read.onBoard;
      record.leftBehind = read.leftBehind;
    }
    records.push_back(record);
  }
  return records;
}

// Arrival time of `vehicle` at each stop it reached, by stop.
std::map<int, double> arrivals(const Simulation& simulation, int vehicle) {
  std::map<int, double> at;
  for (const StopRecord& r : stopRecords(simulation)) {
    if (r.kind == ArrivedAtStop && r.vehicle == vehicle) at.emplace(r.stop, r.time);
  }
  return at;
}

double activationTime(const Simulation& simulation, int vehicle) {
  for (const EventRecord* r = simulation.firstEvent; r; r = r->next) {
    if (r->kind == Activated && r->vehicle == vehicle) {
      return r->time;
    }
  }
  return -1;
}

void run(Simulation& simulation, const Scenario& scenario) {
  simulation.initialise(scenario);
  simulation.runToEnd();
}

}  // namespace

// People who come while the doors are open wait for the next vehicle, so a
// vehicle d late at stop 1 (the vehicle ahead on time) arrives at stop s
// late by d (1 + beta)^(s - 1), beta = rate x boarding time
// (docs/bunching.md derives it). Dwells are carried to the exact minute, so
// only the last arrival's rounding to the 0.1-minute clock stays: under
// 0.1 of a delay of at least 20.
TEST(PassengerDayTest, SingleDelayGrowsAsTheClosedFormSays) {
  const double beta = kDelayRate * kDelayBoarding;
  Scenario onTime = delayLine(0.0);
  Scenario late = delayLine(kDelayMinutes);
  Simulation a(onTime), b(late);
  run(a, onTime);
  run(b, late);
  const int delayed = kDelayVehicles - 1;
  const double d = activationTime(b, delayed) - activationTime(a, delayed);
  ASSERT_NEAR(d, kDelayMinutes, 1e-9);
  const std::map<int, double> before = arrivals(a, delayed), after = arrivals(b, delayed);
  ASSERT_EQ(before.size(), static_cast<std::size_t>(kDelayStops - 1));
  ASSERT_EQ(after.size(), before.size());
  std::printf("stop  closed form  simulated  relative error\n");
  for (const auto& [stop, time] : before) {
    const double closed = d * std::pow(1 + beta, stop - 1);
    const double simulated = after.at(stop) - time;
    std::printf("%4d  %11.3f  %9.3f  %+.5f\n", stop, closed, simulated,
                (simulated - closed) / closed);
    EXPECT_NEAR(simulated, closed, 0.01 * closed) << "stop " << stop;
  }
}

// Out over stops 0, 1, 2 and back, 1 km apart at 30 km/h, a layover at
// stop 2 until 30.0; nobody comes, so every dwell is the 0.27 minutes of
// the doors less what the dwell before overshot. Counted by hand in steps
// of 0.1: stop 1 stands 0.27 (three steps, 0.03 over), stop 2 0.24 (three,
// 0.06 over), and after the layover stop 1 0.21 (three). Steps standing on
// for the next task are no dwell: had they carried a whole step, stop 1
// would stand 0.17 (two steps) on the way back.
TEST(PassengerDayTest, StandingOnForTheNextTaskCarriesNothing) {
  Scenario scenario;
  for (int s = 0; s < 3; ++s) {
    ScenarioStop stop;
    stop.x = s;
    scenario.stops.push_back(stop);
  }
  ScenarioLine out, back;
  out.stops = {0, 1, 2};
  back.stops = {2, 1, 0};
  scenario.lines = {out, back};
  scenario.vehicles.push_back(ScenarioVehicle{30.0, {0, 1}, {1.0, 30.0}, {}, {}});
  scenario.dispatch.push_back({0.95, 1.05, 0});
  scenario.passengers.enabled = true;
  scenario.passengers.mode = ArrivalMode::Deterministic;
  scenario.passengers.deadMinutes = 0.27;
  scenario.passengers.stops.assign(3, StopDemand{});
  Simulation simulation(scenario);
  run(simulation, scenario);

  // (line, stop) of each stand in order, and its length.
  std::vector<std::pair<int, int>> stands;
  std::vector<double> minutes;
  double arrived = 0;
  for (const StopRecord& r : stopRecords(simulation)) {
    if (r.kind == ArrivedAtStop) arrived = r.time;
    if (r.kind == LeftStop && r.time > 1.5) {
      stands.emplace_back(r.line, r.stop);
      minutes.push_back(r.time - arrived);
    }
  }
  // A vehicle leaving a line's last stop is logged as leaving the next
  // line's first stop.
  ASSERT_EQ(stands, (std::vector<std::pair<int, int>>{{0, 1}, {1, 2}, {1, 1}}));
  EXPECT_NEAR(minutes[0], 0.3, 1e-9);
  EXPECT_NEAR(minutes[2], 0.3, 1e-9);
}

// Deterministic arrivals make the queue exactly rate x time: the vehicle
// takes its capacity and leaves the rest, whom the next vehicle takes
// along with those who came since.
TEST(PassengerDayTest, FullVehicleLeavesTheRestBehind) {
  const Scenario scenario = fullVehicleLine();
  Simulation simulation(scenario);
  run(simulation, scenario);
  const std::vector<StopRecord> records = stopRecords(simulation);
  const StopRecord* first = nullptr;
  const StopRecord* firstLeaving = nullptr;
  const StopRecord* second = nullptr;
  for (const StopRecord& r : records) {
    if (r.stop != 1) continue;
    if (r.vehicle == 0 && r.kind == ArrivedAtStop) first = &r;
    if (r.vehicle == 0 && r.kind == LeftStop) firstLeaving = &r;
    if (r.vehicle == 1 && r.kind == ArrivedAtStop) second = &r;
  }
  ASSERT_TRUE(first && firstLeaving && second);
  const double waiting = kFullRate * first->time;
  ASSERT_GT(waiting, kFullCapacity);
  EXPECT_EQ(first->boarded, kFullCapacity);
  EXPECT_EQ(firstLeaving->boarded, kFullCapacity);
  EXPECT_EQ(firstLeaving->onBoard, kFullCapacity);
  EXPECT_NEAR(firstLeaving->leftBehind, waiting - kFullCapacity, 1e-4 * waiting);
  // The second vehicle comes empty and takes the rest with the newcomers.
  const double next = waiting - kFullCapacity + kFullRate * (second->time - first->time);
  EXPECT_NEAR(second->boarded, std::min(next, kFullCapacity), 1e-4 * next);
  EXPECT_EQ(second->onBoard, 0);
}

// Schedule holding with a running time far beyond the trip holds every
// vehicle for its whole cap, cut to whole steps: 1.25 minutes hold 1.2.
// The hold's record comes just before the departure, at its time, and the
// vehicle stood the dwell and the hold.
TEST(PassengerDayTest, HoldStopsAtItsCapAndIsRecordedBeforeTheDeparture) {
  Scenario scenario = fullVehicleLine();
  scenario.control.push_back(
      ControlPoint{1, ControlStrategy::Schedule, 1.25, 0.0, 500.0, 0.0, 0.0, 0.0});
  Simulation simulation(scenario);
  run(simulation, scenario);
  const std::vector<std::string> lines = eventLines(simulation);
  int holds = 0;
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    if (lines[i].find("\t6\t") == std::string::npos) continue;
    ++holds;
    EXPECT_NE(lines[i].find("\t held\t1.2\t strategy\tschedule"), std::string::npos) << lines[i];
    EXPECT_EQ(lines[i].substr(0, lines[i].find('\t')),
              lines[i + 1].substr(0, lines[i + 1].find('\t')));
    EXPECT_NE(lines[i + 1].find("\t1\tvehicle"), std::string::npos) << lines[i + 1];
  }
  EXPECT_EQ(holds, 2);  // each vehicle once, at stop 1
}

// Bartholdi and Eisenstein's rule on a ring started in pairs: within the
// stated laps the headways at the control stop are even (CV < 0.05 over a
// lap of departures), while the same ring without control stays bunched.
TEST(PassengerDayTest, TwoSidedHoldingEvensOutABunchedRing) {
  const auto lapCvs = [](const Scenario& scenario) {
    Simulation simulation(scenario);
    run(simulation, scenario);
    std::vector<double> departures;
    for (const StopRecord& r : stopRecords(simulation)) {
      if (r.kind == LeftStop && r.stop == 0) departures.push_back(r.time);
    }
    const std::vector<double> headways = headwaysBetween(departures);
    std::vector<double> cvs;
    for (std::size_t lap = 0; (lap + 1) * kRingVehicles <= headways.size(); ++lap) {
      cvs.push_back(
          headwayCv(std::span<const double>(headways).subspan(lap * kRingVehicles, kRingVehicles)));
    }
    return cvs;
  };
  const std::vector<double> controlled = lapCvs(bunchedRing(true));
  const std::vector<double> uncontrolled = lapCvs(bunchedRing(false));
  ASSERT_GE(controlled.size(), static_cast<std::size_t>(kRingLapsToEven + 2));
  ASSERT_GE(uncontrolled.size(), controlled.size() / 2);
  std::printf("lap  CV two-sided  CV no control\n");
  for (std::size_t lap = 0; lap < controlled.size(); ++lap) {
    std::printf("%3zu  %12.4f  %13.4f\n", lap + 1, controlled[lap],
                lap < uncontrolled.size() ? uncontrolled[lap] : NAN);
  }
  for (std::size_t lap = kRingLapsToEven - 1; lap < controlled.size(); ++lap) {
    EXPECT_LT(controlled[lap], 0.05) << "lap " << lap + 1;
  }
  for (const double cv : uncontrolled) EXPECT_GT(cv, 0.5);
}

// Poisson arrivals draw from the stops' own streams: the same seed gives
// the same table, and the people who came to each stop by a time are the
// same whatever the control did to the vehicles.
TEST(PassengerDayTest, SameSeedSameTableAndTheSameArrivalsUnderEveryStrategy) {
  Scenario plain = bunchedRing(false);
  plain.passengers.mode = ArrivalMode::Poisson;
  plain.seed = 7;
  Scenario held = bunchedRing(true);
  held.passengers.mode = ArrivalMode::Poisson;
  held.seed = 7;
  Simulation a(plain), b(plain), c(held);
  run(a, plain);
  run(b, plain);
  run(c, held);
  EXPECT_EQ(a.eventTable(), b.eventTable());
  EXPECT_NE(a.eventTable(), c.eventTable());
  // Beyond both runs' ends, so that both count to the same time.
  const double by = plain.dayEnd * 2;
  for (int stop = 1; stop < a.stopCount; ++stop) {
    countArrivals(a.passengers, stop, by);
    countArrivals(c.passengers, stop, by);
    EXPECT_EQ(a.passengers.queues[stop].arrived, c.passengers.queues[stop].arrived);
    EXPECT_GT(a.passengers.queues[stop].arrived, 0);
  }
}

// first_queue: a stop's first vehicle finds the people of the last
// first_queue minutes, not everyone since clock 0; later arrivals are the
// same as without it (Poisson draws go on unchanged).
TEST(PassengerDayTest, FirstQueueStartsEachStopWithOneHeadwaysPeople) {
  PassengerSettings settings;
  settings.enabled = true;
  settings.mode = ArrivalMode::Deterministic;
  settings.stops.assign(2, StopDemand{1.0, 0.0, {}});
  settings.firstQueueMinutes = 5;
  PassengerState exact = makePassengerState(settings, 2, 1);
  countArrivals(exact, 1, 12);  // the first vehicle, at 12
  EXPECT_DOUBLE_EQ(exact.queues[1].waiting, 5.0);
  countArrivals(exact, 1, 20);
  EXPECT_DOUBLE_EQ(exact.queues[1].waiting, 13.0);

  settings.mode = ArrivalMode::Poisson;
  settings.stops.assign(2, StopDemand{3.0, 0.0, {}});
  PassengerState first = makePassengerState(settings, 2, 9);
  settings.firstQueueMinutes = 0;
  PassengerState plain = makePassengerState(settings, 2, 9);
  countArrivals(plain, 1, 7);
  const double before = plain.queues[1].arrived;
  countArrivals(plain, 1, 20);
  countArrivals(first, 1, 12);
  countArrivals(first, 1, 20);
  EXPECT_GT(before, 0);
  EXPECT_EQ(first.queues[1].arrived, plain.queues[1].arrived - before);
}

// A control point keeps a table per line or per vehicle only where its rule
// reads one. Points of strategy none once kept both, so that 20000 of them
// on 10000 vehicles and lines took gigabytes for nothing.
TEST(PassengerDayTest, AControlPointKeepsOnlyWhatItsRuleReads) {
  constexpr int kStops = 200, kLines = 1000, kVehicles = 10000;
  const struct {
    ControlStrategy strategy;
    std::size_t perLine;
    std::size_t perVehicle;
  } cases[] = {
      {ControlStrategy::None, 0, 0},
      {ControlStrategy::Schedule, 0, kVehicles},
      {ControlStrategy::Headway, kLines, 0},
      {ControlStrategy::TwoSided, kLines, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(strategyName(c.strategy));
    std::vector<ControlPoint> points(kStops);
    for (int s = 0; s < kStops; ++s) {
      points[s].stop = s;
      points[s].strategy = c.strategy;
    }
    const ControlState control = makeControlState(points, kStops, kLines, kVehicles);
    ASSERT_EQ(control.points.size(), static_cast<std::size_t>(kStops));
    for (const ControlPointState& point : control.points) {
      EXPECT_EQ(point.lastDeparture.size(), c.perLine);
      EXPECT_EQ(point.visits.size(), c.perVehicle);
    }
  }
}
