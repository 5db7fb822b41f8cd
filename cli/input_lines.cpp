#include "cli/input_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

constexpr std::size_t kChunk = 1 << 16;

// Appends the next chunk to the buffer: false with the reason on error;
// sets atEnd at the end.
bool fill(LineInput* input, std::string* reason) {
  std::size_t want = kChunk;
  if (input->positioned) {
    want = static_cast<std::size_t>(std::min<std::uint64_t>(want, input->end - input->next));
    if (want == 0) {
      input->atEnd = true;
      return true;
    }
  }
  const std::size_t had = input->buffer.size();
  input->buffer.resize(had + want);
  ssize_t got = 0;
  do {
    got = input->positioned ? pread(input->fd, input->buffer.data() + had, want,
                                    static_cast<off_t>(input->next))
                            : read(input->fd, input->buffer.data() + had, want);
  } while (got < 0 && errno == EINTR);
  input->buffer.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  if (got < 0) {
    *reason = std::strerror(errno);  // a directory: EISDIR, here
    return false;
  }
  input->next += static_cast<std::uint64_t>(got);
  if (got == 0) input->atEnd = true;
  return true;
}

}  // namespace

bool openLineInput(const std::string& path, LineInput* input, std::string* reason) {
  *input = LineInput{};
  const bool standardInput = path == "-";
  input->fd = standardInput ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (input->fd < 0) {
    *reason = std::strerror(errno);
    return false;
  }
  input->ownsFd = !standardInput;
  return true;
}

void readStretch(int fd, std::uint64_t start, std::uint64_t end, LineInput* input) {
  *input = LineInput{};
  input->fd = fd;
  input->positioned = true;
  input->end = end;
  input->bufferAt = start;
  input->next = start;
}

NextLine nextLine(LineInput* input, std::string_view* line, std::string* reason) {
  for (;;) {
    const std::size_t newline = input->buffer.find('\n', std::max(input->used, input->scanned));
    if (newline != std::string::npos || (input->atEnd && input->used < input->buffer.size())) {
      const std::size_t stop = newline != std::string::npos ? newline : input->buffer.size();
      *line = std::string_view(input->buffer).substr(input->used, stop - input->used);
      input->lineStart = input->bufferAt + input->used;
      input->used = newline != std::string::npos ? newline + 1 : stop;
      input->lineEnd = input->bufferAt + input->used;
      return NextLine::kLine;
    }
    if (input->atEnd) return NextLine::kEnd;
    // Keep only the start of a line not yet whole.
    input->buffer.erase(0, input->used);
    input->bufferAt += input->used;
    input->used = 0;
    input->scanned = input->buffer.size();
    if (!fill(input, reason)) return NextLine::kError;
  }
}

void closeLineInput(LineInput* input) {
  if (input->ownsFd && input->fd >= 0) close(input->fd);
  input->fd = -1;
  input->ownsFd = false;
}
