// korvel-gtfs as a user runs it: the real program in a shell, its exit
// status, its messages and the files it leaves.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "gtfs/route_list.h"
#include "gtfs/tests/feed_on_disk.h"
#include "gtfs/tests/tiny_feed.h"
#include "scenario/scenario_reader.h"
#include "tests/cli_run.h"

namespace {

const std::string kCanberra = std::string(KORVEL_TEST_DATA) + "/gtfs/canberra-light-rail.zip";

// Runs `arguments` of korvel-gtfs in `dir`; "CANBERRA" stands for the feed.
CliResult run(const TempDir& dir, std::string arguments) {
  if (const std::size_t at = arguments.find("CANBERRA"); at != std::string::npos) {
    arguments.replace(at, 8, "'" + kCanberra + "'");
  }
  return runCommand(dir, "'" KORVEL_GTFS_PATH "' " + arguments);
}

// The feed's three routes that run on the Monday, named one by one (a
// repeated --route and a comma-separated list) or all at once, give one
// scenario: route 1's two lines and the X1 and X2 short workings' two each
// (30 trips more than route 1's 238), over route 1's 26 stops,
// which the short workings share.
TEST(GtfsCliTest, SeveralRoutesShareTheirStops) {
  TempDir dir;
  const CliResult named = run(dir, "CANBERRA --route 1 --route X1,X2 --date 2024-03-04 -o c.toml");
  EXPECT_EQ(named.status, 0) << named.err;
  EXPECT_EQ(named.out,
            "c.toml: routes 1,X1,X2 on 2024-03-04: 6 lines, 26 stops, 268 trips, 16 vehicles\n");
  const CliResult all = run(dir, "CANBERRA --all-routes --date 2024-03-04 -o all.toml");
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out,
            "all.toml: all 3 routes on 2024-03-04: 6 lines, 26 stops, 268 trips, 16 vehicles\n");
  std::vector<std::string> namedLines = linesOf(contents(dir.file("c.toml")));
  std::vector<std::string> allLines = linesOf(contents(dir.file("all.toml")));
  ASSERT_FALSE(namedLines.empty());
  ASSERT_FALSE(allLines.empty());
  EXPECT_EQ(allLines[0],
            "# All 3 routes running on 2024-03-04, from the feed canberra-light-rail.zip.");
  namedLines.erase(namedLines.begin());
  allLines.erase(allLines.begin());
  EXPECT_EQ(namedLines, allLines);
}

TEST(GtfsCliTest, RouteOneOnAMonday) {
  TempDir dir;
  const CliResult r = run(dir, "CANBERRA --route 1 --date 2024-03-04 -o line1.toml");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "line1.toml: route 1 on 2024-03-04: 2 lines, 26 stops, 238 trips, 16 vehicles\n");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"line1.toml"}));
  const std::vector<std::string> lines = linesOf(contents(dir.file("line1.toml")));
  // Exactly the agreed keys, each table as often as expected.
  std::map<std::string, int> keys;
  std::string table;
  for (const std::string& line : lines) {
    // The points of a shape, one a line, belong to their key.
    if (line.empty() || line[0] == '#' || line[0] == ' ' || line == "]") continue;
    if (line[0] == '[') {
      table = line;
      ++keys[line];
      continue;
    }
    ++keys[table + " " + line.substr(0, line.find(" = "))];
  }
  const std::map<std::string, int> expected = {
      {"[day]", 1},
      {"[day] end", 1},
      {"[day] seed", 1},
      {"[dwell]", 1},
      {"[dwell] base", 1},
      {"[dwell] spread", 1},
      {"[fleet]", 1},
      {"[fleet] size", 1},
      {"[[stops]]", 26},
      {"[[stops]] number", 26},
      {"[[stops]] name", 26},
      {"[[stops]] id", 26},
      {"[[stops]] lat", 26},
      {"[[stops]] lon", 26},
      {"[[lines]]", 2},
      {"[[lines]] number", 2},
      {"[[lines]] route", 2},
      {"[[lines]] name", 2},
      {"[[lines]] colour", 2},
      {"[[lines]] stops", 2},
      {"[[lines]] running_minutes", 2},
      {"[[lines]] dwell_minutes", 2},
      {"[[arcs]]", 25},
      {"[[arcs]] from", 25},
      {"[[arcs]] to", 25},
      {"[[arcs]] points", 25},
      {"[[vehicles]]", 16},
      {"[[vehicles]] number", 16},
      {"[[vehicles]] speed", 16},
      {"[[vehicles]] rotation", 16},
      {"[[vehicles]] departures", 16},
      {"[[vehicles]] block", 16},
      {"[[vehicles]] trips", 16},
      {"[[dispatch]]", 16},
      {"[[dispatch]] from", 16},
      {"[[dispatch]] to", 16},
      {"[[dispatch]] vehicle", 16},
      {"[[headways]]", 10},
      {"[[headways]] line", 10},
      {"[[headways]] from", 10},
      {"[[headways]] to", 10},
      {"[[headways]] minutes", 10},
  };
  EXPECT_EQ(keys, expected);
  const auto has = [&lines](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  EXPECT_TRUE(has("end = 1435.0"));
  EXPECT_TRUE(has("name = \"1: Alinga Street->Gungahlin Place\""));
  EXPECT_TRUE(has("colour = [0.741, 0.0, 0.129]"));  // BD0021
  EXPECT_TRUE(has("from = 359.95"));
  EXPECT_TRUE(has("to = 360.05"));
}

