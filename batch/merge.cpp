#include "batch/merge.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <vector>

#include "batch/row_output.h"
#include "batch/seed_runs.h"
#include "batch/sweep_rows.h"
#include "cli/input_lines.h"
#include "cli/scratch_file.h"

namespace {

// A file read from its name again in the second reading, as the first
// found it: a file changed in between is refused rather than merged half
// old, half new.
struct MergeSource {
  std::string path;
  std::string name;  // in messages
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
};

bool sameFile(const struct stat& a, const MergeSource& b) {
  return a.st_dev == b.device && a.st_ino == b.inode && a.st_size == b.size &&
         a.st_mtim.tv_sec == b.modified.tv_sec && a.st_mtim.tv_nsec == b.modified.tv_nsec;
}

// Source number kScratch is the scratch file; the others index `sources`.
constexpr std::uint32_t kScratch = UINT32_MAX;

// What the first reading gathers.
struct Gathered {
  std::vector<MergeSource> sources;
  std::vector<SeedRun> runs;
  std::uint64_t rows = 0;
  bool headerSeen = false;
  bool paired = false;
  std::vector<std::string> rowless;     // files that gave no row
  std::vector<std::string> incomplete;  // files of sweeps stopped by a signal
  // The scenarios of the first file's rows; rows of other scenarios are
  // refused, as a summary over them would mean nothing.
  std::string scenarios;
  bool firstFile = true;
  struct stat output {};  // standard output's file, if fstat could tell
  bool outputKnown = false;
  int scratch = -1;
  std::uint64_t scratchSize = 0;
  std::string scratchHeld;  // rows not yet written to it
};

int say(const std::string& message, int status) {
  std::fprintf(stderr, "korvel-batch: %s\n", message.c_str());
  return status;
}

bool flushScratch(Gathered* g, std::string* reason) {
  const bool written = appendScratch(g->scratch, g->scratchHeld, reason);
  g->scratchHeld.clear();
  return written;
}

// Keeps the row `line` of `name` in the scratch file; false (said) if it
// cannot.
bool keepRow(std::string_view line, std::uint64_t seed, const std::string& name, Gathered* g) {
  std::string reason;
  if (g->scratch < 0) {
    g->scratch = openScratchFile(&reason);
    if (g->scratch < 0) {
      say("cannot keep the rows of " + name + " in a temporary file in " + reason, 1);
      return false;
    }
  }
  const std::uint64_t start = g->scratchSize;
  g->scratchHeld.append(line);
  g->scratchHeld += '\n';
  g->scratchSize += line.size() + 1;
  addSeedRow(&g->runs, kScratch, seed, start, g->scratchSize);
  if (g->scratchHeld.size() < (1 << 16) || flushScratch(g, &reason)) return true;
  say("cannot keep the rows of " + name + " in a temporary file: " + reason, 1);
  return false;
}

// The first reading of `file`: its rows checked, its runs noted. Returns 0,
// or the exit status with the message said.
int gatherFile(const std::string& file, Gathered* g) {
  const std::string name = file == "-" ? "<stdin>" : file;
  LineInput in;
  std::string reason;
  if (!openLineInput(file, &in, &reason)) return say("cannot read " + name + ": " + reason, 2);
  struct stat status {};
  const bool regular = fstat(in.fd, &status) == 0 && S_ISREG(status.st_mode);
  const bool kept = file == "-" || !regular ||
                    (g->outputKnown && status.st_dev == g->output.st_dev &&
                     status.st_ino == g->output.st_ino);
  const auto source = static_cast<std::uint32_t>(g->sources.size());
  if (!kept) g->sources.push_back(MergeSource{file, name});
  RowFileState state;
  state.name = name;
  ScenarioLines scenarios;
  bool incomplete = false;
  bool bad = false;
  std::string error;
  const std::uint64_t rowsBefore = g->rows;
  SweepRow row;
  std::string_view line;
  NextLine got;
  while ((got = nextLine(&in, &line, &reason)) == NextLine::kLine) {
    // After a bad line the file is read to its end all the same: a file
    // that cannot be read is said first, as when files were read whole.
    if (bad) continue;
    switch (readRowLine(line, &state, &g->headerSeen, &g->paired, &row, &error)) {
      case RowLine::kBad:
        bad = true;
        break;
      case RowLine::kOther:
        addScenarioLine(line, &scenarios);
        incomplete = incomplete || isIncompleteLine(line);
        break;
      case RowLine::kRow:
        ++g->rows;
        if (!kept) {
          addSeedRow(&g->runs, source, row.seed, in.lineStart, in.lineEnd);
        } else if (!keepRow(line, row.seed, name, g)) {
          closeLineInput(&in);
          return 1;
        }
        break;
    }
  }
  const bool readOk = got == NextLine::kEnd;
  if (readOk && !kept && fstat(in.fd, &status) == 0) {
    MergeSource& read = g->sources.back();
    read.device = status.st_dev;
    read.inode = status.st_ino;
    read.size = status.st_size;
    read.modified = status.st_mtim;
  }
  closeLineInput(&in);
  if (!readOk) return say("cannot read " + name + ": " + reason, 2);
  if (bad) return say(error, 2);
  if (kept && !g->scratchHeld.empty() && !flushScratch(g, &reason)) {
    return say("cannot keep the rows of " + name + " in a temporary file: " + reason, 1);
  }
  if (g->rows == rowsBefore) g->rowless.push_back(name);
  if (incomplete) g->incomplete.push_back(name);
  if (!oneScenario(scenarios)) return say(name + " holds rows of more than one scenario", 2);
  // A file without scenario lines (rows from before, or none) says nothing.
  if (scenarios.lines.empty()) return 0;
  if (g->firstFile) {
    g->scenarios = scenarios.lines;
    g->firstFile = false;
  } else if (scenarios.lines != g->scenarios) {
    return say(name + " holds rows of other scenarios than the first file", 2);
  }
  return 0;
}

// The checks of the whole once every file is read: what was refused said,
// and its status; 0 when the rows may be printed. Sorts the runs.
int checkGathered(const SweepOptions& options, Gathered* g) {
  if (g->rows == 0) return say("the files given to '--merge' hold no rows", 2);
  const char* warning = options.partial ? "warning: " : "";
  // What a failed task leaves: an empty file, or one cut before its row.
  for (const std::string& name : g->rowless) {
    say(warning + name + " holds no rows (a task that failed leaves such a file)" +
            (options.partial ? "" : "; --partial merges the others"),
        0);
    if (!options.partial) return 2;
  }
  for (const std::string& name : g->incomplete) {
    say(warning + name + " holds the rows of a sweep stopped before its last day" +
            (options.partial ? "" : "; --partial merges them"),
        0);
    if (!options.partial) return 2;
  }
  sortRuns(&g->runs);
  if (std::uint64_t seed = 0; firstDuplicate(g->runs, &seed)) {
    return say("seed " + std::to_string(seed) + " has more than one row", 2);
  }
  const std::uint64_t lowest = g->runs.front().first;
  const std::uint64_t highest = lastSeed(g->runs.back());
  const std::uint64_t first = options.seedsGiven ? options.firstSeed : lowest;
  const std::uint64_t last = options.seedsGiven ? options.lastSeed : highest;
  const std::string range = std::to_string(first) + ".." + std::to_string(last);
  if (lowest < first || highest > last) {
    return say("seed " + std::to_string(lowest < first ? lowest : highest) +
                   " lies outside the seeds " + range,
               2);
  }
  std::string shown;
  if (const std::uint64_t missing = missingSeeds(g->runs, first, last, &shown); missing > 0) {
    say(warning + std::to_string(missing) + " of the seeds " + range + " " +
            (missing == 1 ? "has" : "have") + " no row: " + shown +
            (options.partial ? "" : "; --partial merges the others"),
        0);
    if (!options.partial) return 2;
  }
  return 0;
}

// The second reading's open files: each opened when its first run is
// printed and closed after its last, checked against the first reading.
struct OpenSources {
  std::vector<int> fds;
  std::vector<std::size_t> lastRun;  // per source, the index of its last run
};

// The descriptor of `run`'s file, or -1 with the message in `error`.
int descriptorOf(const SeedRun& run, const Gathered& g, OpenSources* open, std::string* error) {
  if (run.source == kScratch) return g.scratch;
  int& fd = open->fds[run.source];
  if (fd >= 0) return fd;
  const MergeSource& source = g.sources[run.source];
  LineInput in;
  std::string reason;
  bool opened = openLineInput(source.path, &in, &reason);
  if (!opened && (errno == EMFILE || errno == ENFILE)) {
    // Too many open at once (files whose runs interleave): the others
    // open again when needed.
    for (int& other : open->fds) {
      if (other >= 0) close(other);
      other = -1;
    }
    opened = openLineInput(source.path, &in, &reason);
  }
  if (!opened) {
    *error = "cannot read " + source.name + ": " + reason;
    return -1;
  }
  struct stat status {};
  if (fstat(in.fd, &status) != 0 || !sameFile(status, source)) {
    closeLineInput(&in);
    *error = source.name + " changed while it was merged";
    return -1;
  }
  fd = in.fd;
  return fd;
}

// Hands the rows of `run` to `out`. False with the message in `error`
// (`written` false if it was the output's).
bool printRun(const SeedRun& run, int fd, const Gathered& g, RowOutput* out, bool* written,
              std::string* error) {
  const std::string name =
      run.source == kScratch ? std::string("a temporary file") : g.sources[run.source].name;
  LineInput in;
  readStretch(fd, run.start, run.end, &in);
  RowFileState state;
  state.name = name;
  state.headerInFile = true;
  bool headerSeen = true;
  bool paired = g.paired;
  std::uint64_t given = 0;
  std::string reason;
  std::string_view line;
  SweepRow row;
  NextLine got;
  while ((got = nextLine(&in, &line, &reason)) == NextLine::kLine) {
    const RowLine kind = readRowLine(line, &state, &headerSeen, &paired, &row, error);
    if (kind == RowLine::kOther) continue;
    if (kind == RowLine::kBad || given == run.count || row.seed != run.first + given) break;
    ++given;
    if (!addRow(out, row, error)) {
      *written = false;
      return false;
    }
  }
  if (got == NextLine::kError) {
    *error = "cannot read " + name + ": " + reason;
    return false;
  }
  if (got != NextLine::kEnd || given != run.count) {
    *error = name + " changed while it was merged";
    return false;
  }
  return true;
}

}  // namespace

