#include "gtfs/route_list.h"

#include <map>
#include <set>

#include "gtfs/feed_tables.h"
#include "gtfs/service_days.h"

bool listRoutes(const FeedFiles& feed, int day, std::ostream& out, std::string* error) {
  std::vector<FeedRoute> routes;
  std::vector<FeedTrip> trips;
  if (!readRoutes(feed, &routes, error) || !readTrips(feed, "", &trips, error)) return false;
  std::set<std::string> services;
  if (day >= 0 && !servicesOfDay(feed, day, &services, error)) return false;
  std::map<std::string, int> tripCount;
  for (const FeedTrip& trip : trips) {
    if (day < 0 || services.count(trip.serviceId) > 0) ++tripCount[trip.routeId];
  }
  out << kRouteListHeader;
  for (const FeedRoute& route : routes) {
    out << route.id << '\t' << route.shortName << '\t' << route.longName << '\t' << route.type
        << '\t' << tripCount[route.id] << '\n';
  }
  return true;
}
