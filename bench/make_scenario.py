#!/usr/bin/python3
"""Writes a large scenario file for the measurements of bench/README.md.

  make_scenario.py fleet N      a line of 101 stops out and back, N vehicles
                                each running out and back once, sent out one
                                every 0.1 minutes: a day that holds N vehicles
  make_scenario.py ring N       N vehicles sent out evenly around a ring of
                                200 stops (stop 200 the terminal at stop 0's
                                place), random dwells, two-sided control at
                                every second stop, a 600-minute day
  make_scenario.py windows N    the built-in day's line with N dispatch
                                windows spread over a 1000-minute day, of
                                vehicles without rotations: the cost of
                                looking at windows, nothing else
  make_scenario.py city R [V]   a city of R routes on a street grid of
                                stops 0.4 km apart, sqrt(12.5 R) a side (at
                                least 25), every route 25 stops along a row
                                or a column (routes that cross share the stop
                                there; past 2 sqrt(12.5 R) routes two share
                                a row for 12 stops),
                                out and back as two lines; V vehicles (25
                                per route unless given) sent out evenly over
                                a round trip from 05:00, running out and back
                                until the day ends at 24:00; random dwells
  make_scenario.py city R [V] --paired
                                the same, but every row or column that holds
                                a route holds two sharing 12 stops, as every
                                one of the full city (200 routes) does: a
                                smaller city of the same kind (the grid at
                                least 38 a side). city 200 --paired is
                                city 200.

Run with Debian's /usr/bin/python3; prints the TOML on standard output.
"""
import sys


def stops(count):
    for s in range(count):
        yield f"[[stops]]\nnumber = {s}\nx = {s * 0.5}\ny = 0.0\n"


def fleet(n):
    out = [f"[day]\nend = {n * 0.1 + 10:.1f}\n\n[dwell]\nbase = 0.2\n\n[fleet]\nsize = {n}\n"]
    out += stops(101)
    out.append("[[lines]]\nnumber = 0\nname = \"out\"\ncolour = [1.0, 1.0, 0.0]\n"
               f"stops = {list(range(101))}\n")
    out.append("[[lines]]\nnumber = 1\nname = \"back\"\ncolour = [0.0, 1.0, 1.0]\n"
               f"stops = {list(range(100, -1, -1))}\n")
    for v in range(n):
        out.append(f"[[vehicles]]\nnumber = {v}\nspeed = 25.0\nrotation = [0, 1]\n")
    for v in range(n):
        out.append(f"[[dispatch]]\nfrom = {v * 0.1:.1f}\nto = {v * 0.1 + 0.05:.2f}\nvehicle = {v}\n")
    return out


def windows(n):
    out = ["[day]\nend = 1000.0\n\n[fleet]\nsize = 2\n"]
    out += stops(3)
    out.append("[[lines]]\nnumber = 0\nname = \"out\"\ncolour = [1.0, 1.0, 0.0]\nstops = [0, 1, 2]\n")
    out.append("[[vehicles]]\nnumber = 0\nspeed = 25.0\nrotation = [0]\n")
    out.append("[[dispatch]]\nfrom = 0.0\nto = 0.5\nvehicle = 0\n")
    for w in range(n - 1):
        start = round(w * 1000.0 / n, 1)
        out.append(f"[[dispatch]]\nfrom = {start}\nto = {start + 0.5}\nvehicle = 1\n")
    return out


