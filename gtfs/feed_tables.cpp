#include "gtfs/feed_tables.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "gtfs/csv_reader.h"
#include "gtfs/gtfs_time.h"

namespace {

bool fail(std::string* error, const char* file, std::size_t line, const std::string& what) {
  *error = std::string(file) + ":" + std::to_string(line) + ": " + what;
  return false;
}

bool parseInt(const std::string& text, int* value) {
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, *value);
  return ec == std::errc() && at == end;
}

bool parseDouble(const std::string& text, double* value) {
  const char* begin = text.data();
  if (!text.empty() && text[0] == '+') ++begin;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(begin, end, *value);
  return ec == std::errc() && at == end && !text.empty() && std::isfinite(*value);
}

// A time field: "" is a time not given (-1).
bool parseOptionalTime(const std::string& text, int* seconds) {
  if (text.empty()) {
    *seconds = -1;
    return true;
  }
  return parseFeedTime(text, seconds);
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

bool readFeedTable(const FeedFiles& feed, const char* file, const std::vector<CsvColumn>& columns,
                   const CsvRecordFn& onRecord, std::string* error) {
  return readCsvTable(
      [&](const CsvPieceFn& onPiece, std::string* readError) {
        return readFeedFile(feed, file, onPiece, readError);
      },
      file, columns, onRecord, error);
}

bool readRoutes(const FeedFiles& feed, std::vector<FeedRoute>* routes, std::string* error) {
  constexpr const char* kFile = "routes.txt";
  return readFeedTable(
      feed, kFile,
      {{"route_id", true},
       {"route_short_name", false},
       {"route_long_name", false},
       {"route_type", true},
       {"route_color", false}},
      [&](std::size_t line, const std::vector<std::string>& v) {
        if (v[0].empty()) return fail(error, kFile, line, "route_id is empty");
        routes->push_back({v[0], v[1], v[2], v[4], v[3]});
        return true;
      },
      error);
}

bool readTrips(const FeedFiles& feed, const std::set<std::string>& routeIds,
               const FeedTripFn& onTrip, std::string* error) {
  constexpr const char* kFile = "trips.txt";
  return readFeedTable(
      feed, kFile,
      {{"route_id", true},
       {"service_id", true},
       {"trip_id", true},
       {"direction_id", false},
       {"block_id", false},
       {"trip_headsign", false},
       {"shape_id", false}},
      [&](std::size_t line, const std::vector<std::string>& v) {
        if (!routeIds.empty() && routeIds.count(v[0]) == 0) return true;
        if (v[2].empty()) return fail(error, kFile, line, "trip_id is empty");
        FeedTrip trip{v[2], v[0], v[1], v[4], v[5], -1, v[6]};
        if (v[3] == "0" || v[3] == "1") {
          trip.direction = v[3][0] - '0';
        } else if (!v[3].empty()) {
          return fail(error, kFile, line, "direction_id " + quoted(v[3]) + " is not 0 or 1");
        }
        onTrip(std::move(trip));
        return true;
      },
      error);
}

bool readStopTimes(const FeedFiles& feed, const std::set<std::string>& tripIds,
                   std::map<std::string, std::vector<FeedStopTime>>* stopTimes,
                   std::string* error) {
  constexpr const char* kFile = "stop_times.txt";
  const bool read = readFeedTable(
      feed, kFile,
      {{"trip_id", true},
       {"arrival_time", true},
       {"departure_time", true},
       {"stop_id", true},
       {"stop_sequence", true},
       {"shape_dist_traveled", false}},
      [&](std::size_t line, const std::vector<std::string>& v) {
        if (tripIds.count(v[0]) == 0) return true;
        FeedStopTime time;
        time.stopId = v[3];
        time.line = line;
        if (!parseInt(v[4], &time.sequence) || time.sequence < 0) {
          return fail(error, kFile, line,
                      "stop_sequence " + quoted(v[4]) + " is not a whole number >= 0");
        }
        if (!parseOptionalTime(v[1], &time.arrival)) {
          return fail(error, kFile, line,
                      "arrival_time " + quoted(v[1]) + " is not a time (H:MM:SS)");
        }
        if (!parseOptionalTime(v[2], &time.departure)) {
          return fail(error, kFile, line,
                      "departure_time " + quoted(v[2]) + " is not a time (H:MM:SS)");
        }
        if (time.stopId.empty()) return fail(error, kFile, line, "stop_id is empty");
        if (!v[5].empty() && (!parseDouble(v[5], &time.distance) || time.distance < 0)) {
          return fail(error, kFile, line,
                      "shape_dist_traveled " + quoted(v[5]) + " is not a number >= 0");
        }
        (*stopTimes)[v[0]].push_back(std::move(time));
        return true;
      },
      error);
  if (!read) return false;
  for (auto& entry : *stopTimes) {
    // Plain references, not a structured binding: clang 14, the fuzz
    // build's compiler, cannot capture those in a lambda.
    const std::string& trip = entry.first;
    std::vector<FeedStopTime>& times = entry.second;
    std::vector<std::size_t> order(times.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&times](std::size_t a, std::size_t b) {
      return times[a].sequence < times[b].sequence;
    });
    std::vector<FeedStopTime> sorted;
    sorted.reserve(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
      if (i > 0 && times[order[i]].sequence == times[order[i - 1]].sequence) {
        return fail(error, kFile, times[order[i]].line,
                    "trip " + quoted(trip) + " has stop_sequence " +
                        std::to_string(times[order[i]].sequence) + " twice");
      }
      sorted.push_back(times[order[i]]);
    }
    times = std::move(sorted);
  }
  return true;
}