int mergeRowFiles(const SweepOptions& options, const std::string& provenance) {
  Gathered g;
  g.outputKnown = fstat(STDOUT_FILENO, &g.output) == 0 && S_ISREG(g.output.st_mode);
  int status = 0;
  for (const std::string& file : options.mergeFiles) {
    if ((status = gatherFile(file, &g)) != 0) break;
  }
  if (status == 0) status = checkGathered(options, &g);
  if (status != 0) {
    if (g.scratch >= 0) close(g.scratch);
    return status;
  }
  RowOutput out;
  out.paired = g.paired;
  out.head = provenance + g.scenarios;
  out.summaryFile = options.summaryFile;
  std::string error;
  bool written = openRowOutput(&out, &error);
  OpenSources open;
  open.fds.assign(g.sources.size(), -1);
  open.lastRun.assign(g.sources.size(), 0);
  for (std::size_t i = 0; i < g.runs.size(); ++i) {
    if (g.runs[i].source != kScratch) open.lastRun[g.runs[i].source] = i;
  }
  bool readOk = true;
  for (std::size_t i = 0; written && readOk && i < g.runs.size(); ++i) {
    const SeedRun& run = g.runs[i];
    const int fd = descriptorOf(run, g, &open, &error);
    readOk = fd >= 0 && printRun(run, fd, g, &out, &written, &error);
    if (run.source != kScratch && open.lastRun[run.source] == i && open.fds[run.source] >= 0) {
      close(open.fds[run.source]);
      open.fds[run.source] = -1;
    }
  }
  for (const int fd : open.fds) {
    if (fd >= 0) close(fd);
  }
  if (g.scratch >= 0) close(g.scratch);
  if (!written) return say(error, 1);
  if (!readOk) {
    // Rows that went out already are marked as those of a merge cut short.
    say(error, 2);
    std::string writeError;
    if (!finishIncomplete(&out, "an error", out.summary.rows, g.rows, false, &writeError)) {
      say(writeError, 1);
    }
    return 2;
  }
  if (!finishRows(&out, &error)) return say(error, 1);
  return 0;
}
