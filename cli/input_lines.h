// Reading an input line by line in bounded memory (a buffer of 64 KB and
// the longest line), with each line's place in the file, so that a stretch
// of it can be read again later. Opening follows readWholeInput
// (cli/input_file.h): "-" is standard input, reasons are strerror's words.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct LineInput {
  int fd = -1;
  bool ownsFd = false;
  // Set by readStretch: bytes come from `next` on with pread, up to `end`.
  bool positioned = false;
  std::uint64_t end = UINT64_MAX;

  // Kept by nextLine:
  std::string buffer;           // bytes read and not yet handed out, from `used`
  std::size_t used = 0;         // of buffer, handed out as lines
  std::size_t scanned = 0;      // of buffer, known to hold no newline past `used`
  std::uint64_t bufferAt = 0;   // the file offset of buffer[0]
  std::uint64_t next = 0;       // the file offset of the next byte to read
  bool atEnd = false;
  std::uint64_t lineStart = 0;  // the file offsets of the line last given:
  std::uint64_t lineEnd = 0;    // its first byte, and just past its newline
};

// Opens `path` ("-": standard input) from its start (standard input: from
// where it stands). False with the reason.
bool openLineInput(const std::string& path, LineInput* input, std::string* reason);

// Reads the bytes [start, end) of the open descriptor `fd` (not owned)
// instead, for stretches found by an earlier reading.
void readStretch(int fd, std::uint64_t start, std::uint64_t end, LineInput* input);

enum class NextLine { kLine, kEnd, kError };
// The next line in `line`, without its newline (a last line may lack one),
// valid until the next call. kError with the reason (strerror's words).
NextLine nextLine(LineInput* input, std::string_view* line, std::string* reason);

// Closes the file if it was opened here.
void closeLineInput(LineInput* input);
