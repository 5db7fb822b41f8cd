// The text files of a feed that korvel-gtfs reads: on disk, a .zip archive
// (libzip) or a folder, read in pieces each time a table is read and never
// held whole; or, for tests and the fuzz target, texts in memory. A file the
// feed lacks is simply absent; whether that matters is for the reader of
// that file to say.
//
// Loading a feed on disk reads its files through once, in pieces, to count
// their bytes: together they may hold at most `maxMb` MiB (decompressed), so
// a small archive that inflates to gigabytes (a zip bomb) is refused before
// any table is read; the size an archive declares is not trusted. A file
// found past the cap when it is read again (it grew) is refused alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

// The size of the pieces a feed's files are read in unless
// FeedFiles::pieceBytes says otherwise.
inline constexpr std::size_t kFeedPieceBytes = 65536;

struct FeedFiles {
  std::string name;  // the FEED argument, for messages
  // On disk: the folder or archive, and each file present with the bytes
  // counted when it was loaded. Empty for a feed in memory.
  std::string path;
  bool archive = false;
  std::map<std::string, std::uint64_t> sizes;
  std::uint64_t maxBytes = 0;  // the cap on the files' bytes together
  // In memory: the files by name, e.g. "stops.txt".
  std::map<std::string, std::string> texts;
  std::size_t pieceBytes = kFeedPieceBytes;  // at least 1
};

// The files korvel-gtfs may read; others in the feed (feed_info.txt, ...)
// are never opened.
inline constexpr const char* kFeedFileNames[] = {
    "agency.txt",   "routes.txt",         "trips.txt",       "stop_times.txt", "stops.txt",
    "calendar.txt", "calendar_dates.txt", "frequencies.txt", "shapes.txt"};

// The cap on the files' bytes unless --max-feed-mb says otherwise: 512 MiB.
inline constexpr std::uint64_t kDefaultMaxFeedMb = 512;

// Finds the files of `path`: a folder, or else a zip archive, whose files may
// sit in a subfolder. Returns false with `error` set if it cannot be read, or
// if its files hold more than `maxMb` MiB together:
//   cannot read 'PATH': its files hold more than 512 MiB (stop_times.txt passed it); --max-feed-mb raises the cap
bool loadFeedFiles(const std::string& path, FeedFiles* feed, std::string* error,
                   std::uint64_t maxMb = kDefaultMaxFeedMb);

bool hasFeedFile(const FeedFiles& feed, const std::string& name);

// Calls `onPiece` with the pieces of the feed's file `name` in order, each
// of at most feed.pieceBytes, until it returns false. Returns true once
// every piece was given; false when `onPiece` stopped it, or with `error`
// set when the file cannot be read (or is absent) or passes the cap.
bool readFeedFile(const FeedFiles& feed, const std::string& name,
                  const std::function<bool(std::string_view piece)>& onPiece, std::string* error);
