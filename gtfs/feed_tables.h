// The records korvel-gtfs takes from a feed's tables, and the readers that
// check them. Each reads its table in pieces (gtfs/feed_files.h) and keeps
// only the records it is asked for. Times are seconds after the service day's start (they pass
// 86400 after midnight); dates are serial day numbers (gtfs_time.h). Every
// reader returns false with `error` set to "FILE:LINE: what is wrong", or
// "FEED: the feed has no FILE" for a missing required file.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "gtfs/csv_reader.h"
#include "gtfs/feed_files.h"

struct FeedRoute {
  std::string id;
  std::string shortName;
  std::string longName;
  std::string colour;  // "RRGGBB" or ""
  std::string type;    // route_type as written (0 tram, 3 bus, ...)
};

struct FeedTrip {
  std::string id;
  std::string routeId;
  std::string serviceId;
  std::string blockId;  // "" when the feed gives none
  std::string headsign;
  int direction = -1;   // direction_id 0 or 1; -1 when the feed gives none
  std::string shapeId;  // "" when the feed gives none
};

struct FeedStopTime {
  int sequence = 0;
  int arrival = -1;  // -1: not given (a stop between timepoints)
  int departure = -1;
  std::string stopId;
  std::size_t line = 0;  // in stop_times.txt, for messages
  double distance = -1;  // shape_dist_traveled in the feed's unit; -1: not given
};

// A point of shapes.txt.
struct FeedShapePoint {
  int sequence = 0;
  double lat = 0.0;
  double lon = 0.0;
  double distance = -1;  // shape_dist_traveled; -1: not given
  std::size_t line = 0;  // in shapes.txt, for messages
};

struct FeedStop {
  std::string id;
  std::string name;
  std::string parent;  // parent_station, "" if none
  double lat = 0.0;
  double lon = 0.0;
  std::size_t line = 0;  // in stops.txt, for messages
};

struct FeedCalendar {
  std::string serviceId;
  bool weekdays[7] = {};  // Monday first
  int start = 0;          // first and last day, both included
  int end = 0;
};

struct FeedCalendarDate {
  std::string serviceId;
  int day = 0;
  int exception = 0;  // 1 service added on that day, 2 removed
};

// Reads the feed's table `file` through readCsvTable, piece by piece; a
// feed without it is the error "FEED: the feed has no FILE".
bool readFeedTable(const FeedFiles& feed, const char* file, const std::vector<CsvColumn>& columns,
                   const CsvRecordFn& onRecord, std::string* error);

bool readRoutes(const FeedFiles& feed, std::vector<FeedRoute>* routes, std::string* error);

// Calls `onTrip` with each trip of the routes in `routeIds`, or of all
// routes when it is empty, in the file's order; rows of other routes are
// not checked.
using FeedTripFn = std::function<void(FeedTrip&& trip)>;
bool readTrips(const FeedFiles& feed, const std::set<std::string>& routeIds,
               const FeedTripFn& onTrip, std::string* error);

// The stop times of the trips in `tripIds`, by trip, in stop_sequence order.
bool readStopTimes(const FeedFiles& feed, const std::set<std::string>& tripIds,
                   std::map<std::string, std::vector<FeedStopTime>>* stopTimes, std::string* error);

// The stops with ids in `stopIds` and their parent stations; each needs a
// position, and 0,0 (what feeds write for a position they lack) is none.
bool readStops(const FeedFiles& feed, const std::set<std::string>& stopIds,
               std::map<std::string, FeedStop>* stops, std::string* error);

// The points of the shapes in `shapeIds`, by shape, in shape_pt_sequence
// order (none when the feed lacks shapes.txt).
bool readShapes(const FeedFiles& feed, const std::set<std::string>& shapeIds,
                std::map<std::string, std::vector<FeedShapePoint>>* shapes, std::string* error);

// One row of frequencies.txt: trip `tripId` leaves its first stop every
// `headway` seconds from `start` on, before `end`.
struct FeedFrequency {
  std::string tripId;
  int start = 0;
  int end = 0;
  int headway = 0;
  bool exactTimes = false;  // exact_times 1: a timetable; 0 or none: a headway kept
  std::size_t line = 0;     // in frequencies.txt, for messages
};

// The rows of frequencies.txt for the trips in `tripIds` (none when the
// feed lacks the file), in the file's order.
bool readFrequencies(const FeedFiles& feed, const std::set<std::string>& tripIds,
                     std::vector<FeedFrequency>* frequencies, std::string* error);

// calendar.txt and calendar_dates.txt; either may be absent, not both.
bool readCalendars(const FeedFiles& feed, std::vector<FeedCalendar>* calendars,
                   std::vector<FeedCalendarDate>* dates, std::string* error);