def ring(n):
    import math
    count = 200
    radius = count * 0.4 / (2 * math.pi)  # 400 m between stops
    out = [f"[day]\nend = 600.0\nseed = 1\n\n[dwell]\nbase = 0.2\nspread = 0.5\n\n[fleet]\nsize = {n}\n"]
    for s in range(count + 1):
        angle = 2 * math.pi * (s % count) / count
        out.append(f"[[stops]]\nnumber = {s}\nx = {radius * math.sin(angle):.6f}\n"
                   f"y = {radius * math.cos(angle):.6f}\n")
    out.append("[[lines]]\nnumber = 0\nname = \"ring\"\ncolour = [1.0, 1.0, 0.0]\n"
               f"stops = {list(range(count + 1))}\n")
    round_minutes = count * 0.4 / 20 * 60 + count * 0.45
    for v in range(n):
        out.append(f"[[vehicles]]\nnumber = {v}\nspeed = 20.0\nrotation = {[0] * 8}\n")
    for v in range(n):
        start = round(v * round_minutes / n, 1)
        out.append(f"[[dispatch]]\nfrom = {start}\nto = {start + 0.05:.2f}\nvehicle = {v}\n")
    for s in range(2, count + 1, 2):
        out.append(f"[[control]]\nstop = {s}\nstrategy = \"two-sided\"\ncap = 3.0\n")
    return out


def city(routes, vehicles=None, paired=False):
    import math
    length = 25  # stops per route
    # Stops grow with the routes: about 12.5 grid points a route.
    side = max(length, math.ceil(math.sqrt(12.5 * routes)))
    # Rows (and columns) that take a first route before any takes a second.
    rows = side
    if paired:
        # Two routes to a row from the start, the second 13 stops on.
        side = max(side, length + 13)
        rows = min(side, max(1, math.ceil(routes / 4)))
    vehicles = 25 * routes if vehicles is None else vehicles
    out = ["[day]\nend = 1440.0\nseed = 1\n\n[dwell]\nbase = 0.3\nspread = 0.3\n\n"
           f"[fleet]\nsize = {vehicles}\n"]
    for s in range(side * side):
        out.append(f"[[stops]]\nnumber = {s}\nx = {s % side * 0.4:.1f}\ny = {s // side * 0.4:.1f}\n")
    for r in range(routes):
        # A row or column holds a route each way of the grid; past 2 * side
        # routes a second one on it, 13 stops further on: a shared stretch.
        row = r // 2 % rows
        first = r // 2 // rows * 13 % (side - length + 1)
        along = [row * side + first + i if r % 2 == 0 else (first + i) * side + row
                 for i in range(length)]
        for direction, stops in ((0, along), (1, along[::-1])):
            out.append(f"[[lines]]\nnumber = {2 * r + direction}\nroute = {r}\n"
                       f"name = \"{r} {'out' if direction == 0 else 'back'}\"\n"
                       f"colour = [1.0, {direction:.1f}, 0.0]\nstops = {stops}\n")
    # A round trip: 48 arcs of 0.4 km at 20 km/h and 50 dwells of about 0.6.
    round_minutes = 48 * 0.4 / 20 * 60 + 50 * 0.6
    trips = int((1440 - 300) / round_minutes) + 1
    for v in range(vehicles):
        r = v % routes
        out.append(f"[[vehicles]]\nnumber = {v}\nspeed = 20.0\n"
                   f"rotation = {[2 * r, 2 * r + 1] * trips}\n")
    per_route = max(1, vehicles // routes)
    for v in range(vehicles):
        start = round(300 + v // routes * round_minutes / per_route, 1)
        # Around its tenth: the clock's tenths are sums of 0.1, a hair off.
        out.append(f"[[dispatch]]\nfrom = {start - 0.05:.2f}\nto = {start + 0.05:.2f}\n"
                   f"vehicle = {v}\n")
    return out


def main():
    kinds = {"fleet": fleet, "ring": ring, "windows": windows, "city": city}
    args = sys.argv[2:]
    paired = sys.argv[1:2] == ["city"] and "--paired" in args
    if paired:
        args.remove("--paired")
    if (len(sys.argv) < 3 or sys.argv[1] not in kinds or not args
            or not all(a.isdigit() for a in args)
            or len(args) > (2 if sys.argv[1] == "city" else 1)):
        sys.exit(__doc__)
    options = {"paired": True} if paired else {}
    sys.stdout.write("\n".join(kinds[sys.argv[1]](*map(int, args), **options)))


main()
