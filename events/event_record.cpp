#include "events/event_record.h"

#include <cstdio>
#include <cstring>

EventRecord::EventRecord(double t, int k, const char* source) : time(t), kind(k) {
  if (source == nullptr) return;
  // Cut to 255 characters; text[255] stays NUL.
  std::memcpy(text, source, strnlen(source, kTextSize - 1));
}

bool EventRecord::print(std::ostream& out) const {
  // "%g" is what a stream with default settings makes of a double (six
  // significant digits), without the stream's per-number locale work.
  char line[kTextSize + 64];
  const int length =
      std::snprintf(line, sizeof line, "%g\t%d\t%s\t\n", time, kind, text);
  out.write(line, length);
  out.flush();
  return static_cast<bool>(out);
}
