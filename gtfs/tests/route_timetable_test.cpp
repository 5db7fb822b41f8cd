// Taking a route's day from the small feed of tiny_feed.h, also when its
// files are written the ways real feeds write them.
#include "gtfs/route_timetable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <functional>

#include "gtfs/csv_reader.h"
#include "gtfs/gtfs_time.h"
#include "gtfs/route_scenario.h"
#include "gtfs/tests/tiny_feed.h"
#include "gtfs/timetable_checks.h"
#include "scenario/scenario_writer.h"

namespace {

int dayOf(const char* iso) {
  int day = -1;
  EXPECT_TRUE(parseIsoDate(iso, &day)) << iso;
  return day;
}

RouteTimetable extract(const FeedFiles& feed, const std::string& route, const char* date) {
  RouteTimetable timetable;
  std::string error;
  EXPECT_TRUE(extractRoute(feed, route, dayOf(date), &timetable, &error)) << error;
  return timetable;
}

std::string scenarioText(const RouteTimetable& timetable) {
  return routeHeading(timetable, "tiny") + writeScenario(routeScenario(timetable));
}

// The whole file for Wednesday 2024-01-03: t4 (a short working) is left
// out, t3's missing time at B lies halfway, and the one vehicle runs t1, t2
// and, after midnight, t3. The stops and trips keep the feed's ids.
const char* const kTinyScenario = R"(# Route 7 (R, Alpha - Gamma) on 2024-01-03, from the feed tiny.
# Written by korvel-gtfs; minutes count from the service day's start.
# A Korvel scenario; the format is described in docs/scenario.md.

[day]
end = 1511.0
seed = 0

[dwell]
base = 0.75
spread = 0.0

[fleet]
size = 1

[[stops]]
number = 0
name = "Alpha, platform \"A\""
id = "A"
lat = -35.0
lon = 149.0

[[stops]]
number = 1
name = "Beta"
id = "B"
lat = -35.0
lon = 149.01

[[stops]]
number = 2
name = "Gamma"
id = "C"
lat = -35.0
lon = 149.02

[[lines]]
number = 0
route = 7
name = "7: Alpha->Gamma"
colour = [1.0, 0.502, 0.0]
stops = [0, 1, 2]
running_minutes = [5.0, 4.5]
dwell_minutes = [0.0, 0.5, 0.0]

[[lines]]
number = 1
route = 7
name = "7: Gamma->Alpha"
colour = [1.0, 0.502, 0.0]
stops = [2, 1, 0]
running_minutes = [5.0, 5.0]
dwell_minutes = [0.0, 1.0, 0.0]

[[vehicles]]
number = 0
speed = 11.5056
rotation = [0, 1, 0]
departures = [480.0, 495.0, 1500.0]
trips = ["t1", "t2", "t3"]

[[dispatch]]
from = 479.95
to = 480.05
vehicle = 0

[[headways]]
line = 0
from = 480.0
to = 1500.0
minutes = 1020.0
)";

TEST(RouteTimetableTest, TinyFeedAsAScenario) {
  const RouteTimetable timetable = extract(tinyFeed(), "R", "2024-01-03");
  EXPECT_EQ(scenarioText(timetable), kTinyScenario);
  ASSERT_EQ(timetable.lines.size(), 2u);
  EXPECT_EQ(timetable.lines[0].trips, 2);
  EXPECT_EQ(timetable.lines[0].droppedTrips, 1);
  EXPECT_EQ(timetableNotes(timetable),
            (std::vector<std::string>{
                "line 0 (7: Alpha->Gamma) leaves out 1 trip of other stop patterns"}));
  // t3 taking twice as long: the medians would fit neither trip, so each
  // runs its own times, a period of its own.
  FeedFiles slow = tinyFeed();
  slow.texts["stop_times.txt"].replace(slow.texts["stop_times.txt"].find("25:10:00,25:10:00"), 17,
                                       "25:20:00,25:20:00");
  EXPECT_EQ(timetableNotes(extract(slow, "R", "2024-01-03")),
            (std::vector<std::string>{
                "line 0 (7: Alpha->Gamma) leaves out 1 trip of other stop patterns",
                "line 0: running times change through the day: 2 periods ([[running_times]])"}));
  // The route's short name finds it too.
  EXPECT_EQ(scenarioText(extract(tinyFeed(), "7", "2024-01-03")), kTinyScenario);
}