TEST(GtfsCliTest, DatesInBothFormsAndTheDaysARouteRuns) {
  TempDir dir;
  const CliResult iso = run(dir, "CANBERRA --route 1 --date 2024-03-04 -o iso.toml");
  const CliResult feedForm = run(dir, "CANBERRA --route 1 --date 20240304 -o feed.toml");
  EXPECT_EQ(feedForm.status, 0) << feedForm.err;
  EXPECT_EQ(feedForm.out,
            "feed.toml: route 1 on 2024-03-04: 2 lines, 26 stops, 238 trips, 16 vehicles\n");
  EXPECT_EQ(contents(dir.file("feed.toml")), contents(dir.file("iso.toml")));

  // The tiny feed's route R: t1-t4 on weekdays of 2024 but 2024-01-02, t5
  // on Saturdays. 2024 opens on a Monday and has 366 days: 262 weekdays
  // (52 weeks and a Monday and Tuesday), one of them without service, and
  // 52 Saturdays.
  writeFolder(dir.file("tiny"), tinyFeed());
  const CliResult dates = run(dir, "tiny --route 7 --list-dates");
  EXPECT_EQ(dates.status, 0) << dates.err;
  const std::vector<std::string> lines = linesOf(dates.out);
  ASSERT_EQ(lines.size(), 1u + 261u + 52u);
  EXPECT_EQ(lines[0], "date\tweekday\ttrips");
  EXPECT_EQ(lines[1], "2024-01-01\tMonday\t4");
  EXPECT_EQ(lines[2], "2024-01-03\tWednesday\t4");
  EXPECT_EQ(lines[5], "2024-01-06\tSaturday\t1");
  EXPECT_EQ(lines.back(), "2024-12-31\tTuesday\t4");
  const CliResult sunday = run(dir, "tiny --route 7 --date 20240107 -o out.toml");
  EXPECT_EQ(sunday.status, 2);
  EXPECT_EQ(sunday.err,
            "korvel-gtfs: route '7' has no trips on 2024-01-07, a Sunday; it runs on 313 days "
            "from 2024-01-01 to 2024-12-31, on Mondays, Tuesdays, Wednesdays, Thursdays, "
            "Fridays, Saturdays; the next is Monday 2024-01-08 (--list-dates lists them)\n");
}

