// Crowded arcs: the tree of entry order and distances against a plain
// search of the same vehicles, and whole days whose blocking checks go
// through the tree giving the same table and the same pairs of who followed
// whom as checks that pass every vehicle on the arc.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "event_lines.h"
#include "model/scenario.h"
#include "model/simulation.h"
#include "vehicles/crowded_arc.h"

namespace {

struct Held {
  double entry;
  double distance;
};

// Adds, removals, moves and entry times out of order (a renumbering), with
// every step's query compared with a plain search of what was added.
TEST(CrowdedArcTest, FindsWhatAPlainSearchFinds) {
  std::mt19937 draw(7);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  CrowdedArc arc;
  std::map<int, Held> held;   // by vehicle
  std::map<int, int> slotOf;  // by vehicle
  int nextVehicle = 0;
  double clock = 0;
  for (int op = 0; op < 4000; ++op) {
    const double choice = unit(draw);
    if (held.empty() || choice < 0.4) {
      // Mostly at the clock; now and then earlier, or at the same time.
      const double entry = choice < 0.05 ? clock * unit(draw) : (clock += unit(draw) < 0.3 ? 0 : 1);
      const int v = nextVehicle++;
      held[v] = {entry, unit(draw)};
      if (arc.add(v, entry, held[v].distance)) {
        slotOf.clear();
        for (int s = 0; s < arc.used; ++s) {
          if (arc.vehicle[s] >= 0) slotOf[arc.vehicle[s]] = s;
        }
      } else {
        slotOf[v] = arc.used - 1;
      }
    } else {
      auto pick = held.begin();
      std::advance(pick, static_cast<long>(unit(draw) * held.size()) % held.size());
      if (choice < 0.6) {
        arc.remove(slotOf[pick->first]);
        slotOf.erase(pick->first);
        held.erase(pick);
      } else {
        pick->second.distance = unit(draw);
        arc.setDistance(slotOf[pick->first], pick->second.distance);
      }
    }
    ASSERT_EQ(arc.live, static_cast<int>(held.size()));
    const double before = clock * unit(draw) + (unit(draw) < 0.5 ? 0 : 0.5);
    const double reach = unit(draw);
    std::set<int> expected, found;
    for (const auto& [v, h] : held) {
      if (h.entry < before && h.distance < reach) expected.insert(v);
    }
    arc.visitReaching(
        arc.enteredBefore(before), [&](double d) { return d < reach; },
        [&](int v) { EXPECT_TRUE(found.insert(v).second) << "twice: " << v; });
    ASSERT_EQ(found, expected) << "op " << op;
  }
}

// Two lines over six stops 0.5 km apart, out and back, and `fleet` vehicles
// of four speeds dispatched a quarter of a minute apart: the fast catch up
// with the slow on every arc and queue behind them.
Scenario crowdedLine(int fleet) {
  Scenario scenario;
  ScenarioLine out, back;
  out.name = "out";
  back.name = "back";
  for (int s = 0; s < 6; ++s) {
    ScenarioStop stop;
    stop.x = 0.5 * s;
    scenario.stops.push_back(stop);
    out.stops.push_back(s);
    back.stops.push_back(5 - s);
  }
  scenario.lines = {out, back};
  const double speeds[] = {18, 40, 25, 32};
  for (int v = 0; v < fleet; ++v) {
    const double at = 0.25 * v;
    // The fastest stand on at the far end for their next task's departure,
    // overshooting its stop by more than the slow can reach: a slow one gets
    // in behind one, and is held as it leaves.
    std::vector<double> departures;
    if (v % 4 == 1) departures = {at, at + 30, at + 60};
    scenario.vehicles.push_back(ScenarioVehicle{speeds[v % 4], {0, 1, 0}, departures, {}, {}});
    scenario.dispatch.push_back({at - 0.05, at + 0.05, v});
  }
  return scenario;
}

struct Day {
  std::string table;
  std::set<std::pair<int, int>> pairs;  // (leader, follower)
  int checkedOnATree = 0;               // vehicles in service at mid-day checked on a tree
  int inService = 0;
};

Day runDay(const Scenario& scenario, int crowdedFrom) {
  Simulation simulation(scenario);
  simulation.occupancy.crowdedFrom = crowdedFrom;
  simulation.initialise(scenario);
  Day day;
  bool over = simulation.runFrame();
  for (int frame = 1; !over; ++frame) {
    simulation.time += kClockStep;
    over = simulation.runFrame();
    if (frame == 300) {
      for (const Vehicle& vehicle : simulation.vehicles) {
        if (vehicle.active <= 0) continue;
        ++day.inService;
        day.checkedOnATree += simulation.occupancy.crowdedArcOf(vehicle) != nullptr;
      }
    }
  }
  std::ostringstream out;
  simulation.dumpEvents(out);
  day.table = out.str();
  for (int leader = 0; leader < simulation.vehicleCount; ++leader) {
    for (int follower = 0; follower < simulation.vehicleCount; ++follower) {
      if (simulation.followers.followed(leader, follower)) day.pairs.insert({leader, follower});
    }
  }
  EXPECT_EQ(day.pairs.size(), simulation.followers.size());
  return day;
}

// "" when the tables agree, else their first differing line (a whole day's
// table is too long to print).
std::string firstDifference(const std::string& a, const std::string& b) {
  std::istringstream left(a), right(b);
  std::string l, r;
  for (int line = 1;; ++line) {
    const bool more = static_cast<bool>(std::getline(left, l));
    if (more != static_cast<bool>(std::getline(right, r)))
      return "lengths differ at line " + std::to_string(line);
    if (!more) return "";
    if (l != r) return "line " + std::to_string(line) + ":\n" + l + "\n" + r;
  }
}

// Every arc with a vehicle on it crowded (from 1), arcs crowded and left
// again as vehicles come and go (from 6, given up below 3), and the
// default, which this day's arcs never reach: one table, one relation. The
// passing rules take their own branches of the check.
TEST(CrowdedArcTest, ADayOnTreesIsTheDayOfPlainPasses) {
  struct Case {
    const char* name;
    bool atStops;
    int lanes;
    int berths;
  };
  const Case cases[] = {
      {"single file", false, 1, 0},
      {"passing at stops, two berths", true, 1, 2},
      {"two lanes, one berth", false, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scenario scenario = crowdedLine(160);
    scenario.passing.atStops = c.atStops;
    scenario.passing.lanes = c.lanes;
    scenario.passing.berths = c.berths;
    const Day plain = runDay(scenario, 1 << 30);
    EXPECT_EQ(plain.checkedOnATree, 0);
    if (!c.atStops && c.lanes == 1) {
      EXPECT_NE(plain.table.find("\t5\tvehicle\t"), std::string::npos) << "no hold-up on an arc";
      EXPECT_NE(plain.table.find("\t5\t**vehicle\t"), std::string::npos) << "no hold at a stop";
    }
    for (int crowdedFrom : {1, 6}) {
      SCOPED_TRACE(crowdedFrom);
      const Day crowded = runDay(scenario, crowdedFrom);
      EXPECT_GT(crowded.checkedOnATree, 0);
      if (crowdedFrom == 1) {
        EXPECT_EQ(crowded.checkedOnATree, crowded.inService);
      }
      EXPECT_EQ(firstDifference(crowded.table, plain.table), "");
      EXPECT_EQ(crowded.pairs.size(), plain.pairs.size());
      EXPECT_TRUE(crowded.pairs == plain.pairs);
    }
  }
}

}  // namespace
