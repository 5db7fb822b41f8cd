// korvel-batch's sweeps as a user runs them: real processes, their output,
// messages and exit status, the files they leave.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "batch/day_measures.h"
#include "batch/sweep.h"
#include "batch/sweep_rows.h"
#include "tests/file_contents.h"

namespace {

const std::string kRing = KORVEL_SCENARIOS "/ring-bunching.toml";

struct Process {
  int status;  // exit status, -1 if the process did not exit normally
  std::string out;
  std::string err;
};

// A fresh directory for one test's files, removed afterwards.
struct Scratch {
  std::string path;
  Scratch() {
    std::string pattern = ::testing::TempDir() + "korvel-sweep-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    EXPECT_FALSE(path.empty());
  }
  ~Scratch() {
    std::error_code ignored;
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path, ignored);
  }
  std::string file(const std::string& name) const { return path + "/" + name; }
  std::vector<std::string> names(const std::string& under = "") const {
    std::vector<std::string> result;
    std::error_code ignored;
    for (const auto& entry :
         std::filesystem::directory_iterator(under.empty() ? path : file(under), ignored)) {
      result.push_back(entry.path().filename().string());
    }
    std::sort(result.begin(), result.end());
    return result;
  }
};

// Runs `command` (a shell line) with its output captured in `scratch`.
Process shell(const Scratch& scratch, const std::string& command) {
  const std::string out = scratch.file(".out");
  const std::string err = scratch.file(".err");
  const int raw = std::system(("(" + command + ") >" + out + " 2>" + err).c_str());
  Process run{WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, contents(out), contents(err)};
  std::filesystem::remove(out);
  std::filesystem::remove(err);
  return run;
}

Process batch(const Scratch& scratch, const std::string& arguments) {
  return shell(scratch, std::string(KORVEL_BATCH) + " " + arguments);
}

// `text` without its "# command:" lines, which differ between commands
// that give the same rows.
std::string withoutCommand(const std::string& text) {
  std::string kept;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.starts_with("# command: ")) kept += line + "\n";
  }
  return kept;
}

// `text` without any of its provenance lines (program, command, scenarios).
std::string withoutProvenance(const std::string& text) {
  std::string kept;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("# korvel-batch") || line.starts_with("# command: ") ||
        line.starts_with("# scenario: ") || line.starts_with("# compare scenario: ")) {
      continue;
    }
    kept += line + "\n";
  }
  return kept;
}

// The rows of a sweep's output.
std::vector<SweepRow> rowsOf(const std::string& text) {
  std::vector<SweepRow> rows;
  bool headerSeen = false;
  bool paired = false;
  std::string error;
  EXPECT_TRUE(readRows(text, "out", &rows, &headerSeen, &paired, &error)) << error;
  return rows;
}

TEST(SweepCli, RowsDoNotDependOnTheThreads) {
  Scratch scratch;
  const std::string sweep = "--scenario " + kRing + " --seeds 11..30";
  const Process one = batch(scratch, sweep + " --jobs 1");
  const Process two = batch(scratch, sweep + " --jobs 2");
  const Process many = batch(scratch, sweep + " --jobs 7 --compare " + kRing);
  ASSERT_EQ(one.status, 0) << one.err;
  EXPECT_EQ(one.err, "");  // standard error is no terminal: no progress bar
  EXPECT_EQ(withoutCommand(two.out), withoutCommand(one.out));
  ASSERT_EQ(many.status, 0) << many.err;
  // Default: all cores, the same rows.
  EXPECT_EQ(withoutCommand(batch(scratch, sweep).out), withoutCommand(one.out));

  const std::vector<SweepRow> rows = rowsOf(one.out);
  ASSERT_EQ(rows.size(), 20u);
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].seed, 11 + i);
  // The seed matters: the ring's dwells are random.
  EXPECT_NE(rows[0].base[kHoldUps], rows[1].base[kHoldUps]);

  // A scenario compared with itself on common random numbers: every day
  // the same, every difference exactly 0.
  const std::vector<SweepRow> paired = rowsOf(many.out);
  ASSERT_EQ(paired.size(), 20u);
  for (std::size_t i = 0; i < paired.size(); ++i) {
    EXPECT_EQ(formatRow({paired[i].seed, paired[i].base, {}}, false), formatRow(rows[i], false));
    EXPECT_EQ(formatRow({paired[i].seed, paired[i].compare, {}}, false), formatRow(rows[i], false));
  }
  const std::size_t differences = many.out.find("# paired difference, compared minus base");
  ASSERT_NE(differences, std::string::npos);
  EXPECT_NE(many.out.find("# cv_mean\t20\t0\t0\t0\t0\n", differences), std::string::npos);
}

// The figures korvel-report prints for a day's table: the whole line's row
// and the summary's hold-ups and worst CV.
struct ReportFigures {
  double cv = 0, expectedWait = 0, excessWait = 0, bunchedPercent = 0, worstCv = 0;
  long holdUps = 0;
  long controlHolds = 0;  // printed only where there are any
  double minutesHeld = 0;
};

ReportFigures reportFiguresOf(const std::string& report) {
  ReportFigures f;
  // The whole line's row: "all", "both", "all" and its figures.
  std::istringstream lines(report);
  std::string line;
  bool found = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string line0, direction, stop, cls;
    long departures = 0;
    double mean = 0, shortest = 0;
    if (words >> line0 >> direction >> stop && line0 == "all" && direction == "both" &&
        stop == "all") {
      words >> departures >> mean >> f.cv >> shortest >> f.expectedWait >> f.excessWait >>
          f.bunchedPercent;
      found = static_cast<bool>(words);
      break;
    }
  }
  EXPECT_TRUE(found) << report;
  const std::size_t summary = report.find("Summary: ");
  EXPECT_NE(summary, std::string::npos);
  const std::string rest = report.substr(summary);
  EXPECT_EQ(std::sscanf(rest.c_str() + rest.find("runs; ") + 6, "%ld hold-ups", &f.holdUps), 1);
  EXPECT_EQ(std::sscanf(rest.c_str() + rest.find(", CV ") + 5, "%lf", &f.worstCv), 1);
  if (const std::size_t holds = rest.find(" control hold"); holds != std::string::npos) {
    const std::size_t start = rest.rfind("; ", holds) + 2;
    EXPECT_EQ(std::sscanf(rest.c_str() + start, "%ld", &f.controlHolds), 1) << rest;
    EXPECT_EQ(std::sscanf(rest.c_str() + rest.find('(', holds), "(%lf min held)", &f.minutesHeld),
              1)
        << rest;
  }
  return f;
}

