#include "report/tests/built_in_day.h"

#include <cstdio>
#include <cstdlib>

const std::string& builtInDayTable() {
  static const std::string table = [] {
    FILE* pipe = popen(KORVEL_BATCH_PATH, "r");
    if (pipe == nullptr) std::abort();
    std::string text;
    char buffer[65536];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
      text.append(buffer, n);
    }
    if (pclose(pipe) != 0) std::abort();
    return text;
  }();
  return table;
}
