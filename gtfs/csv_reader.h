// Reads one CSV table as transit feeds write it, through libcsv: fields
// quoted or not (commas, quotes and line ends inside quotes), CRLF or LF line
// ends, a UTF-8 byte-order mark, blank lines, no final line end, spaces
// around fields. The first record is the header; a table's columns are found
// by name, so their order does not matter and optional ones may be absent.
// Fields come out as valid UTF-8 (gtfs/feed_text.h: validUtf8).
//
// The text comes in pieces, as it is read, and is never held whole: a
// record, a quoted line end, a CRLF or the byte-order mark may be cut
// anywhere between two pieces and reads as if it were not.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct CsvColumn {
  const char* name;
  bool required;
};

// One record's values in the order of the columns asked for; an absent
// column or a short record gives "".
using CsvRecordFn = std::function<bool(std::size_t line, const std::vector<std::string>& values)>;

// A table's text: calls `onPiece` with each piece in order, stopping when it
// returns false. Returns true once every piece was given; false when
// `onPiece` stopped it, or with `error` set when the text cannot be read.
using CsvPieceFn = std::function<bool(std::string_view piece)>;
using CsvPieces = std::function<bool(const CsvPieceFn& onPiece, std::string* error)>;

// `text` in pieces of `pieceBytes` (at least 1), the last one shorter.
CsvPieces piecesOf(std::string_view text, std::size_t pieceBytes);

// Reads the table `pieces` give (the contents of `file`, which names it in
// messages) and calls `onRecord` with each record after the header, with
// the line it starts on. Returns false with `error` set when the text cannot
// be read, a required column is missing, a quoted field is not closed, or
// `onRecord` returns false (it sets `error` itself). An empty text is a
// table without records; then every column is absent.
bool readCsvTable(const CsvPieces& pieces, const std::string& file,
                  const std::vector<CsvColumn>& columns, const CsvRecordFn& onRecord,
                  std::string* error);
// The same for a text in memory, given whole.
bool readCsvTable(std::string_view text, const std::string& file,
                  const std::vector<CsvColumn>& columns, const CsvRecordFn& onRecord,
                  std::string* error);

// All records of a CSV text, header included, as libcsv splits them; blank
// lines are left out. For tests and the fuzz target.
bool splitCsv(const CsvPieces& pieces, std::vector<std::vector<std::string>>* records,
              std::string* error);
bool splitCsv(std::string_view text, std::vector<std::vector<std::string>>* records,
              std::string* error);