// A day's row against korvel-report on the day's table.
void expectReportAgrees(const Scratch& scratch, const std::string& scenario,
                        const std::string& table, std::uint64_t seed, const DayFigures& figures) {
  const Process report =
      shell(scratch, std::string(KORVEL_REPORT) + " --scenario=" + scenario + " " + table);
  ASSERT_EQ(report.status, 0) << report.err;
  const ReportFigures f = reportFiguresOf(report.out);
  // korvel-report rounds: CVs to 3 decimals, waits to 2, shares to 0.1%,
  // minutes held to 0.1.
  EXPECT_EQ(f.holdUps, static_cast<long>(figures[kHoldUps])) << seed;
  EXPECT_NEAR(f.cv, figures[kCvMean], 0.0005 + 1e-12) << seed;
  EXPECT_NEAR(f.worstCv, figures[kCvWorst], 0.0005 + 1e-12) << seed;
  EXPECT_NEAR(f.expectedWait, figures[kExpectedWait], 0.005 + 1e-12) << seed;
  EXPECT_NEAR(f.excessWait, figures[kExcessWait], 0.005 + 1e-12) << seed;
  EXPECT_NEAR(f.bunchedPercent, 100 * figures[kBunchedShare], 0.05 + 1e-9) << seed;
  EXPECT_EQ(f.controlHolds, static_cast<long>(figures[kControlHolds])) << seed;
  EXPECT_NEAR(f.minutesHeld, figures[kMinutesHeld], 0.05 + 1e-9) << seed;
}

TEST(SweepCli, TablesAreTheDaysAndAgreeWithKorvelReport) {
  Scratch scratch;
  const Process run = batch(scratch, "--scenario " + kRing + " --seeds 4..6 --jobs 2 --tables " +
                                         scratch.file("days") + " --compare " + kRing);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(
      scratch.names("days"),
      (std::vector<std::string>{"compare-seed-4.tsv", "compare-seed-5.tsv", "compare-seed-6.tsv",
                                "seed-4.tsv", "seed-5.tsv", "seed-6.tsv"}));
  const std::vector<SweepRow> rows = rowsOf(run.out);
  ASSERT_EQ(rows.size(), 3u);
  for (const SweepRow& row : rows) {
    const std::string seed = std::to_string(row.seed);
    const std::string table = scratch.file("days/seed-" + seed + ".tsv");
    // The kept table is the day korvel-batch prints for that seed.
    EXPECT_EQ(contents(table), batch(scratch, "--scenario " + kRing + " --seed " + seed).out);
    expectReportAgrees(scratch, kRing, table, row.seed, row.base);
    // Control and passengers are not in this scenario.
    EXPECT_EQ(row.base[kControlHolds] + row.base[kMeanLoad] + row.base[kLeftBehind], 0.0);
    // The day ends with its last event.
    const std::string last =
        contents(table).substr(contents(table).rfind('\n', contents(table).size() - 2) + 1);
    EXPECT_EQ(std::stod(last), row.base[kEndOfDay]);
  }
}

// A timetabled day: korvel-report measures it against the timetable's
// headways, and so does the sweep.
TEST(SweepCli, TimetabledDayAgreesWithKorvelReport) {
  Scratch scratch;
  const std::string canberra = KORVEL_SCENARIOS "/canberra-route-1.toml";
  const Process run =
      batch(scratch, "--scenario " + canberra + " --seeds 1..1 --tables " + scratch.path);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<SweepRow> rows = rowsOf(run.out);
  ASSERT_EQ(rows.size(), 1u);
  // The day keeps its timetable, so against the timetable's headways it
  // waits no longer than scheduled; against each stop's own mean the
  // changing headways would give (h / 2) CV^2, about 0.75 minutes.
  EXPECT_NEAR(rows[0].base[kExcessWait], 0.0, 1e-9);
  expectReportAgrees(scratch, canberra, scratch.file("seed-1.tsv"), 1, rows[0].base);
}

// The passengers' measures of a window of the day: a sweep's row and
// korvel-report --tsv on the kept table, with the same --from and --to,
// agree (the row's line figures are the report's stop rows summed: waits
// weighted by boardings, expected waits from arrivals averaged over stops).
TEST(SweepCli, WindowedPassengerMeasuresAgreeWithKorvelReport) {
  Scratch scratch;
  const std::string passengers = KORVEL_SCENARIOS "/ring-passengers.toml";
  const std::string twoSided = KORVEL_SCENARIOS "/ring-two-sided.toml";
  const Process run =
      batch(scratch, "--scenario " + passengers + " --compare " + twoSided +
                         " --seeds 2..2 --from 60 --to 8:00 --tables " + scratch.path);
  ASSERT_EQ(run.status, 0) << run.err;
  const std::vector<SweepRow> rows = rowsOf(run.out);
  ASSERT_EQ(rows.size(), 1u);
  for (const auto& [scenario, table, figures] :
       {std::tuple{passengers, scratch.file("seed-2.tsv"), rows[0].base},
        std::tuple{twoSided, scratch.file("compare-seed-2.tsv"), rows[0].compare}}) {
    SCOPED_TRACE(scenario);
    const Process report =
        shell(scratch, std::string(KORVEL_REPORT) +
                           " --tsv --from 1:00 --to 480 --scenario=" + scenario + " " + table);
    ASSERT_EQ(report.status, 0) << report.err;
    std::istringstream lines(report.out);
    std::string line;
    while (std::getline(lines, line) && line.starts_with("#")) {
    }  // where it came from, then the header
    double boarded = 0, waited = 0, held = 0, arrivalWaits = 0, episodes = 0;
    int stopsWithArrivals = 0;
    while (std::getline(lines, line)) {
      std::vector<std::string> fields;
      std::istringstream cells(line);
      for (std::string cell; std::getline(cells, cell, '\t');) fields.push_back(cell);
      ASSERT_EQ(fields.size(), 20u) << line;
      if (fields[13] != "NA") {
        arrivalWaits += std::stod(fields[13]);
        ++stopsWithArrivals;
      }
      if (fields[15] != "NA") {
        boarded += std::stod(fields[15]);
        waited += std::stod(fields[14]) * std::stod(fields[15]);
        held += std::stod(fields[17]);
      }
      episodes += std::stod(fields[18]);
    }
    EXPECT_GT(boarded, 1000);
    EXPECT_EQ(boarded, figures[kBoarded]);
    // The report's stop figures have 4 decimals.
    EXPECT_NEAR(waited / boarded, figures[kPassengerWait], 1e-4);
    EXPECT_NEAR(held, figures[kHoldPassengerMinutes], 13 * 1e-4);
    EXPECT_NEAR(arrivalWaits / stopsWithArrivals, figures[kExpectedWaitArrivals], 1e-4);
    EXPECT_EQ(episodes, figures[kHoldUpEpisodes]);
  }
  // The window leaves out the start (people waiting since clock 0 for the
  // first vehicles), so its waits differ from the whole day's.
  const Process whole = batch(scratch, "--scenario " + passengers + " --seeds 2..2");
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_NE(rowsOf(whole.out)[0].base[kPassengerWait], rows[0].base[kPassengerWait]);
}

