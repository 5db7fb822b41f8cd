#!/usr/bin/python3
"""Writes a generated GTFS feed for the measurements of bench/README.md.

  make_feed.py unchainable N DIR   one route "U" of N trips from stop A to
                                   stop B, 20 minutes each, leaving one
                                   second apart from 06:00 (after 24:00 past
                                   86400 trips): nothing ever waits at A, so
                                   no trip can follow another and korvel-gtfs
                                   chains N trips into N vehicles
  make_feed.py city R DIR          a city of R routes "R0".."R{R-1}" on a
                                   street grid of stops 0.4 km apart,
                                   max(25, ceil(sqrt(12.5 R))) a side; route
                                   r runs 25 stops along a row (r even) or a
                                   column (r odd), so routes that cross share
                                   the stop there; both directions every 10
                                   minutes from 05:00 to 23:50 on weekdays
                                   (service WK), every 20 on weekends (WE),
                                   90 s an arc and 30 s dwells, a shape of
                                   49 points a direction; city 68 is a 27 MB
                                   feed, 581,400 stop times

DIR is made if it does not exist and receives the feed's text files (a
folder feed, as korvel-gtfs reads it). Run with Debian's /usr/bin/python3.
"""
import math
import os
import sys


def hms(seconds):
    return f"{seconds // 3600:02d}:{seconds // 60 % 60:02d}:{seconds % 60:02d}"


def write_feed(folder, files):
    os.makedirs(folder, exist_ok=True)
    for name, text in files.items():
        with open(os.path.join(folder, name), "w") as out:
            out.write(text)


def unchainable(n, folder):
    files = {
        "agency.txt": "agency_id,agency_name,agency_url,agency_timezone\n"
                      "G,Generated,http://example.invalid,Etc/UTC\n",
        "routes.txt": "route_id,route_short_name,route_long_name,route_type\n"
                      "U,U,Unchainable,0\n",
        "stops.txt": "stop_id,stop_name,stop_lat,stop_lon\n"
                     "A,Alpha,-35.0,149.0\nB,Beta,-35.0,149.05\n",
        "calendar.txt": "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,"
                        "start_date,end_date\nWK,1,1,1,1,1,1,1,20240101,20241231\n",
    }
    trips = ["trip_id,route_id,service_id,direction_id\n"]
    times = ["trip_id,stop_sequence,stop_id,arrival_time,departure_time\n"]
    for t in range(n):
        start = 6 * 3600 + t
        trips.append(f"t{t},U,WK,0\n")
        times.append(f"t{t},1,A,{hms(start)},{hms(start)}\n")
        times.append(f"t{t},2,B,{hms(start + 1200)},{hms(start + 1200)}\n")
    files["trips.txt"] = "".join(trips)
    files["stop_times.txt"] = "".join(times)
    write_feed(folder, files)


def city(routes, folder):
    side = max(25, math.ceil(math.sqrt(12.5 * routes)))
    # 0.4 km in degrees at 35.3 S: north, and east.
    step_lat, step_lon = 0.4 / 111.0, 0.4 / (111.0 * math.cos(math.radians(35.3)))

    def place(x, y):
        return -35.3 + y * step_lat, 149.0 + x * step_lon

    def route_stops(r):
        line, shift = (r // 2) % side, (r // 2) // side * 7 % (side - 24)
        cells = [(shift + i, line) if r % 2 == 0 else (line, shift + i) for i in range(25)]
        return [f"S{x}_{y}" for x, y in cells], cells

    files = {
        "agency.txt": "agency_id,agency_name,agency_url,agency_timezone\n"
                      "G,Generated,http://example.invalid,Etc/UTC\n",
        "calendar.txt": "service_id,monday,tuesday,wednesday,thursday,friday,saturday,sunday,"
                        "start_date,end_date\nWK,1,1,1,1,1,0,0,20240101,20241231\n"
                        "WE,0,0,0,0,0,1,1,20240101,20241231\n",
    }
    stop_rows = ["stop_id,stop_name,stop_lat,stop_lon\n"]
    for y in range(side):
        for x in range(side):
            lat, lon = place(x, y)
            stop_rows.append(f"S{x}_{y},Street {x} / Avenue {y},{lat:.6f},{lon:.6f}\n")
    route_rows = ["route_id,route_short_name,route_long_name,route_type\n"]
    trip_rows = ["route_id,service_id,trip_id,direction_id,shape_id\n"]
    time_rows = ["trip_id,arrival_time,departure_time,stop_id,stop_sequence,shape_dist_traveled\n"]
    shape_rows = ["shape_id,shape_pt_lat,shape_pt_lon,shape_pt_sequence,shape_dist_traveled\n"]
    for r in range(routes):
        names, cells = route_stops(r)
        route_rows.append(f"R{r},{r},{names[0]} - {names[-1]},3\n")
        for direction in (0, 1):
            order = list(range(25)) if direction == 0 else list(range(24, -1, -1))
            shape = f"R{r}_{direction}"
            for k in range(49):  # the stops and the points halfway between them
                a, b = cells[order[k // 2]], cells[order[(k + 1) // 2]]
                lat, lon = place((a[0] + b[0]) / 2, (a[1] + b[1]) / 2)
                shape_rows.append(f"{shape},{lat:.6f},{lon:.6f},{k},{k * 200}\n")
            for service, every in (("WK", 600), ("WE", 1200)):
                for start in range(5 * 3600, 24 * 3600, every):
                    trip = f"R{r}_{direction}_{service}_{start // 60}"
                    trip_rows.append(f"R{r},{service},{trip},{direction},{shape}\n")
                    for i, s in enumerate(order):
                        arrive = start + i * 120
                        leave = arrive if i in (0, 24) else arrive + 30
                        time_rows.append(f"{trip},{hms(arrive)},{hms(leave)},{names[s]},"
                                         f"{i + 1},{i * 400}\n")
    files["stops.txt"] = "".join(stop_rows)
    files["routes.txt"] = "".join(route_rows)
    files["trips.txt"] = "".join(trip_rows)
    files["stop_times.txt"] = "".join(time_rows)
    files["shapes.txt"] = "".join(shape_rows)
    write_feed(folder, files)


def main():
    kinds = {"unchainable": unchainable, "city": city}
    if len(sys.argv) != 4 or sys.argv[1] not in kinds:
        sys.exit(__doc__)
    kinds[sys.argv[1]](int(sys.argv[2]), sys.argv[3])


if __name__ == "__main__":
    main()
