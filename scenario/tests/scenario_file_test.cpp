// Scenario files: the built-in day written and read back, and a table of
// bad files with the exact message each gets.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "model/simulation.h"
#include "scenario/scenario_options.h"
#include "scenario/scenario_reader.h"
#include "scenario/scenario_writer.h"
#include "tests/event_lines.h"
#include "tests/file_contents.h"

namespace {

// Two stops 1 km apart; a file's other parts follow.
constexpr const char* kStops =
    "[[stops]]\nnumber = 0\nx = 0.0\ny = 0.0\n\n"
    "[[stops]]\nnumber = 1\nx = 1.0\ny = 0.0\n";  // lines 1-9
constexpr const char* kLine =
    "\n[[lines]]\nnumber = 0\nname = \"out\"\ncolour = [1, 1, 0]\nstops = [0, 1]\n";  // 10-15
constexpr const char* kVehicle = "\n[[vehicles]]\nnumber = 0\nspeed = 25.0\nrotation = [0]\n";

// Turns a read into one comparable string: "read" on success, otherwise the reader's error. A case
// that reads when it should fail then shows up as a plain mismatch against its message. The fixed
// name "bad.toml" is the prefix of every expected message, and the limits default to a plain
// ScenarioLimits.
std::string read(const std::string& text, const ScenarioLimits& limits = {}) {
  // A fresh scenario for each call, so no case sees what an earlier one read.
  Scenario scenario;
  std::string error;
  if (readScenario(text, "bad.toml", scenario, error, limits)) return "read";
  return error;
}

}  // namespace

// The checked-in built-in file is tied both to the writer and to a stored run of the day.
TEST(ScenarioFileTest, BuiltInFileIsWhatTheWriterWritesAndRunsTheBuiltInDay) {
  // KORVEL_SOURCE_DIR is joined to the path by literal concatenation, so it must expand to a
  // string literal naming the source tree.
  const std::string file = contents(KORVEL_SOURCE_DIR "/scenarios/built-in.toml");
  // The file must equal the writer's text byte for byte. Any change to what writeScenario emits,
  // or to builtInScenario, needs built-in.toml written again, or this fails.
  EXPECT_EQ(file, writeScenario(builtInScenario()));
  Scenario loaded;
  std::string error;
  ASSERT_TRUE(readScenarioFile(KORVEL_SOURCE_DIR "/scenarios/built-in.toml", loaded, error))
      << error;
  // The day read from the file must give the same table as the stored TSV, so the file and the
  // built-in day must run alike, not just print alike.
  EXPECT_EQ(tableOf(loaded), contents(KORVEL_SOURCE_DIR "/tests/data/built_in_day.tsv"));
}

TEST(ScenarioFileTest, RingReadsBackAsWrittenAndLatLonProjects) {
  Scenario ring;
  std::string error;
  ASSERT_TRUE(readScenarioFile(KORVEL_SOURCE_DIR "/scenarios/ring-bunching.toml", ring, error))
      << error;
  // Read, write, read again, write again: the second text must equal the first, so the writer is
  // stable after one round trip and the table is unchanged by it.
  const std::string written = writeScenario(ring);
  Scenario again;
  ASSERT_TRUE(readScenario(written, "ring.toml", again, error)) << error;
  EXPECT_EQ(writeScenario(again), written);
  EXPECT_EQ(tableOf(again), tableOf(ring));
  // Spot checks of values that only the ring file gives: a stop's name, a stop's kind and the
  // seed.
  EXPECT_EQ(again.stops[12].name, "Terminal");
  EXPECT_EQ(again.stops[0].kind, 2);
  EXPECT_EQ(again.seed, 1u);

  // One degree of latitude is 111.195 km; a degree of longitude shrinks
  // with the cosine of the middle latitude (60 degrees: a half).
  Scenario geo;
  // The two stops sit half a degree either side of 60 N and 10.5 E. kLine supplies the only line,
  // and there is no [[vehicles]] section at all.
  ASSERT_TRUE(readScenario(std::string("[[stops]]\nnumber = 0\nlat = 59.5\nlon = 10.0\n"
                                       "[[stops]]\nnumber = 1\nlat = 60.5\nlon = 11.0\n") +
                               kLine,
                           "geo.toml", geo, error))
      << error;
  // Worked numbers: the middle is 60 N, 10.5 E. Stop 0 is half a degree of longitude west, -0.5 *
  // 111.195 * cos 60 = -27.8 km, and half a degree of latitude south, -0.5 * 111.195 = -55.6 km;
  // stop 1 mirrors it.
  EXPECT_NEAR(geo.stops[0].x, -111.195 / 4, 0.01);
  EXPECT_NEAR(geo.stops[1].x, 111.195 / 4, 0.01);
  EXPECT_NEAR(geo.stops[0].y, -111.195 / 2, 0.01);
  // A file without [[vehicles]] still reads, with an empty fleet.
  EXPECT_TRUE(geo.vehicles.empty());
  // Written back, the stops keep their lat/lon and read to the same x/y.
  const std::string geoWritten = writeScenario(geo);
  // The writer keeps the lat/lon form and writes no x/y at all, so a projected scenario stays
  // projected when saved.
  EXPECT_NE(geoWritten.find("lat = 59.5\nlon = 10.0\n"), std::string::npos) << geoWritten;
  EXPECT_EQ(geoWritten.find("x = "), std::string::npos) << geoWritten;
  ASSERT_TRUE(readScenario(geoWritten, "geo.toml", again, error)) << error;
  // Exact equality rather than EXPECT_NEAR: projecting the same lat/lon again must give the same
  // doubles.
  EXPECT_EQ(again.stops[1].x, geo.stops[1].x);
  EXPECT_EQ(again.stops[1].y, geo.stops[1].y);

  // Names with quotes and control characters survive the writer.
  Scenario named = builtInScenario();
  // A double quote, a backslash and a tab must each be escaped in a TOML basic string for the name
  // to come back unchanged.
  named.lines[0].name = "a \"quoted\" \\ name\twith tab";
  ASSERT_TRUE(readScenario(writeScenario(named), "named.toml", again, error)) << error;
  EXPECT_EQ(again.lines[0].name, named.lines[0].name);
}

// A timetabled day on two stops 1 km apart, out and back. The vehicle is
// put into service at 29.5, half an hour before its first departure; the
// run must not end before that (no vehicle is in service until then).
// Out: 2 minutes whatever the speed, a dwell of 0 at the end. Back: the
// speed's 2.4 minutes and the day's 0.75 dwell. Between, it stands at the
// terminal until 40.
constexpr const char* kTimetabled =
    "[[stops]]\nnumber = 0\nx = 0.0\ny = 0.0\n"
    "[[stops]]\nnumber = 1\nx = 1.0\ny = 0.0\n"
    "[[lines]]\nnumber = 0\nname = \"out\"\ncolour = [1, 1, 0]\nstops = [0, 1]\n"
    "running_minutes = [2.0]\ndwell_minutes = [0.0, 0.0]\n"
    "[[lines]]\nnumber = 1\nname = \"back\"\ncolour = [1, 0, 0]\nstops = [1, 0]\n"
    "[[vehicles]]\nnumber = 0\nspeed = 25.0\nrotation = [0, 1]\ndepartures = [30.0, 40.0]\n"
    "[[dispatch]]\nfrom = 29.5\nto = 29.55\nvehicle = 0\n"
    "[[headways]]\nline = 0\nfrom = 30.0\nto = 30.0\nminutes = 10.0\n";