// The figures of `measure` in the summary block that starts with `title`:
// days, mean, sd, low, high.
std::vector<double> summaryLine(const std::string& out, const std::string& title,
                                const std::string& measure) {
  const std::size_t block = out.find("# " + title + "\n");
  EXPECT_NE(block, std::string::npos) << title;
  const std::size_t line = out.find("# " + measure + "\t", block);
  EXPECT_NE(line, std::string::npos) << measure;
  std::istringstream words(out.substr(line + 2 + measure.size(), out.find('\n', line) - line));
  std::vector<double> figures(5);
  for (double& figure : figures) words >> figure;
  EXPECT_TRUE(static_cast<bool>(words)) << out.substr(line, 80);
  return figures;
}

// Two-sided holding against no control on the passengers' ring, on common
// random numbers: the headways are far more even, and the interval of the
// paired difference says so (README: the same over 100 seeds).
TEST(SweepCli, TwoSidedHoldingLowersTheRingsCv) {
  Scratch scratch;
  const Process run = batch(scratch, "--scenario " KORVEL_SCENARIOS
                                     "/ring-passengers.toml "
                                     "--compare " KORVEL_SCENARIOS
                                     "/ring-two-sided.toml "
                                     "--seeds 1..20 --tables " +
                                         scratch.path);
  ASSERT_EQ(run.status, 0) << run.err;
  // A controlled day with passengers measured as korvel-report measures it.
  const std::vector<SweepRow> rows = rowsOf(run.out);
  ASSERT_EQ(rows.size(), 20u);
  expectReportAgrees(scratch, KORVEL_SCENARIOS "/ring-two-sided.toml",
                     scratch.file("compare-seed-7.tsv"), 7, rows[6].compare);
  EXPECT_GT(rows[6].compare[kControlHolds], 0.0);
  const std::string difference = "paired difference, compared minus base";
  const std::vector<double> cv = summaryLine(run.out, difference, "cv_mean");
  EXPECT_EQ(cv[0], 20);
  EXPECT_LT(cv[4], 0.0);  // the whole interval below 0
  EXPECT_LT(cv[1], -0.5);
  EXPECT_LT(summaryLine(run.out, difference, "excess_wait_min")[4], 0.0);
  // The holds are there, and the passengers: loads and people left behind.
  EXPECT_GT(summaryLine(run.out, "compared scenario", "control_holds")[1], 0.0);
  EXPECT_EQ(summaryLine(run.out, "base scenario", "control_holds")[1], 0.0);
  EXPECT_GT(summaryLine(run.out, "base scenario", "mean_load")[1], 0.0);
  EXPECT_GT(summaryLine(run.out, "base scenario", "left_behind")[1], 0.0);
}

TEST(SweepCli, AnOverlayMakesAnImportedLineAStudy) {
  Scratch scratch;
  const std::string line = KORVEL_SCENARIOS "/canberra-route-1.toml";
  const std::string study = KORVEL_SCENARIOS "/study-two-sided.toml";
  // The line as imported draws nothing at random: every seed is one day,
  // which the sweep says.
  const Process alone = batch(scratch, "--scenario " + line + " --seeds 1..3");
  ASSERT_EQ(alone.status, 0) << alone.err;
  EXPECT_EQ(alone.err,
            "korvel-batch: note: nothing in the scenario is random (no dwell spread, no Poisson "
            "passengers, no running-time noise), so every seed gives the same day; an overlay "
            "can add them (docs/gtfs.md)\n");
  EXPECT_EQ(summaryLine(alone.out, "scenario", "cv_mean")[2], 0.0);
  // With passengers and two-sided holding the days differ, and the rows
  // name the overlay beside the scenario.
  for (const std::string& base : {line, std::string(kRing)}) {
    SCOPED_TRACE(base);
    const Process run =
        batch(scratch, "--scenario " + base + " --overlay " + study + " --seeds 1..20 --jobs 2");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("\n# overlay: " + study + " sha256 "), std::string::npos);
    EXPECT_EQ(rowsOf(run.out).size(), 20u);
    EXPECT_GT(summaryLine(run.out, "scenario", "control_holds")[1], 0.0);
    EXPECT_GT(summaryLine(run.out, "scenario", "boarded")[1], 0.0);
    EXPECT_GT(summaryLine(run.out, "scenario", "cv_mean")[2], 0.0);  // sd across days
  }
  // A plan carries the overlay into every command.
  const Process plan =
      batch(scratch, "--scenario " + line + " --overlay " + study + " --seeds 4..5 --plan");
  ASSERT_EQ(plan.status, 0) << plan.err;
  EXPECT_EQ(plan.out, std::string(KORVEL_BATCH) + " --scenario " + line + " --overlay " + study +
                          " --seeds 4..4 --jobs 1\n" + KORVEL_BATCH + " --scenario " + line +
                          " --overlay " + study + " --seeds 5..5 --jobs 1\n");
  // A bad overlay: its place, nothing else.
  std::ofstream(scratch.file("bad.toml")) << "[[control]]\nstop = 99\nstrategy = \"none\"\n";
  const Process bad = batch(
      scratch, "--scenario " + line + " --overlay " + scratch.file("bad.toml") + " --seeds 1..2");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.out, "");
  EXPECT_EQ(bad.err, scratch.file("bad.toml") +
                         ":2:8: stop 99 does not exist (stops are numbered 0 to 25)\n");
}