TEST(GtfsCliTest, DemandFromOneRate) {
  // Route R: line 0 runs A, B, C and line 1 C, B, A. Riders go to any later
  // stop alike, so a half of those on board leave at B (second of three),
  // everyone at either end.
  TempDir dir;
  writeFolder(dir.file("tiny"), tinyFeed());
  const CliResult r = run(dir, "tiny -r 7 -d 2024-01-03 --demand-rate 2 -o study.toml");
  ASSERT_EQ(r.status, 0) << r.err;
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(readScenarioFile(dir.file("study.toml"), scenario, error)) << error;
  ASSERT_TRUE(scenario.passengers.enabled);
  EXPECT_EQ(scenario.passengers.mode, ArrivalMode::Poisson);
  ASSERT_EQ(scenario.passengers.stops.size(), 3u);
  const double shares[3] = {1.0, 0.5, 1.0};  // A, B, C
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(scenario.passengers.stops[s].rate, 2.0) << s;
    EXPECT_EQ(scenario.passengers.stops[s].alightShare, shares[s]) << s;
  }
  // Without the option the same import has no passengers.
  const CliResult plain = run(dir, "tiny -r 7 -d 2024-01-03 -o plain.toml");
  ASSERT_EQ(plain.status, 0) << plain.err;
  EXPECT_EQ(contents(dir.file("plain.toml")).find("[passengers]"), std::string::npos);
}

TEST(GtfsCliTest, ListRoutes) {
  TempDir dir;
  const CliResult all = run(dir, "CANBERRA --list-routes");
  EXPECT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(all.out, std::string(kRouteListHeader) +
                         "ACTO001\t1\tAlinga Street - Gungahlin Place\t0\t2042\n"
                         "NIS\tNIS\tNot in Service\t0\t0\n"
                         "X1\tX1\tSandford Street - Gungahlin Place\t0\t122\n"
                         "X2\tX2\tEPIC - Alinga Street\t0\t50\n");
  const CliResult monday = run(dir, "-l CANBERRA --date=2024-03-04");
  EXPECT_EQ(monday.status, 0) << monday.err;
  EXPECT_EQ(linesOf(monday.out)[1], "ACTO001\t1\tAlinga Street - Gungahlin Place\t0\t238");
  const CliResult outside = run(dir, "-l CANBERRA --date=2025-03-03");
  EXPECT_EQ(outside.status, 2);
  EXPECT_EQ(outside.err,
            "korvel-gtfs: 2025-03-03 is outside the feed's dates, 2024-02-12 to 2024-12-27\n");
  EXPECT_EQ(outside.out, "");
  EXPECT_TRUE(dir.names().empty());
}

// Each a clear message, exit status 2 and no output file.
TEST(GtfsCliTest, FeedsThatDoNotGiveTheRoute) {
  TempDir dir;
  FeedFiles noStops = tinyFeed();
  noStops.texts.erase("stops.txt");
  writeFolder(dir.file("no-stops"), noStops);
  writeZip(dir.file("no-stops.zip"), noStops);
  FeedFiles noColumn = tinyFeed();
  noColumn.texts["stop_times.txt"] = "trip_id,stop_id,arrival_time,departure_time\n";
  writeFolder(dir.file("no-column"), noColumn);
  writeFile(dir.file("text.zip"), "not a zip\n");
  FeedFiles stopsFolder = tinyFeed();
  stopsFolder.texts.erase("stops.txt");
  writeFolder(dir.file("stops-folder"), stopsFolder);
  std::filesystem::create_directory(dir.file("stops-folder/stops.txt"));
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"CANBERRA --route NIS --date 2024-03-04",
       "route 'NIS' has no trips on 2024-03-04, a Monday; it runs on no day of the feed's "
       "calendars"},
      {"CANBERRA --route 9 --date 2024-03-04",
       "the feed has no route '9' (--list-routes lists its routes)"},
      {"CANBERRA --route 1 --date 2025-03-03",
       "2025-03-03 is outside the feed's dates, 2024-02-12 to 2024-12-27"},
      {"CANBERRA --route 1 --date 2024-02-11",
       "2024-02-11 is outside the feed's dates, 2024-02-12 to 2024-12-27"},
      {"no-stops --route R --date 2024-01-03", "no-stops: the feed has no stops.txt"},
      {"no-stops.zip --route R --date 2024-01-03", "no-stops.zip: the feed has no stops.txt"},
      {"no-column --route R --date 2024-01-03",
       "stop_times.txt: the required column 'stop_sequence' is missing"},
      {"missing.zip --route 1 --date 2024-03-04",
       "cannot open 'missing.zip': No such file or directory"},
      {"text.zip --route 1 --date 2024-03-04", "cannot open 'text.zip': Not a zip archive"},
      {"stops-folder --route R --date 2024-01-03",
       "cannot read 'stops-folder/stops.txt': Is a directory"},
  };
  for (const Case& c : cases) {
    const CliResult r = run(dir, std::string(c.arguments) + " -o out.toml");
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_EQ(r.err, std::string("korvel-gtfs: ") + c.message + "\n") << c.arguments;
    EXPECT_EQ(r.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.toml"))) << c.arguments;
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"no-column", "no-stops", "no-stops.zip",
                                                   "stops-folder", "text.zip"}));
}

