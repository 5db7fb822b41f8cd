// The simulation clock: minutes since the start of the day, advanced by
// repeated addition of kClockStep (so it carries rounding noise: after 100
// additions it lies just below 10).
#pragma once

inline constexpr double kClockStep = 0.1;  // minutes per advance
inline constexpr double kDayEnd = 1440.0;  // the built-in day's end: closing mode starts here
