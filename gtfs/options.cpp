#include "gtfs/options.h"

#include <getopt.h>

#include "gtfs/gtfs_time.h"

const char* const kGtfsUsage =
    "Usage: korvel-gtfs FEED --route ID --date YYYY-MM-DD -o FILE\n"
    "       korvel-gtfs FEED --list-routes [--date YYYY-MM-DD]\n"
    "Turns one route of a GTFS transit feed (a .zip or a folder) into a Korvel\n"
    "scenario file for that route's service on one day: each direction becomes\n"
    "a line with its most frequent stop pattern, the platforms at their own\n"
    "positions, the timetable's running and dwell times, one vehicle per\n"
    "rotation (block_id, or trips chained at the terminals), and the scheduled\n"
    "headways. See docs/gtfs.md.\n"
    "\n"
    "  -r, --route=ID       the route: its route_id, or a route_short_name that\n"
    "                       only one route has\n"
    "  -d, --date=DATE      the service day, YYYY-MM-DD\n"
    "  -o, --output=FILE    the scenario file to write (replaced only when the\n"
    "                       whole route was read)\n"
    "  -l, --list-routes    print the feed's routes: id, short and long name,\n"
    "                       type and number of trips (on DATE, if given)\n"
    "  -h, --help           print this help and exit\n"
    "\n"
    "Example: korvel-gtfs feed.zip --route 1 --date 2024-03-04 -o line1.toml\n"
    "\n"
    "Exit status: 0 on success, 1 if the file could not be written, 2 for bad\n"
    "options or a feed that does not give the route on that day.\n";

bool parseGtfsOptions(int argc, char** argv, GtfsOptions* options, std::string* error) {
  static const option kLongOptions[] = {
      {"route", required_argument, nullptr, 'r'},
      {"date", required_argument, nullptr, 'd'},
      {"output", required_argument, nullptr, 'o'},
      {"list-routes", no_argument, nullptr, 'l'},
      {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0},
  };
  optind = 0;  // 0, not 1: makes glibc's getopt start afresh
  opterr = 0;  // messages are ours
  for (int c; (c = getopt_long(argc, argv, ":r:d:o:lh", kLongOptions, nullptr)) != -1;) {
    switch (c) {
      case 'r': options->route = optarg; break;
      case 'd': options->date = optarg; break;
      case 'o': options->output = optarg; break;
      case 'l': options->listRoutes = true; break;
      case 'h': options->help = true; break;
      case ':':
        *error = std::string("option '") + argv[optind - 1] + "' needs an argument";
        return false;
      default:  // a short option is named by optopt; a long one is argv's last
        *error = optopt != 0 ? std::string("unrecognised option '-") +
                                   static_cast<char>(optopt) + "'"
                             : std::string("unrecognised option '") + argv[optind - 1] + "'";
        return false;
    }
  }
  if (options->help) return true;
  if (argc - optind > 1) {
    *error = std::string("one feed at a time: unexpected '") + argv[optind + 1] + "'";
    return false;
  }
  if (argc - optind == 0) {
    *error = "no FEED given";
    return false;
  }
  options->feed = argv[optind];
  if (!options->date.empty() || !options->listRoutes) {
    if (options->date.empty()) {
      *error = "--date is missing";
      return false;
    }
    if (!parseIsoDate(options->date, &options->day)) {
      *error = "date '" + options->date + "' is not a date (YYYY-MM-DD)";
      return false;
    }
  }
  if (options->listRoutes) return true;
  if (options->route.empty()) {
    *error = "--route is missing";
    return false;
  }
  if (options->output.empty()) {
    *error = "-o FILE is missing";
    return false;
  }
  return true;
}
