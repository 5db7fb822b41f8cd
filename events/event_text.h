// A bounded text buffer for event texts, filled piece by piece: literal
// pieces, decimal ints as "%d" prints them, and doubles as "%g" does. It
// writes into a text field of EventRecord's size, normally that of a record
// already in the log, so the text is written once and not copied around.
// Whatever would pass 255 characters is cut. Formatting this way costs a
// fraction of snprintf, which matters because every arrival and departure
// stores a text.
#pragma once

#include <algorithm>
#include <charconv>
#include <cstring>

#include "events/event_record.h"
#include "events/general_number.h"

class EventText {
 public:
  explicit EventText(char (&text)[EventRecord::kTextSize]) : text_(text) { text_[0] = '\0'; }

  EventText& operator<<(const char* piece) {
    const std::size_t room = kCapacity - length_;
    const std::size_t n = std::min(std::strlen(piece), room);
    std::memcpy(text_ + length_, piece, n);
    length_ += n;
    text_[length_] = '\0';
    return *this;
  }

  EventText& operator<<(int value) {
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, value);
    *result.ptr = '\0';
    return *this << digits;
  }

  // A number as the table prints its times: general notation, 6
  // significant digits.
  EventText& operator<<(double value) {
    char digits[32];
    *writeGeneral(digits, digits + sizeof digits - 1, value) = '\0';
    return *this << static_cast<const char*>(digits);
  }

  const char* c_str() const { return text_; }

 private:
  static constexpr std::size_t kCapacity = EventRecord::kTextSize - 1;
  char* text_;
  std::size_t length_ = 0;
};
