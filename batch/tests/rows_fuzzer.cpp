// --merge reads row files from anywhere: any bytes either read as rows
// that print back to themselves, or are refused with a message; read line
// by line from a file, as --merge reads, they give the same.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "batch/sweep_rows.h"
#include "cli/input_lines.h"

namespace {

// Reads `text` from a file as --merge does (cli/input_lines.h); false with
// `error` at the first bad line.
bool readRowsFromFile(std::string_view text, std::vector<SweepRow>* rows, std::string* error) {
  const int fd = memfd_create("rows", 0);
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    std::abort();
  }
  LineInput input;
  readStretch(fd, 0, text.size(), &input);
  RowFileState file;
  file.name = "fuzz";
  bool headerSeen = false;
  bool paired = false;
  std::string_view line;
  std::string reason;
  SweepRow row;
  bool good = true;
  while (good && nextLine(&input, &line, &reason) == NextLine::kLine) {
    const RowLine kind = readRowLine(line, &file, &headerSeen, &paired, &row, error);
    if (kind == RowLine::kRow) rows->push_back(row);
    good = kind != RowLine::kBad;
  }
  close(fd);
  return good;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<SweepRow> rows;
  bool headerSeen = false;
  bool paired = false;
  std::string error;
  const bool read = readRows(text, "fuzz", &rows, &headerSeen, &paired, &error);
  std::vector<SweepRow> fromFile;
  std::string fileError;
  if (readRowsFromFile(text, &fromFile, &fileError) != read || fileError != (read ? "" : error) ||
      fromFile.size() != rows.size()) {
    std::abort();
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (formatRow(fromFile[i], paired) != formatRow(rows[i], paired)) std::abort();
  }
  if (!read) {
    if (error.rfind("fuzz:", 0) != 0) std::abort();
    return 0;
  }
  // What was read prints as rows that read back to the same rows.
  std::string printed = rowsHeader(paired);
  for (const SweepRow& row : rows) printed += formatRow(row, paired);
  std::vector<SweepRow> again;
  bool seenAgain = false;
  bool pairedAgain = false;
  if (!rows.empty() && (!readRows(printed, "again", &again, &seenAgain, &pairedAgain, &error) ||
                        again.size() != rows.size() || pairedAgain != paired)) {
    std::abort();
  }
  for (std::size_t i = 0; i < again.size(); ++i) {
    if (formatRow(again[i], paired) != formatRow(rows[i], paired)) std::abort();
  }
  formatSummary(rows, paired);
  formatSummaryTable(rows, paired);
  std::string scenarios;
  rowsScenarioLines(text, &scenarios);
  return 0;
}