// The expected table follows from steps of a tenth of a minute. Out from 30 takes 20 steps, so the
// arrival is stamped 31.9. Back from 40 runs 1 km at 25 km/h, which is 2.4 minutes or 24 steps,
// stamped 42.3. The 0.75 dwell then takes 8 whole steps, 0.8 minutes, so the vehicle leaves
// service at 42.3 + 0.8 = 43.1.
TEST(ScenarioFileTest, TimetabledDayKeepsItsTimesAndReadsBackAsWritten) {
  Scenario day;
  std::string error;
  ASSERT_TRUE(readScenario(kTimetabled, "timetabled.toml", day, error)) << error;
  const std::string written = writeScenario(day);
  Scenario again;
  ASSERT_TRUE(readScenario(written, "again.toml", again, error)) << error;
  // Writing the re-read day must give the same text again.
  EXPECT_EQ(writeScenario(again), written);
  // A headway period from 30 to 30 is accepted, unlike a band, which the reader requires to start
  // before its end.
  ASSERT_EQ(again.headways.size(), 1u);
  EXPECT_EQ(again.headways[0].minutes, 10.0);
  // The arrival is stamped with the clock of the step that reaches the
  // stop: 2 minutes of steps from 30.0 end with the one at 31.9.
  EXPECT_EQ(tableOf(again),
            "29.5\t2\tvehicle\t0\t activated on line 0\t at stop 0\t\n"
            "31.9\t0\tvehicle\t0\t line\t0\t stop\t1\t\n"
            "40\t1\tvehicle\t0\t line\t1\t stop\t1\t\n"
            "42.3\t0\tvehicle\t0\t line\t1\t stop\t0\t\n"
            "43.1\t3\tvehicle\t0\t no new task\t at end of line 1\t deactivated at stop 0\t\n");
}

// Running times by time of day: the day above with a third task on line 0 at
// 50, which an entry from 45 gives 4 minutes and a dwell of 1.05 at the end
// (11 steps); the first task, before 45, keeps the line's 2 minutes.
TEST(ScenarioFileTest, RunningTimesByTimeOfDayGovernTheTasksAfterThem) {
  // A copy, so the shared constant stays untouched for the test above.
  std::string text = kTimetabled;
  // 43 is the length of the searched text: 18 characters for the rotation line with its newline,
  // and 25 for the departures. If kTimetabled's vehicle changes, find returns npos and replace
  // throws std::out_of_range, so the test fails rather than editing the wrong place.
  text.replace(text.find("rotation = [0, 1]\ndepartures = [30.0, 40.0]"), 43,
               "rotation = [0, 1, 0]\ndepartures = [30.0, 40.0, 50.0]");
  text +=
      "[[running_times]]\nline = 0\nfrom = 45\nrunning_minutes = [4.0]\n"
      "dwell_minutes = [0.0, 1.05]\n";
  Scenario day;
  std::string error;
  ASSERT_TRUE(readScenario(text, "timed.toml", day, error)) << error;
  // Only the entry from the appended text is present.
  ASSERT_EQ(day.runningTimes.size(), 1u);
  const std::string written = writeScenario(day);
  Scenario again;
  ASSERT_TRUE(readScenario(written, "again.toml", again, error)) << error;
  EXPECT_EQ(writeScenario(again), written);
  // Trace of the third task: it leaves at 50, after 45, so it runs 4 minutes, 40 steps, with its
  // arrival stamped 53.9. The end dwell of 1.05 needs 11 whole steps, 1.1 minutes, and 53.9 + 1.1
  // = 55. The first task, at 30, is before 45 and keeps its 31.9.
  EXPECT_EQ(tableOf(again),
            "29.5\t2\tvehicle\t0\t activated on line 0\t at stop 0\t\n"
            "31.9\t0\tvehicle\t0\t line\t0\t stop\t1\t\n"
            "40\t1\tvehicle\t0\t line\t1\t stop\t1\t\n"
            "42.3\t0\tvehicle\t0\t line\t1\t stop\t0\t\n"
            "50\t1\tvehicle\t0\t line\t0\t stop\t0\t\n"
            "53.9\t0\tvehicle\t0\t line\t0\t stop\t1\t\n"
            "55\t3\tvehicle\t0\t no new task\t at end of line 0\t deactivated at stop 1\t\n");
  // Without the entry the third task runs the line's own 2 minutes.
  again.runningTimes.clear();
  // Running the same scenario without the entry gives the third task 2 minutes from 50, stamped
  // 51.9.
  EXPECT_NE(tableOf(again).find("51.9\t0\tvehicle\t0\t line\t0\t stop\t1"), std::string::npos);
  // The example in scenarios/: the trip leaving at 435 in the peak entry.
  Scenario example;
  ASSERT_TRUE(
      readScenarioFile(KORVEL_SOURCE_DIR "/scenarios/peak-running-times.toml", example, error))
      << error;
  EXPECT_NE(tableOf(example).find("441.8\t0\tvehicle\t1\t line\t0\t stop\t2"), std::string::npos);
  // An overlay leaves the line's times to the scenario.
  EXPECT_FALSE(readOverlay("[[running_times]]\nline = 0\nfrom = 0\nrunning_minutes = [1.0]\n",
                           "study.toml", again, error));
  EXPECT_EQ(error.substr(0, 52), "study.toml:1:3: an overlay does not change 'running_");
}

// The rings with passengers and each strategy read, write and read back to
// the same record: the same table, the same file again; bands and a
// deterministic mode, which no ring file has, survive as well.
TEST(ScenarioFileTest, PassengerRingsReadBackAsWritten) {
  // Five ring files, each with passengers. All but ring-passengers also have control points.
  for (const char* name :
       {"ring-passengers", "ring-schedule", "ring-headway", "ring-two-sided", "ring-external"}) {
    // The file's name goes with any failure inside the loop.
    SCOPED_TRACE(name);
    Scenario ring;
    std::string error;
    ASSERT_TRUE(readScenarioFile(std::string(KORVEL_SOURCE_DIR "/scenarios/") + name + ".toml",
                                 ring, error))
        << error;
    ASSERT_TRUE(ring.passengers.enabled);
    // Stop 0 has no arrivals and stop 5 has two a minute in every one of these files.
    EXPECT_EQ(ring.passengers.stops[0].rate, 0.0);
    EXPECT_EQ(ring.passengers.stops[5].rate, 2.0);
    // Control is empty exactly for ring-passengers, so each other file must name at least one
    // control point.
    EXPECT_EQ(ring.control.empty(), std::string(name) == "ring-passengers");
    const std::string written = writeScenario(ring);
    Scenario again;
    ASSERT_TRUE(readScenario(written, "ring.toml", again, error)) << error;
    EXPECT_EQ(writeScenario(again), written);
    // The round trip keeps the run, not only the text.
    EXPECT_EQ(tableOf(again), tableOf(ring));
  }
  Scenario ring;
  std::string error;
  // One of the files, changed in memory to give what none of the files has.
  ASSERT_TRUE(readScenarioFile(KORVEL_SOURCE_DIR "/scenarios/ring-two-sided.toml", ring, error));
  ring.passengers.mode = ArrivalMode::Deterministic;
  // Bands as from, to, rate. These two overlap from 30 to 60, and both still read back as given.
  ring.passengers.stops[3].bands = {{0.0, 60.0, 4.5}, {30.0, 90.0, 0.25}};
  Scenario again;
  ASSERT_TRUE(readScenario(writeScenario(ring), "ring.toml", again, error)) << error;
  EXPECT_EQ(again.passengers.mode, ArrivalMode::Deterministic);
  ASSERT_EQ(again.passengers.stops[3].bands.size(), 2u);
  EXPECT_EQ(again.passengers.stops[3].bands[1].rate, 0.25);
  // The changed arrivals give the same table after the round trip.
  EXPECT_EQ(tableOf(again), tableOf(ring));
  // The dwell's options, each written only when set.
  EXPECT_EQ(writeScenario(ring).find("doors"), std::string::npos);
  // Each of the four options is moved off its default, so each must now be written and read back.
  ring.passengers.separateDoors = true;
  ring.passengers.crowdedLoad = 40;
  ring.passengers.crowdedBoardingMinutes = 0.125;
  ring.passengers.boardUntilDeparture = true;
  const std::string written = writeScenario(ring);
  ASSERT_TRUE(readScenario(written, "ring.toml", again, error)) << error;
  EXPECT_TRUE(again.passengers.separateDoors);
  EXPECT_EQ(again.passengers.crowdedLoad, 40);
  EXPECT_EQ(again.passengers.crowdedBoardingMinutes, 0.125);
  EXPECT_TRUE(again.passengers.boardUntilDeparture);
  // The written text must be stable with the options on as well.
  EXPECT_EQ(writeScenario(again), written);
  EXPECT_EQ(tableOf(again), tableOf(ring));
}

