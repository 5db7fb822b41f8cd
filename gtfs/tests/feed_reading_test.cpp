// A feed's files read in pieces from disk, against the cap on their bytes,
// and the tables that keep only the records asked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gtfs/feed_files.h"
#include "gtfs/feed_tables.h"
#include "gtfs/tests/feed_on_disk.h"
#include "gtfs/tests/tiny_feed.h"

namespace {

// The pieces of `name`, joined; each no longer than feed.pieceBytes.
std::string joined(const FeedFiles& feed, const std::string& name) {
  std::string text;
  std::string error;
  EXPECT_TRUE(readFeedFile(
      feed, name,
      [&](std::string_view piece) {
        EXPECT_LE(piece.size(), feed.pieceBytes);
        text.append(piece);
        return true;
      },
      &error))
      << error;
  return text;
}

// A folder and a zip archive of the tiny feed give each file's bytes as
// they are, in pieces of any size, and count them when loaded.
TEST(FeedReadingTest, FilesOnDiskComeWholeInPieces) {
  TempDir dir;
  const FeedFiles tiny = tinyFeed();
  writeFolder(dir.file("folder"), tiny);
  writeZip(dir.file("feed.zip"), tiny);
  for (const char* path : {"folder", "feed.zip"}) {
    SCOPED_TRACE(path);
    FeedFiles feed;
    std::string error;
    ASSERT_TRUE(loadFeedFiles(dir.file(path), &feed, &error)) << error;
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, kFeedPieceBytes}) {
      feed.pieceBytes = piece;
      for (const auto& [name, text] : tiny.texts) {
        EXPECT_TRUE(hasFeedFile(feed, name));
        EXPECT_EQ(feed.sizes.at(name), text.size()) << name;
        EXPECT_EQ(joined(feed, name), text) << name << ", pieces of " << piece;
      }
    }
    EXPECT_FALSE(hasFeedFile(feed, "shapes.txt"));
    EXPECT_FALSE(readFeedFile(feed, "shapes.txt", [](std::string_view) { return true; }, &error));
    EXPECT_EQ(error, dir.file(path) + ": the feed has no shapes.txt");
    // Told to stop after the first piece: no error, no more pieces.
    feed.pieceBytes = 4;
    int pieces = 0;
    error.clear();
    EXPECT_FALSE(readFeedFile(feed, "stops.txt", [&](std::string_view) { return ++pieces < 1; },
                              &error));
    EXPECT_EQ(pieces, 1);
    EXPECT_EQ(error, "");
  }
}

// The cap holds the files' bytes together, counted in the order of
// kFeedFileNames: a feed of exactly 1 MiB (1048576 bytes) loads under
// --max-feed-mb 1, one byte more does not, and a file that grows past the
// cap after loading is refused when read again.
TEST(FeedReadingTest, TheCapCountsEveryByteOnceAndAgainWhenAFileGrows) {
  TempDir dir;
  FeedFiles tiny = tinyFeed();
  std::uint64_t bytes = 0;
  for (const auto& [name, text] : tiny.texts) bytes += text.size();
  const auto cap = [&dir](const char* path, const char* file) {
    return "cannot read '" + dir.file(path) + "': its files hold more than 1 MiB (" + file +
           " passed it); --max-feed-mb raises the cap";
  };
  // Blank lines in the last file counted.
  std::string& dates = tiny.texts["calendar_dates.txt"];
  dates.append((1u << 20) - bytes, '\n');
  writeFolder(dir.file("exact"), tiny);
  writeZip(dir.file("exact.zip"), tiny);
  dates += '\n';
  writeFolder(dir.file("over"), tiny);
  writeZip(dir.file("over.zip"), tiny);
  for (const char* path : {"exact", "exact.zip"}) {
    FeedFiles feed;
    std::string error;
    EXPECT_TRUE(loadFeedFiles(dir.file(path), &feed, &error, 1)) << path << ": " << error;
  }
  for (const char* path : {"over", "over.zip"}) {
    FeedFiles feed;
    std::string error;
    EXPECT_FALSE(loadFeedFiles(dir.file(path), &feed, &error, 1)) << path;
    EXPECT_EQ(error, cap(path, "calendar_dates.txt"));
  }
  FeedFiles feed;
  std::string error;
  ASSERT_TRUE(loadFeedFiles(dir.file("exact"), &feed, &error, 1)) << error;
  writeFile(dir.file("exact/stop_times.txt"), tiny.texts["stop_times.txt"] + "\n");
  std::vector<FeedRoute> routes;
  EXPECT_TRUE(readRoutes(feed, &routes, &error)) << error;
  std::map<std::string, std::vector<FeedStopTime>> stopTimes;
  EXPECT_FALSE(readStopTimes(feed, {"t1"}, &stopTimes, &error));
  EXPECT_EQ(error, cap("exact", "stop_times.txt"));
}

// stops.txt gives the stops asked for and the stations they name, the
// first row of each id, wherever the station stands in the file.
TEST(FeedReadingTest, StopsAndTheirStationsBeforeOrAfterThem) {
  FeedFiles feed;
  feed.name = "stations";
  feed.texts["stops.txt"] =
      "stop_id,stop_name,stop_lat,stop_lon,parent_station\n"
      "P1,Early station,0,0,\n"          // 2: before its platform; no position
      "A,Platform A,-35,149,P1\n"        // 3
      "B,Platform B,-35,149.1,P2\n"      // 4: its station comes later
      "X,Not asked for,-35,149.2,P1\n"   // 5
      "P2,Late station,,,\n"             // 6
      "P2,Late station again,-35,149,\n" // 7: the same id again
      "C,Platform C,-35,149.3,P3\n"      // 8: a station the file lacks
      "D,Platform D,-35,149.4,A\n";      // 9: a stop asked for as its station
  for (std::size_t piece : {kFeedPieceBytes, std::size_t{1}, std::size_t{6}}) {
    feed.pieceBytes = piece;
    std::map<std::string, FeedStop> stops;
    std::string error;
    ASSERT_TRUE(readStops(feed, {"A", "B", "C", "D"}, &stops, &error)) << error;
    std::vector<std::string> seen;
    for (const auto& [id, stop] : stops) {
      seen.push_back(id + ":" + stop.name + "|" + stop.parent + "|" + std::to_string(stop.line));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{
                        "A:Platform A|P1|3", "B:Platform B|P2|4", "C:Platform C|P3|8",
                        "D:Platform D|A|9", "P1:Early station||2", "P2:Late station||6"}))
        << "pieces of " << piece;
    EXPECT_DOUBLE_EQ(stops["B"].lon, 149.1);
  }
}

}  // namespace