// A feed whose files inflate past the cap (--max-feed-mb, 512 MiB unless
// raised) is refused once reading passes it, not read whole into memory: a
// 3 MiB stop_times.txt of blank lines (which the CSV reader skips) zipped to
// a few KB, as a zip bomb is, against caps of 2 and 4 MiB; a folder alike.
TEST(GtfsCliTest, FeedsPastTheCapOnTheirBytesAreRefused) {
  TempDir dir;
  FeedFiles padded = tinyFeed();
  padded.texts["stop_times.txt"] += std::string(3 << 20, '\n');
  writeZip(dir.file("bomb.zip"), padded);
  writeFolder(dir.file("big"), padded);
  ASSERT_LT(std::filesystem::file_size(dir.file("bomb.zip")), 64u << 10);
  for (const char* feed : {"bomb.zip", "big"}) {
    SCOPED_TRACE(feed);
    const CliResult refused = run(dir, std::string(feed) + " -r 7 -d 2024-01-03 -o out.toml --max-feed-mb 2");
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, std::string("korvel-gtfs: cannot read '") + feed +
                               "': its files hold more than 2 MiB (stop_times.txt passed it); "
                               "--max-feed-mb raises the cap\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("out.toml")));
    const CliResult raised = run(dir, std::string(feed) + " -r 7 -d 2024-01-03 -o out.toml --max-feed-mb=4");
    EXPECT_EQ(raised.status, 0) << raised.err;
    std::filesystem::remove(dir.file("out.toml"));
    const CliResult byDefault = run(dir, std::string(feed) + " -l");
    EXPECT_EQ(byDefault.status, 0) << byDefault.err;
  }
}

// Replaces the whole line of `text` that begins with `start`.
std::string replaceLine(std::string text, const std::string& start, const std::string& line) {
  const std::size_t at = text.find(start);
  EXPECT_NE(at, std::string::npos) << start;
  if (at == std::string::npos) return text;
  return text.replace(at, text.find('\n', at) - at, line);
}

// Route R with `trips` more trips to a new stop Z that none of them leaves
// again, so each needs a vehicle of its own: from one stop X a second apart
// in direction 0 (one line), or each from a stop of its own without a
// direction (each a line).
FeedFiles manyTrips(int trips, bool ownStops) {
  FeedFiles feed = tinyFeed();
  std::string& tripRows = feed.texts["trips.txt"];
  std::string& timeRows = feed.texts["stop_times.txt"];
  std::string& stopRows = feed.texts["stops.txt"];
  stopRows += "Z,Zed,-35.1,149.0,0,\nX,Ex,-35.05,149.0,0,\n";
  for (int i = 0; i < trips; ++i) {
    const std::string id = "m" + std::to_string(i);
    const std::string from = ownStops ? "X" + std::to_string(i) : "X";
    char start[16];
    std::snprintf(start, sizeof start, "07:%02d:%02d", i / 60 % 60, i % 60);
    tripRows += id + ",R,WK," + (ownStops ? "" : "0") + ",Zed\n";
    timeRows +=
        id + ",1," + from + "," + start + "," + start + "\n" + id + ",2,Z,11:00:00,11:00:00\n";
    if (ownStops) stopRows += from + ",Ex,-35.05,149.0,0,\n";
  }
  return feed;
}

