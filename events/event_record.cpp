#include "events/event_record.h"

#include <cstring>

EventRecord::EventRecord(double t, int k, const char* source) : time(t), kind(k) {
  if (source == nullptr) return;
  std::strncpy(text, source, kTextSize - 1);  // text[255] stays NUL
}

bool EventRecord::print(std::ostream& out) const {
  out << time << '\t' << kind << '\t' << text << "\t\n";
  out.flush();
  return static_cast<bool>(out);
}
