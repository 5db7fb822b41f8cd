#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "events/event_text.h"
#include "events/event_texts.h"
#include "model/clock.h"
#include "model/simulation.h"

namespace {

std::string dump(const Simulation& simulation) {
  std::ostringstream out;
  EXPECT_TRUE(simulation.dumpEvents(out));
  return out.str();
}

}  // namespace

TEST(EventLogTest, TimesPrintAsTheStreamFormatsThem) {
  Simulation simulation(0, 0, 0, 0);
  simulation.appendEvent(EventRecord(0.0, ArrivedAtStop, "a"));
  double clock = 0;
  for (int i = 0; i < 123; ++i) clock += kClockStep;
  EXPECT_NE(clock, 12.3);  // rounding noise the printing hides
  simulation.appendEvent(EventRecord(clock, LeftStop, "b\tc"));
  clock = 0;
  for (int i = 0; i < 14400; ++i) clock += kClockStep;
  simulation.appendEvent(EventRecord(clock, Blocked, ""));
  simulation.appendEvent(EventRecord(0.5, NoNewTask, "d"));
  EXPECT_EQ(dump(simulation),
            "0\t0\ta\t\n"
            "12.3\t1\tb\tc\t\n"
            "1440\t5\t\t\n"
            "0.5\t3\td\t\n");
}

// Every clock value of a day and some far from any clock: the table line
// holds the time as a default stream prints it, and the table in one string
// equals the one printed line by line.
TEST(EventLogTest, TimesPrintAsADefaultStreamPrintsThemInBothWriters) {
  Simulation simulation(0, 0, 0, 0);
  std::ostringstream expected;
  const auto add = [&](double time) {
    simulation.appendEvent(EventRecord(time, Activated, "x"));
    expected << time << "\t" << Activated << "\tx\t\n";
  };
  double clock = 0;
  for (int i = 0; i <= 15000; ++i, clock += kClockStep) add(clock);
  for (double time : {1e-7, 0.000123456789, 0.1 + 0.2, 999999.5, 1234567.0,
                      -3.25, 1e20, 1e300}) {
    add(time);
  }
  // Around the tenths, which the writer takes a short way: just inside and
  // outside the 1e-8 it accepts, near the rounding ties of the sixth digit
  // (the nearest 5e-8 below 0.1), below 0.1, at -0, and where 100000 turns
  // the notation to exponents.
  for (double tenth : {0.0, 0.1, 0.5, 0.9, 1.0, 9.9, 10.0, 12.3, 99.9, 999.9,
                       1439.9, 9999.9, 10000.0, 12345.6, 99999.9, 100000.0}) {
    for (double off : {0.0, 1e-12, 9e-9, 1.1e-8, 4.9e-8, 5e-8, 5.1e-8, 9e-8,
                       1.1e-7, 4.9e-7, 5e-7, 5.1e-7, 1e-6, 4.9e-6, 5e-6, 0.04999,
                       0.05, 0.05001}) {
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
}

// Numbers inside event texts (passenger counts, holds) take the same writer.
TEST(EventLogTest, TextNumbersPrintAsADefaultStreamPrintsThem) {
  for (double value : {0.0, 0.1, 2.5, 3.0 + 1e-12, 1.0 / 3, 7.25, 12.0 / 7, 0.4 * 3,
                       1439.9, 99999.96, 1e-7, -2.0, 1e6}) {
    char buffer[EventRecord::kTextSize];
    EventText text(buffer);
    text << value;
    std::ostringstream expected;
    expected << value;
    EXPECT_EQ(std::string(text.c_str()), expected.str()) << value;
  }
}

TEST(EventLogTest, EmptyLogPrintsNothing) {
  Simulation simulation(0, 0, 0, 0);
  EXPECT_EQ(dump(simulation), "");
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
  EXPECT_EQ(dump(simulation),
            "12.3\t0\tvehicle\t3\t line\t0\t stop\t12\t\n"
            "12.3\t2\tvehicle\t1\t activated on line 1\t at stop 36\t\n"
            "12.3\t3\tvehicle\t2\t no new task\t at end of line 0\t deactivated at stop 36\t\n"
            "12.3\t4\tvehicle\t0\t end of work\t end of line 1\t deactivated at stop 1\t\n"
            "12.3\t5\tvehicle\t1\t on line\t 0\t is blocked by vehicle\t2\t on line\t0\t both on arc\t7\t\n"
            "12.3\t5\t**vehicle\t1\t on line\t 0\t is blocked by vehicle\t2\t on line\t0\t both on arc\t7\t\n");
}

TEST(EventLogTest, LongTextsAreCutTo255Characters) {
  const std::string longText(400, 'x');
  EventRecord record(1, 0, longText.c_str());
  EXPECT_EQ(std::string(record.text), std::string(255, 'x'));
  EventRecord empty(1, 0, nullptr);
  EXPECT_EQ(std::string(empty.text), "");
}

TEST(EventLogTest, LinksRunBothWaysOverEveryRecord) {
  Simulation simulation(0, 0, 0, 0);
  for (int i = 0; i < 5; ++i) simulation.appendEvent(EventRecord(i, 0, "e"));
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

TEST(EventLogTest, DumpReportsAFailedStream) {
  Simulation simulation(0, 0, 0, 0);
  simulation.appendEvent(EventRecord(0, 0, "e"));
  std::ostringstream out;
  out.setstate(std::ios::badbit);
  EXPECT_FALSE(simulation.dumpEvents(out));
}