// Every strategy's numbers read back as written.
TEST(ScenarioFileTest, EveryStrategyReadsBackAsWritten) {
  Scenario ring;
  std::string error;
  ASSERT_TRUE(readScenarioFile(KORVEL_SOURCE_DIR "/scenarios/ring-two-sided.toml", ring, error));
  // Starts from no control, so each point below is the only one at its stop; the reader refuses a
  // second point at a stop ("has control already").
  ring.control.clear();
  // Stops 1, 2, ... in turn, one per strategy, so the ring file must have more stops than
  // kControlStrategies has entries.
  int stop = 1;
  for (const ControlStrategy strategy : kControlStrategies) {
    // Only the keys a strategy takes are set below. The reader refuses a key a strategy does not
    // know, as 'gain' on timetable in the bad-file table, and this round trip must read.
    ControlPoint point{stop++, strategy, 2.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    if (strategy == ControlStrategy::Schedule) point.runningMinutes = 7.5;
    // Headway, arrival-headway and headway-dispatch take a headway. Only the first two also take a
    // gain, which the reader requires for them.
    if (strategy == ControlStrategy::Headway || strategy == ControlStrategy::ArrivalHeadway ||
        strategy == ControlStrategy::HeadwayDispatch) {
      point.headwayMinutes = 5.25;
    }
    if (strategy == ControlStrategy::Headway || strategy == ControlStrategy::ArrivalHeadway) {
      point.gain = 0.75;
    }
    if (strategy == ControlStrategy::Timetable) point.slackMinutes = 1.5;
    if (strategy == ControlStrategy::Backward) point.alpha = 0.4;
    ring.control.push_back(point);
  }
  const std::string written = writeScenario(ring);
  Scenario again;
  ASSERT_TRUE(readScenario(written, "ring.toml", again, error)) << error;
  // Writing the re-read day must give the same text again.
  EXPECT_EQ(writeScenario(again), written);
  ASSERT_EQ(again.control.size(), ring.control.size());
  // Indices 5 and 6 hold backward and arrival-headway only while kControlStrategies keeps the
  // order the reader lists: none, schedule, headway, two-sided, external, backward,
  // arrival-headway, and so on.
  EXPECT_EQ(again.control[5].alpha, 0.4);
  EXPECT_EQ(again.control[6].gain, 0.75);
}

// Noise with a line's level, an arc's and bands reads back as written and
// runs the same day.
TEST(ScenarioFileTest, NoiseReadsBackAsWritten) {
  Scenario ring;
  std::string error;
  ASSERT_TRUE(readScenarioFile(KORVEL_SOURCE_DIR "/scenarios/ring-two-sided.toml", ring, error));
  ring.noise.enabled = true;
  ring.noise.distribution = NoiseDistribution::Gamma;
  ring.noise.every = {0.15, {{420.0, 540.0, 0.3}}};
  ring.noise.overrides = {{0, -1, {0.05, {}}},
                          {0, 3, {0.4, {{0.0, 60.0, 0.0}, {60.0, 90.0, 1.5}}}}};
  const std::string written = writeScenario(ring);
  Scenario again;
  ASSERT_TRUE(readScenario(written, "ring.toml", again, error)) << error;
  EXPECT_EQ(writeScenario(again), written);
  EXPECT_EQ(again.noise.distribution, NoiseDistribution::Gamma);
  ASSERT_EQ(again.noise.overrides.size(), 2u);
  EXPECT_EQ(again.noise.overrides[1].arc, 3);
  EXPECT_EQ(again.noise.overrides[1].level.bands[1].cv, 1.5);
  EXPECT_EQ(tableOf(again), tableOf(ring));
  // A copy with default noise must give a different table, so noise changes the run and the equal
  // tables above mean something.
  Scenario quiet = ring;
  quiet.noise = {};
  EXPECT_NE(tableOf(quiet), tableOf(ring));
}

TEST(ScenarioFileTest, PassingReadsBackAsWritten) {
  const std::string file = std::string(kStops) + "berths = 2\n" + kLine + kVehicle +
                           "\n[network]\npassing = \"stops\"\nlanes = 2\nberths = 1\n"
                           "\n[[arcs]]\nfrom = 0\nto = 1\nlanes = 1\n";
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(readScenario(file, "buses.toml", scenario, error)) << error;
  EXPECT_TRUE(scenario.passing.atStops);
  EXPECT_EQ(scenario.passing.lanes, 2);
  EXPECT_EQ(scenario.passing.berths, 1);
  // Stop 0 gives no berths of its own and reads as 0, not as the network's 1.
  EXPECT_EQ(scenario.stops[0].berths, 0);
  EXPECT_EQ(scenario.stops[1].berths, 2);
  ASSERT_EQ(scenario.arcs.size(), 1u);
  EXPECT_EQ(scenario.arcs[0].lanes, 1);
  const std::string written = writeScenario(scenario);
  Scenario again;
  ASSERT_TRUE(readScenario(written, "again.toml", again, error)) << error;
  EXPECT_EQ(writeScenario(again), written);
  // The whole PassingSettings compares equal after the round trip.
  EXPECT_EQ(again.passing, scenario.passing);
  EXPECT_EQ(again.stops[1].berths, 2);
  EXPECT_EQ(again.arcs[0].lanes, 1);
  // "none" and one lane are the defaults, and written as nothing.
  ASSERT_TRUE(readScenario(
      std::string(kStops) + kLine + kVehicle + "\n[network]\npassing = \"none\"\nlanes = 1\n",
      "tram.toml", again, error))
      << error;
  EXPECT_EQ(again.passing, PassingSettings{});
  EXPECT_EQ(writeScenario(again).find("[network]"), std::string::npos);
}

TEST(ScenarioFileTest, EveryBadFileGetsItsMessage) {
  const std::string s = kStops, l = kLine, v = kVehicle;
  ScenarioLimits oneLine;
  oneLine.maxLines = 1;
  oneLine.lineLimitReason = " (the window's line menu holds 1)";
  const struct {
    std::string text;
    std::string message;
    // The default member initializer lets most cases give only their text and message.
    ScenarioLimits limits = {};
  } cases[] = {
      {"[day]\nend = ",
       "bad.toml:2:7: Error while parsing key-value pair: encountered end-of-file"},
      {"[day]\nend = 1440\nsede = 3\n" + s + l,
       "bad.toml:3:1: unknown key 'sede' in [day] (known keys: end, seed)"},
      {s + l + "colur = 3\n",
       "bad.toml:16:1: unknown key 'colur' in a [[lines]] entry (known keys: number, route, name, "
       "colour, kind, stops, running_minutes, dwell_minutes)"},
      {"[fleet]\nsize = 2\n[[busses]]\n" + s + l,
       "bad.toml:3:3: unknown key 'busses' in the file (known keys: day, dwell, fleet, network, "
       "stops, lines, arcs, vehicles, dispatch, headways, passengers, demand, control, noise, "
       "line_noise, running_times)"},
      {"[day]\nend = \"noon\"\n" + s + l, "bad.toml:2:7: 'end' must be a number, not a string"},
      {"[day]\nend = 0\n" + s + l,
       "bad.toml:2:7: 'end' must be above 0 and at most 100000 minutes, not 0"},
      {"[day]\nseed = -1\n" + s + l, "bad.toml:2:8: 'seed' must not be negative, not -1"},
      {"[dwell]\nspread = nan\n" + s + l,
       "bad.toml:2:10: 'spread' must be from 0 to 1440 minutes, not nan"},
      {"[day]\n", "bad.toml:1:1: no [[stops]]: a scenario needs at least two stops"},
      // No text at all: a feed's zip, or a file with NUL bytes anywhere.
      {std::string("PK\x03\x04\x14\0\0\0", 8) + "stops.txt",
       "bad.toml: a zip archive, not a scenario file (TOML text); korvel-gtfs turns a GTFS feed "
       "into one (docs/gtfs.md)"},
      {s + l + std::string("# \0\x01\x02", 5),
       "bad.toml: a binary file, not a scenario file (TOML text); korvel-gtfs turns a GTFS feed "
       "into one (docs/gtfs.md)"},
      {s, "bad.toml:1:1: no [[lines]]: a scenario needs at least one line"},
      {"[[stops]]\nnumber = 0\nx = 0\ny = 0\n" + l,
       "bad.toml:1:1: a scenario needs at least two stops, not 1"},
      {"stops = 3\n",
       "bad.toml:1:9: 'stops' must be an array of tables ([[stops]]), not an integer"},
      {s + "[[stops]]\nnumber = 1\nx = 2\ny = 0\n" + l,
       "bad.toml:11:10: stop 1 is given twice (first on line 6)"},
      {s + "[[stops]]\nnumber = 3\nx = 2\ny = 0\n" + l,
       "bad.toml:11:10: stop number 3 is out of range (stops are numbered 0 to 2)"},
      {"[[stops]]\nnumber = 0\nx = 0\ny = 0\n[[stops]]\nnumber = 1\nx = 1\n" + l,
       "bad.toml:5:1: stop 1 has no 'y'"},
      {"[[stops]]\nnumber = 0\nx = 0\ny = 0\n[[stops]]\nnumber = 1\nlat = 1\nlon = 1\n" + l,
       "bad.toml:5:1: stop 1 gives lat/lon but stop 0 gives x/y: all stops give the same kind of "
       "position"},
      {"[[stops]]\nnumber = 0\nlat = 91\nlon = 0\n[[stops]]\nnumber = 1\nlat = 1\nlon = 1\n" + l,
       "bad.toml:3:7: 'lat' must be from -90 to 90 degrees, not 91"},
      {"[[stops]]\nnumber = 0\nx = 0\ny = 0\nlabel = 9\n[[stops]]\nnumber = 1\nx = 1\ny = 1\n" + l,
       "bad.toml:5:9: 'label' must be from 0 to 8, not 9"},
      {s + "\n[[lines]]\nnumber = 0\nname = \"out\"\ncolour = [1, 1, 0]\nstops = [0]\n",
       "bad.toml:15:9: line 0 needs at least two stops, not 1"},
      {s + "\n[[lines]]\nnumber = 0\nname = \"out\"\ncolour = [1, 1, 0]\nstops = [0, 2]\n",
       "bad.toml:15:13: stop 2 does not exist (stops are numbered 0 to 1)"},
      {s + "\n[[lines]]\nnumber = 0\nname = \"out\"\ncolour = [1, 1, 0]\nstops = [0, 0]\n",
       "bad.toml:15:13: stop 0 follows itself on line 0"},
      {s + "\n[[lines]]\nnumber = 0\nname = \"out\"\ncolour = [1, 2, 0]\nstops = [0, 1]\n",
       "bad.toml:14:14: 'colour' must be made of numbers from 0 to 1, not 2"},
      {s + "\n[[lines]]\nnumber = 0\nname = \"out\"\ncolour = [1, 1]\nstops = [0, 1]\n",
       "bad.toml:14:10: 'colour' must be an array of three numbers [red, green, blue], not an "
       "array "
       "of 2"},
      {s + "\n[[lines]]\nnumber = 0\ncolour = [1, 1, 0]\nstops = [0, 1]\n",
       "bad.toml:11:1: line 0 has no 'name'"},
      {s + "\n[[lines]]\nnumber = 1\nname = \"out\"\ncolour = [1, 1, 0]\nstops = [0, 1]\n",
       "bad.toml:12:10: line number 1 is out of range (lines are numbered 0 to 0)"},
      {s + l + l, "bad.toml:17:1: more than 1 lines (the window's line menu holds 1)", oneLine},
      {s + l + "\n[[vehicles]]\nnumber = 0\nspeed = 0\nrotation = [0]\n",
       "bad.toml:19:9: 'speed' must be above 0 and at most 1000 km/h, not 0"},
      {s + l + "\n[[vehicles]]\nnumber = 0\nspeed = inf\nrotation = [0]\n",
       "bad.toml:19:9: 'speed' must be above 0 and at most 1000 km/h, not inf"},
      {s + l + "\n[[vehicles]]\nnumber = 0\nspeed = 25\nrotation = []\n",
       "bad.toml:20:12: the rotation of vehicle 0 is empty: a vehicle needs at least one task"},
      {s + l + "\n[[vehicles]]\nnumber = 0\nspeed = 25\nrotation = [0, 1]\n",
       "bad.toml:20:16: line 1 does not exist (lines are numbered 0 to 0)"},
      {s + l + "\n[[vehicles]]\nnumber = 0\nspeed = 25\nrotation = [0.5]\n",
       "bad.toml:20:13: line numbers must be integers, not a floating-point number"},
      {s + l + v + v, "bad.toml:23:10: vehicle 0 is given twice (first on line 17)"},
      {"[fleet]\nsize = 3\n" + s + l + v + v,
       "bad.toml:25:10: vehicle 0 is given twice (first on line 19)"},
      {"[fleet]\nsize = 10001\n" + s + l,
       "bad.toml:2:8: 'size' must be from 0 to 10000, not 10001"},
      {"[fleet]\nsize = 0\n" + s + l + "\n[[dispatch]]\nfrom = 0\nto = 1\nvehicle = 0\n",
       "bad.toml:22:11: vehicle 0 does not exist (there are none)"},
      {s + l + v + "\n[[dispatch]]\nfrom = 5\nto = 4\nvehicle = 0\n",
       "bad.toml:23:8: the window starts at 5, after its end at 4"},
      {s + l + v + "\n[[dispatch]]\nfrom = 0\nto = 1\nvehicle = 1\n",
       "bad.toml:25:11: vehicle 1 does not exist (vehicles are numbered 0 to 0)"},
      {s + l + v + "\n[[dispatch]]\nfrom = 0\nvehicle = 0\n",
       "bad.toml:22:1: a [[dispatch]] entry has no 'to'"},
      // The timetable's keys.
      {s + l + "running_minutes = [1.0, 2.0]\n",
       "bad.toml:16:19: 'running_minutes' has 2 numbers, not 1 (one per arc of line 0)"},
      {s + l + "running_minutes = [-1.0]\n",
       "bad.toml:16:20: 'running_minutes' must be above 0 and at most 1440 minutes, not -1"},
      {s + l + "running_minutes = [0]\n",
       "bad.toml:16:20: 'running_minutes' must be above 0 and at most 1440 minutes, not 0"},
      {s + l + "running_minutes = 2.0\n",
       "bad.toml:16:19: 'running_minutes' must be an array of numbers, not a floating-point "
       "number"},
      {s + l + "dwell_minutes = [0.0, nan]\n",
       "bad.toml:16:23: 'dwell_minutes' must be from 0 to 1440 minutes, not nan"},
      {s + l + "dwell_minutes = [0.5]\n",
       "bad.toml:16:17: 'dwell_minutes' has 1 numbers, not 2 (one per stop of line 0)"},
      {s + l + v + "departures = [1.0, 2.0]\n",
       "bad.toml:21:14: 'departures' has 2 numbers, not 1 (one per task of vehicle 0)"},
      {s + l + v + "departures = [inf]\n",
       "bad.toml:21:15: 'departures' must be from -100000 to 100000 minutes, not inf"},
      {s + l +
           "\n[[vehicles]]\nnumber = 0\nspeed = 25.0\nrotation = [0, 0]\n"
           "departures = [10.0, 5.0]\n",
       "bad.toml:21:21: the departures of vehicle 0 go back in time: 5 after 10"},
      {s + l + "\n[[headways]]\nline = 1\nfrom = 0\nto = 1\nminutes = 5\n",
       "bad.toml:18:8: line 1 does not exist (lines are numbered 0 to 0)"},
      {s + l + "\n[[headways]]\nline = 0\nfrom = 9\nto = 1\nminutes = 5\n",
       "bad.toml:19:8: the period starts at 9, after its end at 1"},
      {s + l + "\n[[headways]]\nline = 0\nfrom = 0\nto = 1\nminutes = -5\n",
       "bad.toml:21:11: 'minutes' must be above 0 and at most 1440 minutes, not -5"},
      {s + l + "\n[[headways]]\nline = 0\nfrom = 0\nto = 1\n",
       "bad.toml:17:1: a [[headways]] entry has no 'minutes'"},
      // Running times by time of day (lines 17 on).
      {s + l + "\n[[running_times]]\nline = 1\nfrom = 0\nrunning_minutes = [2.0]\n",
       "bad.toml:18:8: line 1 does not exist (lines are numbered 0 to 0)"},
      {s + l +
           "\n[[running_times]]\nline = 0\nfrom = 60\nrunning_minutes = [2.0]\n"
           "[[running_times]]\nline = 0\nfrom = 60\nrunning_minutes = [3.0]\n",
       "bad.toml:23:8: the running times of line 0 from 60 do not come after those from 60"},
      {s + l + "\n[[running_times]]\nline = 0\nfrom = 0\nrunning_minutes = [2.0, 1.0]\n",
       "bad.toml:20:19: 'running_minutes' has 2 numbers, not 1 (one per arc of line 0)"},
      {s + l + "\n[[running_times]]\nline = 0\nfrom = 0\nrunning_minutes = [0.0]\n",
       "bad.toml:20:20: 'running_minutes' must be above 0 and at most 1440 minutes, not 0"},
      {s + l +
           "\n[[running_times]]\nline = 0\nfrom = 0\nrunning_minutes = [1.0]\n"
           "dwell_minutes = [0.5]\n",
       "bad.toml:21:17: 'dwell_minutes' has 1 numbers, not 2 (one per stop of line 0)"},
      {s + l + "\n[[running_times]]\nline = 0\nfrom = 0\n",
       "bad.toml:17:1: a [[running_times]] entry has no 'running_minutes'"},
      {s + l + "\n[[running_times]]\nline = 0\nfrom = 0\nrunning_minutes = [1.0]\nto = 9\n",
       "bad.toml:21:1: unknown key 'to' in a [[running_times]] entry (known keys: line, from, "
       "running_minutes, dwell_minutes)"},
      // Passengers and control (the file's lines 1-20 are s + l + v).
      {s + l + v + "\n[passengers]\nrate = -1\n",
       "bad.toml:23:8: 'rate' must be from 0 to 10000 people a minute, not -1"},
      {s + l + v + "\n[passengers]\nboarding = nan\n",
       "bad.toml:23:12: 'boarding' must be from 0 to 1440 minutes, not nan"},
      {s + l + v + "\n[passengers]\ndead = -inf\n",
       "bad.toml:23:8: 'dead' must be from 0 to 1440 minutes, not -inf"},
      {s + l + v + "\n[passengers]\ncapacity = 0.5\n",
       "bad.toml:23:12: 'capacity' must be from 1 to 1000000 people, not 0.5"},
      {s + l + v + "\n[passengers]\nalight = 1.5\n",
       "bad.toml:23:10: 'alight' must be from 0 to 1, not 1.5"},
      {s + l + v + "\n[passengers]\narrivals = \"uniform\"\n",
       "bad.toml:23:12: unknown arrivals 'uniform' (known: poisson, deterministic)"},
      {s + l + v + "\n[passengers]\ndoors = \"double\"\n",
       "bad.toml:23:9: unknown doors 'double' (known: single, separate)"},
      {s + l + v + "\n[passengers]\ncrowded_load = -1\ncrowded_boarding = 0.1\n",
       "bad.toml:23:16: 'crowded_load' must be from 0 to 1000000 people, not -1"},
      {s + l + v + "\n[passengers]\ncrowded_load = 40\n",
       "bad.toml:22:1: [passengers] with 'crowded_load' has no 'crowded_boarding'"},
      {s + l + v + "\n[passengers]\ncrowded_load = 40\ncrowded_boarding = inf\n",
       "bad.toml:24:20: 'crowded_boarding' must be from 0 to 1440 minutes, not inf"},
      {s + l + v + "\n[passengers]\ncrowded_boarding = 0.1\n",
       "bad.toml:23:20: 'crowded_boarding' needs 'crowded_load'"},
      {s + l + v + "\n[passengers]\nboarding_until = \"doors\"\n",
       "bad.toml:23:18: unknown boarding_until 'doors' (known: arrival, departure)"},
      {s + l + v + "\n[passengers]\n\n[[demand]]\nstop = 1\nalight = -0.5\n",
       "bad.toml:26:10: 'alight' must be from 0 to 1, not -0.5"},
      {s + l + v + "\n[passengers]\n\n[[demand]]\nstop = 1\nbands = [[5, 4, 1]]\n",
       "bad.toml:26:10: the band starts at 5, not before its end at 4"},
      {s + l + v + "\n[passengers]\n\n[[demand]]\nstop = 1\nbands = [[0, 4, inf]]\n",
       "bad.toml:26:17: 'rate' must be from 0 to 10000 people a minute, not inf"},
      {s + l + v + "\n[passengers]\n\n[[demand]]\nstop = 3\n",
       "bad.toml:25:8: stop 3 does not exist (stops are numbered 0 to 1)"},
      {s + l + v + "\n[[demand]]\nstop = 1\n",
       "bad.toml:22:1: [[demand]] without [passengers]: passengers are off"},
      {s + l + v + "\n[[control]]\nstop = 2\nstrategy = \"two-sided\"\ncap = 2\n",
       "bad.toml:23:8: stop 2 does not exist (stops are numbered 0 to 1)"},
      {s + l + v + "\n[[control]]\nstop = 1\nstrategy = \"hold\"\ncap = 2\n",
       "bad.toml:24:12: unknown strategy 'hold' (known: none, schedule, headway, two-sided, "
       "external, "
       "backward, arrival-headway, headway-dispatch, timetable)"},
      {s + l + v + "\n[[control]]\nstop = 1\nstrategy = \"backward\"\ncap = 2\n",
       "bad.toml:22:1: a [[control]] entry has no 'alpha'"},
      {s + l + v + "\n[[control]]\nstop = 1\nstrategy = \"backward\"\ncap = 2\nalpha = 1.5\n",
       "bad.toml:26:9: 'alpha' must be from 0 to 1, not 1.5"},
      {s + l + v +
           "\n[[control]]\nstop = 1\nstrategy = \"arrival-headway\"\ncap = 2\nheadway = 5\n",
       "bad.toml:22:1: a [[control]] entry has no 'gain'"},
      {s + l + v + "\n[[control]]\nstop = 1\nstrategy = \"headway-dispatch\"\ncap = 2\n",
       "bad.toml:22:1: a [[control]] entry has no 'headway'"},
      {s + l + v + "\n[[control]]\nstop = 1\nstrategy = \"timetable\"\ncap = 2\ngain = 1\n",
       "bad.toml:26:1: unknown key 'gain' in a [[control]] entry of strategy timetable (known "
       "keys: stop, strategy, cap, slack)"},
      {s + l + v + "\n[[control]]\nstop = 1\nstrategy = \"two-sided\"\ncap = -1\n",
       "bad.toml:25:7: 'cap' must be from 0 to 100000 minutes, not -1"},
      {s + l + v + "\n[[control]]\nstop = 1\nstrategy = \"schedule\"\ncap = 2\nrunning = nan\n",
       "bad.toml:26:11: 'running' must be from 0 to 100000 minutes, not nan"},
      {s + l + v + "\n[[control]]\nstop = 1\nstrategy = \"headway\"\ncap = 2\nheadway = 5\n",
       "bad.toml:22:1: a [[control]] entry has no 'gain'"},
      {s + l + v + "\n[[control]]\nstop = 1\nstrategy = \"two-sided\"\ncap = 2\ngain = 1\n",
       "bad.toml:26:1: unknown key 'gain' in a [[control]] entry of strategy two-sided (known "
       "keys: stop, strategy, cap)"},
      {s + l + v + "\n[[control]]\nstop = 1\nstrategy = \"external\"\ncap = 2\ngain = 1\n",
       "bad.toml:26:1: unknown key 'gain' in a [[control]] entry of strategy external (known "
       "keys: stop, strategy, cap, running, cycle, headway)"},
      {s + l + v + "\n[[control]]\nstop = 1\nstrategy = \"external\"\nheadway = 4\n",
       "bad.toml:22:1: a [[control]] entry has no 'cap'"},
      {s + l + v +
           "\n[[control]]\nstop = 1\nstrategy = \"none\"\n\n[[control]]\nstop = 1\n"
           "strategy = \"two-sided\"\ncap = 1\n",
       "bad.toml:27:8: stop 1 has control already (first on line 22)"},
      // Distances and shapes (tests/../true_km_test.cpp runs them).
      {s + l + v + "\n[network]\ndistances = \"miles\"\n",
       "bad.toml:23:13: 'distances' must be \"km\" or \"view\", not \"miles\""},
      {s + l + v + "\n[network]\nunits = \"km\"\n",
       "bad.toml:23:1: unknown key 'units' in [network] (known keys: distances, passing, lanes, "
       "berths)"},
      // Passing, lanes and berths.
      {s + l + v + "\n[network]\npassing = \"always\"\n",
       "bad.toml:23:11: 'passing' must be \"none\" or \"stops\", not \"always\""},
      {s + l + v + "\n[network]\npassing = true\n",
       "bad.toml:23:11: 'passing' must be a string, not a boolean"},
      {s + l + v + "\n[network]\nlanes = 0\n",
       "bad.toml:23:9: 'lanes' must be from 1 to 100, not 0"},
      {s + l + v + "\n[network]\nberths = 1.5\n",
       "bad.toml:23:10: 'berths' must be an integer, not a floating-point number"},
      {s + l + v + "\n[network]\nberths = 1001\n",
       "bad.toml:23:10: 'berths' must be from 1 to 1000, not 1001"},
      {"[[stops]]\nnumber = 0\nx = 0.0\ny = 0.0\nberths = 0\n" + s.substr(s.find("\n\n")) + l,
       "bad.toml:5:10: 'berths' must be from 1 to 1000, not 0"},
      {s + l + v + "\n[[arcs]]\nfrom = 0\nto = 1\nlanes = 101\n",
       "bad.toml:25:9: 'lanes' must be from 1 to 100, not 101"},
      {s + l + v + "\n[[arcs]]\nfrom = 1\nto = 0\n",
       "bad.toml:23:8: no line runs from stop 1 to stop 0: an arc is a pair of a line's stops "
       "in a row"},
      {s + l + v + "\n[[arcs]]\nfrom = 0\nto = 1\nkm = 0\n",
       "bad.toml:25:6: 'km' must be above 0 and at most 20000 km, not 0"},
      {s + l + v + "\n[[arcs]]\nfrom = 0\nto = 1\npoints = [[0.5, 0.5], [1]]\n",
       "bad.toml:25:23: each of 'points' must be an array of two numbers [x, y], not an array of "
       "1"},
      {s + l + v + "\n[[arcs]]\nfrom = 0\nto = 1\npoints = [[0.5, 20000]]\n",
       "bad.toml:25:17: 'points' must be [x, y] from -10000 to 10000 km, not 20000"},
      {s + l + v + "\n[[arcs]]\nfrom = 0\nto = 1\n[[arcs]]\nfrom = 0\nto = 1\n",
       "bad.toml:25:1: more than 1 arcs: each arc of the lines at most once"},
      // A feed's ids: one trip id per task.
      {s + l + "\n[[vehicles]]\nnumber = 0\nspeed = 25.0\nrotation = [0, 0]\ntrips = [\"t1\"]\n",
       "bad.toml:21:9: 'trips' has 1 ids, not 2 (one per task of vehicle 0)"},
      {s + l + "\n[[vehicles]]\nnumber = 0\nspeed = 25.0\nrotation = [0]\ntrips = [7]\n",
       "bad.toml:21:10: 'trips' must be a string, not an integer"},
      {s + l + "\n[[vehicles]]\nnumber = 0\nspeed = 25.0\nrotation = [0]\nblock = 7\n",
       "bad.toml:21:9: 'block' must be a string, not an integer"},
      // Running-time noise.
      {s + l + v + "\n[noise]\ncv = 3.5\n", "bad.toml:23:6: 'cv' must be from 0 to 3, not 3.5"},
      {s + l + v + "\n[noise]\ndistribution = \"normal\"\n",
       "bad.toml:23:16: unknown distribution 'normal' (known: lognormal, gamma)"},
      {s + l + v + "\n[noise]\nbands = [[10, 10, 0.2]]\n",
       "bad.toml:23:10: the band starts at 10, not before its end at 10"},
      {s + l + v + "\n[noise]\nmean = 1\n",
       "bad.toml:23:1: unknown key 'mean' in [noise] (known keys: distribution, cv, bands)"},
      {s + l + v + "\n[[line_noise]]\nline = 0\ncv = 0.1\n",
       "bad.toml:22:1: [[line_noise]] without [noise]: running-time noise is off"},
      {s + l + v + "\n[noise]\n\n[[line_noise]]\nline = 0\narc = 1\ncv = 0.1\n",
       "bad.toml:26:7: line 0 has no arc 1 (its arcs are numbered 0 to 0)"},
      {s + l + v + "\n[noise]\n\n[[line_noise]]\nline = 0\n",
       "bad.toml:24:1: a [[line_noise]] entry has no 'cv'"},
      {s + l + v +
           "\n[noise]\n\n[[line_noise]]\nline = 0\narc = 0\ncv = 0.1\n"
           "\n[[line_noise]]\nline = 0\narc = 0\ncv = 0.2\n",
       "bad.toml:31:7: the noise of arc 0 of line 0 is given twice (first on line 24)"},
      // Beyond ASCII only in strings and comments.
      {"# Stra\xc3\x9f"
       "e\n[day]\nend = 1440 \xc3\xa9\n",
       "bad.toml:3:12: a character beyond ASCII outside a string or comment"},
      {"x = \"\"\"a\xc3\xa9\"\"\"\"\" \xef\xbb\xaf = 1\n",
       "bad.toml:1:16: a character beyond ASCII outside a string or comment"},
  };
  // The zip and binary cases are built with an explicit length because they hold NUL bytes, where
  // a char* constructor would stop. Those two messages carry no line or column.
  for (const auto& c : cases) {
    // The failing file's text is shown with its mismatch; EXPECT keeps the loop going, so every
    // wrong message appears in one run.
    SCOPED_TRACE(c.text);
    // Columns count characters, not bytes. In the last case, 'x', ' ', '=', ' ', the three opening
    // quotes and 'a' fill columns 1 to 8. The two-byte character is 9, the five closing quotes 10
    // to 14 and the space 15, so the first byte outside the string is column 16.
    EXPECT_EQ(read(c.text, c.limits), c.message);
  }
  // The base of the cases reads, and so do names beyond ASCII and a
  // feed's ids, which read back as written.
  const std::string withIds =
      "[[stops]]\nnumber = 0\nid = \"8100\"\nx = 0.0\ny = 0.0\n\n[[stops]]\nnumber = 1\n"
      "x = 1.0\ny = 0.0\n" +
      l +
      "\n[[vehicles]]\nnumber = 0\nspeed = 25.0\nrotation = [0, 0]\nblock = \"4\"\n"
      "trips = [\"t1\", \"t1@06:15:00\"]\n";
  // Stop 0 gives an id and stop 1 none. The vehicle gives a block and one trip id for each of its
  // two tasks.
  Scenario ids;
  std::string error;
  ASSERT_TRUE(readScenario(withIds, "ids.toml", ids, error)) << error;
  EXPECT_EQ(ids.stops[0].id, "8100");
  // A stop without an id reads as an empty string.
  EXPECT_EQ(ids.stops[1].id, "");
  EXPECT_EQ(ids.vehicles[0].block, "4");
  EXPECT_EQ(ids.vehicles[0].trips, (std::vector<std::string>{"t1", "t1@06:15:00"}));
  Scenario again;
  ASSERT_TRUE(readScenario(writeScenario(ids), "again.toml", again, error)) << error;
  // Ids keep the writer's text stable across a round trip too.
  EXPECT_EQ(writeScenario(again), writeScenario(ids));
  EXPECT_EQ(again.vehicles[0].trips, ids.vehicles[0].trips);
  // The base that the dispatch cases change reads once its window is valid.
  EXPECT_EQ(read(s + l + v + "\n[[dispatch]]\nfrom = 0\nto = 1\nvehicle = 0\n"), "read");
  // Non-ASCII bytes at the very start, in a comment, and in a quoted name next to an escaped quote
  // and an apostrophe must all read.
  EXPECT_EQ(read("\xef\xbb\xbf# \xc3\xa9\n" + s +
                 "\n[[lines]]\nnumber = 0\nname = \"Stra\xc3\x9f"
                 "e \\\" '\xef\xbb\xaf\"\ncolour = [1, 1, 0]\nstops = [0, 1]\n"),
            "read");
}

TEST(ScenarioFileTest, OptionsChooseTheDay) {
  ScenarioChoice choice;
  std::string error;
  // takeScenarioOption fills the choice from an option id and its text, returning false with a
  // message when the text is refused.
  EXPECT_TRUE(takeScenarioOption(kScenarioOptionId, "x.toml", choice, error));
  EXPECT_EQ(choice.file, "x.toml");
  EXPECT_TRUE(takeScenarioOption(kSeedOptionId, "12", choice, error));
  EXPECT_TRUE(choice.seedGiven);
  EXPECT_EQ(choice.seed, 12u);
  // The largest signed 64-bit value is the top of the accepted range. One more fails below, and a
  // negative value gets the range in its message.
  EXPECT_TRUE(takeScenarioOption(kSeedOptionId, "9223372036854775807", choice, error));
  EXPECT_FALSE(takeScenarioOption(kSeedOptionId, "-3", choice, error));
  EXPECT_EQ(error, "option '--seed' needs a whole number from 0 to 9223372036854775807, not '-3'");
  EXPECT_FALSE(takeScenarioOption(kSeedOptionId, "9223372036854775808", choice, error));
  // An empty file name is refused. For overlays, '-' gets its own message in the last test.
  EXPECT_FALSE(takeScenarioOption(kScenarioOptionId, "", choice, error));
  EXPECT_EQ(error, "option '--scenario' needs a file name");
  // Ids outside the scenario's own options are not claimed by isScenarioOption.
  EXPECT_FALSE(isScenarioOption(kFirstLongOnlyId));

  Scenario chosen;
  ScenarioChoice builtIn;
  builtIn.seedGiven = true;
  builtIn.seed = 5;
  // With no file, the choice gives the built-in day, its seed replaced by the one given.
  ASSERT_TRUE(chooseScenario(builtIn, chosen, error));
  EXPECT_EQ(chosen.seed, 5u);
  EXPECT_EQ(chosen.stops.size(), builtInScenario().stops.size());
  ScenarioChoice missing;
  missing.file = "/nonexistent/x.toml";
  EXPECT_FALSE(chooseScenario(missing, chosen, error));
  // The message is the path, then the system's text for the failed open, here for a missing file.
  EXPECT_EQ(error, "/nonexistent/x.toml: cannot read the file: No such file or directory");
}

TEST(ScenarioFileTest, OverlaysAddAndReplaceSectionsOfTheDay) {
  // A base with passengers at 2 a minute, demand of its own at stop 1 and a
  // control point at stop 0.
  const std::string base = std::string(kStops) + kLine + kVehicle +
                           "\n[passengers]\nrate = 2.0\nboarding = 0.05\n"
                           "\n[[demand]]\nstop = 1\nrate = 4.0\nbands = [[0, 60, 9]]\n"
                           "\n[[control]]\nstop = 0\nstrategy = \"two-sided\"\ncap = 2\n";
  Scenario scenario;
  std::string error;
  ASSERT_TRUE(readScenario(base, "line.toml", scenario, error)) << error;
  // A copy of the base as read, to compare each field after the overlay.
  const Scenario imported = scenario;

  // Keys given replace, the rest stays; [[control]] replaces the list.
  ASSERT_TRUE(
      readOverlay("[dwell]\nspread = 0.5\n[day]\nseed = 9\n"
                  "[[demand]]\nstop = 1\nbands = [[60, 120, 3]]\n"
                  "[[control]]\nstop = 1\nstrategy = \"headway\"\ncap = 3\n"
                  "headway = 5\ngain = 0.5\n",
                  "study.toml", scenario, error))
      << error;
  // [dwell] gave only 'spread', so the base's other dwell value stays as imported.
  EXPECT_EQ(scenario.dwellSpread, 0.5);
  EXPECT_EQ(scenario.dwellBase, imported.dwellBase);
  EXPECT_EQ(scenario.seed, 9u);
  // The overlay's [[demand]] for stop 1 gave only bands. The base's rate of 4.0 stays, and its one
  // band is replaced by the band from 60 to 120.
  EXPECT_EQ(scenario.passengers.stops[1].rate, 4.0);
  ASSERT_EQ(scenario.passengers.stops[1].bands.size(), 1u);
  EXPECT_EQ(scenario.passengers.stops[1].bands[0].from, 60.0);
  // The overlay's single control point at stop 1 replaces the base's point at stop 0 rather than
  // being added to it.
  ASSERT_EQ(scenario.control.size(), 1u);
  EXPECT_EQ(scenario.control[0].stop, 1);
  EXPECT_EQ(scenario.control[0].strategy, ControlStrategy::Headway);
  // The line itself is untouched.
  EXPECT_EQ(scenario.stops.size(), imported.stops.size());
  EXPECT_EQ(scenario.vehicles.size(), imported.vehicles.size());

  // [passengers] replaces the passengers and all their demand; an empty
  // [[control]] list is no control.
  Scenario replaced = imported;
  // 'control = []' is a top-level key before any table, and an empty array clears control.
  // [passengers] gives rate 1.0 and replaces the whole section, so stop 1's rate, bands and the
  // 0.05 boarding all go back to what the new section says or to defaults.
  ASSERT_TRUE(readOverlay("control = []\n[passengers]\nrate = 1.0\n", "p.toml", replaced, error))
      << error;
  EXPECT_EQ(replaced.passengers.stops[1].rate, 1.0);
  EXPECT_TRUE(replaced.passengers.stops[1].bands.empty());
  EXPECT_EQ(replaced.passengers.boardingMinutes, 0.0);
  EXPECT_TRUE(replaced.control.empty());

  // Passengers on a line that had none; noise added.
  const std::string bare = std::string(kStops) + kLine + kVehicle;
  Scenario plain;
  ASSERT_TRUE(readScenario(bare, "bare.toml", plain, error)) << error;
  // The [[demand]] here needs the [passengers] in the same overlay, since the bare line has
  // passengers off.
  ASSERT_TRUE(
      readOverlay("[passengers]\nrate = 3\n[[demand]]\nstop = 0\nalight = 1\n"
                  "[noise]\ncv = 0.1\n",
                  "o.toml", plain, error))
      << error;
  EXPECT_TRUE(plain.passengers.enabled);
  EXPECT_EQ(plain.passengers.stops[0].alightShare, 1.0);
  EXPECT_TRUE(plain.noise.enabled);

  // Each bad overlay gets its place, and leaves the scenario as it was.
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"[dwell]\nspred = 1\n",
       "study.toml:2:1: unknown key 'spred' in [dwell] (known keys: base, spread)"},
      {"[[stops]]\nnumber = 2\nx = 0\ny = 0\n",
       "study.toml:1:3: an overlay does not change 'stops': the line and its fleet are the "
       "scenario's (an overlay gives day, dwell, passengers, demand, control, noise, "
       "line_noise)"},
      {"\n[fleet]\nsize = 3\n",
       "study.toml:2:2: an overlay does not change 'fleet': the line and its fleet are the "
       "scenario's (an overlay gives day, dwell, passengers, demand, control, noise, "
       "line_noise)"},
      {"[network]\npassing = \"stops\"\n",
       "study.toml:1:2: an overlay does not change 'network': the line and its fleet are the "
       "scenario's (an overlay gives day, dwell, passengers, demand, control, noise, "
       "line_noise)"},
      {"[study]\n",
       "study.toml:1:2: unknown key 'study' in an overlay (known keys: day, dwell, passengers, "
       "demand, control, noise, line_noise)"},
      {"[[control]]\nstop = 5\nstrategy = \"two-sided\"\ncap = 1\n",
       "study.toml:2:8: stop 5 does not exist (stops are numbered 0 to 1)"},
      {"[[demand]]\nstop = 0\nrate = 1\n",
       "study.toml:1:1: [[demand]] without [passengers]: passengers are off"},
      {"[[line_noise]]\nline = 1\ncv = 0.2\n[noise]\n",
       "study.toml:2:8: line 1 does not exist (lines are numbered 0 to 0)"},
      {"[passengers]\nrate = -1\n",
       "study.toml:2:8: 'rate' must be from 0 to 10000 people a minute, not -1"},
      {"[day\n", "study.toml:1:5: Error while parsing table header: expected ']', saw '\\n'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Scenario day;
    // Each case starts from a freshly read day, so an earlier failure cannot leak into the next
    // case.
    ASSERT_TRUE(readScenario(bare, "bare.toml", day, error)) << error;
    // The writer's text before the overlay, compared again after the failure, shows that a refused
    // overlay changes nothing in the day.
    const std::string before = writeScenario(day);
    EXPECT_FALSE(readOverlay(c.text, "study.toml", day, error));
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(writeScenario(day), before);
  }
}

