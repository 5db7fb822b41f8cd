#include "report/options.h"

#include <getopt.h>

const char* const kReportUsage =
    "Usage: korvel-report [OPTION]... [FILE]\n"
    "Reads a Korvel event table (as korvel-batch prints it) from FILE, or from\n"
    "standard input when FILE is missing or '-', and prints the headways at\n"
    "every stop in each direction: departures, mean headway, its coefficient\n"
    "of variation (population standard deviation / mean) and the shortest\n"
    "headway, in minutes, then a summary line.\n"
    "\n"
    "  -o, --output=PREFIX  also draw the time-space diagram to PREFIX.svg\n"
    "                       and PREFIX.png\n"
    "      --tsv            print the table tab-separated, without the summary\n"
    "      --scenario=FILE  the table is of the day in scenario FILE\n"
    "                       (docs/scenario.md), not of the built-in day\n"
    "  -h, --help           print this help and exit\n"
    "\n"
    "Example: korvel-batch | korvel-report -o day\n"
    "\n"
    "Exit status: 0 on success (also for an empty table, which has nothing to\n"
    "draw), 1 if an output could not be written, 2 for bad options or a bad\n"
    "or unreadable table (the message names the line).\n";

namespace {

enum LongOnly { kTsv = 256, kScenario };

}  // namespace

bool parseReportOptions(int argc, char** argv, ReportOptions* options,
                        std::string* error) {
  static const option kLongOptions[] = {
      {"output", required_argument, nullptr, 'o'},
      {"tsv", no_argument, nullptr, kTsv},
      {"scenario", required_argument, nullptr, kScenario},
      {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0},
  };
  optind = 0;  // 0, not 1: makes glibc's getopt start afresh
  opterr = 0;  // messages are ours
  for (int c; (c = getopt_long(argc, argv, ":o:h", kLongOptions, nullptr)) != -1;) {
    switch (c) {
      case 'o':
        if (optarg[0] == '\0') {
          *error = "the output prefix is empty";
          return false;
        }
        options->outputPrefix = optarg;
        break;
      case kTsv: options->tsv = true; break;
      case kScenario: options->scenarioFile = optarg; break;
      case 'h': options->help = true; break;
      case ':':
        *error = std::string("option '") + argv[optind - 1] + "' needs an argument";
        return false;
      default:  // a short option is named by optopt; a long one is argv's last
        *error = optopt != 0 ? std::string("unrecognised option '-") +
                                   static_cast<char>(optopt) + "'"
                             : std::string("unrecognised option '") +
                                   argv[optind - 1] + "'";
        return false;
    }
  }
  if (argc - optind > 1) {
    *error = std::string("one table at a time: unexpected '") + argv[optind + 1] + "'";
    return false;
  }
  if (argc - optind == 1) options->input = argv[optind];
  return true;
}
