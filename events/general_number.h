// The one number format of the event table: a double as "%g" (and a
// default std::ostream) prints it, general notation with 6 significant
// digits.
//
// writeGeneral(first, last, value) writes those characters into
// [first, last) and returns the end of what it wrote; 32 characters are
// always enough.
#pragma once

#include <charconv>
#include <cmath>

// Nearly every number the table prints is a clock value, a running sum of
// 0.1 steps that lies within a few billionths of a whole tenth, or a count.
// Such a value prints as that tenth: 6 significant digits round to it as long
// as the value is closer to it than to a rounding tie, and below 100000 the
// nearest tie is 5e-8 away (just below 0.1, where 0.0999999 has the sixth
// digit in the ten-millionths). A value within 1e-8 of its tenth is
// therefore written from the integer count of tenths; everything else (0,
// tiny, negative, large or between tenths) goes to to_chars, which costs
// about twenty times as much.
inline char* writeGeneral(char* first, char* last, double value) {
  if (value > 0 && value < 100000) {
    const double scaled = value * 10;
    const auto count = static_cast<int>(scaled + 0.5);  // the nearest tenth
    if (count >= 1 && std::fabs(scaled - count) < 1e-7) {
      char* at = std::to_chars(first, last, count / 10).ptr;
      if (count % 10 != 0) {
        *at++ = '.';
        *at++ = static_cast<char>('0' + count % 10);
      }
      return at;
    }
  }
  return std::to_chars(first, last, value, std::chars_format::general, 6).ptr;
}