TEST(SweepCli, PlanRunByGnuParallelThenMergedEqualsTheSweep) {
  if (std::system("command -v parallel >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "GNU parallel is not installed (scripts/install-deps.sh installs it)";
  }
  Scratch scratch;
  const std::string sweep = "--scenario " + kRing + " --seeds 1..9";
  const Process whole = batch(scratch, sweep + " --compare " + kRing);
  ASSERT_EQ(whole.status, 0) << whole.err;

  const Process plan = batch(scratch, "--plan " + sweep + " --compare " + kRing);
  ASSERT_EQ(plan.status, 0) << plan.err;
  EXPECT_EQ(plan.out.substr(0, plan.out.find('\n') + 1),
            std::string(KORVEL_BATCH) + " --scenario " + kRing + " --seeds 1..1 --jobs 1" +
                " --compare " + kRing + "\n");
  std::ofstream(scratch.file("plan.txt")) << plan.out;

  // The recipe of docs/experiments.md, on this machine; --shuf mixes the
  // order, as several hosts would.
  const Process parallel =
      shell(scratch, "parallel --will-cite --shuf --jobs 2 < " + scratch.file("plan.txt") + " > " +
                         scratch.file("rows.tsv"));
  ASSERT_EQ(parallel.status, 0) << parallel.err;
  const Process merged = batch(scratch, "--merge " + scratch.file("rows.tsv"));
  ASSERT_EQ(merged.status, 0) << merged.err;
  // The same rows and summary, and the same scenarios named, carried over
  // from the pieces; only the command differs.
  EXPECT_EQ(withoutCommand(merged.out), withoutCommand(whole.out));
  // Straight from the pipe.
  EXPECT_EQ(
      withoutCommand(shell(scratch, "parallel --will-cite --jobs 2 < " + scratch.file("plan.txt") +
                                        " | " + KORVEL_BATCH + " --merge -")
                         .out),
      withoutCommand(whole.out));

  // The Slurm recipe's shape: one file per task, merged; --summary apart.
  for (int task = 1; task <= 9; ++task) {
    const Process one =
        shell(scratch, "sed -n " + std::to_string(task) + "p " + scratch.file("plan.txt") +
                           " | sh > " + scratch.file("task-" + std::to_string(task) + ".tsv"));
    ASSERT_EQ(one.status, 0) << one.err;
  }
  const Process files = batch(scratch, "--merge " + scratch.file("task-*.tsv") + " --summary " +
                                           scratch.file("summary.txt"));
  ASSERT_EQ(files.status, 0) << files.err;
  const std::size_t summaryStart = whole.out.find("# summary of ");
  EXPECT_EQ(withoutCommand(files.out), withoutCommand(whole.out.substr(0, summaryStart)));
  // In a file of its own the summary is a table, after the same provenance.
  const std::string summary = contents(scratch.file("summary.txt"));
  const std::size_t header = summary.find("block\tmeasure\tdays\tmean\tsd\tci95_low\tci95_high\n");
  ASSERT_NE(header, std::string::npos) << summary;
  EXPECT_EQ(withoutCommand(summary.substr(0, summary.find("# summary of "))),
            withoutCommand(whole.out.substr(0, whole.out.find("seed\t"))));
  EXPECT_NE(summary.find("\ndifference\tcv_mean\t9\t0\t0\t0\t0\n", header), std::string::npos);

  // A summary through a link lands in the link's target, and the link
  // stays; "-" puts it on standard output after the rows.
  std::filesystem::create_symlink("summary.txt", scratch.file("summary-link"));
  std::filesystem::remove(scratch.file("summary.txt"));
  const Process linked = batch(scratch, "--merge " + scratch.file("task-*.tsv") + " --summary " +
                                            scratch.file("summary-link"));
  ASSERT_EQ(linked.status, 0) << linked.err;
  EXPECT_TRUE(std::filesystem::is_symlink(scratch.file("summary-link")));
  EXPECT_EQ(withoutCommand(contents(scratch.file("summary.txt"))), withoutCommand(summary));
  EXPECT_EQ(
      withoutCommand(batch(scratch, "--merge " + scratch.file("task-*.tsv") + " --summary -").out),
      withoutCommand(files.out + summary));
}

TEST(SweepCli, PlanOfAPathWithSpacesAndQuotes) {
  Scratch scratch;
  const std::string odd = scratch.file("it's a ring.toml");
  std::filesystem::copy_file(kRing, odd);
  const Process plan = batch(scratch, "--plan --seeds 5..6 --scenario \"" + odd + "\"");
  ASSERT_EQ(plan.status, 0) << plan.err;
  std::ofstream(scratch.file("plan.txt")) << plan.out;
  const Process merged =
      shell(scratch, "sh " + scratch.file("plan.txt") + " | " + KORVEL_BATCH + " --merge -");
  ASSERT_EQ(merged.status, 0) << merged.err;
  EXPECT_EQ(withoutProvenance(merged.out),
            withoutProvenance(batch(scratch, "--seeds 5..6 --scenario " + kRing).out));
}

TEST(SweepCli, ProgressBarOnATerminalOnly) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "script (util-linux) is not installed";
  }
  Scratch scratch;
  // script gives the program a terminal; its standard output goes to a file.
  const Process run =
      shell(scratch, "script -qec \"" + std::string(KORVEL_BATCH) + " --scenario " + kRing +
                         " --seeds 1..5 >" + scratch.file("rows.tsv") + "\" /dev/null");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("korvel-batch [########################################] 5/5 days 100%"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(rowsOf(contents(scratch.file("rows.tsv"))).size(), 5u);
}

