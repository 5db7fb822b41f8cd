// korvel-gtfs --list-routes: the feed's routes, one a line, tab-separated
// under a header: route_id, route_short_name, route_long_name, route_type
// and the number of trips (all the feed's, or those running on one day).
#pragma once

#include <ostream>
#include <string>

#include "gtfs/feed_files.h"

inline constexpr char kRouteListHeader[] = "route_id\tshort_name\tlong_name\ttype\ttrips\n";

// `day` < 0: every trip counts. Returns false with `error` set when the files
// are missing or bad or the day lies outside the feed's calendars.
bool listRoutes(const FeedFiles& feed, int day, std::ostream& out, std::string* error);
