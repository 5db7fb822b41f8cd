// The text a sweep prints: a header, one tab-separated row per seed, then
// the summary as '#' lines (so a TSV reader that skips comments sees the
// rows only). --merge reads rows back from any number of such texts.
//
// Figures are written in the shortest form that reads back to the same
// double, so rows merged from files give bit for bit the summary the sweep
// printed. A figure that does not exist is NA (read as missing by pandas and
// R); reading takes the "nan" of older rows too.
//
// Rows of a paired comparison (--compare) carry each measure twice, the
// base scenario's as "base.NAME" and the compared one's as "compare.NAME";
// their summary adds the paired difference compare - base.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/day_measures.h"
#include "batch/summary.h"

struct SweepRow {
  std::uint64_t seed = 0;
  DayFigures base{};
  DayFigures compare{};  // only in a paired comparison
};

// The header line, with its newline.
std::string rowsHeader(bool paired);
// One row, with its newline.
std::string formatRow(const SweepRow& row, bool paired);

// The summary of the rows added so far, accumulated row by row: a sweep
// of millions of days keeps no row for it. Blocks: the base scenario's
// measures, then in a paired comparison the compared one's and the paired
// differences.
struct SweepSummary {
  bool paired = false;
  std::uint64_t rows = 0;
  std::array<std::array<RunningSummary, kDayMeasureCount>, 3> blocks{};
};
// Adds `row` (rows in the order they are printed: the order of the sums).
void addToSummary(SweepSummary* summary, const SweepRow& row);

// The summary lines (all '#'-prefixed).
std::string formatSummary(const SweepSummary& summary);
// The same figures as a table of their own, for --summary FILE: a '#' title
// line, a header, then one row per block and measure:
//   block measure days mean sd ci95_low ci95_high
// where block is "scenario", or "base", "compare" and "difference" in a
// paired comparison.
std::string formatSummaryTable(const SweepSummary& summary);
// Both of `rows`, summed in the order given.
std::string formatSummary(const std::vector<SweepRow>& rows, bool paired);
std::string formatSummaryTable(const std::vector<SweepRow>& rows, bool paired);

// Reads the rows of `text` (named `name` in messages) into `rows`: lines
// starting with '#' and empty lines are skipped, header lines must all be
// alike (the first one sets `paired`), rows must follow one, and each figure
// must be one a day can give (none infinite or negative, but the excess
// wait; "nan" only for the headway measures). Returns false
// with "NAME:LINE: MESSAGE" in `error` at the first bad line.
// `*headerSeen` carries over from file to file: later files must have the
// same header.
bool readRows(std::string_view text, const std::string& name, std::vector<SweepRow>* rows,
              bool* headerSeen, bool* paired, std::string* error);

// The same reading one line at a time, for files too long to hold whole.
// `file` is one file's state (start a new one for each file); `headerSeen`
// and `paired` carry over from file to file as above.
struct RowFileState {
  std::string name;           // in messages
  std::int64_t line = 0;      // the number of the line last read
  bool headerInFile = false;  // a header line came before
};
enum class RowLine { kOther, kRow, kBad };
// Reads `line` (without its newline): a row into `row` (kRow), a header,
// comment or empty line (kOther), or kBad with "NAME:LINE: MESSAGE" in
// `error`.
RowLine readRowLine(std::string_view line, RowFileState* file, bool* headerSeen, bool* paired,
                    SweepRow* row, std::string* error);

// The lines of a row file's text that name its scenarios and their digests
// ("# scenario: ...", "# overlay: ...", "# compare scenario: ...",
// provenance/provenance.h),
// each once, in order, with their newlines, appended to `lines`: a file of
// plan commands' outputs repeats them. False if they name more than one
// base or more than one compared scenario.
bool rowsScenarioLines(std::string_view text, std::string* lines);
// The same gathered one line (without its newline) at a time.
struct ScenarioLines {
  std::string lines;
  int bases = 0;     // "# scenario: " lines
  int compared = 0;  // "# compare scenario: " lines
};
void addScenarioLine(std::string_view line, ScenarioLines* scenarios);
// False if they name more than one base or more than one compared scenario.
bool oneScenario(const ScenarioLines& scenarios);

// The '#' line of a sweep stopped by a signal before its last day
// (batch/sweep_signals.h), or by an error once its rows were going out
// (batch/row_output.h), with its newline:
//   # incomplete: stopped by SIGTERM after 37 of 1000 days; the other seeds have no row
// --merge refuses a file that holds it, as one a failed task left, unless
// --partial.
std::string incompleteLine(const char* cause, std::uint64_t daysDone, std::uint64_t days);
// True iff `text` holds such a line.
bool rowsIncomplete(std::string_view text);
// True iff `line` (one line of a text) is such a line.
bool isIncompleteLine(std::string_view line);
