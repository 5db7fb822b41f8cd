// Writes a RouteTimetable as a Korvel scenario file (TOML): [day], [[stops]]
// at their latitude and longitude, [[lines]] with running_minutes (per arc)
// and dwell_minutes (per stop), [[vehicles]] with rotation and departures
// (each task's scheduled departure from its first stop), one [[dispatch]]
// window per vehicle around its first departure, and [[headways]]. Only keys
// of the agreed scenario format are written.
#pragma once

#include <ostream>
#include <string>

#include "gtfs/route_timetable.h"

// Half the width of a vehicle's dispatch window, in minutes: the clock moves
// in 0.1-minute steps with rounding noise, so one step falls inside.
inline constexpr double kDispatchHalfWindow = 0.05;

// Where the day ends after the last trip's arrival: the next whole minute,
// so that no trip is cut short by the closing mode.
double dayEndMinutes(const RouteTimetable& timetable);

// `source` names the feed in the file's opening comment.
void writeScenario(std::ostream& out, const RouteTimetable& timetable,
                   const std::string& source);

// A number as the scenario writes it: at most 4 decimals, always a point.
std::string scenarioNumber(double value);
