#include "batch/sweep_rows.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <span>
#include <utility>

#include "batch/summary.h"

namespace {

// The one missing-value token of every machine-readable output.
constexpr const char* kMissing = "NA";

void appendNumber(std::string* out, double value) {
  if (std::isnan(value)) {
    *out += kMissing;
    return;
  }
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out->append(text, result.ptr);
}

// Summaries are for people: six significant digits; NA for what does not
// exist, as in the rows, so the summary file reads as a table too.
void appendRounded(std::string* out, double value) {
  if (std::isnan(value)) {
    *out += kMissing;
    return;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%.6g", value);
  *out += text;
}

// The blocks of a summary: each measure of the base scenario's days, of the
// compared ones', and of their paired differences, in the order of
// SweepSummary::blocks.
struct SummaryBlock {
  const char* title;  // as the '#' lines head it
  const char* name;   // as the summary table's first column names it
};
constexpr SummaryBlock kSingleBlocks[] = {{"scenario", "scenario"}};
constexpr SummaryBlock kPairedBlocks[] = {
    {"base scenario", "base"},
    {"compared scenario", "compare"},
    {"paired difference, compared minus base", "difference"},
};

std::span<const SummaryBlock> blocksOf(bool paired) {
  if (paired) return kPairedBlocks;
  return kSingleBlocks;
}

// "DAYS\tMEAN\tSD\tLOW\tHIGH".
void appendFigures(std::string* out, const MeasureSummary& s) {
  *out += std::to_string(s.days);
  for (double figure : {s.mean, s.sd, s.low, s.high}) {
    *out += '\t';
    appendRounded(out, figure);
  }
}

void appendSummaryBlock(std::string* out, const SweepSummary& summary, std::size_t b) {
  const SummaryBlock& block = blocksOf(summary.paired)[b];
  *out += "# ";
  *out += block.title;
  *out += "\n# measure\tdays\tmean\tsd\tci95_low\tci95_high\n";
  for (std::size_t m = 0; m < kDayMeasureCount; ++m) {
    *out += "# ";
    *out += kDayMeasureNames[m];
    *out += '\t';
    appendFigures(out, summaryOf(summary.blocks[b][m]));
    *out += '\n';
  }
}

std::string summaryTitle(const SweepSummary& summary) {
  return "# summary of " + std::to_string(summary.rows) + (summary.rows == 1 ? " day" : " days") +
         ": mean, sample standard deviation, 95% confidence interval (Student t)\n";
}

bool fail(const std::string& name, std::int64_t line, const std::string& message,
          std::string* error) {
  *error = name + ":" + std::to_string(line) + ": " + message;
  return false;
}

// Splits `line` at tabs.
std::vector<std::string_view> fieldsOf(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t start = 0;
  while (true) {
    const std::size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
    if (tab == std::string_view::npos) return fields;
    start = tab + 1;
  }
}

// "nan" is how rows were written before NA.
bool parseNumber(std::string_view text, double* value) {
  if (text == kMissing || text == "nan") {
    *value = std::nan("");
    return true;
  }
  const auto result = std::from_chars(text.data(), text.data() + text.size(), *value);
  return result.ec == std::errc() && result.ptr == text.data() + text.size() &&
         std::isfinite(*value);
}

// What is wrong with `value` as a figure of measure `m`, or "": no figure
// is negative (but the excess wait, which a line more regular than its
// timetable makes so), and only the measures of headways and the
// passengers' wait may be missing (NA: a day without two departures at a
// stop, or without passengers, has none). Infinite numbers never parse.
std::string badFigure(std::size_t m, double value) {
  const bool headwayMeasure = m == kCvMean || m == kCvWorst || m == kExpectedWait ||
                              m == kExcessWait || m == kBunchedShare ||
                              m == kExpectedWaitArrivals || m == kAdherenceCv;
  if (std::isnan(value)) {
    return headwayMeasure || m == kPassengerWait ? "" : "is missing (NA)";
  }
  if (value < 0 && m != kExcessWait) return "is negative";
  return "";
}

}  // namespace

std::string rowsHeader(bool paired) {
  std::string header = "seed";
  for (const char* prefix :
       paired ? std::vector<const char*>{"base.", "compare."} : std::vector<const char*>{""}) {
    for (const char* name : kDayMeasureNames) {
      header += '\t';
      header += prefix;
      header += name;
    }
  }
  return header + '\n';
}

std::string formatRow(const SweepRow& row, bool paired) {
  std::string text = std::to_string(row.seed);
  for (double value : row.base) {
    text += '\t';
    appendNumber(&text, value);
  }
  if (paired) {
    for (double value : row.compare) {
      text += '\t';
      appendNumber(&text, value);
    }
  }
  return text + '\n';
}

void addToSummary(SweepSummary* summary, const SweepRow& row) {
  ++summary->rows;
  for (std::size_t m = 0; m < kDayMeasureCount; ++m) {
    addValue(&summary->blocks[0][m], row.base[m]);
    if (!summary->paired) continue;
    addValue(&summary->blocks[1][m], row.compare[m]);
    addValue(&summary->blocks[2][m], row.compare[m] - row.base[m]);
  }
}

std::string formatSummary(const SweepSummary& summary) {
  std::string out = summaryTitle(summary);
  for (std::size_t b = 0; b < blocksOf(summary.paired).size(); ++b) {
    appendSummaryBlock(&out, summary, b);
  }
  return out;
}

std::string formatSummaryTable(const SweepSummary& summary) {
  std::string out = summaryTitle(summary) + "block\tmeasure\tdays\tmean\tsd\tci95_low\tci95_high\n";
  for (std::size_t b = 0; b < blocksOf(summary.paired).size(); ++b) {
    for (std::size_t m = 0; m < kDayMeasureCount; ++m) {
      out += blocksOf(summary.paired)[b].name;
      out += '\t';
      out += kDayMeasureNames[m];
      out += '\t';
      appendFigures(&out, summaryOf(summary.blocks[b][m]));
      out += '\n';
    }
  }
  return out;
}

namespace {

SweepSummary summaryOfRows(const std::vector<SweepRow>& rows, bool paired) {
  SweepSummary summary;
  summary.paired = paired;
  for (const SweepRow& row : rows) addToSummary(&summary, row);
  return summary;
}

}  // namespace

std::string formatSummary(const std::vector<SweepRow>& rows, bool paired) {
  return formatSummary(summaryOfRows(rows, paired));
}

std::string formatSummaryTable(const std::vector<SweepRow>& rows, bool paired) {
  return formatSummaryTable(summaryOfRows(rows, paired));
}

RowLine readRowLine(std::string_view line, RowFileState* file, bool* headerSeen, bool* paired,
                    SweepRow* row, std::string* error) {
  ++file->line;
  const std::string& name = file->name;
  const std::int64_t lineNumber = file->line;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.empty() || line.front() == '#') return RowLine::kOther;
  if (line.starts_with("seed\t")) {
    const std::string withNewline = std::string(line) + '\n';
    if (!*headerSeen) {
      if (withNewline != rowsHeader(false) && withNewline != rowsHeader(true)) {
        fail(name, lineNumber, "not the header of korvel-batch's rows", error);
        return RowLine::kBad;
      }
      *paired = withNewline == rowsHeader(true);
      *headerSeen = true;
    } else if (withNewline != rowsHeader(*paired)) {
      fail(name, lineNumber, "the header differs from the first file's", error);
      return RowLine::kBad;
    }
    file->headerInFile = true;
    return RowLine::kOther;
  }
  if (!file->headerInFile) {
    fail(name, lineNumber, "a row before the header line", error);
    return RowLine::kBad;
  }
  const std::vector<std::string_view> fields = fieldsOf(line);
  const std::size_t expected = 1 + kDayMeasureCount * (*paired ? 2 : 1);
  if (fields.size() != expected) {
    fail(name, lineNumber,
         "a row needs " + std::to_string(expected) + " fields, not " +
             std::to_string(fields.size()),
         error);
    return RowLine::kBad;
  }
  *row = SweepRow{};
  const auto seedResult =
      std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), row->seed);
  if (seedResult.ec != std::errc() || seedResult.ptr != fields[0].data() + fields[0].size() ||
      row->seed > static_cast<std::uint64_t>(INT64_MAX)) {
    fail(name, lineNumber, "bad seed '" + std::string(fields[0]) + "'", error);
    return RowLine::kBad;
  }
  for (std::size_t i = 1; i < fields.size(); ++i) {
    double value = 0.0;
    if (!parseNumber(fields[i], &value)) {
      fail(name, lineNumber,
           "bad number '" + std::string(fields[i]) + "' in column " + std::to_string(i + 1),
           error);
      return RowLine::kBad;
    }
    const std::size_t m = i - 1;
    if (const std::string bad = badFigure(m % kDayMeasureCount, value); !bad.empty()) {
      // Piece by piece: GCC 12 at -O3 warns falsely (-Wrestrict) of "'" + string.
      std::string message = "'";
      message += fields[i];
      message += "' in column " + std::to_string(i + 1) + " (" +
                 kDayMeasureNames[m % kDayMeasureCount] + ") " + bad;
      fail(name, lineNumber, message, error);
      return RowLine::kBad;
    }
    (m < kDayMeasureCount ? row->base[m] : row->compare[m - kDayMeasureCount]) = value;
  }
  return RowLine::kRow;
}