// Each way of writing the same tables gives the same scenario.
TEST(RouteTimetableTest, RealFeedQuirksChangeNothing) {
  auto everyFile = [](const std::function<std::string(const std::string&)>& change) {
    FeedFiles feed = tinyFeed();
    for (auto& [name, text] : feed.texts) text = change(text);
    return feed;
  };
  auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
      text.replace(at, from.size(), to);
    }
    return text;
  };
  // Quotes every field that has none.
  auto quoteAll = [](const std::string& text) {
    std::string out;
    bool inQuotes = false, fieldStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char c = text[i];
      if (fieldStart && c != '"' && !inQuotes) {
        std::size_t end = text.find_first_of(",\n", i);
        out += '"' + text.substr(i, end - i) + '"';
        i = end - 1;
        fieldStart = false;
        continue;
      }
      if (c == '"') inQuotes = !inQuotes;
      out += c;
      fieldStart = !inQuotes && (c == ',' || c == '\n');
    }
    return out;
  };
  // Columns of every table in reverse order.
  auto reverseColumns = [&replaceAll](const std::string& text) {
    std::vector<std::vector<std::string>> records;
    std::string error;
    EXPECT_TRUE(splitCsv(text, &records, &error));
    std::string out;
    for (const auto& record : records) {
      for (std::size_t i = record.size(); i-- > 0;) {
        out += '"' + replaceAll(record[i], "\"", "\"\"") + '"' + (i > 0 ? "," : "\n");
      }
    }
    return std::string(out);
  };
  struct Case {
    const char* what;
    FeedFiles feed;
  } cases[] = {
      {"CRLF", everyFile([&](const std::string& t) { return replaceAll(t, "\n", "\r\n"); })},
      {"byte-order mark", everyFile([](const std::string& t) { return "\xEF\xBB\xBF" + t; })},
      {"blank lines",
       everyFile([&](const std::string& t) { return replaceAll(t, "\n", "\n\r\n"); })},
      {"no final line end",
       everyFile([](const std::string& t) { return t.substr(0, t.size() - 1); })},
      {"every field quoted", everyFile(quoteAll)},
      {"columns reversed", everyFile(reverseColumns)},
      {"all at once", everyFile([&](const std::string& t) {
         return "\xEF\xBB\xBF" + replaceAll(quoteAll(reverseColumns(t)), "\n", "\r\n\r\n");
       })},
  };
  // Read whole, and in pieces so small that every mark, CRLF and quoted
  // line end is cut somewhere.
  for (Case& c : cases) {
    for (std::size_t piece : {kFeedPieceBytes, std::size_t{1}, std::size_t{2}, std::size_t{7}}) {
      c.feed.pieceBytes = piece;
      EXPECT_EQ(scenarioText(extract(c.feed, "R", "2024-01-03")), kTinyScenario)
          << c.what << ", pieces of " << piece;
    }
  }
}

