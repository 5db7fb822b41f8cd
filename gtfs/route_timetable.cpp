#include "gtfs/route_timetable.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <set>

#include "gtfs/frequency_trips.h"
#include "gtfs/gtfs_time.h"
#include "gtfs/headway_periods.h"
#include "gtfs/rotations.h"
#include "gtfs/route_days.h"
#include "gtfs/service_days.h"
#include "model/arc_geometry.h"
#include "model/clock.h"
#include "scenario/scenario_reader.h"

namespace {

constexpr double kEarthRadiusKm = 6371.0;
constexpr double kPi = 3.14159265358979323846;
// The slowest speed written: the file shows speeds with 4 decimals.
constexpr double kMinScenarioSpeed = 0.01;

// Straight-line distance, equirectangular around the two points' mean
// latitude: the error is far below a stop spacing.
double distanceKm(const FeedStop& a, const FeedStop& b) {
  const double toRadians = kPi / 180.0;
  const double x = (b.lon - a.lon) * toRadians * std::cos((a.lat + b.lat) / 2.0 * toRadians);
  const double y = (b.lat - a.lat) * toRadians;
  return kEarthRadiusKm * std::sqrt(x * x + y * y);
}

double median(std::vector<int> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

struct DayTrip {
  const FeedTrip* trip;
  std::vector<FeedStopTime>* times;
  std::vector<std::string> pattern;  // stop ids in order
};

// Whether the stop times [from, to] give shape_dist_traveled at every stop,
// never decreasing, and some way between the ends.
bool shapeDistances(const std::vector<FeedStopTime>& times, std::size_t from, std::size_t to) {
  for (std::size_t j = from; j <= to; ++j) {
    if (times[j].distance < 0 || (j > from && times[j].distance < times[j - 1].distance)) {
      return false;
    }
  }
  return times[to].distance > times[from].distance;
}

// Fills the times a feed leaves out between timepoints, as GTFS says to
// interpolate them: in proportion to shape_dist_traveled where the stops
// give it, else to the straight-line distance; and an arrival or departure
// given alone.
bool fillTimes(const std::string& tripId, std::vector<FeedStopTime>* times,
               const std::map<std::string, FeedStop>& stops, std::string* error) {
  for (FeedStopTime& time : *times) {
    if (time.arrival < 0) time.arrival = time.departure;
    if (time.departure < 0) time.departure = time.arrival;
  }
  if (times->front().departure < 0 || times->back().arrival < 0) {
    *error = "stop_times.txt: trip '" + tripId + "' has no time at its " +
             (times->front().departure < 0 ? "first" : "last") + " stop";
    return false;
  }
  std::size_t known = 0;
  for (std::size_t i = 1; i < times->size(); ++i) {
    if ((*times)[i].arrival < 0) continue;
    double total = 0.0;
    std::vector<double> along(i - known + 1, 0.0);
    const bool byShape = shapeDistances(*times, known, i);
    for (std::size_t j = known + 1; j <= i; ++j) {
      total = byShape ? (*times)[j].distance - (*times)[known].distance
                      : total + distanceKm(stops.at((*times)[j - 1].stopId),
                                           stops.at((*times)[j].stopId));
      along[j - known] = total;
    }
    const int from = (*times)[known].departure;
    const int span = (*times)[i].arrival - from;
    for (std::size_t j = known + 1; j < i; ++j) {
      const double share =
          total > 0.0 ? along[j - known] / total : static_cast<double>(j - known) / (i - known);
      (*times)[j].arrival = (*times)[j].departure =
          from + static_cast<int>(std::lround(share * span));
    }
    known = i;
  }
  // Running or dwell times below zero cannot be run; the feed is wrong.
  for (std::size_t i = 0; i < times->size(); ++i) {
    const FeedStopTime& time = (*times)[i];
    if (time.departure < time.arrival || (i > 0 && time.arrival < (*times)[i - 1].departure)) {
      *error = "stop_times.txt: trip '" + tripId + "' goes back in time at stop_sequence " +
               std::to_string(time.sequence);
      return false;
    }
  }
  return true;
}

// A stop named twice in a row is one stop served once: from the first
// arrival to the last departure.
void mergeRepeatedStops(std::vector<FeedStopTime>* times) {
  std::vector<FeedStopTime> merged;
  for (const FeedStopTime& time : *times) {
    if (!merged.empty() && merged.back().stopId == time.stopId) {
      merged.back().departure = time.departure;
    } else {
      merged.push_back(time);
    }
  }
  *times = std::move(merged);
}

// A scenario takes running and dwell times of at most a day; longer ones
// are a feed's mistake, refused at the stop time that shows them.
bool checkTripSpans(const std::string& tripId, const std::vector<FeedStopTime>& times,
                    std::string* error) {
  constexpr int kMaxSeconds = static_cast<int>(kMaxScenarioMinutes) * 60;
  for (std::size_t i = 0; i < times.size(); ++i) {
    const FeedStopTime& time = times[i];
    const int dwell = time.departure - time.arrival;
    const int running = i > 0 ? time.arrival - times[i - 1].departure : 0;
    if (dwell <= kMaxSeconds && running <= kMaxSeconds) continue;
    *error = "stop_times.txt:" + std::to_string(time.line) + ": trip '" + tripId + "' " +
             (dwell > kMaxSeconds ? "stands " + std::to_string(dwell / 60) + " minutes at stop '"
                                  : "runs " + std::to_string(running / 60) + " minutes to stop '") +
             time.stopId + "'; a scenario takes at most " +
             std::to_string(static_cast<int>(kMaxScenarioMinutes));
    return false;
  }
  return true;
}

std::string stationName(const std::map<std::string, FeedStop>& stops, const FeedStop& stop) {
  const auto parent = stops.find(stop.parent);
  if (parent != stops.end() && !parent->second.name.empty()) return parent->second.name;
  return stop.name.empty() ? stop.id : stop.name;
}

}  // namespace

bool findRoute(const std::vector<FeedRoute>& routes, const std::string& wanted, FeedRoute* route,
               std::string* error) {
  for (const FeedRoute& candidate : routes) {
    if (candidate.id == wanted) {
      *route = candidate;
      return true;
    }
  }
  std::vector<const FeedRoute*> named;
  for (const FeedRoute& candidate : routes) {
    if (candidate.shortName == wanted) named.push_back(&candidate);
  }
  if (named.size() == 1) {
    *route = *named[0];
    return true;
  }
  if (named.empty()) {
    *error = "the feed has no route '" + wanted + "' (--list-routes lists its routes)";
  } else {
    *error = "route '" + wanted + "' is ambiguous: the short name of routes";
    for (const FeedRoute* candidate : named) *error += " '" + candidate->id + "'";
    *error += "; give a route_id";
  }
  return false;
}

bool findRoutes(const std::vector<FeedRoute>& routes, const std::vector<std::string>& wanted,
                std::vector<FeedRoute>* found, std::string* error) {
  std::set<std::string> taken;
  const auto take = [&](const std::string& name) {
    FeedRoute route;
    if (!findRoute(routes, name, &route, error)) return false;
    if (!taken.insert(route.id).second) {
      *error = "route '" + route.id + "' is asked for twice";
      return false;
    }
    found->push_back(std::move(route));
    return true;
  };
  for (const std::string& value : wanted) {
    FeedRoute whole;
    std::string wholeError;
    if (value.find(',') == std::string::npos || findRoute(routes, value, &whole, &wholeError)) {
      if (!take(value)) return false;
      continue;
    }
    std::size_t start = 0;
    for (;;) {
      const std::size_t comma = value.find(',', start);
      const std::string name = value.substr(start, comma - start);
      if (name.empty()) {
        *error = "route list '" + value + "' has an empty entry";
        return false;
      }
      if (!take(name)) return false;
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
  }
  return true;
}

namespace {

// The routes' trips on the day with their stop times and stops; the records
// own what DayTrip points to.
struct DayFeed {
  std::vector<FeedTrip> trips;
  std::map<std::string, std::vector<FeedStopTime>> stopTimes;
  std::map<std::string, FeedStop> stops;
  std::map<std::string, std::vector<FeedShapePoint>> shapes;  // of the day's trips
  // The trips frequencies.txt gives and their times; deques, so that
  // DayTrip's pointers stay put as they grow.
  std::deque<FeedTrip> repeatedTrips;
  std::deque<std::vector<FeedStopTime>> repeatedTimes;
  std::vector<DayTrip> dayTrips;  // trips of two stops or more, in trips.txt order
  // Routes with a trip that gives no direction_id: their lines are patterns.
  std::set<std::string> routesWithoutDirection;
  int frequencyTrips = 0;         // day trips that frequencies.txt lists
  int expandedTrips = 0;          // the trips they became
};

// The frequencies.txt rows by trip, each trip's no more than a scenario
// can run on top of those before it.
bool frequenciesByTrip(const FeedFiles& feed, const std::set<std::string>& tripIds,
                       std::map<std::string, std::vector<FeedFrequency>>* byTrip,
                       std::string* error) {
  std::vector<FeedFrequency> rows;
  if (!readFrequencies(feed, tripIds, &rows, error)) return false;
  long long trips = 0;
  for (FeedFrequency& row : rows) {
    trips += (static_cast<long long>(row.end) - row.start + row.headway - 1) / row.headway;
    if (trips > kMaxFrequencyTrips) {
      *error = "frequencies.txt:" + std::to_string(row.line) + ": the route runs more than " +
               std::to_string(kMaxFrequencyTrips) +
               " trips of frequencies.txt on one day; a scenario holds at most that";
      return false;
    }
    (*byTrip)[row.tripId].push_back(std::move(row));
  }
  return true;
}

// The day of the routes in `routeIds`, or of every route when it is empty.
bool readDay(const FeedFiles& feed, const std::set<std::string>& routeIds,
             const std::set<std::string>& services, DayFeed* day, std::string* error) {
  // Only the day's trips are kept, and then only their stop times.
  std::set<std::string> tripIds;
  const bool tripsRead = readTrips(
      feed, routeIds,
      [&](FeedTrip&& trip) {
        if (services.count(trip.serviceId) > 0 && tripIds.insert(trip.id).second) {
          day->trips.push_back(std::move(trip));
        }
      },
      error);
  if (!tripsRead) return false;
  if (!readStopTimes(feed, tripIds, &day->stopTimes, error)) return false;
  std::set<std::string> stopIds;
  for (const auto& entry : day->stopTimes) {
    for (const FeedStopTime& time : entry.second) stopIds.insert(time.stopId);
  }
  if (!readStops(feed, stopIds, &day->stops, error)) return false;
  std::set<std::string> shapeIds;
  for (const FeedTrip& trip : day->trips) {
    if (!trip.shapeId.empty()) shapeIds.insert(trip.shapeId);
  }
  if (!readShapes(feed, shapeIds, &day->shapes, error)) return false;
  std::map<std::string, std::vector<FeedFrequency>> frequencies;
  if (!frequenciesByTrip(feed, tripIds, &frequencies, error)) return false;
  // A trip of fewer than two stops goes nowhere; it is left out.
  for (const FeedTrip& trip : day->trips) {
    const auto found = day->stopTimes.find(trip.id);
    if (found == day->stopTimes.end() || found->second.size() < 2) continue;
    if (!fillTimes(trip.id, &found->second, day->stops, error)) return false;
    mergeRepeatedStops(&found->second);
    if (found->second.size() < 2) continue;
    if (!checkTripSpans(trip.id, found->second, error)) return false;
    std::vector<std::string> pattern;
    pattern.reserve(found->second.size());
    for (const FeedStopTime& time : found->second) pattern.push_back(time.stopId);
    if (trip.direction < 0) day->routesWithoutDirection.insert(trip.routeId);
    const auto repeated = frequencies.find(trip.id);
    if (repeated == frequencies.end()) {
      day->dayTrips.push_back({&trip, &found->second, std::move(pattern)});
      continue;
    }
    // The listed trip stands for its repetitions, each a trip of its own;
    // they share no block, as one vehicle cannot run them all.
    ++day->frequencyTrips;
    for (const int start : frequencyStarts(repeated->second)) {
      FeedTrip copy = trip;
      copy.id = frequencyTripId(trip.id, start);
      copy.blockId.clear();
      day->repeatedTrips.push_back(std::move(copy));
      day->repeatedTimes.push_back(shiftedTimes(found->second, start));
      day->dayTrips.push_back({&day->repeatedTrips.back(), &day->repeatedTimes.back(), pattern});
      ++day->expandedTrips;
    }
  }
  return true;
}

// The trips of one line to be: its pattern's and those left out.
struct Group {
  int direction = -1;
  std::vector<std::string> pattern;
  std::vector<const DayTrip*> kept;
  int dropped = 0;
  int firstDeparture = 0;
};

// Route `routeId`'s directions, or each pattern its own group when a trip of
// the route lacks a direction; directions in order, patterns by number of
// trips, then first departure.
std::vector<Group> groupTrips(const DayFeed& day, const std::string& routeId) {
  const bool everyDirection = day.routesWithoutDirection.count(routeId) == 0;
  std::map<std::string, std::vector<const DayTrip*>> members;
  for (const DayTrip& trip : day.dayTrips) {
    if (trip.trip->routeId != routeId) continue;
    std::string key;
    if (everyDirection) {
      key = std::to_string(trip.trip->direction);
    } else {
      for (const std::string& stop : trip.pattern) key += stop + '\n';
    }
    members[key].push_back(&trip);
  }
  std::vector<Group> groups;
  for (const auto& entry : members) {
    const std::vector<const DayTrip*>& trips = entry.second;
    std::map<std::vector<std::string>, int> counts;
    for (const DayTrip* trip : trips) ++counts[trip->pattern];
    // The most frequent pattern; a tie goes to the longer, then to the one
    // trips.txt names first.
    const std::vector<std::string>* best = nullptr;
    for (const DayTrip* trip : trips) {
      const int count = counts[trip->pattern];
      if (best == nullptr || count > counts[*best] ||
          (count == counts[*best] && trip->pattern.size() > best->size())) {
        best = &trip->pattern;
      }
    }
    Group group;
    group.direction = everyDirection ? trips.front()->trip->direction : -1;
    group.pattern = *best;
    for (const DayTrip* trip : trips) {
      if (trip->pattern == *best) {
        group.kept.push_back(trip);
      } else {
        ++group.dropped;
      }
    }
    group.firstDeparture = group.kept.front()->times->front().departure;
    for (const DayTrip* trip : group.kept) {
      group.firstDeparture = std::min(group.firstDeparture, trip->times->front().departure);
    }
    groups.push_back(std::move(group));
  }
  std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
    if (a.direction != b.direction) return a.direction < b.direction;
    if (a.kept.size() != b.kept.size()) return a.kept.size() > b.kept.size();
    return a.firstDeparture < b.firstDeparture;
  });
  return groups;
}

// The pieces of the group's most frequent shape between its stops, placed
// as its first trip of that shape serves them; none without a shape.
std::vector<std::vector<GeoPoint>> lineShape(const Group& group, const DayFeed& day) {
  std::map<std::string, int> counts;
  const DayTrip* chosen = nullptr;
  for (const DayTrip* trip : group.kept) {
    const std::string& id = trip->trip->shapeId;
    if (id.empty() || day.shapes.count(id) == 0) continue;
    const int count = ++counts[id];
    if (chosen == nullptr || count > counts[chosen->trip->shapeId]) chosen = trip;
  }
  if (chosen == nullptr) return std::vector<std::vector<GeoPoint>>(group.pattern.size() - 1);
  // The first kept trip of the chosen shape gives the stops' distances.
  for (const DayTrip* trip : group.kept) {
    if (trip->trip->shapeId == chosen->trip->shapeId) {
      chosen = trip;
      break;
    }
  }
  std::vector<ShapeStop> stops;
  for (const FeedStopTime& time : *chosen->times) {
    const FeedStop& stop = day.stops.at(time.stopId);
    stops.push_back({stop.lat, stop.lon, time.distance});
  }
  return cutShape(day.shapes.at(chosen->trip->shapeId), stops);
}

// Km from one stop through the points to the next, by great circles (as
// the scenario reader measures an arc under the km rule).
double arcKm(const FeedStop& from, const std::vector<GeoPoint>& points, const FeedStop& to) {
  double km = 0.0, lat = from.lat, lon = from.lon;
  for (const GeoPoint& point : points) {
    km += greatCircleKm(lat, lon, point.lat, point.lon);
    lat = point.lat;
    lon = point.lon;
  }
  return km + greatCircleKm(lat, lon, to.lat, to.lon);
}

// Adds the group, of route number `routeIndex` in `out->routes`, as line
// number `index`: its stops (those not yet known, also to other routes),
// running and dwell times, speed and trips.
void addLine(const Group& group, int routeIndex, int index, const DayFeed& day,
             std::map<std::string, int>* stopIndex, RouteTimetable* out) {
  const std::map<std::string, FeedStop>& stops = day.stops;
  const FeedRoute& route = out->routes[static_cast<std::size_t>(routeIndex)];
  TimetableLine line;
  line.route = routeIndex;
  line.direction = group.direction;
  line.trips = static_cast<int>(group.kept.size());
  line.droppedTrips = group.dropped;
  line.name = (route.shortName.empty() ? route.id : route.shortName) + ": " +
              stationName(stops, stops.at(group.pattern.front())) + "->" +
              stationName(stops, stops.at(group.pattern.back()));
  for (const std::string& id : group.pattern) {
    const auto [at, added] = stopIndex->emplace(id, static_cast<int>(out->stops.size()));
    if (added) {
      const FeedStop& stop = stops.at(id);
      out->stops.push_back(
          {id, stop.name, stop.parent.empty() ? id : stop.parent, stop.lat, stop.lon});
    }
    line.stops.push_back(at->second);
  }
  const std::size_t n = group.pattern.size();
  line.arcPoints = lineShape(group, day);
  double running = 0.0;
  for (std::size_t s = 0; s < n; ++s) {
    std::vector<int> dwells, runs;
    for (const DayTrip* trip : group.kept) {
      const std::vector<FeedStopTime>& times = *trip->times;
      dwells.push_back(times[s].departure - times[s].arrival);
      if (s + 1 < n) runs.push_back(times[s + 1].arrival - times[s].departure);
    }
    line.dwellMinutes.push_back(median(dwells) / 60.0);
    if (s + 1 < n) {
      // A feed of whole minutes shows stops a minute apart at one time; a
      // vehicle still needs a step to get there.
      line.runningMinutes.push_back(std::max(median(runs) / 60.0, kClockStep));
      running += line.runningMinutes.back();
      line.lengthKm +=
          arcKm(stops.at(group.pattern[s]), line.arcPoints[s], stops.at(group.pattern[s + 1]));
    }
  }
  // Running minutes govern every arc, so the speed is only what the file
  // must hold: positive, also for a line of one place, and at most
  // kMaxScenarioSpeed (stops far apart in little time give more).
  line.speed = std::clamp(std::max(line.lengthKm, 0.001) / (running / 60.0), kMinScenarioSpeed,
                          kMaxScenarioSpeed);
  std::vector<const DayTrip*> byDeparture = group.kept;
  std::stable_sort(byDeparture.begin(), byDeparture.end(), [](const DayTrip* a, const DayTrip* b) {
    return a->times->front().departure < b->times->front().departure;
  });
  std::vector<PeriodTrip> periodTrips;
  for (const DayTrip* trip : byDeparture) {
    PeriodTrip& times = periodTrips.emplace_back();
    for (const FeedStopTime& time : *trip->times) {
      times.arrivals.push_back(time.arrival);
      times.departures.push_back(time.departure);
    }
  }
  line.periods = runningPeriods(periodTrips);
  out->lines.push_back(std::move(line));
  for (const DayTrip* trip : group.kept) {
    TimetableTrip kept{trip->trip->id, trip->trip->blockId, index, {}, {}};
    for (const FeedStopTime& time : *trip->times) {
      kept.arrivals.push_back(time.arrival);
      kept.departures.push_back(time.departure);
    }
    out->trips.push_back(std::move(kept));
  }
}

// Orders the trips by departure and derives the rotations and headways.
void addRotationsAndHeadways(RouteTimetable* out) {
  std::stable_sort(out->trips.begin(), out->trips.end(),
                   [](const TimetableTrip& a, const TimetableTrip& b) {
                     if (a.departures.front() != b.departures.front()) {
                       return a.departures.front() < b.departures.front();
                     }
                     return a.line < b.line;
                   });
  std::vector<ChainTrip> chainTripsIn;
  for (const TimetableTrip& trip : out->trips) {
    const TimetableLine& line = out->lines[trip.line];
    chainTripsIn.push_back({trip.blockId, trip.departures.front(), trip.arrivals.back(),
                            out->stops[line.stops.front()].station,
                            out->stops[line.stops.back()].station});
    out->lastArrivalMinutes = std::max(out->lastArrivalMinutes, minutesOf(trip.arrivals.back()));
  }
  out->rotations = chainTrips(chainTripsIn);
  for (std::size_t l = 0; l < out->lines.size(); ++l) {
    std::vector<double> departures;
    for (const TimetableTrip& trip : out->trips) {
      if (trip.line == static_cast<int>(l))
        departures.push_back(minutesOf(trip.departures.front()));
    }
    for (const HeadwayPeriod& period : headwayPeriods(static_cast<int>(l), departures)) {
      out->headways.push_back(period);
    }
  }
}

// What a scenario file cannot hold: more lines or vehicles than its limits.
bool checkScenarioLimits(const RouteTimetable& t, std::string* error) {
  const ScenarioLimits limits;
  std::string route = t.routes.size() == 1 ? "route" : "routes";
  for (std::size_t r = 0; r < t.routes.size(); ++r) {
    route += (r == 0 ? " '" : ", '") + t.routes[r].id + "'";
  }
  route += " on " + isoDate(t.day);
  const auto tooMany = [&](std::size_t count, int limit, const std::string& what) {
    if (count <= static_cast<std::size_t>(limit)) return false;
    *error = "trips.txt: " + route + " needs " + std::to_string(count) + " " + what +
             "; a scenario holds at most " + std::to_string(limit);
    return true;
  };
  if (tooMany(t.lines.size(), limits.maxLines, "lines (directions or stop patterns)") ||
      tooMany(t.rotations.size(), limits.maxVehicles, "vehicles") ||
      tooMany(t.stops.size(), limits.maxStops, "stops") ||
      tooMany(t.headways.size(), limits.maxHeadways, "headway periods")) {
    return false;
  }
  std::size_t periods = 0;
  for (const TimetableLine& line : t.lines) periods += line.periods.size();
  if (tooMany(periods, limits.maxRunningTimes, "periods of running times")) return false;
  for (const std::vector<int>& rotation : t.rotations) {
    if (tooMany(rotation.size(), limits.maxTasksPerVehicle, "trips on one vehicle")) return false;
  }
  return true;
}

}  // namespace