bool readRows(std::string_view text, const std::string& name, std::vector<SweepRow>* rows,
              bool* headerSeen, bool* paired, std::string* error) {
  RowFileState file;
  file.name = name;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    SweepRow row;
    switch (readRowLine(line, &file, headerSeen, paired, &row, error)) {
      case RowLine::kBad:
        return false;
      case RowLine::kRow:
        rows->push_back(row);
        break;
      case RowLine::kOther:
        break;
    }
  }
  return true;
}

void addScenarioLine(std::string_view text, ScenarioLines* scenarios) {
  std::string line(text);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  std::string* lines = &scenarios->lines;
  const bool base = line.starts_with("# scenario: ");
  // The overlays are part of the day: rows under other overlays are of
  // another scenario.
  if (line.starts_with("# overlay: ")) {
    if (lines->find(line + '\n') == std::string::npos) *lines += line + '\n';
    return;
  }
  if (!base && !line.starts_with("# compare scenario: ")) return;
  if (lines->find(line + '\n') != std::string::npos) return;
  *lines += line + '\n';
  ++(base ? scenarios->bases : scenarios->compared);
}

bool oneScenario(const ScenarioLines& scenarios) {
  return scenarios.bases <= 1 && scenarios.compared <= 1;
}

bool rowsScenarioLines(std::string_view text, std::string* lines) {
  ScenarioLines scenarios;
  scenarios.lines = std::move(*lines);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    addScenarioLine(text.substr(0, end), &scenarios);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  *lines = std::move(scenarios.lines);
  return oneScenario(scenarios);
}

namespace {
constexpr std::string_view kIncomplete = "# incomplete: ";
}  // namespace

std::string incompleteLine(const char* cause, std::uint64_t daysDone, std::uint64_t days) {
  return std::string(kIncomplete) + "stopped by " + cause + " after " +
         std::to_string(daysDone) + " of " + std::to_string(days) +
         " days; the other seeds have no row\n";
}

bool rowsIncomplete(std::string_view text) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (isIncompleteLine(text.substr(0, end))) return true;
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return false;
}

bool isIncompleteLine(std::string_view line) { return line.starts_with(kIncomplete); }
