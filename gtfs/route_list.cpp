#include "gtfs/route_list.h"

#include <map>
#include <set>
#include <utility>

#include "gtfs/feed_tables.h"
#include "gtfs/service_days.h"

bool listRoutes(const FeedFiles& feed, int day, std::ostream& out, std::string* error) {
  std::vector<FeedRoute> routes;
  // Trips by route and service, counted as they are read.
  std::map<std::pair<std::string, std::string>, int> trips;
  const auto count = [&trips](FeedTrip&& trip) { ++trips[{trip.routeId, trip.serviceId}]; };
  if (!readRoutes(feed, &routes, error) || !readTrips(feed, {}, count, error)) return false;
  std::set<std::string> services;
  if (day >= 0 && !servicesOfDay(feed, day, &services, error)) return false;
  std::map<std::string, int> tripCount;
  for (const auto& [routeAndService, number] : trips) {
    if (day < 0 || services.count(routeAndService.second) > 0) {
      tripCount[routeAndService.first] += number;
    }
  }
  out << kRouteListHeader;
  for (const FeedRoute& route : routes) {
    out << route.id << '\t' << route.shortName << '\t' << route.longName << '\t' << route.type
        << '\t' << tripCount[route.id] << '\n';
  }
  return true;
}
