#include "gtfs/csv_reader.h"

#include <csv.h>

#include <algorithm>

#include "gtfs/feed_text.h"

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Records {
  std::vector<std::string> fields;
  std::size_t line = 1;        // line of the text being parsed
  std::size_t recordLine = 1;  // line the current record started on
  std::function<bool(std::size_t, std::vector<std::string>&)> onRecord;
  bool stopped = false;
};

void onField(void* data, std::size_t size, void* context) {
  auto* records = static_cast<Records*>(context);
  if (records->fields.empty()) records->recordLine = records->line;
  // libcsv passes no buffer at all for an empty first field.
  records->fields.push_back(data != nullptr
                                ? validUtf8(std::string_view(static_cast<const char*>(data), size))
                                : std::string());
}

void onRecordEnd(int, void* context) {
  auto* records = static_cast<Records*>(context);
  // A line of nothing but spaces comes out as one empty field.
  const bool blank = records->fields.size() == 1 && records->fields[0].empty();
  if (!blank && !records->stopped && !records->onRecord(records->recordLine, records->fields)) {
    records->stopped = true;
  }
  records->fields.clear();
}

// libcsv's state across the pieces of one text.
struct Stream {
  csv_parser parser;
  Records* records = nullptr;
  std::string start;      // the first bytes, until a byte-order mark can be told
  bool started = false;   // past the byte-order mark
  bool lineOpen = false;  // bytes since the last line end
  std::string error;      // libcsv's, when it failed
};

// Feeds libcsv one line (or the part of one a piece holds) at a time so
// that records know their line numbers.
bool parseText(Stream* stream, std::string_view text) {
  Records* records = stream->records;
  while (!text.empty() && !records->stopped) {
    const std::size_t newline = text.find('\n');
    const std::size_t length = newline == std::string_view::npos ? text.size() : newline + 1;
    if (csv_parse(&stream->parser, text.data(), length, onField, onRecordEnd, records) != length) {
      stream->error = csv_strerror(csv_error(&stream->parser));
      return false;
    }
    text.remove_prefix(length);
    stream->lineOpen = newline == std::string_view::npos;
    if (!stream->lineOpen) ++records->line;
  }
  return !records->stopped;
}

bool addPiece(Stream* stream, std::string_view piece) {
  if (!stream->started) {
    const std::size_t need = kByteOrderMark.size() - stream->start.size();
    stream->start.append(piece.substr(0, need));
    piece.remove_prefix(std::min(need, piece.size()));
    if (stream->start.size() < kByteOrderMark.size()) return true;
    stream->started = true;
    if (stream->start != kByteOrderMark && !parseText(stream, stream->start)) return false;
  }
  return parseText(stream, piece);
}

bool finish(Stream* stream) {
  Records* records = stream->records;
  if (!stream->started && !parseText(stream, stream->start)) return false;
  // A last line without a line end counts as a line, as if it had one.
  if (stream->lineOpen) ++records->line;
  // But a quoted field still open at the end is an error, or one runaway
  // quote would swallow the rest of the table; libcsv checks that only in
  // strict mode, which by now can refuse nothing else.
  csv_set_opts(&stream->parser, CSV_STRICT | CSV_STRICT_FINI | CSV_APPEND_NULL);
  if (csv_fini(&stream->parser, onField, onRecordEnd, records) != 0) {
    stream->error = "line " + std::to_string(records->recordLine) + ": a quoted field is not closed";
    return false;
  }
  return !records->stopped;
}

enum class Parsed { kDone, kStopped, kBadText, kUnread };

// Parses what `pieces` give into `records`; `error` is set for kBadText
// (without the file's name) and kUnread (by `pieces`).
Parsed parse(const CsvPieces& pieces, Records* records, std::string* error) {
  Stream stream;
  stream.records = records;
  // Not strict: a stray quote inside an unquoted field is kept as it is, as
  // real feeds have them.
  if (csv_init(&stream.parser, CSV_APPEND_NULL) != 0) {
    *error = "out of memory";
    return Parsed::kBadText;
  }
  bool badText = false;
  const bool read = pieces(
      [&](std::string_view piece) {
        badText = !addPiece(&stream, piece) && !records->stopped;
        return !badText && !records->stopped;
      },
      error);
  if (read) badText = !finish(&stream) && !records->stopped;
  csv_free(&stream.parser);
  if (badText) {
    *error = stream.error;
    return Parsed::kBadText;
  }
  if (records->stopped) return Parsed::kStopped;
  return read ? Parsed::kDone : Parsed::kUnread;
}

}  // namespace

CsvPieces piecesOf(std::string_view text, std::size_t pieceBytes) {
  return [text, pieceBytes](const CsvPieceFn& onPiece, std::string*) {
    for (std::size_t at = 0; at < text.size(); at += pieceBytes) {
      if (!onPiece(text.substr(at, pieceBytes))) return false;
    }
    return true;
  };
}

bool readCsvTable(const CsvPieces& pieces, const std::string& file,
                  const std::vector<CsvColumn>& columns, const CsvRecordFn& onRecord,
                  std::string* error) {
  std::vector<int> positions;  // of each asked column in the records; -1 absent
  std::vector<std::string> values(columns.size());
  bool headerSeen = false;
  Records records;
  records.onRecord = [&](std::size_t line, std::vector<std::string>& fields) {
    if (!headerSeen) {
      headerSeen = true;
      for (const CsvColumn& column : columns) {
        const auto found = std::find(fields.begin(), fields.end(), column.name);
        if (found == fields.end() && column.required) {
          *error = file + ": the required column '" + column.name + "' is missing";
          return false;
        }
        positions.push_back(found == fields.end() ? -1 : static_cast<int>(found - fields.begin()));
      }
      return true;
    }
    for (std::size_t i = 0; i < columns.size(); ++i) {
      const int at = positions[i];
      values[i] = at >= 0 && static_cast<std::size_t>(at) < fields.size() ? fields[at] : "";
    }
    return onRecord(line, values);
  };
  std::string parseError;
  switch (parse(pieces, &records, &parseError)) {
    case Parsed::kDone:
      break;
    case Parsed::kStopped:
      return false;
    case Parsed::kBadText:
      *error = file + ": " + parseError;
      return false;
    case Parsed::kUnread:
      *error = parseError;
      return false;
  }
  if (!headerSeen) {
    for (const CsvColumn& column : columns) {
      if (column.required) {
        *error = file + ": the required column '" + column.name + "' is missing";
        return false;
      }
    }
  }
  return true;
}

bool readCsvTable(std::string_view text, const std::string& file,
                  const std::vector<CsvColumn>& columns, const CsvRecordFn& onRecord,
                  std::string* error) {
  return readCsvTable(piecesOf(text, std::max<std::size_t>(text.size(), 1)), file, columns,
                      onRecord, error);
}

bool splitCsv(const CsvPieces& pieces, std::vector<std::vector<std::string>>* out,
              std::string* error) {
  Records records;
  records.onRecord = [out](std::size_t, std::vector<std::string>& fields) {
    out->push_back(fields);
    return true;
  };
  return parse(pieces, &records, error) == Parsed::kDone;
}

bool splitCsv(std::string_view text, std::vector<std::vector<std::string>>* records,
              std::string* error) {
  return splitCsv(piecesOf(text, std::max<std::size_t>(text.size(), 1)), records, error);
}
