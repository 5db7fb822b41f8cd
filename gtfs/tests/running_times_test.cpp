// The timetable's own running times by time of day, on three kinds of feed
// (tests/data/gtfs): Canberra's light rail, whose trips all take one time;
// a streetcar timed only at its ends, slower in the afternoon peak; a bus
// route with peak, shoulder and off-peak running times. Each feed goes
// through korvel-gtfs's scenario to a simulated day, and every trip's
// arrival at its last stop (joined to its trip_id as korvel-batch
// --feed-ids joins it) is held to the feed's own stop_times.txt, read here
// as plain CSV: within half a minute. With one median per arc for the whole
// day, the peaks of the bus and streetcar are minutes off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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
#include "report/line_positions.h"
#include "scenario/scenario_reader.h"

namespace {

const std::string kData = std::string(KORVEL_TEST_DATA) + "/gtfs/";

struct Feed {
  const char* path;  // under tests/data/gtfs
  const char* route;
};

FeedFiles load(const Feed& feed) {
  FeedFiles files;
  std::string error;
  EXPECT_TRUE(loadFeedFiles(kData + feed.path, &files, &error)) << error;
  return files;
}

RouteTimetable extract(const FeedFiles& files, const char* route) {
  RouteTimetable timetable;
  std::string error;
  int day = 0;
  EXPECT_TRUE(parseIsoDate("2024-03-04", &day));
  EXPECT_TRUE(extractRoute(files, route, day, &timetable, &error)) << error;
  return timetable;
}

Scenario scenarioOf(const RouteTimetable& timetable) {
  std::string text, error;
  EXPECT_TRUE(routeScenarioText(timetable, "fixture", &text, &error)) << error;
  Scenario scenario;
  EXPECT_TRUE(readScenario(text, "fixture.toml", scenario, error)) << error;
  return scenario;
}

// trip_id -> minutes of its last arrival in stop_times.txt (the highest
// stop_sequence that has one).
std::map<std::string, double> feedEnds(const FeedFiles& files) {
  std::map<std::string, std::pair<int, double>> last;
  std::string error;
  EXPECT_TRUE(readFeedTable(
      files, "stop_times.txt",
      {{"trip_id", true}, {"stop_sequence", true}, {"arrival_time", true}},
      [&](std::size_t, const std::vector<std::string>& v) {
        int seconds = 0;
        if (v[2].empty()) return true;
        EXPECT_TRUE(parseFeedTime(v[2], &seconds)) << v[2];
        const int sequence = std::stoi(v[1]);
        auto [at, added] = last.try_emplace(v[0], sequence, seconds / 60.0);
        if (!added && sequence > at->second.first) at->second = {sequence, seconds / 60.0};
        return true;
      },
      &error))
      << error;
  std::map<std::string, double> ends;
  for (const auto& [trip, end] : last) ends[trip] = end.second;
  return ends;
}

// trip_id -> minutes of its last arrival in the simulated day.
std::map<std::string, double> simulatedEnds(const Scenario& scenario) {
  Simulation simulation(scenario);
  simulation.initialise(scenario);
  simulation.runToEnd();
  std::istringstream table(simulation.eventTable());
  std::vector<TableEvent> events;
  TableError error;
  EXPECT_TRUE(readEventTable(table, linePositionsOf(simulation), &events, &error))
      << error.message;
  FeedIdColumns columns(scenario);
  std::map<std::string, double> ends;
  for (const TableEvent& e : events) {
    std::string row;  // "\tstop_id\ttrip_id\tblock_id"
    columns.append(&row, e);
    const std::size_t trip = row.find('\t', 1) + 1;
    if (e.kind == ArrivedAtStop) ends[row.substr(trip, row.find('\t', trip) - trip)] = e.time;
  }
  return ends;
}

// The largest gap between a trip's simulated and scheduled end; every
// trip of the feed's day must have run.
double worstEnd(const std::map<std::string, double>& simulated,
                const std::map<std::string, double>& feed, std::size_t trips) {
  EXPECT_EQ(simulated.size(), trips);
  double worst = 0.0;
  for (const auto& [trip, end] : simulated) {
    const auto scheduled = feed.find(trip);
    EXPECT_NE(scheduled, feed.end()) << trip;
    if (scheduled != feed.end()) worst = std::max(worst, std::fabs(end - scheduled->second));
  }
  return worst;
}

}  // namespace

TEST(RunningTimesTest, EveryTripEndsWithinHalfAMinuteOfItsTimetable) {
  const struct {
    Feed feed;
    std::size_t trips;    // of the day
    std::size_t entries;  // [[running_times]] written
    double dayMedians;    // worst end with the day's medians alone, at least
  } cases[] = {
      // Every trip 24:35: one period, no entries, the file as before.
      {{"canberra-light-rail.zip", "1"}, 238, 0, 0.0},
      // 14 minutes, 17.5 from 16:00 to 18:00: 3.5 minutes off.
      {{"streetcar-blank", "S"}, 132, 6, 3.4},
      // Peaks 1.35 times the off-peak's 18:25 running and 0:40 dwells.
      {{"bus-peaks", "42"}, 122, 18, 6.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feed.path);
    const FeedFiles files = load(c.feed);
    const RouteTimetable timetable = extract(files, c.feed.route);
    Scenario scenario = scenarioOf(timetable);
    EXPECT_EQ(scenario.runningTimes.size(), c.entries);
    const std::map<std::string, double> feed = feedEnds(files);
    EXPECT_LE(worstEnd(simulatedEnds(scenario), feed, c.trips), 0.5);
    if (c.entries == 0) continue;
    scenario.runningTimes.clear();
    EXPECT_GE(worstEnd(simulatedEnds(scenario), feed, c.trips), c.dayMedians);
  }
}

// GTFS leaves arrival and departure blank at stops that are not
// timepoints, to be interpolated by shape_dist_traveled: on the streetcar's
// trip s0-0700 (07:00:00 at 0 m, 07:14:00 at 2000 m) the stop at 300 m is
// passed 126 s after 07:00 and the one at 1600 m 672 s after; by
// straight-line distance (1700 m in all, the loop round the block cut
// short) they would be 148 s and 642 s.
TEST(RunningTimesTest, BlankTimesFollowShapeDistTraveled) {
  const RouteTimetable timetable = extract(load({"streetcar-blank", "S"}), "S");
  const auto trip = std::find_if(timetable.trips.begin(), timetable.trips.end(),
                                 [](const TimetableTrip& t) { return t.id == "s0-0700"; });
  ASSERT_NE(trip, timetable.trips.end());
  const int start = 7 * 3600;
  EXPECT_EQ(trip->arrivals,
            (std::vector<int>{start, start + 126, start + 273, start + 420, start + 672,
                              start + 840}));
  EXPECT_EQ(trip->departures, trip->arrivals);
}