TEST(RouteTimetableTest, OptionalFilesAndColumns) {
  // Without direction_id each stop pattern is a line of its own, the most
  // frequent first; without calendar.txt only the exceptions give service.
  FeedFiles feed = tinyFeed();
  feed.texts["trips.txt"] = "route_id,service_id,trip_id\nR,WK,t1\nR,WK,t2\nR,WK,t3\nR,WK,t4\n";
  feed.texts.erase("calendar.txt");
  feed.texts["calendar_dates.txt"] = "service_id,date,exception_type\nWK,20240103,1\n";
  const RouteTimetable timetable = extract(feed, "R", "2024-01-03");
  ASSERT_EQ(timetable.lines.size(), 3u);
  EXPECT_EQ(timetable.lines[0].name, "7: Alpha->Gamma");
  EXPECT_EQ(timetable.lines[0].trips, 2);
  EXPECT_EQ(timetable.lines[1].name, "7: Gamma->Alpha");
  EXPECT_EQ(timetable.lines[2].name, "7: Alpha->Beta");
  EXPECT_EQ(timetable.lines[2].stops, (std::vector<int>{0, 1}));
  EXPECT_EQ(timetable.trips.size(), 4u);
  EXPECT_EQ(timetable.lines[0].direction, -1);
  EXPECT_TRUE(timetableNotes(timetable).empty());
  // One vehicle runs t1, t2 and t4 (back at A's station by 08:26); it ends
  // at B, so t3 at A after midnight needs another.
  EXPECT_EQ(timetable.rotations, (std::vector<std::vector<int>>{{0, 1, 2}, {3}}));
}

TEST(RouteTimetableTest, FrequenciesRunAsTrips) {
  // t1 (A 08:00 -> B 08:05/08:06 -> C 08:10) every 15 minutes from 06:00
  // before 07:00 (exact_times 1), then every 10 before 07:30 (exact_times
  // 0): 06:00, 06:15, 06:30, 06:45, 07:00, 07:10, 07:20, each taking t1's
  // times from its own start; t1 itself at 08:00 does not run.
  FeedFiles feed = tinyFeed();
  feed.texts["frequencies.txt"] =
      "trip_id,start_time,end_time,headway_secs,exact_times\n"
      "t1,07:00:00,07:30:00,600,0\n"
      "t1,06:00:00,07:00:00,900,1\n";
  const RouteTimetable timetable = extract(feed, "R", "2024-01-03");
  EXPECT_EQ(timetable.frequencyTrips, 1);
  EXPECT_EQ(timetable.expandedTrips, 7);
  std::vector<std::string> ids;
  std::vector<int> departures, arrivals;
  for (const TimetableTrip& trip : timetable.trips) {
    if (trip.line != 0) continue;
    ids.push_back(trip.id);
    departures.push_back(trip.departures.front() / 60);
    arrivals.push_back(trip.arrivals.back() / 60);
  }
  EXPECT_EQ(ids,
            (std::vector<std::string>{"t1@06:00:00", "t1@06:15:00", "t1@06:30:00", "t1@06:45:00",
                                      "t1@07:00:00", "t1@07:10:00", "t1@07:20:00", "t3"}));
  EXPECT_EQ(departures, (std::vector<int>{360, 375, 390, 405, 420, 430, 440, 1500}));
  EXPECT_EQ(arrivals, (std::vector<int>{370, 385, 400, 415, 430, 440, 450, 1510}));
  // The headways the rows give, then the gap to t3 after midnight.
  std::vector<std::array<double, 3>> periods;
  for (const HeadwayPeriod& p : timetable.headways) {
    if (p.line == 0) periods.push_back({p.from, p.to, p.minutes});
  }
  EXPECT_EQ(periods, (std::vector<std::array<double, 3>>{
                         {360, 420, 15}, {420, 440, 10}, {440, 1500, 1060}}));
  EXPECT_EQ(timetableNotes(timetable).front(),
            "frequencies.txt repeats 1 trip of the route: 7 trips on the day");
  // Each trip keeps its id in the scenario, by vehicle and task.
  const Scenario scenario = routeScenario(timetable);
  std::vector<std::string> written;
  for (const ScenarioVehicle& vehicle : scenario.vehicles) {
    ASSERT_EQ(vehicle.trips.size(), vehicle.rotation.size());
    written.insert(written.end(), vehicle.trips.begin(), vehicle.trips.end());
  }
  std::sort(written.begin(), written.end());
  EXPECT_EQ(written,
            (std::vector<std::string>{"t1@06:00:00", "t1@06:15:00", "t1@06:30:00", "t1@06:45:00",
                                      "t1@07:00:00", "t1@07:10:00", "t1@07:20:00", "t2", "t3"}));
}

