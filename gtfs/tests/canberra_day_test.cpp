// Route "1" of the Canberra light-rail feed (tests/data/gtfs; Transport
// Canberra, CC BY 4.0) on a Monday, from the feed through korvel-gtfs's
// scenario to a simulated day and korvel-report's figures: the day keeps
// the timetable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "gtfs/csv_reader.h"
#include "gtfs/feed_files.h"
#include "gtfs/feed_tables.h"
#include "gtfs/gtfs_time.h"
#include "gtfs/route_scenario.h"
#include "gtfs/route_timetable.h"
#include "model/simulation.h"
#include "report/event_table.h"
#include "report/feed_ids.h"
#include "report/headways.h"
#include "report/line_measures.h"
#include "report/line_positions.h"
#include "scenario/scenario_reader.h"
#include "scenario/scenario_writer.h"

namespace {

const std::string kFeed = std::string(KORVEL_TEST_DATA) + "/gtfs/canberra-light-rail.zip";

struct Day {
  RouteTimetable timetable;
  Scenario scenario;
  std::vector<TableEvent> events;
  LinePositions network;
};

Day monday() {
  Day day;
  FeedFiles feed;
  std::string error;
  EXPECT_TRUE(loadFeedFiles(kFeed, &feed, &error)) << error;
  int serial = 0;
  EXPECT_TRUE(parseIsoDate("2024-03-04", &serial));
  EXPECT_TRUE(extractRoute(feed, "1", serial, &day.timetable, &error)) << error;
  const std::string file = routeHeading(day.timetable, "canberra-light-rail.zip") +
                           writeScenario(routeScenario(day.timetable));
  // scenarios/ keeps this day as korvel-gtfs writes it.
  std::ifstream kept(std::string(KORVEL_SOURCE_DIR) + "/scenarios/canberra-route-1.toml");
  std::ostringstream keptText;
  keptText << kept.rdbuf();
  EXPECT_EQ(keptText.str(), file);
  EXPECT_TRUE(readScenario(file, "canberra.toml", day.scenario, error)) << error;
  Simulation simulation(day.scenario);
  simulation.initialise(day.scenario);
  simulation.runToEnd();
  day.network = linePositionsOf(simulation);
  std::istringstream table(simulation.eventTable());
  TableError tableError;
  EXPECT_TRUE(readEventTable(table, day.network, &day.events, &tableError)) << tableError.message;
  return day;
}

const Day& theDay() {
  static const Day day = monday();
  return day;
}

// By line: the minutes at which vehicles leave its first stop (activations
// there and departures), and reach its last.
struct Passages {
  std::vector<std::vector<double>> departures, arrivals;
};

Passages passagesOf(const Day& day) {
  Passages p;
  p.departures.resize(day.scenario.lines.size());
  p.arrivals.resize(day.scenario.lines.size());
  for (const TableEvent& e : day.events) {
    const std::vector<int>& stops = day.scenario.lines[e.line].stops;
    if ((e.kind == 1 || e.kind == 2) && e.stop == stops.front()) {
      p.departures[e.line].push_back(e.time);
    }
    if (e.kind == 0 && e.stop == stops.back()) p.arrivals[e.line].push_back(e.time);
  }
  for (auto& times : p.departures) std::sort(times.begin(), times.end());
  for (auto& times : p.arrivals) std::sort(times.begin(), times.end());
  return p;
}

}  // namespace

TEST(CanberraDayTest, EveryTripLeavesOnTimeAndRunsItsScheduledTime) {
  const Day& day = theDay();
  ASSERT_EQ(day.scenario.lines.size(), 2u);
  const Passages passages = passagesOf(day);
  for (int line = 0; line < 2; ++line) {
    SCOPED_TRACE(line);
    EXPECT_EQ(day.scenario.lines[line].stops.size(), 14u);
    std::vector<double> departures, arrivals;
    for (const TimetableTrip& trip : day.timetable.trips) {
      if (trip.line != line) continue;
      departures.push_back(minutesOf(trip.departures.front()));
      arrivals.push_back(minutesOf(trip.arrivals.back()));
    }
    ASSERT_EQ(departures.size(), 119u);
    // 119 trips put into service, each leaving within one clock step of
    // its time, and taking its scheduled time within 5% (nobody overtakes:
    // the n-th to leave is the n-th to arrive).
    ASSERT_EQ(passages.departures[line].size(), 119u);
    ASSERT_EQ(passages.arrivals[line].size(), 119u);
    for (std::size_t trip = 0; trip < departures.size(); ++trip) {
      EXPECT_NEAR(passages.departures[line][trip], departures[trip], 0.1);
      const double simulated = passages.arrivals[line][trip] - passages.departures[line][trip];
      const double scheduled = arrivals[trip] - departures[trip];
      EXPECT_NEAR(simulated / scheduled, 1.0, 0.05) << trip;
    }
  }
  // The day holds nobody up: the timetable keeps the trams apart.
  for (const TableEvent& e : day.events) EXPECT_NE(e.kind, 4) << e.time;
}

