// korvel-batch as a user runs it: a real process, its output and exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/file_contents.h"
#include "tests/temp_dir.h"

namespace {

struct ProcessResult {
  int status;  // exit status, or -1 if the process did not exit normally
  std::string out;
  std::string err;
};

// Runs korvel-batch with `arguments` (shell words) and standard output sent
// to `stdoutPath`, or captured when it is empty.
ProcessResult runBatch(const std::string& arguments, const std::string& stdoutPath = "") {
  // Tests may run in parallel: each names its files after itself.
  const std::string base = ::testing::TempDir() + "korvel-batch-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name();
  const std::string out = stdoutPath.empty() ? base + ".out" : stdoutPath;
  const std::string err = base + ".err";
  const std::string command =
      std::string(KORVEL_BATCH) + " " + arguments + " >" + out + " 2>" + err;
  const int raw = std::system(command.c_str());
  ProcessResult run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, "", contents(err)};
  if (stdoutPath.empty()) run.out = contents(out);
  return run;
}

}  // namespace

TEST(BatchTest, PrintsTheBuiltInDay) {
  const ProcessResult run = runBatch("");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, contents(KORVEL_TEST_DATA "/built_in_day.tsv"));
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(runBatch("").out, run.out);  // a second process: the same bytes
}

// --events leaves the table as it was and writes its tidy form beside it:
// the provenance, the header, one row per table line.
TEST(BatchTest, EventsBesideTheUnchangedTable) {
  const std::string events = ::testing::TempDir() + "korvel-batch-events.tsv";
  const ProcessResult run = runBatch("--events " + events);
  EXPECT_EQ(run.status, 0) << run.err;
  const std::string table = contents(KORVEL_TEST_DATA "/built_in_day.tsv");
  EXPECT_EQ(run.out, table);
  std::istringstream in(contents(events));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_GT(lines.size(), 5u);
  EXPECT_EQ(lines[0].rfind("# korvel-batch", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1], "# command: " KORVEL_BATCH " --events " + events);
  EXPECT_EQ(lines[2].rfind("# scenario: built-in sha256 ", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("time\tkind\tevent\tvehicle\tline\tstop\t", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], "0\t2\tactivated\t0\t0\t1\tNA\tNA\tNA\tNA\tNA\tNA\tNA\tNA\tNA\tNA");
  EXPECT_EQ(lines.size() - 4,
            static_cast<std::size_t>(std::count(table.begin(), table.end(), '\n')));
  std::remove(events.c_str());
}

TEST(BatchTest, ArgumentsAndWriteFailures) {
  const ProcessResult help = runBatch("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: korvel-batch", 0), 0u);
  EXPECT_EQ(runBatch("--version").out.rfind("korvel-batch (Korvel) ", 0), 0u);

  const ProcessResult unknown = runBatch("--fast");
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.out, "");
  // The mistake and where to look, not the whole usage.
  EXPECT_EQ(unknown.err,
            "korvel-batch: unrecognised option '--fast'\n"
            "Try 'korvel-batch --help' for more information.\n");

  const ProcessResult full = runBatch("", "/dev/full");
  EXPECT_NE(full.status, 0);
  EXPECT_NE(full.err.find("cannot write the event table"), std::string::npos);
}

TEST(BatchTest, ScenarioFiles) {
  const std::string builtIn = KORVEL_SCENARIOS "/built-in.toml";
  const ProcessResult loaded = runBatch("--scenario " + builtIn);
  EXPECT_EQ(loaded.status, 0);
  EXPECT_EQ(loaded.out, contents(KORVEL_TEST_DATA "/built_in_day.tsv"));
  EXPECT_EQ(loaded.err, "");

  // The committed file is what the program writes, so the two never drift.
  const std::string written = ::testing::TempDir() + "korvel-batch-written.toml";
  const ProcessResult write = runBatch("--write-scenario " + written);
  EXPECT_EQ(write.status, 0);
  EXPECT_EQ(write.out, "");
  EXPECT_EQ(contents(written), contents(builtIn));
  EXPECT_EQ(runBatch("--write-scenario=-").out, contents(builtIn));
  // "-" reads the scenario from standard input, and a file alone is the
  // scenario: a pipe from korvel-gtfs or a writer runs the same day.
  const ProcessResult piped = runBatch("--write-scenario - | " KORVEL_BATCH " --scenario -");
  EXPECT_EQ(piped.status, 0);
  EXPECT_EQ(piped.out, contents(KORVEL_TEST_DATA "/built_in_day.tsv"));
  EXPECT_EQ(runBatch(builtIn).out, piped.out);

  // Written whole or not at all: with files limited to 2 KiB (the day's
  // scenario is larger) the earlier file stays as it was, with no
  // temporary file beside it.
  TempDir dir;
  const std::string kept = dir.file("kept.toml");
  std::ofstream(kept) << "an earlier scenario\n";
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit limited = saved;
  limited.rlim_cur = 2048;
  const auto savedHandler = std::signal(SIGXFSZ, SIG_IGN);  // EFBIG instead, in the child too
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
  const ProcessResult cut = runBatch("--write-scenario " + kept);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, savedHandler);
  EXPECT_EQ(cut.status, 1);
  EXPECT_EQ(cut.err, "korvel-batch: cannot write '" + kept + "': File too large\n");
  EXPECT_EQ(contents(kept), "an earlier scenario\n");
  EXPECT_EQ(dir.names(), std::vector<std::string>{"kept.toml"});

  // Nothing runs on a bad file: the message alone, status 2.
  const std::string bad = ::testing::TempDir() + "korvel-batch-bad.toml";
  {
    std::ofstream out(bad);
    out << "[day]\nend = 1440\nsede = 3\n";
  }
  const ProcessResult rejected = runBatch("--scenario " + bad);
  EXPECT_EQ(rejected.status, 2);
  EXPECT_EQ(rejected.out, "");
  EXPECT_EQ(rejected.err, bad + ":3:1: unknown key 'sede' in [day] (known keys: end, seed)\n");

  const ProcessResult missing = runBatch("--scenario /nonexistent/day.toml");
  EXPECT_EQ(missing.status, 2);
  EXPECT_EQ(missing.err,
            "/nonexistent/day.toml: cannot read the file: No such file or directory\n");
  // A folder opens and reads as nothing; it is said to be one.
  const ProcessResult folder = runBatch("--scenario " KORVEL_SCENARIOS);
  EXPECT_EQ(folder.status, 2);
  EXPECT_EQ(folder.err, KORVEL_SCENARIOS ": cannot read the file: Is a directory\n");

  const ProcessResult badSeed = runBatch("--seed x");
  EXPECT_EQ(badSeed.status, 2);
  EXPECT_EQ(badSeed.out, "");
  EXPECT_EQ(badSeed.err.rfind("korvel-batch: option '--seed' needs a whole number", 0), 0u);
}

