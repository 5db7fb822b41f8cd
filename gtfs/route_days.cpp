#include "gtfs/route_days.h"

#include <map>

#include "gtfs/feed_tables.h"
#include "gtfs/gtfs_time.h"
#include "gtfs/service_days.h"

bool routeDays(const FeedFiles& feed, const std::string& routeId, std::vector<RouteDay>* days,
               std::string* error) {
  std::map<std::string, int> tripsOfService;
  std::vector<FeedCalendar> calendars;
  std::vector<FeedCalendarDate> dates;
  const auto count = [&tripsOfService](FeedTrip&& trip) { ++tripsOfService[trip.serviceId]; };
  if (!readTrips(feed, {routeId}, count, error) ||
      !readCalendars(feed, &calendars, &dates, error)) {
    return false;
  }
  int first = 0, last = 0;
  if (!feedDays(calendars, dates, &first, &last)) return true;
  for (int day = first; day <= last; ++day) {
    int count = 0;
    for (const std::string& service : servicesOn(day, calendars, dates)) {
      const auto found = tripsOfService.find(service);
      if (found != tripsOfService.end()) count += found->second;
    }
    if (count > 0) days->push_back({day, count});
  }
  return true;
}

std::string routeDaysText(const std::vector<RouteDay>& days) {
  std::string text = kRouteDaysHeader;
  for (const RouteDay& day : days) {
    text += isoDate(day.day) + '\t' + weekdayName(weekdayOf(day.day)) + '\t' +
            std::to_string(day.trips) + '\n';
  }
  return text;
}

std::string whenRouteRuns(const std::vector<RouteDay>& days, int day) {
  if (days.empty()) return "it runs on no day of the feed's calendars";
  bool weekdays[7] = {};
  const RouteDay* next = nullptr;
  for (const RouteDay& each : days) {
    weekdays[weekdayOf(each.day)] = true;
    if (next == nullptr && each.day > day) next = &each;
  }
  std::string names;
  for (int w = 0; w < 7; ++w) {
    if (!weekdays[w]) continue;
    names += (names.empty() ? "" : ", ") + std::string(weekdayName(w)) + "s";
  }
  std::string text = "it runs on " + std::to_string(days.size()) +
                     (days.size() == 1 ? " day" : " days") + " from " + isoDate(days.front().day) +
                     " to " + isoDate(days.back().day) + ", on " + names;
  if (next != nullptr) {
    text += "; the next is " + std::string(weekdayName(weekdayOf(next->day))) + " " +
            isoDate(next->day);
  }
  return text + " (--list-dates lists them)";
}
