#include "batch/sweep.h"

#include <malloc.h>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

#include "batch/day_memory.h"
#include "cli/output_file.h"
#include "model/run_limit.h"
#include "model/simulation.h"

namespace {

Scenario withSeed(const Scenario& scenario, std::uint64_t seed) {
  Scenario day = scenario;
  day.seed = seed;
  return day;
}

// What the threads share while they run.
struct SweepState {
  const SweepSetup* setup;
  const SweepRowSink* sink;
  LinePositions basePositions;
  LinePositions comparePositions;
  LineMeasureSettings baseSettings;
  LineMeasureSettings compareSettings;
  std::atomic<std::uint64_t> daysDone{0};
  std::atomic<bool> failed{false};
  std::mutex mutex;  // guards what follows and wakes the progress
  std::uint64_t nextDay = 0;    // the next day to begin
  std::uint64_t stopAfter = 0;  // days below this are begun
  std::uint64_t nextRow = 0;    // the next day whose row goes to the sink
  // Rows of days nextRow, nextRow + 1, ...: those finished ahead of it.
  std::deque<std::optional<SweepRow>> ahead;
  bool overran = false;  // the failure is a day stopped at its limit
  std::condition_variable finished;
  std::condition_variable room;  // nextRow moved, or a thread ended
  int threadsRunning = 0;
  std::string error;
};

bool stopAsked(const SweepState& state) {
  const SweepSetup& setup = *state.setup;
  return state.failed.load() || (setup.stop != nullptr && setup.stop->load() != 0);
}

// The day `state`'s thread begins next, or false when there is none to
// begin. Waits while the days in hand run kRowsAhead ahead of the rows.
// REQUIRES: `lock` holds state.mutex.
bool takeDay(SweepState& state, std::unique_lock<std::mutex>& lock, std::uint64_t* day) {
  const std::uint64_t total = state.setup->lastSeed - state.setup->firstSeed + 1;
  while (true) {
    if (stopAsked(state) || state.nextDay >= std::min(total, state.stopAfter)) return false;
    if (state.nextDay < state.nextRow + kRowsAhead) break;
    // Timed: a signal's stop wakes nobody.
    state.room.wait_for(lock, std::chrono::milliseconds(100));
  }
  *day = state.nextDay++;
  return true;
}

// Files `row` (of `day`) and hands on the rows that are now in order. False
// once the sink refused one.
// REQUIRES: state.mutex held.
bool fileRow(SweepState& state, std::uint64_t day, const SweepRow& row) {
  const std::size_t slot = day - state.nextRow;
  if (state.ahead.size() <= slot) state.ahead.resize(slot + 1);
  state.ahead[slot] = row;
  bool handed = false;
  while (!state.ahead.empty() && state.ahead.front().has_value()) {
    std::string error;
    if (!(*state.sink)(*state.ahead.front(), &error)) {
      if (!state.failed.exchange(true)) state.error = error;
      return false;
    }
    state.ahead.pop_front();
    ++state.nextRow;
    handed = true;
  }
  if (handed) state.room.notify_all();
  return true;
}

// One day: its table kept if asked, its figures measured from its records.
bool measureOne(SweepState& state, const Scenario& scenario, const LinePositions& positions,
                const LineMeasureSettings& settings, std::uint64_t seed, bool compared,
                DayFigures* figures) {
  const Scenario day = withSeed(scenario, seed);
  Simulation simulation(day);
  simulation.initialise(day);
  simulation.runToEnd();
  if (simulation.overran) {
    std::lock_guard lock(state.mutex);
    if (!state.failed.exchange(true)) {
      state.error =
          std::string(compared ? "the compared scenario's " : "the ") + "day of seed " +
          std::to_string(seed) + ": " +
          overrunMessage(simulation.time, simulation.runLimit, simulation.activeVehicleCount());
      state.overran = true;
    }
    return false;
  }
  const SweepSetup& setup = *state.setup;
  if (!setup.tablesDir.empty()) {
    std::string error;
    const std::string path = setup.tablesDir + "/" + tableFileName(seed, compared);
    // Not synced: a table is made again from its seed, and a sweep writes
    // thousands.
    OutputSettings output;
    output.sync = false;
    if (!writeOutputFile(path, simulation.eventTable(), &error, output)) {
      std::lock_guard lock(state.mutex);
      if (!state.failed.exchange(true)) state.error = error;
      return false;
    }
  }
  *figures = measureDay(simulation, positions, settings);
  return true;
}

// The days of one thread. Memory running out in one ends the sweep with a
// message rather than aborting the process from this thread.
void work(SweepState& state) {
  const SweepSetup& setup = *state.setup;
  while (true) {
    std::uint64_t day = 0;
    {
      std::unique_lock lock(state.mutex);
      if (!takeDay(state, lock, &day)) break;
    }
    SweepRow row;
    row.seed = setup.firstSeed + day;
    try {
      if (!measureOne(state, *setup.base, state.basePositions, state.baseSettings, row.seed, false,
                      &row.base)) {
        break;
      }
      if (setup.compare != nullptr &&
          !measureOne(state, *setup.compare, state.comparePositions, state.compareSettings,
                      row.seed, true, &row.compare)) {
        break;
      }
      std::lock_guard lock(state.mutex);
      if (state.failed.load() || !fileRow(state, day, row)) break;
    } catch (const std::bad_alloc&) {
      std::lock_guard lock(state.mutex);
      if (!state.failed.exchange(true)) {
        state.error = "out of memory running the day of seed " + std::to_string(row.seed) +
                      " (the process could not get more: see ulimit -v and the machine's free "
                      "memory; fewer --jobs need less)";
      }
      break;
    }
    state.daysDone.fetch_add(1);
  }
  std::lock_guard lock(state.mutex);
  --state.threadsRunning;
  state.finished.notify_all();
  state.room.notify_all();
}

}  // namespace

