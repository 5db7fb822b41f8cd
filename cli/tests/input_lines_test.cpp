// Reading line by line in chunks: the lines and their offsets are those of
// splitting the whole text at its newlines, wherever the chunks end; a
// stretch read again gives its lines; the scratch file reads back what was
// appended.
#include "cli/input_lines.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "cli/scratch_file.h"
#include "tests/temp_dir.h"

namespace {

struct Line {
  std::string text;
  std::uint64_t start;
  std::uint64_t end;
  bool operator==(const Line&) const = default;
};

// What splitting `text` whole at its newlines gives.
std::vector<Line> split(const std::string& text) {
  std::vector<Line> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t newline = text.find('\n', at);
    const std::size_t stop = newline == std::string::npos ? text.size() : newline;
    const std::size_t next = newline == std::string::npos ? text.size() : newline + 1;
    lines.push_back({text.substr(at, stop - at), at, next});
    at = next;
  }
  return lines;
}

std::vector<Line> readAll(LineInput* input) {
  std::vector<Line> lines;
  std::string_view line;
  std::string reason;
  NextLine got;
  while ((got = nextLine(input, &line, &reason)) == NextLine::kLine) {
    lines.push_back({std::string(line), input->lineStart, input->lineEnd});
  }
  EXPECT_EQ(got, NextLine::kEnd) << reason;
  return lines;
}

}  // namespace

TEST(InputLines, LinesAndOffsetsAcrossChunkEnds) {
  TempDir dir;
  const std::string chunk(1 << 16, 'x');
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"one newline", "\n"},
      {"no last newline", "a\nbc"},
      {"a newline as a chunk's last byte", chunk.substr(1) + "\nnext\n"},
      {"a newline as a chunk's first byte", chunk + "\nnext"},
      {"a line three chunks long", "a\n" + chunk + chunk + chunk + "b\n\nc\n"},
      {"CR LF kept", "seed\r\n1\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.file("lines");
    std::ofstream(path, std::ios::binary) << c.text;
    LineInput input;
    std::string reason;
    ASSERT_TRUE(openLineInput(path, &input, &reason)) << reason;
    const std::vector<Line> lines = readAll(&input);
    EXPECT_EQ(lines, split(c.text));
    // Each line read again alone, and the stretch from the second line to
    // the end.
    for (const Line& line : lines) {
      LineInput again;
      readStretch(input.fd, line.start, line.end, &again);
      EXPECT_EQ(readAll(&again), std::vector<Line>{line});
    }
    if (lines.size() > 1) {
      LineInput rest;
      readStretch(input.fd, lines[1].start, lines.back().end, &rest);
      EXPECT_EQ(readAll(&rest), std::vector<Line>(lines.begin() + 1, lines.end()));
    }
    closeLineInput(&input);
  }
  LineInput missing;
  std::string reason;
  EXPECT_FALSE(openLineInput(dir.file("missing"), &missing, &reason));
  EXPECT_EQ(reason, "No such file or directory");
  // A directory opens, and its reading fails.
  LineInput folder;
  ASSERT_TRUE(openLineInput(dir.path(), &folder, &reason));
  std::string_view line;
  EXPECT_EQ(nextLine(&folder, &line, &reason), NextLine::kError);
  EXPECT_EQ(reason, "Is a directory");
  closeLineInput(&folder);
}

TEST(InputLines, ScratchFileReadsBackWhatWasAppendedAndHasNoName) {
  TempDir dir;
  setenv("TMPDIR", dir.path().c_str(), 1);
  std::string reason;
  const int fd = openScratchFile(&reason);
  unsetenv("TMPDIR");
  ASSERT_GE(fd, 0) << reason;
  EXPECT_TRUE(dir.names().empty());
  const std::string text = "1\t2\n" + std::string(1 << 17, 'y') + "\n3\n";
  ASSERT_TRUE(appendScratch(fd, text.substr(0, 5), &reason)) << reason;
  ASSERT_TRUE(appendScratch(fd, text.substr(5), &reason)) << reason;
  LineInput input;
  readStretch(fd, 0, text.size(), &input);
  EXPECT_EQ(readAll(&input), split(text));
  close(fd);
  EXPECT_TRUE(dir.names().empty());
}
