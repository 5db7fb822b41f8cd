// korvel-report's command line, GNU style:
//   korvel-report [OPTION]... [FILE]
// FILE is the event table to read; standard input when it is missing or "-".
//   -o, --output=PREFIX  also draw the diagram to PREFIX.svg and PREFIX.png
//       --scenario=FILE  the table is of scenario FILE's day, not the built-in one
//       --tsv            print the headway table tab-separated, no summary
//   -h, --help           print the usage and exit
// Long options may be abbreviated; options and FILE may come in any order,
// and "--" ends the options.
#pragma once

#include <string>

struct ReportOptions {
  std::string input = "-";   // event table to read; "-" is standard input
  std::string outputPrefix;  // empty: no diagram
  std::string scenarioFile;  // empty: the built-in day's network
  bool tsv = false;          // headway table for machines
  bool help = false;
};

// The usage text that --help prints.
extern const char* const kReportUsage;

// Returns true iff the arguments are valid; else sets `error` to what is
// wrong with them. Not reentrant (getopt's state is global).
bool parseReportOptions(int argc, char** argv, ReportOptions* options,
                        std::string* error);