TEST(ScenarioFileTest, OverlayOptionsApplyInOrderBeforeTheSeed) {
  ScenarioChoice choice;
  std::string error;
  EXPECT_TRUE(takeScenarioOption(kOverlayOptionId, "a.toml", choice, error));
  EXPECT_TRUE(takeScenarioOption(kOverlayOptionId, "b.toml", choice, error));
  EXPECT_EQ(choice.overlays, (std::vector<std::string>{"a.toml", "b.toml"}));
  // '-' is refused for an overlay with its own message, naming standard input.
  EXPECT_FALSE(takeScenarioOption(kOverlayOptionId, "-", choice, error));
  EXPECT_EQ(error, "option '--overlay' needs a file name, not standard input");

  // The files go under the test framework's temporary directory.
  const std::string dir = ::testing::TempDir();
  // Each std::ofstream is a temporary, destroyed and so flushed and closed at the end of its
  // statement, before chooseScenario opens the file.
  std::ofstream(dir + "/first.toml") << "[day]\nseed = 4\n[dwell]\nspread = 0.2\n";
  std::ofstream(dir + "/second.toml") << "[dwell]\nspread = 0.3\n";
  std::ofstream(dir + "/bad.toml") << "[dwell]\nspread = -1\n";
  ScenarioChoice overlaid;
  // No scenario file, so the built-in day is the base, with the overlays applied in list order.
  overlaid.overlays = {dir + "/first.toml", dir + "/second.toml"};
  Scenario day;
  ASSERT_TRUE(chooseScenario(overlaid, day, error)) << error;
  // The second overlay's spread wins, being applied after the first. The first's seed of 4 stays
  // because the second gives no seed.
  EXPECT_EQ(day.dwellSpread, 0.3);
  EXPECT_EQ(day.seed, 4u);
  overlaid.seedGiven = true;
  overlaid.seed = 7;
  // A given seed replaces the overlay's seed, so the seed is applied after all overlays.
  ASSERT_TRUE(chooseScenario(overlaid, day, error)) << error;
  EXPECT_EQ(day.seed, 7u);
  // A bad third overlay fails the whole choice, and its message carries that overlay's own path
  // and place.
  overlaid.overlays.push_back(dir + "/bad.toml");
  EXPECT_FALSE(chooseScenario(overlaid, day, error));
  EXPECT_EQ(error, dir + "/bad.toml:2:10: 'spread' must be from 0 to 1440 minutes, not -1");
}