TEST(CanberraDayTest, ReportHeadwaysByPeriodAreTheTimetables) {
  const Day& day = theDay();
  std::vector<ScheduledPeriod> periods;
  for (const ScenarioHeadway& h : day.scenario.headways) {
    periods.push_back({h.line, h.from, h.to, h.minutes});
  }
  DepartureCollector collector(day.network);
  for (const TableEvent& e : day.events) collector.add(e);
  const std::vector<PeriodHeadways> figures = measurePeriods(collector.finish(), periods);
  ASSERT_EQ(figures.size(), 10u);
  std::set<double> scheduled;
  for (const PeriodHeadways& f : figures) {
    SCOPED_TRACE(f.period.from);
    scheduled.insert(f.period.minutes);
    EXPECT_NEAR(f.meanMinutes, f.period.minutes, 0.01);
    EXPECT_EQ(f.headways, std::llround((f.period.to - f.period.from) / f.period.minutes));
  }
  EXPECT_EQ(scheduled, (std::set<double>{5, 6, 10, 15}));
}

// True kilometres: the axis is the line's length along the feed's shape
// (shapes 1003 and 1004 of the feed are 11.964 and 11.958 km, summed great
// circles between their points; issue 20 measured 11.96 km), where the view
// rule gave 2.21 km; a trip's speed read from the table (km over minutes,
// dwells included) is the feed's within 5%. Without running minutes the
// trams run the line at their speed over the true km, within 5% of the
// timetable's time, not in a third of it.
TEST(CanberraDayTest, TrueKilometresAlongTheShape) {
  const Day& day = theDay();
  constexpr double kShapeKm = 11.96;
  EXPECT_NEAR(day.network.lengthKm / kShapeKm, 1.0, 0.05);
  const Passages passages = passagesOf(day);
  const TimetableTrip* first = nullptr;
  for (const TimetableTrip& trip : day.timetable.trips) {
    if (trip.line == 0) {
      first = &trip;
      break;
    }
  }
  ASSERT_NE(first, nullptr);
  const double scheduled = minutesOf(first->arrivals.back() - first->departures.front());
  const double feedSpeed = kShapeKm / scheduled * 60;
  const double simulated = passages.arrivals[0][0] - passages.departures[0][0];
  EXPECT_NEAR(day.network.lengthKm / simulated * 60 / feedSpeed, 1.0, 0.05);

  Scenario atSpeed = day.scenario;
  for (ScenarioLine& line : atSpeed.lines) line.runningMinutes.clear();
  Simulation simulation(atSpeed);
  simulation.initialise(atSpeed);
  simulation.runToEnd();
  std::istringstream table(simulation.eventTable());
  std::vector<TableEvent> events;
  TableError tableError;
  ASSERT_TRUE(readEventTable(table, day.network, &events, &tableError)) << tableError.message;
  Day free = day;
  free.events = events;
  const Passages freePassages = passagesOf(free);
  const double freeMinutes = freePassages.arrivals[0][0] - freePassages.departures[0][0];
  EXPECT_NEAR(freeMinutes / scheduled, 1.0, 0.05) << freeMinutes;
}

TEST(CanberraDayTest, EventsJoinBackToTheFeedsStopsAndTrips) {
  const Day& day = theDay();
  // The feed's own stop_times.txt, read as plain CSV: (trip_id, stop_id) ->
  // departure_time.
  FeedFiles feed;
  std::string error;
  ASSERT_TRUE(loadFeedFiles(kFeed, &feed, &error)) << error;
  std::map<std::pair<std::string, std::string>, int> departures;
  ASSERT_TRUE(readFeedTable(
      feed, "stop_times.txt",
      {{"trip_id", true}, {"stop_id", true}, {"departure_time", true}},
      [&](std::size_t, const std::vector<std::string>& v) {
        int seconds = 0;
        EXPECT_TRUE(parseFeedTime(v[2], &seconds)) << v[2];
        departures[{v[0], v[1]}] = seconds;
        return true;
      },
      &error))
      << error;
  FeedIdColumns columns(day.scenario);
  int joined = 0, leaving = 0;
  for (const TableEvent& e : day.events) {
    std::string row;
    columns.append(&row, e);
    std::vector<std::string> ids;  // stop_id, trip_id, block_id
    for (std::size_t at = 0; at != std::string::npos;) {
      const std::size_t next = row.find('\t', at + 1);
      ids.push_back(row.substr(at + 1, next == std::string::npos ? next : next - at - 1));
      at = next;
    }
    ASSERT_EQ(ids.size(), 3u) << row;
    if (e.kind != ArrivedAtStop && e.kind != LeftStop && e.kind != Activated) continue;
    // Every stop event names a stop of the trip, and its block.
    const auto found = departures.find({ids[1], ids[0]});
    ASSERT_NE(found, departures.end()) << e.time << " trip " << ids[1] << " stop " << ids[0];
    EXPECT_NE(ids[2], "NA");
    ++joined;
    // A trip leaves its first stop at the feed's minute (the day keeps the
    // timetable there: EveryTripLeavesOnTimeAndRunsItsScheduledTime).
    const bool first = e.stop == day.scenario.lines[e.line].stops.front();
    if ((e.kind == Activated || e.kind == LeftStop) && first) {
      EXPECT_NEAR(e.time, found->second / 60.0, 0.1) << "trip " << ids[1];
      ++leaving;
    }
  }
  EXPECT_EQ(leaving, 238);  // every trip of the day, once
  EXPECT_GT(joined, 6000);
}