// The ring: hold-ups emerge; one seed gives one table, another seed another.
TEST(BatchTest, RingBunchesAndItsSeedDecides) {
  const std::string ring = "--scenario " KORVEL_SCENARIOS "/ring-bunching.toml";
  const ProcessResult first = runBatch(ring);
  EXPECT_EQ(first.status, 0);
  EXPECT_NE(first.out.find("\t5\tvehicle\t"), std::string::npos);    // Blocked on an arc
  EXPECT_NE(first.out.find("\t5\t**vehicle\t"), std::string::npos);  // held at a stop
  EXPECT_EQ(runBatch(ring).out, first.out);
  EXPECT_EQ(runBatch(ring + " --seed 1").out, first.out);  // the file's own seed
  const ProcessResult other = runBatch(ring + " --seed 2");
  EXPECT_EQ(other.status, 0);
  EXPECT_NE(other.out, first.out);
  EXPECT_NE(other.out.find("\t5\tvehicle\t"), std::string::npos);
}

// Days that pass validation but would not end by themselves: a vehicle too
// slow for its arc, and dwells that grow without bound (every stop's people
// boarding one vehicle of unlimited capacity, arriving faster than they
// board). Each is stopped a day past its last planned minute with a message
// and status 3, its table written up to there; both once ran for ever (or
// for minutes and gigabytes).
TEST(BatchTest, DaysThatWouldNotEndAreStopped) {
  const std::string slow =
      "[day]\nend = 60\n[[stops]]\nnumber = 0\nx = 0\ny = 0\n[[stops]]\nnumber = 1\n"
      "x = 1\ny = 0\n[[lines]]\nnumber = 0\nname = \"slow\"\ncolour = [1, 1, 0]\n"
      "stops = [0, 1]\n[[vehicles]]\nnumber = 0\nspeed = 1e-6\nrotation = [0]\n"
      "[[dispatch]]\nfrom = 0\nto = 0.5\nvehicle = 0\n";
  std::string crowds = contents(KORVEL_SCENARIOS "/ring-passengers.toml");
  for (const auto& [from, to] :
       {std::pair<std::string, std::string>{"\"poisson\"", "\"deterministic\""},
        {"capacity = 80", "capacity = 1000000"},
        {"rate = 2.0", "rate = 100"}}) {
    ASSERT_NE(crowds.find(from), std::string::npos) << from;
    crowds.replace(crowds.find(from), from.size(), to);
  }
  const struct {
    const char* name;
    std::string text;
    double limit;  // the last planned minute + 1440
    const char* message;
  } cases[] = {
      {"slow", slow, 60 + 1440,
       "korvel-batch: the day was stopped at minute 1500.1, 1440 minutes past its last planned "
       "minute (60.0), with 1 vehicle still in service; the table ends there\n"},
      {"crowds", crowds, 600 + 1440,
       "korvel-batch: the day was stopped at minute 2040.1, 1440 minutes past its last planned "
       "minute (600.0), with 6 vehicles still in service; the table ends there\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = ::testing::TempDir() + "korvel-batch-" + c.name + ".toml";
    std::ofstream(file) << c.text;
    const ProcessResult run = runBatch("--scenario " + file);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.err, c.message);
    // A well-formed table up to the limit.
    ASSERT_FALSE(run.out.empty());
    ASSERT_EQ(run.out.back(), '\n');
    const std::string last = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
    EXPECT_LE(std::stod(last), c.limit + 0.2) << last;
  }
}