// Ordinary feed data that once gave a file the scenario reader refused:
// each case now gives exit 2 with a message naming the feed's file and row,
// or a file that reads back (and, where a mend shows, the mended line).
TEST(GtfsCliTest, WhatIsWrittenReadsBack) {
  // The tiny feed with the lines that begin with each `first` replaced.
  const auto with = [](const char* file,
                       const std::vector<std::pair<std::string, std::string>>& lines) {
    FeedFiles feed = tinyFeed();
    for (const auto& [first, line] : lines) {
      feed.texts[file] = replaceLine(feed.texts[file], first, line);
    }
    return feed;
  };
  FeedFiles together = tinyFeed();
  together.texts["trips.txt"] += "t6,R,WK,0,Gamma\n";
  together.texts["stop_times.txt"] +=
      "t6,1,A,08:00:00,08:00:00\nt6,2,B,08:05:00,08:06:00\nt6,3,C,08:10:00,08:10:00\n";
  FeedFiles frequencies = tinyFeed();
  frequencies.texts["frequencies.txt"] =
      "trip_id,start_time,end_time,headway_secs\n"
      "t1,06:00:00,09:00:00,600\n";
  struct Case {
    const char* name;
    FeedFiles feed;
    int status;
    std::string message;  // standard error after "korvel-gtfs: ", or a line the file holds
  };
  const std::vector<Case> cases = {
      // Minute-resolution times: t1 and t3 stand still between their stops.
      {"every stop at one time",
       with("stop_times.txt", {{"t1,2,", "t1,2,B,08:00:00,08:00:00"},
                               {"t1,3,", "t1,3,C,08:00:00,08:00:00"},
                               {"t3,3,", "t3,3,C,25:00:00,25:00:00"}}),
       0, "running_minutes = [0.1, 0.1]"},
      {"a stop twice in a row",
       with("stop_times.txt", {{"t1,2,", "t1,2,B,08:05:00,08:05:00\nt1,25,B,08:06:00,08:06:00"},
                               {"t1,3,", "t1,30,C,08:10:00,08:10:00"}}),
       0, "stops = [0, 1, 2]"},
      {"two trips leaving together", together, 0, "minutes = 1020"},
      {"a Windows-1252 stop name", with("stops.txt", {{"B,", "B,B\xe9ta,-35.0,149.01,0,"}}), 0,
       "name = \"B\xc3\xa9ta\""},
      {"a line end inside a route name",
       with("routes.txt", {{"R,", "R,7,\"Alpha\nGamma\",0,FF8000"}}), 0,
       "# Route 7 (R, Alpha Gamma) on 2024-01-03, from the feed feed."},
      {"a stop far off", with("stops.txt", {{"C,", "C,Gamma,35.0,149.02,0,"}}), 0, "speed = 1000"},
      {"frequencies.txt", frequencies, 0,
       "note: frequencies.txt repeats 1 trip of the route: 18 trips on the day"},
      {"a 30-hour arc", with("stop_times.txt", {{"t1,3,", "t1,3,C,38:10:00,38:10:00"}}), 2,
       "stop_times.txt:4: trip 't1' runs 1804 minutes to stop 'C'; a scenario takes at most "
       "1440"},
      {"a 25-hour dwell",
       with("stop_times.txt",
            {{"t1,2,", "t1,2,B,08:05:00,33:06:00"}, {"t1,3,", "t1,3,C,33:10:00,33:10:00"}}),
       2,
       "stop_times.txt:3: trip 't1' stands 1501 minutes at stop 'B'; a scenario takes at most "
       "1440"},
      {"a stop at 0,0", with("stops.txt", {{"B,", "B,Beta,0,0.0,0,"}}), 2,
       "stops.txt:4: stop 'B' lies at 0,0, which stands for a missing position"},
      {"10001 vehicles", manyTrips(10001, false), 2,
       "trips.txt: route 'R' on 2024-01-03 needs 10002 vehicles; a scenario holds at most 10000"},
      {"10001 lines", manyTrips(10001, true), 2,
       "trips.txt: route 'R' on 2024-01-03 needs 10004 lines (directions or stop patterns); a "
       "scenario holds at most 10000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    writeFolder(dir.file("feed"), c.feed);
    const CliResult r = run(dir, "feed -r R -d 2024-01-03 -o out.toml");
    EXPECT_EQ(r.status, c.status) << r.err;
    if (r.status != c.status) continue;
    if (c.status != 0) {
      EXPECT_EQ(r.err, "korvel-gtfs: " + c.message + "\n");
      EXPECT_EQ(dir.names(), std::vector<std::string>{"feed"});
      continue;
    }
    Scenario scenario;
    std::string error;
    EXPECT_TRUE(readScenarioFile(dir.file("out.toml"), scenario, error)) << error;
    const std::string text = r.err + contents(dir.file("out.toml"));
    EXPECT_NE(text.find(c.message), std::string::npos) << text;
  }
}

TEST(GtfsCliTest, OptionsAndOutputs) {
  TempDir dir;
  struct Case {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"", "no FEED given"},
      {"CANBERRA --date 2024-03-04 -o out.toml", "--route is missing"},
      {"CANBERRA --route 1 -o out.toml", "--date is missing"},
      {"CANBERRA --route 1 --date 2024-03-04", "-o FILE is missing"},
      {"CANBERRA --route 1 --date 4.3.2024 -o out.toml",
       "date '4.3.2024' is not a date (YYYY-MM-DD or YYYYMMDD)"},
      {"CANBERRA --route 1 --list-dates --date 2024-03-04",
       "option '--list-dates' lists every date; it takes no '--date'"},
      {"CANBERRA --demand-rate=-1 --route 1 --date 2024-03-04 -o out.toml",
       "option '--demand-rate' needs people a minute from 0 to 10000, not '-1'"},
      {"CANBERRA --route", "option '--route' needs an argument"},
      {"CANBERRA --route 1 --all-routes --date 2024-03-04 -o out.toml",
       "options '--route' and '--all-routes' exclude each other"},
      {"CANBERRA --route 1 --route X1 --list-dates",
       "option '--list-dates' lists one route's dates; give one '--route'"},
      {"CANBERRA --all-routes -l", "option '--all-routes' belongs to writing a scenario, not to a list"},
      {"CANBERRA --route= --date 2024-03-04 -o out.toml", "option '--route' needs a route, not ''"},
      {"CANBERRA --frobnicate", "unrecognised option '--frobnicate'"},
      {"CANBERRA other.zip -l", "one feed at a time: unexpected 'other.zip'"},
      {"CANBERRA -l --max-feed-mb 0", "option '--max-feed-mb' needs MiB from 1 to 1048576, not '0'"},
      {"CANBERRA -l --max-feed-mb=1048577",
       "option '--max-feed-mb' needs MiB from 1 to 1048576, not '1048577'"},
  };
  for (const Case& c : cases) {
    const CliResult r = run(dir, c.arguments);
    EXPECT_EQ(r.status, 2) << c.arguments;
    EXPECT_EQ(r.err, std::string("korvel-gtfs: ") + c.message +
                         "\nTry 'korvel-gtfs --help' for more information.\n");
  }
  const CliResult help = run(dir, "--help");
  const CliResult version = run(dir, "--version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("korvel-gtfs (Korvel) ", 0), 0u) << version.out;
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: korvel-gtfs FEED --route ID --date YYYY-MM-DD -o FILE\n", 0),
            0u);

  // A folder feed, an existing file replaced whole, one that cannot be written.
  writeFolder(dir.file("tiny"), tinyFeed());
  writeFile(dir.file("out.toml"), "an earlier scenario\n");
  const CliResult tiny = run(dir, "tiny/ -r 7 -d 2024-01-03 --output=out.toml");
  EXPECT_EQ(tiny.status, 0) << tiny.err;
  EXPECT_EQ(
      tiny.err,
      "korvel-gtfs: note: line 0 (7: Alpha->Gamma) leaves out 1 trip of other stop patterns\n");
  EXPECT_EQ(contents(dir.file("out.toml"))
                .rfind("# Route 7 (R, Alpha - Gamma) on 2024-01-03, from the feed tiny.\n", 0),
            0u);
  const CliResult nowhere = run(dir, "tiny -r 7 -d 2024-01-03 -o nowhere/out.toml");
  EXPECT_EQ(nowhere.status, 1);
  EXPECT_EQ(nowhere.err.substr(nowhere.err.find('\n') + 1),
            "korvel-gtfs: cannot write 'nowhere/out.toml': No such file or directory\n");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"out.toml", "tiny"}));
}

