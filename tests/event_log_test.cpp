#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "event_lines.h"
#include "events/event_format.h"
#include "events/event_store.h"
#include "model/built_in_network.h"
#include "model/clock.h"
#include "model/simulation.h"
#include "passenger_scenarios.h"

namespace {

std::string dump(const Simulation& simulation) {
  std::ostringstream out;
  EXPECT_TRUE(simulation.dumpEvents(out));
  return out.str();
}

// What writeEventTable writes in pieces of `pieceBytes`.
std::string writtenInPieces(const Simulation& simulation, std::size_t pieceBytes) {
  std::FILE* file = std::tmpfile();
  if (file == nullptr) return "no temporary file";
  std::string text = "write failed";
  if (simulation.writeEventTable(file, pieceBytes) && std::fflush(file) == 0) {
    text.assign(static_cast<std::size_t>(std::ftell(file)), '\0');
    std::rewind(file);
    if (std::fread(text.data(), 1, text.size(), file) != text.size()) text = "read failed";
  }
  std::fclose(file);
  return text;
}

// An activation of vehicle 0 on line 0 at stop 1, stamped `time`.
EventRecord activation(double time) {
  return EventRecord{.time = time, .kind = Activated, .vehicle = 0, .line = 0, .stop = 1};
}

// What a default stream prints for `value`: the table's number format.
std::string streamed(double value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

}  // namespace

TEST(EventLogTest, TimesPrintAsTheStreamFormatsThem) {
  Simulation simulation(0, 0, 0, 0);
  simulation.appendEvent(activation(0.0));
  double clock = 0;
  for (int i = 0; i < 123; ++i) clock += kClockStep;
  EXPECT_NE(clock, 12.3);  // rounding noise the printing hides
  simulation.appendEvent(activation(clock));
  clock = 0;
  for (int i = 0; i < 14400; ++i) clock += kClockStep;
  simulation.appendEvent(activation(clock));
  simulation.appendEvent(activation(0.5));
  EXPECT_EQ(dump(simulation),
            "0\t2\tvehicle\t0\t activated on line 0\t at stop 1\t\n"
            "12.3\t2\tvehicle\t0\t activated on line 0\t at stop 1\t\n"
            "1440\t2\tvehicle\t0\t activated on line 0\t at stop 1\t\n"
            "0.5\t2\tvehicle\t0\t activated on line 0\t at stop 1\t\n");
}

// Every clock value of a day and some far from any clock: the table line
// holds the time as a default stream prints it, the table in one string
// equals the one printed line by line, and tableValue gives back what a
// reader of the line gets.
TEST(EventLogTest, TimesPrintAsADefaultStreamPrintsThemInBothWriters) {
  Simulation simulation(0, 0, 0, 0);
  std::ostringstream expected;
  std::vector<double> times;
  const auto add = [&](double time) {
    simulation.appendEvent(activation(time));
    expected << time << "\t" << Activated << "\tvehicle\t0\t activated on line 0\t at stop 1\t\n";
    times.push_back(time);
  };
  double clock = 0;
  for (int i = 0; i <= 15000; ++i, clock += kClockStep) add(clock);
  for (double time : {1e-7, 0.000123456789, 0.1 + 0.2, 999999.5, 1234567.0, -3.25, 1e20, 1e300}) {
    add(time);
  }
  // Around the tenths, which the writer takes a short way: just inside and
  // outside the 1e-8 it accepts, near the rounding ties of the sixth digit
  // (the nearest 5e-8 below 0.1), below 0.1, at -0, and where 100000 turns
  // the notation to exponents.
  for (double tenth : {0.0, 0.1, 0.5, 0.9, 1.0, 9.9, 10.0, 12.3, 99.9, 999.9, 1439.9, 9999.9,
                       10000.0, 12345.6, 99999.9, 100000.0}) {
    for (double off : {0.0, 1e-12, 9e-9, 1.1e-8, 4.9e-8, 5e-8, 5.1e-8, 9e-8, 1.1e-7, 4.9e-7, 5e-7,
                       5.1e-7, 1e-6, 4.9e-6, 5e-6, 0.04999, 0.05, 0.05001}) {
      add(tenth + off);
      add(tenth - off);
    }
  }
  add(-0.0);
  add(99999.96);
  add(99999.95);
  add(0.04);
  EXPECT_EQ(dump(simulation), expected.str());
  EXPECT_EQ(simulation.eventTable(), expected.str());
  // In pieces: of a MiB (this table, about 0.8 MB, is one), of about 30
  // lines, of one line each.
  for (const std::size_t piece : {std::size_t{1} << 20, std::size_t{1000}, std::size_t{1}}) {
    EXPECT_EQ(writtenInPieces(simulation, piece), expected.str()) << piece;
  }
  for (const double time : times) {
    const std::string digits = streamed(time);
    double read = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), read);
    EXPECT_EQ(tableValue(time), read) << digits;
  }
}

