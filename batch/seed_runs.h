// The rows of row files as runs of consecutive seeds, each where it lies in
// its file: a sweep's file of seeds A..B is one run however many rows it
// holds, so --merge checks and orders the rows of a job array's files by
// their runs, with memory that follows the runs, not the rows. Rows that
// come in no order (a plan's outputs in the order its commands ended) are
// runs of one row each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SeedRun {
  std::uint64_t first = 0;   // the seed of its first row
  std::uint64_t count = 0;   // its rows: seeds first, first + 1, ... in order
  std::uint32_t source = 0;  // the file it is in, in the caller's numbering
  std::uint64_t start = 0;   // file offsets: its first row's line, and
  std::uint64_t end = 0;     // just past its last row's (only comments,
                             // headers and empty lines between)
};

inline std::uint64_t lastSeed(const SeedRun& run) { return run.first + run.count - 1; }

// A row of seed `seed` in `source` at the offsets [start, end): the last
// run goes on if the row continues it, else a new one begins.
void addSeedRow(std::vector<SeedRun>* runs, std::uint32_t source, std::uint64_t seed,
                std::uint64_t start, std::uint64_t end);

// In order of their first seeds.
void sortRuns(std::vector<SeedRun>* runs);

// The least seed that has more than one row, in `found`; false if none.
// `runs` sorted.
bool firstDuplicate(const std::vector<SeedRun>& runs, std::uint64_t* found);

// The seeds of first..last that `runs` (sorted, no seed twice) lack, the
// first ten of them as "3, 7, ..." in `shown`; how many.
std::uint64_t missingSeeds(const std::vector<SeedRun>& runs, std::uint64_t first,
                           std::uint64_t last, std::string* shown);