TEST(SweepCli, BadInputOneMessageAndNothingWritten) {
  Scratch scratch;
  std::ofstream(scratch.file("bad.toml")) << "[day]\nsede = 1\n";
  std::ofstream(scratch.file("rows.tsv")) << rowsHeader(false) << "3\t1\t2\n";
  std::string dupRow = "3";
  for (std::size_t m = 0; m < kDayMeasureCount; ++m) dupRow += "\t1";
  std::ofstream(scratch.file("dup.tsv")) << rowsHeader(false) << dupRow << "\n" << dupRow << "\n";
  std::ofstream(scratch.file("file")) << "not a directory\n";
  SweepRow three{};
  three.seed = 3;
  SweepRow four{};
  four.seed = 4;
  std::ofstream(scratch.file("ring.tsv")) << "# scenario: ring.toml sha256 1a\n"
                                          << rowsHeader(false) << formatRow(three, false);
  std::ofstream(scratch.file("other.tsv")) << "# scenario: other.toml sha256 2b\n"
                                           << rowsHeader(false) << formatRow(four, false);
  std::ofstream(scratch.file("mixed.tsv"))
      << "# scenario: ring.toml sha256 1a\n# scenario: other.toml sha256 2b\n"
      << rowsHeader(false) << formatRow(four, false);
  const std::string missing = scratch.file("missing.toml");
  const std::string noDir = scratch.file("file") + "/tables";
  const std::string summary = scratch.file("summary.txt");
  const struct {
    std::string arguments;
    int status;
    std::string message;  // the first line of standard error
  } cases[] = {
      {"--seeds 9..3", 2,
       "korvel-batch: the seed range 9..3 is empty: its first seed is above its last"},
      {"--seeds 1..2 --from 5:61", 2,
       "korvel-batch: option '--from': the time '5:61' has more than 59 minutes"},
      {"--seeds 1..2 --from 9:00 --to 5:00", 2,
       "korvel-batch: the window's start (--from) must come before its end (--to)"},
      {"--from 300", 2, "korvel-batch: options '--from' and '--to' need '--seeds A..B'"},
      {"--seeds=1-5", 2,
       "korvel-batch: option '--seeds' needs a range A..B of seeds from 0 to 2^63-1, not '1-5'"},
      {"--seeds", 2, "korvel-batch: option '--seeds' needs an argument"},
      {"--seeds 1..2 --jobs 0", 2,
       "korvel-batch: option '--jobs' needs a number of threads from 1 to 1024, not '0'"},
      {"--seeds 1..2 --jobs two", 2,
       "korvel-batch: option '--jobs' needs a number of threads from 1 to 1024, not 'two'"},
      {"--seeds 1..2 --seed 4", 2,
       "korvel-batch: options '--seed' and '--seeds' exclude each other"},
      {"--seeds 1..2 --write-scenario x.toml", 2,
       "korvel-batch: options '--write-scenario' and '--seeds' exclude each other"},
      {"--jobs 2", 2, "korvel-batch: option '--jobs' needs '--seeds A..B'"},
      {"--tables d", 2, "korvel-batch: option '--tables' needs '--seeds A..B'"},
      {"--compare " + kRing, 2, "korvel-batch: option '--compare' needs '--seeds A..B'"},
      {"--plan", 2, "korvel-batch: option '--plan' needs '--seeds A..B'"},
      {"--summary " + summary, 2,
       "korvel-batch: option '--summary' needs '--seeds A..B' or '--merge'"},
      {"--plan --seeds 1..2 --summary " + summary, 2,
       "korvel-batch: option '--summary' belongs to a sweep or a merge, not to '--plan'"},
      {"--seeds 1..2 --scenario " + missing, 2,
       missing + ": cannot read the file: No such file or directory"},
      {"--seeds 1..2 --scenario " + scratch.path, 2,
       scratch.path + ": cannot read the file: Is a directory"},
      {"--seeds 1..2 --scenario " + kRing + " --compare " KORVEL_SCENARIOS "/built-in.toml", 2,
       "korvel-batch: " KORVEL_SCENARIOS "/built-in.toml has another network than the scenario "
       "(37 stops, not 13): a paired difference compares days on one network"},
      {"--plan --seeds 1..2 --scenario " + kRing + " --compare " KORVEL_SCENARIOS "/built-in.toml",
       2,
       "korvel-batch: " KORVEL_SCENARIOS "/built-in.toml has another network than the scenario "
       "(37 stops, not 13): a paired difference compares days on one network"},
      {"--seeds 1..2 --compare " + missing, 2,
       missing + ": cannot read the file: No such file or directory"},
      {"--plan --seeds 1..2 --compare " + missing, 2,
       missing + ": cannot read the file: No such file or directory"},
      {"--seeds 1..2 --scenario " + scratch.file("bad.toml"), 2,
       scratch.file("bad.toml") + ":2:1: unknown key 'sede' in [day] (known keys: end, seed)"},
      {"--seeds 1..2 --tables " + noDir, 1,
       "korvel-batch: cannot write tables in " + noDir + ": Not a directory"},
      {"--seeds 1..2 --summary " + noDir, 1,
       "korvel-batch: cannot write '" + noDir + "': Not a directory"},
      {"--merge", 2, "korvel-batch: option '--merge' needs at least one row file"},
      {"--merge " + missing, 2,
       "korvel-batch: cannot read " + missing + ": No such file or directory"},
      {"--merge " + scratch.file("rows.tsv"), 2,
       "korvel-batch: " + scratch.file("rows.tsv") + ":2: a row needs " +
           std::to_string(1 + kDayMeasureCount) + " fields, not 3"},
      {"--merge " + scratch.file("dup.tsv"), 2, "korvel-batch: seed 3 has more than one row"},
      {"--merge " + scratch.file("bad.toml"), 2,
       "korvel-batch: " + scratch.file("bad.toml") + ":1: a row before the header line"},
      {"--merge " + scratch.file("dup.tsv") + " --jobs 2", 2,
       "korvel-batch: option '--merge' takes row files, '--seeds', '--partial' and '--summary' "
       "only"},
      {"--partial --seeds 1..2", 2, "korvel-batch: option '--partial' belongs to '--merge'"},
      {"--merge " + scratch.path, 2,
       "korvel-batch: cannot read " + scratch.path + ": Is a directory"},
      {"--merge - < /dev/null", 2, "korvel-batch: the files given to '--merge' hold no rows"},
      {"--merge /dev/null", 2, "korvel-batch: the files given to '--merge' hold no rows"},
      {"--merge " + scratch.file("ring.tsv") + " " + scratch.file("other.tsv"), 2,
       "korvel-batch: " + scratch.file("other.tsv") +
           " holds rows of other scenarios than the first file"},
      {"--merge " + scratch.file("mixed.tsv"), 2,
       "korvel-batch: " + scratch.file("mixed.tsv") + " holds rows of more than one scenario"},
      {"--seeds 1..2 --events e.tsv", 2,
       "korvel-batch: option '--events' belongs to a single day's run"},
      {"--events", 2, "korvel-batch: option '--events' needs an argument"},
      {"--events=", 2, "korvel-batch: option '--events' needs a file name"},
  };
  for (const auto& c : cases) {
    const Process run = batch(scratch, c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message) << c.arguments;
    EXPECT_EQ(run.out, "") << c.arguments;
  }
  // Nothing was written, not even a temporary file.
  EXPECT_EQ(scratch.names(), (std::vector<std::string>{"bad.toml", "dup.tsv", "file", "mixed.tsv",
                                                       "other.tsv", "ring.tsv", "rows.tsv"}));

  // Standard output full: the rows cannot be written, and no summary file
  // appears under its name either.
  const Process full = batch(scratch, "--seeds 1..2 --summary " + summary + " >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_EQ(full.err, "korvel-batch: cannot write the rows: No space left on device\n");
  EXPECT_FALSE(std::filesystem::exists(summary));
}

TEST(SweepCli, UnwritableTableDirectoryLeavesNoRowsOrTables) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any directory";
  Scratch scratch;
  std::filesystem::create_directory(scratch.file("days"));
  std::filesystem::permissions(scratch.file("days"), std::filesystem::perms::owner_read |
                                                         std::filesystem::perms::owner_exec);
  const Process run = batch(scratch, "--seeds 1..3 --tables " + scratch.file("days"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvel-batch: cannot write tables in " + scratch.file("days") +
                         ": Permission denied\n");
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(scratch.names("days").empty());
}

TEST(SweepCli, TableThatFailsMidwayStopsTheSweep) {
  Scratch scratch;
  // Files of at most 1 KiB, and EFBIG instead of the signal: the first
  // table cannot be written.
  const Process run =
      shell(scratch, "trap '' XFSZ; ulimit -f 1; " + std::string(KORVEL_BATCH) + " --scenario " +
                         kRing + " --seeds 1..3 --jobs 1 --tables " + scratch.file("days"));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvel-batch: cannot write '" + scratch.file("days/seed-1.tsv") +
                         "': File too large\n");
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(scratch.names("days").empty());  // no temporary file left either
}