std::string runDay(const Scenario& scenario, std::uint64_t seed) {
  const Scenario day = withSeed(scenario, seed);
  Simulation simulation(day);
  simulation.initialise(day);
  simulation.runToEnd();
  return simulation.eventTable();
}

std::string networkDifference(const Scenario& base, const Scenario& compare) {
  const auto counts = [](std::size_t have, std::size_t want, const char* what) {
    return std::to_string(have) + " " + what + ", not " + std::to_string(want);
  };
  if (base.stops.size() != compare.stops.size()) {
    return counts(compare.stops.size(), base.stops.size(), "stops");
  }
  for (std::size_t s = 0; s < base.stops.size(); ++s) {
    if (base.stops[s].x != compare.stops[s].x || base.stops[s].y != compare.stops[s].y) {
      return "stop " + std::to_string(s) + " lies elsewhere";
    }
  }
  if (base.lines.size() != compare.lines.size()) {
    return counts(compare.lines.size(), base.lines.size(), "lines");
  }
  for (std::size_t l = 0; l < base.lines.size(); ++l) {
    if (base.lines[l].stops != compare.lines[l].stops) {
      return "line " + std::to_string(l) + " runs other stops";
    }
  }
  return "";
}

LinePositions sweepPositionsOf(const Scenario& scenario) {
  Simulation simulation(scenario);
  simulation.initialise(scenario);
  return linePositionsOf(simulation);
}

LineMeasureSettings sweepSettingsOf(const Scenario& scenario, const LinePositions& positions) {
  LineMeasureSettings settings;
  settings.scheduled = scheduledHeadwaysOf(scenario, lineCountOf(positions));
  settings.firstQueueMinutes = scenario.passengers.firstQueueMinutes;
  settings.queuesByLine = !scenario.passengers.lineDemand.empty();
  settings.boardUntilDeparture = scenario.passengers.boardUntilDeparture;
  return settings;
}

std::string tableFileName(std::uint64_t seed, bool compared) {
  return (compared ? "compare-seed-" : "seed-") + std::to_string(seed) + ".tsv";
}

bool runSweep(const SweepSetup& setup, const SweepProgress& progress, const SweepRowSink& sink,
              std::string* error, SweepOutcome* outcome) {
  SweepOutcome unused;
  if (outcome == nullptr) outcome = &unused;
  // Before the positions too: they build a Simulation of each scenario,
  // whose peak the first day's would otherwise hide.
  const std::size_t peakBefore = peakResidentBytes();
  const std::uint64_t total = setup.lastSeed - setup.firstSeed + 1;
  SweepState state;
  state.setup = &setup;
  state.sink = &sink;
  state.basePositions = sweepPositionsOf(*setup.base);
  state.baseSettings = sweepSettingsOf(*setup.base, state.basePositions);
  state.baseSettings.window = setup.window;
  if (setup.compare != nullptr) {
    state.comparePositions = sweepPositionsOf(*setup.compare);
    state.compareSettings = sweepSettingsOf(*setup.compare, state.comparePositions);
    state.compareSettings.window = setup.window;
  }

  // The first day alone: what it adds to the peak is what each thread's
  // days will need at once.
  state.threadsRunning = 1;
  state.stopAfter = 1;
  work(state);
  outcome->dayBytes = peakResidentBytes() - std::min(peakBefore, peakResidentBytes());
  // That day ran on this thread, whose heap keeps freed memory mapped for
  // a next day (korvel-batch raises the trim threshold), but the days from
  // here on run on threads with heaps of their own: handed back, or a
  // sweep holds a day more than its jobs need (a 500-vehicle city on one
  // job: 190 MB, not 114).
  malloc_trim(0);
  const int fit = jobsThatFit(setup.jobs, outcome->dayBytes, freeMemory());
  const int threads = static_cast<int>(
      std::min<std::uint64_t>(static_cast<std::uint64_t>(std::min(setup.jobs, fit)), total));
  {
    std::lock_guard lock(state.mutex);
    state.stopAfter = total;
    state.threadsRunning = threads;
  }
  std::vector<std::thread> workers;
  for (int i = 0; i < threads; ++i) {
    // A thread the system refuses (no room for its stack under a limit)
    // leaves the days to those that started.
    try {
      workers.emplace_back(work, std::ref(state));
    } catch (const std::system_error&) {
      std::lock_guard lock(state.mutex);
      state.threadsRunning -= threads - i;
      break;
    }
  }
  outcome->jobs = static_cast<int>(workers.size());
  if (workers.empty()) {
    state.threadsRunning = 1;
    work(state);
    outcome->jobs = 1;
  }
  if (progress) {
    std::unique_lock lock(state.mutex);
    while (state.threadsRunning > 0) {
      state.finished.wait_for(lock, std::chrono::milliseconds(100));
      if (state.threadsRunning > 0) progress(state.daysDone.load(), total);
    }
  }
  for (std::thread& worker : workers) worker.join();
  outcome->rowsGiven = state.nextRow;
  if (state.failed.load()) {
    *error = state.error;
    outcome->overran = state.overran;
    return false;
  }
  if (state.nextRow < total) {
    outcome->stopped = true;
    return true;
  }
  if (progress) progress(total, total);
  return true;
}

bool runSweep(const SweepSetup& setup, const SweepProgress& progress, std::vector<SweepRow>* rows,
              std::string* error, SweepOutcome* outcome) {
  rows->clear();
  const SweepRowSink keep = [rows](const SweepRow& row, std::string*) {
    rows->push_back(row);
    return true;
  };
  return runSweep(setup, progress, keep, error, outcome);
}
