// The CSV quirks of real feeds, each on a small text, given whole and cut
// into pieces anywhere.
#include "gtfs/csv_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Records = std::vector<std::vector<std::string>>;

TEST(CsvReaderTest, QuirksOfRealFiles) {
  struct Case {
    const char* what;
    std::string text;
    Records records;
  } cases[] = {
      {"plain", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}},
      {"commas and quotes inside quotes",
       "a,b,c\n\"x, y\",\"say \"\"hi\"\"\",\"\"\n",
       {{"a", "b", "c"}, {"x, y", "say \"hi\"", ""}}},
      {"a line end inside quotes", "a,b\n\"two\nlines\",2\n", {{"a", "b"}, {"two\nlines", "2"}}},
      {"CRLF", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "a,b\n1,2\n",
       {{"a", "b"}, {"1", "2"}}},
      {"blank lines", "a,b\n\n1,2\r\n\r\n  \n3,4\n\n", {{"a", "b"}, {"1", "2"}, {"3", "4"}}},
      {"no final line end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}},
      {"quoted, no final line end", "\"a\",\"b\"\r\n\"1\",\"2\"", {{"a", "b"}, {"1", "2"}}},
      {"spaces around fields", "a , b\n 1,2 \n", {{"a", "b"}, {"1", "2"}}},
      {"empty fields", "a,b,c\n,,\n", {{"a", "b", "c"}, {"", "", ""}}},
      {"a stray quote in an unquoted field", "a\n5\" screen\n", {{"a"}, {"5\" screen"}}},
      {"empty text", "", {}},
  };
  for (const Case& c : cases) {
    Records records;
    std::string error;
    EXPECT_TRUE(splitCsv(c.text, &records, &error)) << c.what << ": " << error;
    EXPECT_EQ(records, c.records) << c.what;
    for (std::size_t piece : {1, 2, 3}) {
      records.clear();
      EXPECT_TRUE(splitCsv(piecesOf(c.text, piece), &records, &error)) << c.what << ": " << error;
      EXPECT_EQ(records, c.records) << c.what << ", pieces of " << piece;
    }
  }
}

// A table with a byte-order mark before a column asked for, CRLF line
// ends, a blank line, a quoted CRLF, a Windows-1252 byte, a two-byte UTF-8
// letter, a short record and no final line end.
const std::string kTable =
    "\xEF\xBB\xBF"
    "a,\"b\",extra\r\n"
    "1,2,x\r\n"
    "\r\n"
    "3,\"4\r\nmore\",y\r\n"
    "5,\"caf\xE9\",\xC3\xA9\r\n"
    "6,";

// Its records as read by hand: line, then a|b|gone.
const std::vector<std::string> kTableRecords = {"2:1|2|", "4:3|4\r\nmore|",
                                                "6:5|caf\xC3\xA9|", "7:6||"};

std::vector<std::string> tableRecords(const CsvPieces& pieces) {
  std::vector<std::string> seen;
  std::string error;
  EXPECT_TRUE(readCsvTable(
      pieces, "t.txt", {{"a", true}, {"b", true}, {"gone", false}},
      [&](std::size_t line, const std::vector<std::string>& v) {
        seen.push_back(std::to_string(line) + ":" + v[0] + "|" + v[1] + "|" + v[2]);
        return true;
      },
      &error))
      << error;
  return seen;
}

TEST(CsvReaderTest, ColumnsByNameInAnyOrderWithLines) {
  EXPECT_EQ(tableRecords(piecesOf(kTable, kTable.size())), kTableRecords);
}

// A record, the mark, a CRLF or a quoted line end cut between two pieces
// reads as if whole: cut once at every offset, and cut into pieces of every
// size.
TEST(CsvReaderTest, PiecesCutAnywhereReadAsTheWhole) {
  for (std::size_t cut = 0; cut <= kTable.size(); ++cut) {
    const CsvPieces twoPieces = [cut](const CsvPieceFn& onPiece, std::string*) {
      const std::string_view text = kTable;
      return onPiece(text.substr(0, cut)) && onPiece(text.substr(cut));
    };
    EXPECT_EQ(tableRecords(twoPieces), kTableRecords) << "cut at " << cut;
  }
  for (std::size_t piece = 1; piece <= kTable.size(); ++piece) {
    EXPECT_EQ(tableRecords(piecesOf(kTable, piece)), kTableRecords) << "pieces of " << piece;
  }
}

// A text that cannot be read ends the table with the reader's own message.
TEST(CsvReaderTest, AFailedReadIsTheReadersError) {
  int records = 0;
  std::string error;
  EXPECT_FALSE(readCsvTable(
      [](const CsvPieceFn& onPiece, std::string* readError) {
        if (!onPiece("a,b\n1,2\n3,")) return false;
        *readError = "cannot read 't.txt': Input/output error";
        return false;
      },
      "t.txt", {{"a", true}, {"b", true}},
      [&](std::size_t, const std::vector<std::string>&) { return ++records > 0; }, &error));
  EXPECT_EQ(error, "cannot read 't.txt': Input/output error");
  EXPECT_EQ(records, 1);
}

TEST(CsvReaderTest, Errors) {
  struct Case {
    std::string text;
    std::string message;
  } cases[] = {
      {"a,c\n1,2\n", "t.txt: the required column 'b' is missing"},
      {"", "t.txt: the required column 'a' is missing"},
      {"\n\n", "t.txt: the required column 'a' is missing"},
      {"a,b\n1,2\n3,\"open\n4,5\n", "t.txt: line 3: a quoted field is not closed"},
      {"a,b\n1,2\nstop,2\n3,4\n", "t.txt:3: told to stop"},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {std::max<std::size_t>(c.text.size(), 1), std::size_t{1}, std::size_t{4}}) {
      std::string error;
      int records = 0;
      EXPECT_FALSE(readCsvTable(
          piecesOf(c.text, piece), "t.txt", {{"a", true}, {"b", true}},
          [&](std::size_t line, const std::vector<std::string>& v) {
            ++records;
            if (v[0] != "stop") return true;
            error = "t.txt:" + std::to_string(line) + ": told to stop";
            return false;
          },
          &error));
      EXPECT_EQ(error, c.message) << "pieces of " << piece;
      if (c.message.find("told") != std::string::npos) {
        EXPECT_EQ(records, 2);
      }
    }
  }
}

}  // namespace
