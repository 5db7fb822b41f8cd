// Which services run on a day, from calendar.txt (weekdays within a range)
// and calendar_dates.txt (exceptions: 1 adds the service on that day, 2
// removes it; an exception wins over the weekly pattern).
#pragma once

#include <set>
#include <string>
#include <vector>

#include "gtfs/feed_files.h"
#include "gtfs/feed_tables.h"

std::set<std::string> servicesOn(int day, const std::vector<FeedCalendar>& calendars,
                                 const std::vector<FeedCalendarDate>& dates);

// The first and last day that the calendars speak of: the earliest start and
// latest end in calendar.txt and the dates of calendar_dates.txt. False when
// both are empty.
bool feedDays(const std::vector<FeedCalendar>& calendars,
              const std::vector<FeedCalendarDate>& dates, int* first, int* last);

// The services running on `day`, read from the feed's calendar files. False
// with `error` set when they are missing or bad, name no day, or `day` lies
// outside them.
bool servicesOfDay(const FeedFiles& feed, int day, std::set<std::string>* services,
                   std::string* error);
