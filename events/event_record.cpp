#include "events/event_record.h"

#include <charconv>
#include <cstring>

#include "events/general_number.h"

EventRecord::EventRecord(double t, int k, const char* source) : time(t), kind(k) {
  std::size_t length = 0;
  if (source != nullptr) {
    length = strnlen(source, kTextSize - 1);
    std::memcpy(text, source, length);
  }
  text[length] = '\0';
}

int EventRecord::formatLine(char (&line)[kLineSize]) const {
  // "%g", what a stream with default settings makes of a double, for a
  // fraction of printf's work: the time is the larger part of writing a table.
  char* const end = line + kLineSize;
  char* at = writeGeneral(line, end, time);
  *at++ = '\t';
  at = std::to_chars(at, end, kind).ptr;
  *at++ = '\t';
  const std::size_t length = strnlen(text, kTextSize - 1);
  std::memcpy(at, text, length);
  at += length;
  *at++ = '\t';
  *at++ = '\n';
  *at = '\0';
  return static_cast<int>(at - line);
}

bool EventRecord::print(std::ostream& out) const {
  char line[kLineSize];
  out.write(line, formatLine(line));
  out.flush();
  return static_cast<bool>(out);
}
