// A feed small enough to read at a glance, for tests and the fuzz target:
// route "R" ("7"), three stops A, B, C (A on a parent station), trips
//   t1 A 08:00 -> B 08:05/08:06 -> C 08:10   direction 0
//   t2 C 08:15 -> B 08:20/08:21 -> A 08:26   direction 1
//   t3 A 25:00 -> B (no time)   -> C 25:10   direction 0, after midnight
//   t4 A 09:00 -> B 09:05                    direction 0, a short working
//   t5 A 10:00 -> B 10:05 -> C 10:10         direction 0, Saturdays only
// no block_id; service WK Monday to Friday in 2024, not on 2024-01-02.
#pragma once

#include <string>

#include "gtfs/feed_files.h"

inline FeedFiles tinyFeed() {
  FeedFiles feed;
  feed.name = "tiny";
  feed.texts["routes.txt"] =
      "route_id,route_short_name,route_long_name,route_type,route_color\n"
      "R,7,\"Alpha - Gamma\",0,FF8000\n"
      "S,8,Unused,3,\n";
  feed.texts["trips.txt"] =
      "trip_id,route_id,service_id,direction_id,trip_headsign\n"
      "t1,R,WK,0,Gamma\n"
      "t2,R,WK,1,Alpha\n"
      "t3,R,WK,0,Gamma\n"
      "t4,R,WK,0,Beta\n"
      "t5,R,SAT,0,Gamma\n";
  feed.texts["stop_times.txt"] =
      "trip_id,stop_sequence,stop_id,arrival_time,departure_time\n"
      "t1,1,A,08:00:00,08:00:00\n"
      "t1,2,B,08:05:00,08:06:00\n"
      "t1,3,C,08:10:00,08:10:00\n"
      "t2,10,C,8:15:00,8:15:00\n"
      "t2,20,B,8:20:00,8:21:00\n"
      "t2,30,A,8:26:00,8:26:00\n"
      "t3,3,C,25:10:00,25:10:00\n"
      "t3,1,A,25:00:00,25:00:00\n"
      "t3,2,B,,\n"
      "t4,1,A,09:00:00,09:00:00\n"
      "t4,2,B,09:05:00,09:05:00\n"
      "t5,1,A,10:00:00,10:00:00\n"
      "t5,2,B,10:05:00,10:05:00\n"
      "t5,3,C,10:10:00,10:10:00\n";
  feed.texts["stops.txt"] =
      "stop_id,stop_name,stop_lat,stop_lon,location_type,parent_station\n"
      "S1,Alpha,-35.0,149.0,1,\n"
      "A,\"Alpha, platform \"\"A\"\"\",-35.0,149.0,0,S1\n"
      "B,Beta,-35.0,149.01,0,\n"
      "C,Gamma,-35.0,149.02,0,\n";
  feed.texts["calendar.txt"] =
      "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,start_date,end_date\n"
      "WK,1,1,1,1,1,0,0,20240101,20241231\n"
      "SAT,0,0,0,0,0,1,0,20240101,20241231\n";
  feed.texts["calendar_dates.txt"] =
      "service_id,date,exception_type\n"
      "WK,20240102,2\n";
  return feed;
}
