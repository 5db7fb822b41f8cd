// libFuzzer target: arbitrary bytes as one table of the tiny feed (the first
// byte picks which, whether it is left out instead, and the size of the
// pieces the files are read in), read, taken apart for route "R" on a
// weekday and on a Saturday, listed and written as a scenario. Bad input
// must end in an error message, never in a crash or a sanitizer report; a
// text read in pieces must split into the records it gives whole; and a
// route taken from the feed must write a scenario that reads back.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "gtfs/csv_reader.h"
#include "gtfs/feed_files.h"
#include "gtfs/route_list.h"
#include "gtfs/route_scenario.h"
#include "gtfs/route_timetable.h"
#include "gtfs/tests/tiny_feed.h"
#include "gtfs/timetable_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  constexpr std::size_t kFiles = std::size(kFeedFileNames);
  // 0 (the first byte below 18): the usual pieces; else 1 to 14 bytes.
  const std::size_t pieceBytes = data[0] / (2 * kFiles);
  std::vector<std::vector<std::string>> records;
  std::string error;
  const bool split = splitCsv(text, &records, &error);
  if (pieceBytes > 0) {
    std::vector<std::vector<std::string>> inPieces;
    std::string piecesError;
    if (splitCsv(piecesOf(text, pieceBytes), &inPieces, &piecesError) != split ||
        inPieces != records || piecesError != error) {
      std::fprintf(stderr, "pieces of %zu read otherwise than the whole\n", pieceBytes);
      std::abort();
    }
  }

  FeedFiles feed = tinyFeed();
  if (pieceBytes > 0) feed.pieceBytes = pieceBytes;
  const char* file = kFeedFileNames[data[0] % kFiles];
  if (data[0] / kFiles % 2 == 1) {
    feed.texts.erase(file);
  } else {
    feed.texts[file] = text;
  }
  std::ostringstream out;
  listRoutes(feed, -1, out, &error);
  for (int day : {19725, 19728}) {  // 2024-01-03, a Wednesday; 2024-01-06, a Saturday
    // Route R alone; then every route that runs (the fuzzed routes.txt and
    // trips.txt may give several, sharing stops).
    for (const bool all : {false, true}) {
      RouteTimetable timetable;
      const bool taken = all ? extractRoutes(feed, {}, day, &timetable, &error)
                             : extractRoute(feed, "R", day, &timetable, &error);
      if (!taken) continue;
      timetableNotes(timetable);
      // A route the feed gives must make a file the scenario reader takes.
      std::string text;
      if (!routeScenarioText(timetable, "fuzz", &text, &error, -1.0, all)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
      }
      out << text;
    }
  }
  return 0;
}