// What a failed cluster task leaves (an empty file, a missing seed) and
// figures no day gives are refused, or with --partial warned about; each
// once merged silently into "summary of 4 days".
TEST(SweepCli, MergeRefusesGapsEmptyFilesAndImpossibleFigures) {
  Scratch scratch;
  const auto rowFile = [&](const std::string& name, const std::string& row) {
    std::ofstream(scratch.file(name)) << rowsHeader(false) << row << "\n";
    return scratch.file(name);
  };
  // The measures after the end of the day: a day without passengers has no
  // passengers' wait.
  const std::string later = "\t2\tnan\t0\t0\t0\t0\t0";
  const auto seedRow = [&](int seed) {
    return std::to_string(seed) + "\t0\t0\t0\t1\t1\t2\t0\t0\t0\t0\t0\t9" + later;
  };
  std::string seeds1245;
  for (int seed : {1, 2, 4, 5})
    seeds1245 += rowFile(std::to_string(seed) + ".tsv", seedRow(seed)) + " ";
  const std::string seed3 = rowFile("3.tsv", seedRow(3)) + " ";
  std::ofstream(scratch.file("empty.tsv")).flush();
  const std::string empty = scratch.file("empty.tsv");
  const std::string negative =
      rowFile("negative.tsv", "6\t-1\t0\t0\t1\t1\t2\t0\t0\t0\t0\t0\t9" + later);
  const std::string missingCount =
      rowFile("nan.tsv", "6\t0\tnan\t0\t1\t1\t2\t0\t0\t0\t0\t0\t9" + later);
  const std::string infinite =
      rowFile("inf.tsv", "6\t0\t0\t0\t1\t1\t2\t0\t0\t0\t0\t0\tinf" + later);
  const struct {
    std::string arguments;
    int status;
    std::string message;  // the first line of standard error
  } cases[] = {
      {seeds1245, 2,
       "korvel-batch: 1 of the seeds 1..5 has no row: 3; --partial merges the others"},
      {seeds1245 + seed3 + empty, 2,
       "korvel-batch: " + empty +
           " holds no rows (a task that failed leaves such a file); "
           "--partial merges the others"},
      {seeds1245 + seed3 + "--seeds 0..7", 2,
       "korvel-batch: 3 of the seeds 0..7 have no row: 0, 6, 7; --partial merges the others"},
      {seeds1245 + seed3 + "--seeds 2..5", 2, "korvel-batch: seed 1 lies outside the seeds 2..5"},
      {seed3 + negative, 2,
       "korvel-batch: " + negative + ":2: '-1' in column 2 (hold_ups) is negative"},
      {seed3 + missingCount, 2,
       "korvel-batch: " + missingCount + ":2: 'nan' in column 3 (control_holds) is missing (NA)"},
      {seed3 + infinite, 2, "korvel-batch: " + infinite + ":2: bad number 'inf' in column 13"},
      {seeds1245 + empty + " --partial", 0,
       "korvel-batch: warning: " + empty +
           " holds no rows (a task that failed leaves such a file)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Process run = batch(scratch, "--merge " + c.arguments);
    EXPECT_EQ(run.status, c.status) << c.arguments;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message) << c.arguments;
    if (c.status != 0) {
      EXPECT_EQ(run.out, "") << c.arguments;
    }
  }
  // --partial merges what there is, and says what is missing.
  const Process partial = batch(scratch, "--merge --partial " + seeds1245);
  EXPECT_EQ(partial.status, 0);
  EXPECT_EQ(partial.err, "korvel-batch: warning: 1 of the seeds 1..5 has no row: 3\n");
  EXPECT_NE(partial.out.find("# summary of 4 days"), std::string::npos);
  EXPECT_EQ(batch(scratch, "--merge --seeds 1..5 " + seeds1245 + seed3).status, 0);
}

