#include "report/options.h"

#include <getopt.h>

#include <string_view>

#include "report/quoted_text.h"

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
    "  -h, --help           print this help and exit\n"
    "\n"
    "Example: korvel-batch | korvel-report -o day\n"
    "\n"
    "Exit status: 0 on success (also for an empty table, which has nothing to\n"
    "draw), 1 if an output could not be written, 2 for bad options or a bad\n"
    "or unreadable table (the message names the line).\n";

namespace {

enum LongOnly { kTsv = 256 };

constexpr char kShortOptions[] = ":o:h";

// True when getopt's '?' is about an unknown short option: optopt holds a
// character that names none of ours. Otherwise it is about the long option
// just read, argv[optind - 1]: unknown (optopt 0) or given an argument it
// does not take (optopt its value).
bool unknownShortOption() {
  return optopt != 0 && optopt != kTsv && optopt != 'h' && optopt != 'o';
}

// The message for getopt's '?', naming the option as it was given.
std::string badOptionMessage(char** argv) {
  if (unknownShortOption()) {
    const char option[] = {'-', static_cast<char>(optopt)};
    return "unrecognised option " + quotedText(std::string_view(option, 2));
  }
  const std::string_view given = argv[optind - 1];
  if (optopt == 0) return "unrecognised option " + quotedText(given);
  return "option " + quotedText(given.substr(0, given.find('='))) +
         " takes no argument";
}

// A prefix naming a directory ("dir/") would give the hidden "dir/.svg".
bool namesNoFile(std::string_view prefix) { return prefix.ends_with('/'); }

}  // namespace

bool parseReportOptions(int argc, char** argv, ReportOptions* options,
                        std::string* error) {
  static const option kLongOptions[] = {
      {"output", required_argument, nullptr, 'o'},
      {"tsv", no_argument, nullptr, kTsv},
      {"help", no_argument, nullptr, 'h'},
      {nullptr, 0, nullptr, 0},
  };
  optind = 0;  // 0, not 1: makes glibc's getopt start afresh
  opterr = 0;  // messages are ours
  for (int c; (c = getopt_long(argc, argv, kShortOptions, kLongOptions, nullptr)) != -1;) {
    switch (c) {
      case 'o':
        if (optarg[0] == '\0') {
          *error = "the output prefix is empty";
          return false;
        }
        if (namesNoFile(optarg)) {
          *error = "the output prefix " + quotedText(optarg) +
                   " names a directory, not a file";
          return false;
        }
        options->outputPrefix = optarg;
        break;
      case kTsv: options->tsv = true; break;
      case 'h': options->help = true; break;
      case ':':
        *error = "option " + quotedText(argv[optind - 1]) + " needs an argument";
        return false;
      default:
        *error = badOptionMessage(argv);
        return false;
    }
  }
  if (argc - optind > 1) {
    *error = "one table at a time: unexpected " + quotedText(argv[optind + 1]);
    return false;
  }
  if (argc - optind == 1) options->input = argv[optind];
  return true;
}
