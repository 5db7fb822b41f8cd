// The built-in day's event table as korvel-batch prints it, for tests and
// the benchmark: the real program's output, so nothing here restates how the
// day is run.
#pragma once

#include <string>

// The output of one run of korvel-batch (1124 lines), read once. Aborts if
// the program cannot be run.
const std::string& builtInDayTable();