// Where the scenario goes: through a link to its target, to standard output
// for a pipe into korvel-batch, under the longest name a folder takes; never
// over the feed it was read from.
TEST(GtfsCliTest, OutputsThroughLinksPipesAndLongNames) {
  TempDir dir;
  writeFolder(dir.file("tiny"), tinyFeed());
  const std::string args = "tiny -r 7 -d 2024-01-03 ";
  ASSERT_EQ(run(dir, args + "-o plain.toml").status, 0);
  const std::string scenario = contents(dir.file("plain.toml"));

  writeFile(dir.file("real.toml"), "an earlier scenario\n");
  std::filesystem::create_symlink("real.toml", dir.file("link.toml"));
  const CliResult linked = run(dir, args + "-o link.toml");
  EXPECT_EQ(linked.status, 0) << linked.err;
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.toml")));
  EXPECT_EQ(contents(dir.file("real.toml")), scenario);

  // The scenario alone on standard output, the summary on standard error.
  const CliResult piped =
      runCommand(dir, "'" KORVEL_GTFS_PATH "' " + args +
                          "-o - 2>summary | '" KORVEL_BATCH_PATH "' --scenario -");
  EXPECT_EQ(piped.status, 0) << piped.err;
  const CliResult fromFile = runCommand(dir, "'" KORVEL_BATCH_PATH "' plain.toml");
  EXPECT_NE(fromFile.out.find("\t2\tvehicle\t"), std::string::npos);  // the day ran
  EXPECT_EQ(piped.out, fromFile.out);
  EXPECT_NE(contents(dir.file("summary")).find("standard output: route 7 on 2024-01-03"),
            std::string::npos);

  const std::string longest(250, 'n');  // and ".toml": 255 bytes
  const CliResult longName = run(dir, args + "-o " + longest + ".toml");
  EXPECT_EQ(longName.status, 0) << longName.err;
  EXPECT_EQ(contents(dir.file(longest + ".toml")), scenario);

  // The feed itself, as a zip or through a link, is refused and kept.
  std::filesystem::copy_file(kCanberra, dir.file("feed.zip"));
  std::filesystem::create_symlink("feed.zip", dir.file("feed-link.zip"));
  for (const char* output : {"feed.zip", "feed-link.zip"}) {
    const CliResult over = run(dir, std::string("feed.zip -r 1 -d 2024-03-04 -o ") + output);
    EXPECT_EQ(over.status, 2) << output;
    EXPECT_EQ(over.err, std::string("korvel-gtfs: the output '") + output +
                            "' is the feed itself, which it would replace; choose another file\n");
  }
  EXPECT_EQ(contents(dir.file("feed.zip")), contents(kCanberra));
  EXPECT_EQ(dir.names(),
            (std::vector<std::string>{"feed-link.zip", "feed.zip", "link.toml", longest + ".toml",
                                      "plain.toml", "real.toml", "summary", "tiny"}));
}

}  // namespace