// A job array's files merge into the sweep's own bytes whatever the order
// they are given in and however their rows are spread over them: files of
// consecutive seeds out of order, rows dealt in turn to two files, files
// read from standard input or a pipe, and a file that standard output
// appends to. --merge now reads files twice instead of holding their rows
// (batch/merge.h) and keeps aside what cannot be read twice; what it
// refuses is said as when it held the rows.
TEST(SweepCli, MergeGivesTheSweepWhateverTheOrderOfItsFiles) {
  Scratch scratch;
  const Process whole = batch(scratch, "--scenario " + kRing + " --seeds 1..12 --jobs 2");
  ASSERT_EQ(whole.status, 0) << whole.err;
  const auto part = [&](const std::string& seeds) {
    const std::string file = scratch.file(seeds + ".tsv");
    const Process run =
        batch(scratch, "--scenario " + kRing + " --seeds " + seeds + " --jobs 1 > " + file);
    EXPECT_EQ(run.status, 0) << run.err;
    return file;
  };
  const std::string first = part("1..4");
  const std::string middle = part("5..8");
  const std::string last = part("9..12");
  const std::string overlapping = part("3..8");
  // The sweep's rows dealt in turn to two files, each with the scenario
  // line and the header: no two rows of a file are consecutive seeds.
  std::string head;
  std::string odd;
  std::string even;
  std::istringstream lines(whole.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("# scenario: ") || line.starts_with("seed\t")) head += line + "\n";
    if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
    (std::stoi(line) % 2 == 1 ? odd : even) += line + "\n";
  }
  std::ofstream(scratch.file("odd.tsv")) << head << odd;
  std::ofstream(scratch.file("even.tsv")) << head << even;
  const std::string oddFile = scratch.file("odd.tsv");
  const std::string evenFile = scratch.file("even.tsv");
  const std::string merge = std::string(KORVEL_BATCH) + " --merge ";
  for (const std::string& command : {
           merge + last + " " + first + " " + middle,
           merge + evenFile + " " + oddFile,
           merge + middle + " - " + last + " < " + first,
           "cat " + last + " | " + merge + first + " /dev/stdin " + middle,
           "cat " + oddFile + " | " + merge + "- " + evenFile,
       }) {
    SCOPED_TRACE(command);
    const Process merged = shell(scratch, command);
    EXPECT_EQ(merged.status, 0);
    EXPECT_EQ(merged.err, "");
    EXPECT_EQ(withoutCommand(merged.out), withoutCommand(whole.out));
  }
  // Standard output appended to a file merged: what the file held is read.
  std::filesystem::copy_file(first, scratch.file("appended.tsv"));
  const Process appended =
      batch(scratch, "--merge " + scratch.file("appended.tsv") + " " + last + " " + middle +
                         " >> " + scratch.file("appended.tsv"));
  EXPECT_EQ(appended.status, 0) << appended.err;
  const std::string both = contents(scratch.file("appended.tsv"));
  const std::string before = contents(first);
  ASSERT_EQ(both.substr(0, before.size()), before);
  EXPECT_EQ(withoutCommand(both.substr(before.size())), withoutCommand(whole.out));

  const struct {
    std::string arguments;
    int status;
    std::string message;  // the first line of standard error
  } refused[] = {
      {first + " " + overlapping + " " + last, 2, "korvel-batch: seed 3 has more than one row"},
      {last + " " + oddFile + " " + first, 2,
       "korvel-batch: seed 1 has more than one row"},
      {middle + " " + oddFile + " " + evenFile, 2, "korvel-batch: seed 5 has more than one row"},
      {last + " " + first, 2,
       "korvel-batch: 4 of the seeds 1..12 have no row: 5, 6, 7, 8; --partial merges the others"},
      {last + " " + first + " --partial", 0,
       "korvel-batch: warning: 4 of the seeds 1..12 have no row: 5, 6, 7, 8"},
      {middle + " " + last + " " + first + " --seeds 1..10", 2,
       "korvel-batch: seed 12 lies outside the seeds 1..10"},
      {middle + " " + last + " --seeds 0..12", 2,
       "korvel-batch: 5 of the seeds 0..12 have no row: 0, 1, 2, 3, 4; --partial merges the "
       "others"},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.arguments);
    const Process run = batch(scratch, "--merge " + c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
    if (c.status != 0) {
      EXPECT_EQ(run.out, "");
    }
  }
  const Process partial = batch(scratch, "--merge --partial " + last + " " + first);
  EXPECT_NE(partial.out.find("# summary of 8 days"), std::string::npos);
  // Standard input's rows are kept in a temporary file, which can fail;
  // files read twice need none.
  const std::string noFolder = "TMPDIR=" + scratch.file("missing") + " ";
  const Process unkept = shell(scratch, noFolder + merge + "- " + middle + " < " + first);
  EXPECT_EQ(unkept.status, 1);
  EXPECT_EQ(unkept.err, "korvel-batch: cannot keep the rows of <stdin> in a temporary file in " +
                            scratch.file("missing") + ": No such file or directory\n");
  EXPECT_EQ(unkept.out, "");
  EXPECT_EQ(shell(scratch, noFolder + merge + first + " " + middle + " " + last).status, 0);
  // A file merged with itself: every seed twice.
  EXPECT_EQ(batch(scratch, "--merge " + middle + " " + middle).err,
            "korvel-batch: seed 5 has more than one row\n");
}

// True once process `pid` has read `bytes` bytes and sleeps (in a read
// that waits).
bool waitsAfterReading(pid_t pid, std::uint64_t bytes) {
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  std::string key;
  std::uint64_t value = 0;
  std::uint64_t read = 0;
  while (io >> key >> value) {
    if (key == "rchar:") read = value;
  }
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  std::getline(stat, text);
  const std::size_t paren = text.rfind(')');
  return read >= bytes && paren != std::string::npos && paren + 2 < text.size() &&
         text[paren + 2] == 'S';
}