bool extractRoutes(const FeedFiles& feed, const std::vector<std::string>& wanted, int day,
                   RouteTimetable* out, std::string* error) {
  std::vector<FeedRoute> routes;
  std::set<std::string> services;
  if (!readRoutes(feed, &routes, error) ||
      (!wanted.empty() && !findRoutes(routes, wanted, &out->routes, error)) ||
      !servicesOfDay(feed, day, &services, error)) {
    return false;
  }
  out->day = day;
  std::set<std::string> routeIds;
  for (const FeedRoute& route : out->routes) routeIds.insert(route.id);
  DayFeed dayFeed;
  if (!readDay(feed, routeIds, services, &dayFeed, error)) return false;
  out->frequencyTrips = dayFeed.frequencyTrips;
  out->expandedTrips = dayFeed.expandedTrips;
  std::map<std::string, int> tripsOfRoute;
  for (const DayTrip& trip : dayFeed.dayTrips) ++tripsOfRoute[trip.trip->routeId];
  if (wanted.empty()) {
    // Every route: those that run on the day, in routes.txt's order.
    for (const FeedRoute& route : routes) {
      if (tripsOfRoute.count(route.id) > 0) out->routes.push_back(route);
    }
    if (out->routes.empty()) {
      *error = "no route has trips on " + isoDate(day) + ", a " + weekdayName(weekdayOf(day));
      return false;
    }
  }
  for (std::size_t r = 0; r < out->routes.size(); ++r) {
    const FeedRoute& route = out->routes[r];
    if (tripsOfRoute.count(route.id) > 0) continue;
    // Named as the user named it, when one route was asked for.
    const std::string name = wanted.size() == 1 && out->routes.size() == 1 ? wanted[0] : route.id;
    *error = "route '" + name + "' has no trips on " + isoDate(day) + ", a " +
             weekdayName(weekdayOf(day));
    std::vector<RouteDay> days;
    std::string daysError;
    if (routeDays(feed, route.id, &days, &daysError)) *error += "; " + whenRouteRuns(days, day);
    return false;
  }
  std::map<std::string, int> stopIndex;
  int index = 0;
  for (std::size_t r = 0; r < out->routes.size(); ++r) {
    for (const Group& group : groupTrips(dayFeed, out->routes[r].id)) {
      addLine(group, static_cast<int>(r), index++, dayFeed, &stopIndex, out);
    }
  }
  addRotationsAndHeadways(out);
  return checkScenarioLimits(*out, error);
}

bool extractRoute(const FeedFiles& feed, const std::string& wanted, int day, RouteTimetable* out,
                  std::string* error) {
  return extractRoutes(feed, {wanted}, day, out, error);
}
