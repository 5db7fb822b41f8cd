#include "gtfs/scenario_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "gtfs/gtfs_time.h"

namespace {

// Coordinates keep every digit the feed gave.
std::string coordinate(double value) {
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  std::string written(text, result.ptr);
  if (written.find_first_of(".e") == std::string::npos) written += ".0";
  return written;
}

std::string tomlString(const std::string& text) {
  std::string quoted = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      quoted += escape;
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

template <typename T, typename Format>
std::string list(const std::vector<T>& values, Format format) {
  std::string text = "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += ", ";
    text += format(values[i]);
  }
  return text + "]";
}

// route_color "RRGGBB" as red, green, blue in 0..1; yellow without one.
std::string colour(const std::string& hex) {
  unsigned red, green, blue;
  char rest;
  if (hex.size() != 6 || std::sscanf(hex.c_str(), "%2x%2x%2x%c", &red, &green, &blue, &rest) != 3) {
    return "[1.0, 1.0, 0.0]";
  }
  auto part = [](unsigned v) { return scenarioNumber(std::round(v / 255.0 * 1000.0) / 1000.0); };
  return "[" + part(red) + ", " + part(green) + ", " + part(blue) + "]";
}

// The public route number, when the short name is one.
bool routeNumber(const std::string& shortName, int* number) {
  if (shortName.empty() || shortName.size() > 6) return false;
  const auto [at, ec] = std::from_chars(shortName.data(), shortName.data() + shortName.size(), *number);
  return ec == std::errc() && at == shortName.data() + shortName.size() && *number >= 0;
}

}  // namespace

std::string scenarioNumber(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.4f", value);
  std::string written = text;
  while (written.back() == '0' && written[written.size() - 2] != '.') written.pop_back();
  if (written == "-0.0") written = "0.0";
  return written;
}

double dayEndMinutes(const RouteTimetable& timetable) {
  return std::floor(timetable.lastArrivalMinutes) + 1.0;
}

void writeScenario(std::ostream& out, const RouteTimetable& t, const std::string& source) {
  const FeedRoute& route = t.route;
  out << "# Route " << (route.shortName.empty() ? route.id : route.shortName) << " ("
      << route.id << (route.longName.empty() ? "" : ", " + route.longName) << ") on "
      << isoDate(t.day) << ", from the feed " << source << ".\n"
      << "# Written by korvel-gtfs; minutes count from the service day's start.\n\n";

  out << "[day]\nend = " << scenarioNumber(dayEndMinutes(t)) << "\n";

  for (std::size_t i = 0; i < t.stops.size(); ++i) {
    const TimetableStop& stop = t.stops[i];
    out << "\n[[stops]]\nnumber = " << i << "\n";
    if (!stop.name.empty()) out << "name = " << tomlString(stop.name) << "\n";
    out << "lat = " << coordinate(stop.lat) << "\nlon = " << coordinate(stop.lon) << "\n";
  }

  int number = 0;
  const bool numbered = routeNumber(route.shortName, &number);
  for (std::size_t l = 0; l < t.lines.size(); ++l) {
    const TimetableLine& line = t.lines[l];
    out << "\n[[lines]]\nnumber = " << l << "\n";
    if (numbered) out << "route = " << number << "\n";
    out << "name = " << tomlString(line.name) << "\ncolour = " << colour(route.colour)
        << "\nstops = " << list(line.stops, [](int s) { return std::to_string(s); })
        << "\nrunning_minutes = " << list(line.runningMinutes, scenarioNumber)
        << "\ndwell_minutes = " << list(line.dwellMinutes, scenarioNumber) << "\n";
  }

  for (std::size_t v = 0; v < t.rotations.size(); ++v) {
    const std::vector<int>& rotation = t.rotations[v];
    const TimetableTrip& first = t.trips[rotation.front()];
    out << "\n[[vehicles]]\nnumber = " << v
        << "\nspeed = " << scenarioNumber(t.lines[first.line].speed) << "\nrotation = "
        << list(rotation, [&t](int trip) { return std::to_string(t.trips[trip].line); })
        << "\ndepartures = " << list(rotation, [&t](int trip) {
             return scenarioNumber(minutesOf(t.trips[trip].departures.front()));
           })
        << "\n";
  }

  for (std::size_t v = 0; v < t.rotations.size(); ++v) {
    const double start = minutesOf(t.trips[t.rotations[v].front()].departures.front());
    out << "\n[[dispatch]]\nfrom = " << scenarioNumber(start - kDispatchHalfWindow)
        << "\nto = " << scenarioNumber(start + kDispatchHalfWindow) << "\nvehicle = " << v << "\n";
  }

  for (const HeadwayPeriod& period : t.headways) {
    out << "\n[[headways]]\nline = " << period.line << "\nfrom = " << scenarioNumber(period.from)
        << "\nto = " << scenarioNumber(period.to) << "\nminutes = "
        << scenarioNumber(period.minutes) << "\n";
  }
}