// A file that changes between the two readings of --merge is refused
// rather than merged half old, half new. Rows held (under a MiB) are
// dropped; rows that went out already end with the "# incomplete" line.
// The moment between: standard input, read after the file and kept
// waiting by the test.
TEST(SweepCli, MergeRefusesAFileChangedWhileItWasMerged) {
  for (const std::uint64_t before : {2, 30000}) {  // rows before the changed file's
    SCOPED_TRACE(before);
    Scratch scratch;
    const auto rows = [](std::uint64_t from, std::uint64_t to) {
      std::string text = rowsHeader(false);
      SweepRow row{};
      row.base.fill(1.0);
      for (row.seed = from; row.seed <= to; ++row.seed) text += formatRow(row, false);
      return text;
    };
    const std::string earlier = scratch.file("earlier.tsv");
    const std::string changed = scratch.file("changed.tsv");
    std::ofstream(earlier) << rows(1, before);
    std::ofstream(changed) << rows(before + 1, before + 2);
    const std::uint64_t bytes =
        std::filesystem::file_size(earlier) + std::filesystem::file_size(changed);
    int input[2];
    ASSERT_EQ(pipe(input), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      dup2(input[0], STDIN_FILENO);
      close(input[0]);
      close(input[1]);
      freopen(scratch.file("out").c_str(), "w", stdout);
      freopen(scratch.file("err").c_str(), "w", stderr);
      execl(KORVEL_BATCH, KORVEL_BATCH, "--merge", earlier.c_str(), changed.c_str(), "-",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(input[0]);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!waitsAfterReading(child, bytes) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ofstream(changed, std::ios::app) << "# a line more\n";
    const std::string last = rows(before + 3, before + 4);
    EXPECT_EQ(write(input[1], last.data(), last.size()), static_cast<ssize_t>(last.size()));
    close(input[1]);
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_EQ(contents(scratch.file("err")),
              "korvel-batch: " + changed + " changed while it was merged\n");
    const std::string out = contents(scratch.file("out"));
    if (before == 2) {
      EXPECT_EQ(out, "");
    } else {
      EXPECT_EQ(rowsOf(out).size(), before);
      EXPECT_NE(out.find("\n" + incompleteLine("an error", before, before + 4) + "# summary of " +
                         std::to_string(before) + " days"),
                std::string::npos);
    }
  }
}

// A day that needs much memory (a fleet of 10000, one vehicle with a task,
// schedule control at 5000 stops) under an address-space limit. Within half of what the day takes,
// the sweep says memory ran out, status 1; it used to abort (status 134, only the runtime's
// "terminate called after throwing ... std::bad_alloc"). With room for one day but not two, --jobs
// 2 runs on one thread and ends.
TEST(SweepCli, MemoryThatRunsOutIsSaidAndCapsTheJobs) {
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer reserves terabytes of address space for its shadow
  // memory at start, so no program starts under `ulimit -v`.
  GTEST_SKIP() << "address limits do not apply under AddressSanitizer";
#endif
  Scratch scratch;
  std::ofstream fleet(scratch.file("fleet.toml"));
  fleet << "[fleet]\nsize = 10000\n[[lines]]\nnumber = 0\nname = \"a\"\ncolour = [1, 1, 0]\n"
           "stops = [0, 1]\n[[vehicles]]\nnumber = 0\nspeed = 25\nrotation = [0]\n"
           "[[dispatch]]\nfrom = 0\nto = 0.5\nvehicle = 0\n";
  // Schedule control at 5000 stops: a count of visits per vehicle at each,
  // 200 MB.
  for (int s = 0; s < 5000; ++s) {
    fleet << "[[stops]]\nnumber = " << s << "\nx = " << s % 2
          << "\ny = 0\n[[control]]\nstop = " << s
          << "\nstrategy = \"schedule\"\ncap = 1\nrunning = 1\n";
  }
  fleet.close();
  const std::string day = std::string(KORVEL_BATCH) + " --scenario " + scratch.file("fleet.toml");
  // What one day takes: the largest child's peak resident size so far.
  ASSERT_EQ(shell(scratch, day).status, 0);
  rusage children{};
  getrusage(RUSAGE_CHILDREN, &children);
  const long dayKb = children.ru_maxrss;
  if (dayKb < 100 * 1024) GTEST_SKIP() << "a day of this fleet takes only " << dayKb << " KB";

  const std::string half = "ulimit -v " + std::to_string(dayKb / 2) + "; ";
  const Process sweep = shell(scratch, half + day + " --seeds 1..4 --jobs 4");
  EXPECT_EQ(sweep.status, 1);
  EXPECT_EQ(sweep.err.rfind("korvel-batch: out of memory", 0), 0u) << sweep.err;
  EXPECT_EQ(sweep.out, "");
  const Process one = shell(scratch, half + day);
  EXPECT_EQ(one.status, 1);
  EXPECT_EQ(one.err.rfind("korvel-batch: out of memory (", 0), 0u) << one.err;

  // The program and a thread's reserve besides: room for one day, not two.
  const std::string roomForOne = "ulimit -v " + std::to_string(dayKb * 3 / 2 + 160 * 1024) + "; ";
  const Process capped = shell(scratch, roomForOne + day + " --seeds 1..2 --jobs 2");
  EXPECT_EQ(capped.status, 0) << capped.err;
  EXPECT_EQ(capped.err.rfind("korvel-batch: 1 job, not 2: a day takes about ", 0), 0u)
      << capped.err;
  EXPECT_EQ(rowsOf(capped.out).size(), 2u);
}

// A sweep killed by SIGINT or SIGTERM in its middle: its finished rows, and
// only those, on standard output, marked incomplete, its tables whole and
// no temporary file left; status 128 + the signal. --merge refuses such
// rows unless --partial. A killed sweep used to lose every row.
TEST(SweepCli, KilledSweepKeepsItsFinishedRowsMarkedIncomplete) {
  for (const int signal : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal);
    Scratch scratch;
    const std::string tables = scratch.file("tables");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      freopen(scratch.file("rows.tsv").c_str(), "w", stdout);
      freopen(scratch.file("err.txt").c_str(), "w", stderr);
      execl(KORVEL_BATCH, KORVEL_BATCH, "--scenario", kRing.c_str(), "--seeds", "1..1000000",
            "--jobs", "2", "--tables", tables.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // Killed once some days are done, whatever the machine's speed.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (scratch.names("tables").size() < 20 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const std::size_t tablesBefore = scratch.names("tables").size();
    kill(child, tablesBefore >= 20 ? signal : SIGKILL);
    int raw = 0;
    ASSERT_EQ(waitpid(child, &raw, 0), child);
    ASSERT_GE(tablesBefore, 20u) << "no 20 days within two minutes";
    ASSERT_TRUE(WIFEXITED(raw)) << "ended by a signal";
    EXPECT_EQ(WEXITSTATUS(raw), 128 + signal);

    const std::string out = contents(scratch.file("rows.tsv"));
    const std::vector<SweepRow> rows = rowsOf(out);
    const std::string name = signal == SIGINT ? "SIGINT" : "SIGTERM";
    const std::string days = std::to_string(rows.size()) + " of 1000000 days";
    EXPECT_EQ(contents(scratch.file("err.txt")), "korvel-batch: stopped by " + name + " after " +
                                                     days +
                                                     "; their rows follow, marked incomplete\n");
    EXPECT_NE(out.find("\n# incomplete: stopped by " + name + " after " + days +
                       "; the other seeds have no row\nseed\t"),
              std::string::npos);
    // A row for every table written and a table for every row; a finished
    // day is the day its seed gives alone.
    std::vector<std::string> expected;
    for (const SweepRow& row : rows) expected.push_back(tableFileName(row.seed, false));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(scratch.names("tables"), expected) << "temporaries or tables without rows";
    ASSERT_GE(rows.size(), tablesBefore);
    const std::string last = std::to_string(rows.back().seed);
    const Process alone = batch(scratch, "--scenario " + kRing + " --seeds " + last + ".." + last);
    EXPECT_EQ(formatRow(rowsOf(alone.out).at(0), false), formatRow(rows.back(), false));

    const Process refused = batch(scratch, "--merge " + scratch.file("rows.tsv"));
    EXPECT_EQ(refused.status, 2);
    EXPECT_EQ(refused.err, "korvel-batch: " + scratch.file("rows.tsv") +
                               " holds the rows of a sweep stopped before its last day; "
                               "--partial merges them\n");
    const Process partial = batch(scratch, "--merge --partial " + scratch.file("rows.tsv"));
    EXPECT_EQ(partial.status, 0) << partial.err;
    EXPECT_NE(partial.out.find("# summary of " + std::to_string(rows.size()) + " days"),
              std::string::npos);
  }
}

}  // namespace