// Numbers inside texts (passenger counts, holds) take the same writer.
TEST(EventLogTest, TextNumbersPrintAsADefaultStreamPrintsThem) {
  for (double value : {0.0, 0.1, 2.5, 3.0 + 1e-12, 1.0 / 3, 7.25, 12.0 / 7, 0.4 * 3, 1439.9,
                       99999.96, 1e-7, -2.0, 1e6}) {
    const EventRecord hold{.kind = ControlHold,
                           .vehicle = 1,
                           .line = 0,
                           .stop = 2,
                           .heldMinutes = value,
                           .strategy = ControlStrategy::Headway};
    char line[kEventLineSize];
    writeEventLine(hold, line);
    EXPECT_EQ(std::string(line), "0\t6\tvehicle\t1\t line\t0\t stop\t2\t held\t" + streamed(value) +
                                     "\t strategy\theadway\t\n");
  }
}

TEST(EventLogTest, EmptyLogPrintsNothing) {
  Simulation simulation(0, 0, 0, 0);
  EXPECT_EQ(dump(simulation), "");
  EXPECT_EQ(writtenInPieces(simulation, 1), "");
}

TEST(EventLogTest, WritersFillTheirFormats) {
  Simulation simulation(0, 0, 0, 0);
  simulation.time = 12.3;
  storeStopEvent(simulation, ArrivedAtStop, 3, 0, 12);
  storeActivated(simulation, 1, 1, 36);
  storeNoNewTask(simulation, 2, 0, 36);
  storeEndOfWork(simulation, 0, 1, 1);
  storeBlocked(simulation, false, 1, 0, 2, 0, 7);
  storeBlocked(simulation, true, 1, 0, 2, 0, 7);
  const StopService service{3, 0.5, 41, 2};
  storeStopEvent(simulation, ArrivedAtStop, 4, 0, 7, &service);
  storeStopEvent(simulation, LeftStop, 4, 0, 7, &service);
  storeControlHold(simulation, 4, 0, 7, 1.5, ControlStrategy::TwoSided);
  EXPECT_EQ(
      dump(simulation),
      "12.3\t0\tvehicle\t3\t line\t0\t stop\t12\t\n"
      "12.3\t2\tvehicle\t1\t activated on line 1\t at stop 36\t\n"
      "12.3\t3\tvehicle\t2\t no new task\t at end of line 0\t deactivated at stop 36\t\n"
      "12.3\t4\tvehicle\t0\t end of work\t end of line 1\t deactivated at stop 1\t\n"
      "12.3\t5\tvehicle\t1\t on line\t 0\t is blocked by vehicle\t2\t on line\t0\t both on "
      "arc\t7\t\n"
      "12.3\t5\t**vehicle\t1\t on line\t 0\t is blocked by vehicle\t2\t on line\t0\t both on "
      "arc\t7\t\n"
      "12.3\t0\tvehicle\t4\t line\t0\t stop\t7\t boarded\t3\t alighted\t0.5\t on board\t41\t\n"
      "12.3\t1\tvehicle\t4\t line\t0\t stop\t7\t boarded\t3\t alighted\t0.5\t on board\t41\t left "
      "behind\t2\t\n"
      "12.3\t6\tvehicle\t4\t line\t0\t stop\t7\t held\t1.5\t strategy\ttwo-sided\t\n");
}