bool readStops(const FeedFiles& feed, const std::set<std::string>& stopIds,
               std::map<std::string, FeedStop>* stops, std::string* error) {
  constexpr const char* kFile = "stops.txt";
  struct Row {
    std::size_t line;
    std::vector<std::string> values;
  };
  // The first row of each id asked for, not the whole table: the stops
  // first, then in a second reading the stations they name that were not
  // among them (a station may come before or after its stops).
  std::map<std::string, Row> rows;
  const auto keep = [&](const std::set<std::string>& ids) {
    return readFeedTable(
        feed, kFile,
        {{"stop_id", true},
         {"stop_name", false},
         {"stop_lat", true},
         {"stop_lon", true},
         {"parent_station", false}},
        [&](std::size_t line, const std::vector<std::string>& v) {
          if (ids.count(v[0]) > 0) rows.emplace(v[0], Row{line, v});
          return true;
        },
        error);
  };
  if (!keep(stopIds)) return false;
  // Stations only lend their names, so their positions go unchecked.
  std::set<std::string> wanted = stopIds;
  std::set<std::string> stations;  // not read yet
  for (const std::string& id : stopIds) {
    const auto row = rows.find(id);
    if (row == rows.end()) {
      *error = std::string(kFile) + ": stop " + quoted(id) + " of stop_times.txt is missing";
      return false;
    }
    const std::string& parent = row->second.values[4];
    if (parent.empty()) continue;
    wanted.insert(parent);
    if (rows.count(parent) == 0) stations.insert(parent);
  }
  if (!stations.empty() && !keep(stations)) return false;
  for (const std::string& id : wanted) {
    const auto row = rows.find(id);
    if (row == rows.end()) continue;  // a parent station the feed does not list
    const std::vector<std::string>& v = row->second.values;
    FeedStop stop{v[0], v[1], v[4], 0.0, 0.0, row->second.line};
    if (stopIds.count(id) > 0) {
      if (!parseDouble(v[2], &stop.lat) || std::fabs(stop.lat) > 90.0) {
        return fail(error, kFile, row->second.line,
                    "stop " + quoted(v[0]) + ": stop_lat " + quoted(v[2]) + " is not a latitude");
      }
      if (!parseDouble(v[3], &stop.lon) || std::fabs(stop.lon) > 180.0) {
        return fail(error, kFile, row->second.line,
                    "stop " + quoted(v[0]) + ": stop_lon " + quoted(v[3]) + " is not a longitude");
      }
      if (stop.lat == 0.0 && stop.lon == 0.0) {
        return fail(error, kFile, row->second.line,
                    "stop " + quoted(v[0]) + " lies at 0,0, which stands for a missing position");
      }
    }
    (*stops)[id] = std::move(stop);
  }
  return true;
}

bool readShapes(const FeedFiles& feed, const std::set<std::string>& shapeIds,
                std::map<std::string, std::vector<FeedShapePoint>>* shapes, std::string* error) {
  constexpr const char* kFile = "shapes.txt";
  if (!hasFeedFile(feed, kFile) || shapeIds.empty()) return true;
  const bool read = readFeedTable(
      feed, kFile,
      {{"shape_id", true},
       {"shape_pt_lat", true},
       {"shape_pt_lon", true},
       {"shape_pt_sequence", true},
       {"shape_dist_traveled", false}},
      [&](std::size_t line, const std::vector<std::string>& v) {
        if (shapeIds.count(v[0]) == 0) return true;
        FeedShapePoint point;
        point.line = line;
        if (!parseDouble(v[1], &point.lat) || std::fabs(point.lat) > 90.0) {
          return fail(error, kFile, line, "shape_pt_lat " + quoted(v[1]) + " is not a latitude");
        }
        if (!parseDouble(v[2], &point.lon) || std::fabs(point.lon) > 180.0) {
          return fail(error, kFile, line, "shape_pt_lon " + quoted(v[2]) + " is not a longitude");
        }
        if (!parseInt(v[3], &point.sequence) || point.sequence < 0) {
          return fail(error, kFile, line,
                      "shape_pt_sequence " + quoted(v[3]) + " is not a whole number >= 0");
        }
        if (!v[4].empty() && (!parseDouble(v[4], &point.distance) || point.distance < 0)) {
          return fail(error, kFile, line,
                      "shape_dist_traveled " + quoted(v[4]) + " is not a number >= 0");
        }
        (*shapes)[v[0]].push_back(point);
        return true;
      },
      error);
  if (!read) return false;
  for (auto& entry : *shapes) {
    std::vector<FeedShapePoint>& points = entry.second;
    std::stable_sort(
        points.begin(), points.end(),
        [](const FeedShapePoint& a, const FeedShapePoint& b) { return a.sequence < b.sequence; });
    for (std::size_t i = 1; i < points.size(); ++i) {
      if (points[i].sequence == points[i - 1].sequence) {
        return fail(error, kFile, points[i].line,
                    "shape " + quoted(entry.first) + " has shape_pt_sequence " +
                        std::to_string(points[i].sequence) + " twice");
      }
    }
  }
  return true;
}