TEST(RouteTimetableTest, ErrorsInTheFeed) {
  struct Case {
    const char* file;
    std::string text;  // "" removes the file
    const char* date;
    std::string message;
  } cases[] = {
      {"stops.txt", "", "2024-01-03", "tiny: the feed has no stops.txt"},
      {"routes.txt", "", "2024-01-03", "tiny: the feed has no routes.txt"},
      {"calendar.txt", "", "2024-01-02",
       "route 'R' has no trips on 2024-01-02, a Tuesday; it runs on no day of the feed's "
       "calendars"},
      {"stop_times.txt", "trip_id,stop_id,arrival_time,departure_time\n", "2024-01-03",
       "stop_times.txt: the required column 'stop_sequence' is missing"},
      {"stop_times.txt",
       "trip_id,stop_sequence,stop_id,arrival_time,departure_time\nt1,1,A,8:0:00,\n", "2024-01-03",
       "stop_times.txt:2: arrival_time '8:0:00' is not a time (H:MM:SS)"},
      {"stop_times.txt",
       "trip_id,stop_sequence,stop_id,arrival_time,departure_time\nt1,1,A,,\nt1,2,B,08:05:00,\n",
       "2024-01-03", "stop_times.txt: trip 't1' has no time at its first stop"},
      {"stop_times.txt",
       "trip_id,stop_sequence,stop_id,arrival_time,departure_time\nt1,1,A,8:00:00,\nt1,1,B,,\n",
       "2024-01-03", "stop_times.txt:3: trip 't1' has stop_sequence 1 twice"},
      {"stop_times.txt",
       "trip_id,stop_sequence,stop_id,arrival_time,departure_time\nt1,1,A,8:00:00,\nt1,2,Q,8:03:00,"
       "\n",
       "2024-01-03", "stops.txt: stop 'Q' of stop_times.txt is missing"},
      {"stop_times.txt",
       "trip_id,stop_sequence,stop_id,arrival_time,departure_time\nt1,1,A,8:00:00,\nt1,2,B,7:59:00,"
       "\n",
       "2024-01-03", "stop_times.txt: trip 't1' goes back in time at stop_sequence 2"},
      {"stop_times.txt",
       "trip_id,stop_sequence,stop_id,arrival_time,departure_time\nt1,1,A,8:00:00,\nt1,2,B,8:02:00,"
       "8:01:00\n",
       "2024-01-03", "stop_times.txt: trip 't1' goes back in time at stop_sequence 2"},
      {"stops.txt", "stop_id,stop_name,stop_lon\nA,Alpha,149\n", "2024-01-03",
       "stops.txt: the required column 'stop_lat' is missing"},
      {"stops.txt", "stop_id,stop_lat,stop_lon\nA,-35,149\nB,,149\nC,-35,149\n", "2024-01-03",
       "stops.txt:3: stop 'B': stop_lat '' is not a latitude"},
      {"trips.txt", "route_id,service_id,trip_id,direction_id\nR,WK,t1,2\n", "2024-01-03",
       "trips.txt:2: direction_id '2' is not 0 or 1"},
      {"calendar.txt",
       "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date\n",
       "2024-01-03", "calendar.txt: the required column 'end_date' is missing"},
      {"calendar_dates.txt", "service_id,date,exception_type\nWK,20240230,1\n", "2024-01-03",
       "calendar_dates.txt:2: date '20240230' is not a date (YYYYMMDD)"},
      {"calendar_dates.txt", "service_id,date,exception_type\nWK,20240102,3\n", "2024-01-03",
       "calendar_dates.txt:2: exception_type '3' is not 1 or 2"},
      {"trips.txt", "route_id,service_id,trip_id\nR,WK,t1\n", "2025-01-01",
       "2025-01-01 is outside the feed's dates, 2024-01-01 to 2024-12-31"},
      {"trips.txt", "route_id,service_id,trip_id\nR,WK,t1\n", "2023-12-31",
       "2023-12-31 is outside the feed's dates, 2024-01-01 to 2024-12-31"},
      {"trips.txt", "route_id,service_id,trip_id\nS,WK,t1\n", "2024-01-03",
       "route 'R' has no trips on 2024-01-03, a Wednesday; it runs on no day of the feed's "
       "calendars"},
      // Saturdays only (t5), all of 2024's 52.
      {"trips.txt", "route_id,service_id,trip_id\nR,SAT,t5\n", "2024-01-03",
       "route 'R' has no trips on 2024-01-03, a Wednesday; it runs on 52 days from 2024-01-06 "
       "to 2024-12-28, on Saturdays; the next is Saturday 2024-01-06 (--list-dates lists them)"},
      {"frequencies.txt", "trip_id,start_time,end_time,headway_secs\nt1,06:00:00,07:00:00,0\n",
       "2024-01-03", "frequencies.txt:2: headway_secs '0' is not a whole number above 0"},
      {"frequencies.txt",
       "trip_id,start_time,end_time,headway_secs,exact_times\nt1,06:00:00,07:00:00,600,2\n",
       "2024-01-03", "frequencies.txt:2: exact_times '2' is not 0 or 1"},
      {"frequencies.txt", "trip_id,start_time,end_time,headway_secs\nt1,07:00:00,06:00:00,60\n",
       "2024-01-03", "frequencies.txt:2: end_time '06:00:00' is before start_time '07:00:00'"},
      {"frequencies.txt", "trip_id,start_time,end_time,headway_secs\nt1,00:00:00,999:00:00,1\n",
       "2024-01-03",
       "frequencies.txt:2: the route runs more than 100000 trips of frequencies.txt on one day; "
       "a scenario holds at most that"},
  };
  for (const Case& c : cases) {
    FeedFiles feed = tinyFeed();
    if (c.text.empty()) {
      feed.texts.erase(c.file);
    } else {
      feed.texts[c.file] = c.text;
    }
    // The same message, line included, when the files come in small pieces.
    for (std::size_t piece : {kFeedPieceBytes, std::size_t{1}, std::size_t{5}}) {
      feed.pieceBytes = piece;
      RouteTimetable timetable;
      std::string error;
      EXPECT_FALSE(extractRoute(feed, "R", dayOf(c.date), &timetable, &error)) << c.message;
      EXPECT_EQ(error, c.message) << "pieces of " << piece;
    }
  }
  FeedFiles feed = tinyFeed();
  feed.texts.erase("calendar.txt");
  feed.texts.erase("calendar_dates.txt");
  RouteTimetable timetable;
  std::string error;
  EXPECT_FALSE(extractRoute(feed, "R", dayOf("2024-01-03"), &timetable, &error));
  EXPECT_EQ(error, "tiny: the feed has neither calendar.txt nor calendar_dates.txt");
  EXPECT_FALSE(extractRoute(tinyFeed(), "Z", dayOf("2024-01-03"), &timetable, &error));
  EXPECT_EQ(error, "the feed has no route 'Z' (--list-routes lists its routes)");
  feed = tinyFeed();
  feed.texts["routes.txt"] += "T,7,Again,3,\n";
  EXPECT_FALSE(extractRoute(feed, "7", dayOf("2024-01-03"), &timetable, &error));
  EXPECT_EQ(error, "route '7' is ambiguous: the short name of routes 'R' 'T'; give a route_id");
  feed.texts["calendar.txt"] =
      "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date";
  feed.texts["calendar_dates.txt"] = "service_id,date,exception_type\r\n";
  EXPECT_FALSE(extractRoute(feed, "R", dayOf("2024-01-03"), &timetable, &error));
  EXPECT_EQ(error, "tiny: the feed's calendars name no day");
}

}  // namespace
