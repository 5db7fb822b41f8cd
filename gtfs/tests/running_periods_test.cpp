// The periods of a line's running times: a small timetable cut by hand, and
// random timetables cut as the definition says, with every median sorted
// out afresh and every trip checked against each candidate period.
#include "gtfs/running_periods.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "model/clock.h"

namespace {

PeriodTrip trip(std::vector<int> arrivals, std::vector<int> departures) {
  return PeriodTrip{std::move(arrivals), std::move(departures)};
}

// Two stops: 10 min, 10.2 min (their median run 606 s, 10.1 min, within
// 0.2 of both), then 11 min, which the first period's median (612 s with
// it) does not fit: it starts a period of its own.
TEST(RunningPeriodsTest, ATripOutsideTheToleranceStartsAPeriod) {
  const std::vector<RunningPeriod> periods = runningPeriods({
      trip({0, 600}, {0, 600}),
      trip({600, 1212}, {600, 1212}),
      trip({1200, 1860}, {1200, 1860}),
  });
  ASSERT_EQ(periods.size(), 2u);
  EXPECT_DOUBLE_EQ(periods[0].from, 0.0);
  ASSERT_EQ(periods[0].runningMinutes.size(), 1u);
  // 606 s is 101 steps: it arrives 101 steps after the one it leaves in.
  EXPECT_DOUBLE_EQ(periods[0].runningMinutes[0], 10.2);
  EXPECT_DOUBLE_EQ(periods[1].from, 20.0);
  EXPECT_DOUBLE_EQ(periods[1].runningMinutes[0], 11.1);
  for (const RunningPeriod& period : periods) {
    EXPECT_EQ(period.dwellMinutes, (std::vector<double>{0.5 * kClockStep, 0.5 * kClockStep}));
  }
}

double sortedMedian(std::vector<int> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

// The profile of trips [first, last), medians sorted from scratch.
RunningPeriod definedProfile(const std::vector<PeriodTrip>& trips, std::size_t first,
                             std::size_t last, double* span) {
  RunningPeriod period;
  period.from = trips[first].departures.front() / 60.0;
  period.dwellMinutes.push_back(0.5 * kClockStep);
  double sinceStart = 0.0;
  long departed = 0;
  for (std::size_t s = 1; s < trips[first].arrivals.size(); ++s) {
    std::vector<int> runs, dwells;
    for (std::size_t t = first; t < last; ++t) {
      runs.push_back(trips[t].arrivals[s] - trips[t].departures[s - 1]);
      dwells.push_back(trips[t].departures[s] - trips[t].arrivals[s]);
    }
    sinceStart += sortedMedian(runs) / 60.0;
    const long arrived = std::max(departed, std::lround(sinceStart / kClockStep));
    period.runningMinutes.push_back(static_cast<double>(arrived - departed + 1) * kClockStep);
    sinceStart += sortedMedian(dwells) / 60.0;
    const long leaves = std::max(arrived + 1, std::lround(sinceStart / kClockStep));
    period.dwellMinutes.push_back((static_cast<double>(leaves - arrived) - 0.5) * kClockStep);
    departed = leaves;
    *span = static_cast<double>(arrived) * kClockStep;
  }
  return period;
}

std::vector<RunningPeriod> definedPeriods(const std::vector<PeriodTrip>& trips) {
  std::vector<RunningPeriod> periods;
  std::size_t first = 0;
  while (first < trips.size()) {
    double span = 0.0;
    RunningPeriod kept = definedProfile(trips, first, first + 1, &span);
    std::size_t last = first + 1;
    for (; last < trips.size(); ++last) {
      double wider = 0.0;
      RunningPeriod tried = definedProfile(trips, first, last + 1, &wider);
      bool fits = true;
      for (std::size_t t = first; t <= last; ++t) {
        const double own = (trips[t].arrivals.back() - trips[t].departures.front()) / 60.0;
        if (std::fabs(wider - own) > kPeriodToleranceMinutes) fits = false;
      }
      const bool together = trips[last].departures.front() == trips[last - 1].departures.front();
      if (!together && !fits) break;
      kept = std::move(tried);
    }
    periods.push_back(std::move(kept));
    first = last;
  }
  return periods;
}

// Timetables whose running times drift and jump through the day, with
// trips now and then leaving together, cut as the definition cuts them.
TEST(RunningPeriodsTest, RandomTimetablesAreCutAsDefined) {
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    const int stops = 2 + static_cast<int>(random() % 5);
    const int count = 1 + static_cast<int>(random() % 80);
    std::vector<PeriodTrip> trips;
    int departure = 5 * 3600;
    int base = 60 + static_cast<int>(random() % 240);  // seconds an arc
    for (int t = 0; t < count; ++t) {
      if (random() % 10 == 0) base = 60 + static_cast<int>(random() % 240);
      if (random() % 6 != 0 || t == 0) departure += 60 * static_cast<int>(1 + random() % 15);
      PeriodTrip one;
      int clock = departure;
      for (int s = 0; s < stops; ++s) {
        if (s > 0) clock += base + static_cast<int>(random() % 13) - 6;
        one.arrivals.push_back(clock);
        if (s > 0 && s + 1 < stops) clock += static_cast<int>(random() % 40);
        one.departures.push_back(clock);
      }
      trips.push_back(std::move(one));
    }
    const std::vector<RunningPeriod> got = runningPeriods(trips);
    const std::vector<RunningPeriod> want = definedPeriods(trips);
    ASSERT_EQ(got.size(), want.size()) << "round " << round;
    for (std::size_t p = 0; p < want.size(); ++p) {
      EXPECT_EQ(got[p].from, want[p].from) << "round " << round << " period " << p;
      EXPECT_EQ(got[p].runningMinutes, want[p].runningMinutes)
          << "round " << round << " period " << p;
      EXPECT_EQ(got[p].dwellMinutes, want[p].dwellMinutes) << "round " << round << " period " << p;
    }
  }
}

}  // namespace
