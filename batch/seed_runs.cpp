#include "batch/seed_runs.h"

#include <algorithm>

void addSeedRow(std::vector<SeedRun>* runs, std::uint32_t source, std::uint64_t seed,
                std::uint64_t start, std::uint64_t end) {
  if (!runs->empty()) {
    SeedRun& last = runs->back();
    if (last.source == source && seed == last.first + last.count) {
      ++last.count;
      last.end = end;
      return;
    }
  }
  runs->push_back(SeedRun{seed, 1, source, start, end});
}

void sortRuns(std::vector<SeedRun>* runs) {
  // In place: runs that begin at one seed are refused whatever their order.
  std::sort(runs->begin(), runs->end(),
            [](const SeedRun& a, const SeedRun& b) { return a.first < b.first; });
}

bool firstDuplicate(const std::vector<SeedRun>& runs, std::uint64_t* found) {
  // Sorted by first seed, the first run that begins at or below the last
  // seed of one before it begins with the least seed held twice: any seed
  // two runs share is at least the later run's first.
  std::uint64_t reach = 0;  // the highest seed of the runs before
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i > 0 && runs[i].first <= reach) {
      *found = runs[i].first;
      return true;
    }
    reach = std::max(reach, lastSeed(runs[i]));
  }
  return false;
}

std::uint64_t missingSeeds(const std::vector<SeedRun>& runs, std::uint64_t first,
                           std::uint64_t last, std::string* shown) {
  std::uint64_t missing = 0;
  std::uint64_t expected = first;
  const auto note = [&](std::uint64_t from, std::uint64_t to) {  // [from, to)
    for (std::uint64_t seed = from; seed < to && missing + (seed - from) < 10; ++seed) {
      *shown += (missing + (seed - from) > 0 ? ", " : "") + std::to_string(seed);
    }
    missing += to - from;
  };
  for (const SeedRun& run : runs) {
    if (run.first > expected) note(expected, run.first);
    expected = lastSeed(run) + 1;
  }
  if (last + 1 > expected) note(expected, last + 1);
  if (missing > 10) *shown += ", ...";
  return missing;
}