bool readFrequencies(const FeedFiles& feed, const std::set<std::string>& tripIds,
                     std::vector<FeedFrequency>* frequencies, std::string* error) {
  constexpr const char* kFile = "frequencies.txt";
  if (!hasFeedFile(feed, kFile)) return true;
  return readFeedTable(
      feed, kFile,
      {{"trip_id", true},
       {"start_time", true},
       {"end_time", true},
       {"headway_secs", true},
       {"exact_times", false}},
      [&](std::size_t line, const std::vector<std::string>& v) {
        if (tripIds.count(v[0]) == 0) return true;
        FeedFrequency row;
        row.tripId = v[0];
        row.line = line;
        if (!parseFeedTime(v[1], &row.start)) {
          return fail(error, kFile, line,
                      "start_time " + quoted(v[1]) + " is not a time (H:MM:SS)");
        }
        if (!parseFeedTime(v[2], &row.end)) {
          return fail(error, kFile, line, "end_time " + quoted(v[2]) + " is not a time (H:MM:SS)");
        }
        if (row.end < row.start) {
          return fail(error, kFile, line,
                      "end_time " + quoted(v[2]) + " is before start_time " + quoted(v[1]));
        }
        if (!parseInt(v[3], &row.headway) || row.headway <= 0) {
          return fail(error, kFile, line,
                      "headway_secs " + quoted(v[3]) + " is not a whole number above 0");
        }
        if (v[4] != "" && v[4] != "0" && v[4] != "1") {
          return fail(error, kFile, line, "exact_times " + quoted(v[4]) + " is not 0 or 1");
        }
        row.exactTimes = v[4] == "1";
        frequencies->push_back(std::move(row));
        return true;
      },
      error);
}

bool readCalendars(const FeedFiles& feed, std::vector<FeedCalendar>* calendars,
                   std::vector<FeedCalendarDate>* dates, std::string* error) {
  constexpr const char* kCalendar = "calendar.txt";
  constexpr const char* kDates = "calendar_dates.txt";
  const bool hasCalendar = hasFeedFile(feed, kCalendar);
  const bool hasDates = hasFeedFile(feed, kDates);
  if (!hasCalendar && !hasDates) {
    *error = feed.name + ": the feed has neither calendar.txt nor calendar_dates.txt";
    return false;
  }
  static const char* const kDays[7] = {"monday", "tuesday",  "wednesday", "thursday",
                                       "friday", "saturday", "sunday"};
  if (hasCalendar) {
    std::vector<CsvColumn> columns{{"service_id", true}};
    for (const char* day : kDays) columns.push_back({day, true});
    columns.push_back({"start_date", true});
    columns.push_back({"end_date", true});
    const bool read = readFeedTable(
        feed, kCalendar, columns,
        [&](std::size_t line, const std::vector<std::string>& v) {
          FeedCalendar calendar;
          calendar.serviceId = v[0];
          for (int day = 0; day < 7; ++day) {
            if (v[1 + day] != "0" && v[1 + day] != "1") {
              return fail(error, kCalendar, line,
                          std::string(kDays[day]) + " " + quoted(v[1 + day]) + " is not 0 or 1");
            }
            calendar.weekdays[day] = v[1 + day] == "1";
          }
          if (!parseFeedDate(v[8], &calendar.start)) {
            return fail(error, kCalendar, line,
                        "start_date " + quoted(v[8]) + " is not a date (YYYYMMDD)");
          }
          if (!parseFeedDate(v[9], &calendar.end)) {
            return fail(error, kCalendar, line,
                        "end_date " + quoted(v[9]) + " is not a date (YYYYMMDD)");
          }
          calendars->push_back(std::move(calendar));
          return true;
        },
        error);
    if (!read) return false;
  }
  if (!hasDates) return true;
  return readFeedTable(
      feed, kDates, {{"service_id", true}, {"date", true}, {"exception_type", true}},
      [&](std::size_t line, const std::vector<std::string>& v) {
        FeedCalendarDate date{v[0], 0, 0};
        if (!parseFeedDate(v[1], &date.day)) {
          return fail(error, kDates, line, "date " + quoted(v[1]) + " is not a date (YYYYMMDD)");
        }
        if (v[2] != "1" && v[2] != "2") {
          return fail(error, kDates, line, "exception_type " + quoted(v[2]) + " is not 1 or 2");
        }
        date.exception = v[2][0] - '0';
        dates->push_back(std::move(date));
        return true;
      },
      error);
}