// The longest line a record can make fits the line buffer whole.
TEST(EventLogTest, TheLongestLineFits) {
  EventRecord record{.time = -1.23456789e-300,
                     .kind = LeftStop,
                     .vehicle = INT_MIN,
                     .line = INT_MIN,
                     .stop = INT_MIN,
                     .hasPassengers = true,
                     .boarded = -1.23456789e-300,
                     .alighted = -1.23456789e-300,
                     .onBoard = -1.23456789e-300,
                     .leftBehind = -1.23456789e-300};
  char line[kEventLineSize];
  const int length = writeEventLine(record, line);
  EXPECT_LT(length, kEventLineSize - 1);
  EXPECT_TRUE(std::string(line).ends_with("\t left behind\t-1.23457e-300\t\n")) << line;
}

// Every record of days with every kind, passengers (whole and real
// numbers) and holds: read back from its own line it is the record at the
// table's precision, so the reader and the writer cannot drift apart.
TEST(EventLogTest, EveryRecordReadsBackFromItsLine) {
  const std::vector<Scenario> days = {builtInScenario(), bunchedRing(true), bunchedRing(false),
                                      delayLine(kDelayMinutes)};
  int kinds[kEventKindCount] = {};
  for (std::size_t day = 0; day < days.size(); ++day) {
    SCOPED_TRACE("day " + std::to_string(day));
    const Scenario& scenario = days[day];
    Simulation simulation(scenario);
    simulation.initialise(scenario);
    simulation.runToEnd();
    for (const EventRecord* r = simulation.firstEvent; r; r = r->next) {
      char line[kEventLineSize];
      const int length = writeEventLine(*r, line);
      ASSERT_EQ(line[length - 1], '\n');
      EventRecord read;
      std::string message;
      ASSERT_TRUE(readEventLine(std::string_view(line, length - 1), &read, &message))
          << message << ": " << line;
      const EventRecord expected = tableRecord(*r);
      ASSERT_EQ(read.time, expected.time) << line;
      ASSERT_EQ(read.kind, expected.kind) << line;
      ASSERT_EQ(read.vehicle, expected.vehicle) << line;
      ASSERT_EQ(read.line, expected.line) << line;
      ASSERT_EQ(read.stop, expected.stop) << line;
      ASSERT_EQ(read.blocker, expected.blocker) << line;
      ASSERT_EQ(read.blockerLine, expected.blockerLine) << line;
      ASSERT_EQ(read.arc, expected.arc) << line;
      ASSERT_EQ(read.marked, expected.marked) << line;
      ASSERT_EQ(read.heldMinutes, expected.heldMinutes) << line;
      ASSERT_EQ(read.strategy, expected.strategy) << line;
      ASSERT_EQ(read.hasPassengers, expected.hasPassengers) << line;
      ASSERT_EQ(read.boarded, expected.boarded) << line;
      ASSERT_EQ(read.alighted, expected.alighted) << line;
      ASSERT_EQ(read.onBoard, expected.onBoard) << line;
      ASSERT_EQ(read.leftBehind, expected.leftBehind) << line;
      ++kinds[r->kind];
    }
  }
  for (int kind = 0; kind < kEventKindCount; ++kind) EXPECT_GT(kinds[kind], 0) << kind;
}

TEST(EventLogTest, LinksRunBothWaysOverEveryRecord) {
  Simulation simulation(0, 0, 0, 0);
  for (int i = 0; i < 5; ++i) simulation.appendEvent(activation(i));
  ASSERT_EQ(simulation.eventCount, 5);
  EXPECT_EQ(simulation.firstEvent->prev, nullptr);
  EXPECT_EQ(simulation.lastEvent->next, nullptr);
  int forward = 0;
  const EventRecord* last = nullptr;
  for (const EventRecord* r = simulation.firstEvent; r; r = r->next) {
    EXPECT_EQ(r->prev, last);
    EXPECT_EQ(r->time, forward);
    last = r;
    ++forward;
  }
  EXPECT_EQ(forward, 5);
  EXPECT_EQ(last, simulation.lastEvent);
}

TEST(EventLogTest, WritersReportAFailedOutput) {
  Simulation simulation(0, 0, 0, 0);
  simulation.appendEvent(activation(0));
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(simulation.dumpEvents(out));
  // Unbuffered, so that the piece's own write meets the full device.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::setvbuf(full, nullptr, _IONBF, 0);
  EXPECT_FALSE(simulation.writeEventTable(full));
  std::fclose(full);
}
