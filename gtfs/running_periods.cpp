#include "gtfs/running_periods.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>

#include "model/clock.h"

namespace {

// The median of a growing collection of seconds: the lower half in a
// max-heap, the upper half in a min-heap, the lower never smaller. A period
// grows trip by trip and is fitted again after each, so its medians are
// kept up to date instead of sorted again (a line's one long period made
// that quadratic in its trips).
class RunningMedian {
 public:
  void add(int value) {
    if (lower_.empty() || value <= lower_.top()) {
      lower_.push(value);
    } else {
      upper_.push(value);
    }
    if (lower_.size() > upper_.size() + 1) {
      upper_.push(lower_.top());
      lower_.pop();
    } else if (upper_.size() > lower_.size()) {
      lower_.push(upper_.top());
      upper_.pop();
    }
  }
  // Of an odd count the middle value; of an even one the mean of the two
  // middle values.
  double median() const {
    return lower_.size() > upper_.size() ? lower_.top() : (lower_.top() + upper_.top()) / 2.0;
  }

 private:
  std::priority_queue<int> lower_;
  std::priority_queue<int, std::vector<int>, std::greater<int>> upper_;
};

// Minutes to the nearest clock step, as a count of steps.
long steps(double minutes) { return std::lround(minutes / kClockStep); }

// The trips of one period so far: per stop the medians of their dwells and
// of their runs into it, and the extremes of their own spans.
struct PeriodSoFar {
  explicit PeriodSoFar(const PeriodTrip& first)
      : from(first.departures.front() / 60.0),
        dwells(first.arrivals.size()),
        runs(first.arrivals.size()) {
    add(first);
  }

  void add(const PeriodTrip& trip) {
    for (std::size_t s = 0; s < dwells.size(); ++s) {
      dwells[s].add(trip.departures[s] - trip.arrivals[s]);
      if (s > 0) runs[s].add(trip.arrivals[s] - trip.departures[s - 1]);
    }
    const double own = (trip.arrivals.back() - trip.departures.front()) / 60.0;
    shortest = std::min(shortest, own);
    longest = std::max(longest, own);
  }

  // The profile fitted to the clock; `span` gets its minutes from the
  // first departure to the last arrival.
  RunningPeriod profile(double* span) const {
    RunningPeriod period;
    period.from = from;
    double sinceStart = 0.0;  // the medians' unrounded sum, minutes
    long departed = 0;        // the step leaving the last stop, from the first departure
    // Never stood at the first stop: a vehicle starts its task there at
    // the departure.
    period.dwellMinutes.push_back(0.5 * kClockStep);
    for (std::size_t s = 1; s < dwells.size(); ++s) {
      sinceStart += runs[s].median() / 60.0;
      const long arrived = std::max(departed, steps(sinceStart));
      period.runningMinutes.push_back(static_cast<double>(arrived - departed + 1) * kClockStep);
      sinceStart += dwells[s].median() / 60.0;
      const long leaves = std::max(arrived + 1, steps(sinceStart));
      period.dwellMinutes.push_back((static_cast<double>(leaves - arrived) - 0.5) * kClockStep);
      departed = leaves;
      *span = static_cast<double>(arrived) * kClockStep;
    }
    return period;
  }

  // True iff every trip's own span is within the tolerance of `span`: the
  // trips furthest from it are the shortest and the longest.
  bool fits(double span) const {
    return !(std::fabs(span - shortest) > kPeriodToleranceMinutes) &&
           !(std::fabs(span - longest) > kPeriodToleranceMinutes);
  }

  double from;
  std::vector<RunningMedian> dwells;  // per stop
  std::vector<RunningMedian> runs;    // per stop, from the one before; none at the first
  // Minutes from first departure to last arrival, of the trips added.
  double shortest = std::numeric_limits<double>::infinity();
  double longest = -std::numeric_limits<double>::infinity();
};

}  // namespace

std::vector<RunningPeriod> runningPeriods(const std::vector<PeriodTrip>& trips) {
  std::vector<RunningPeriod> periods;
  std::size_t first = 0;
  while (first < trips.size()) {
    PeriodSoFar period(trips[first]);
    double span = 0.0;
    RunningPeriod kept = period.profile(&span);
    std::size_t last = first + 1;
    while (last < trips.size()) {
      // A trip that does not fit ends the period; the next starts with it
      // afresh, so the one that tried it is dropped with this one.
      period.add(trips[last]);
      double wider = 0.0;
      RunningPeriod tried = period.profile(&wider);
      const bool together = trips[last].departures.front() == trips[last - 1].departures.front();
      if (!together && !period.fits(wider)) break;
      kept = std::move(tried);
      ++last;
    }
    periods.push_back(std::move(kept));
    first = last;
  }
  return periods;
}
